// Runs a program and collects what it writes, for vexa-expand's use of cargo.
#pragma once

#include <string>
#include <vector>

namespace vexa::tools {

struct ProgramOutput {
    bool started = false;  // false: the program could not be run
    int status = -1;       // its exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up on PATH) with the arguments, standard input closed.
ProgramOutput run_program(const std::vector<std::string>& argv);

// With --verbose, each program that the tool runs (cargo metadata, rustc,
// rustfmt) is shown on standard error first, as cargo shows its commands.
void show_commands(bool on);
void show_command(const std::vector<std::string>& argv);

}  // namespace vexa::tools

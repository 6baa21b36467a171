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

}  // namespace vexa::tools

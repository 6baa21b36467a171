// What vexa-expand's two forms share on the command line: the version, the
// usage lines and the reading of options that take a value.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vexa_expand_cfg.h"

namespace vexa::tools {

// The package version of tools/vexa-expand (its test checks the two agree).
constexpr const char* kVersion = "0.1.0";

constexpr const char* kUsage =
    "usage: vexa-expand [OPTIONS] [DERIVE...] [FILE|-]\n"
    "       cargo vexa-expand [OPTIONS] [ITEM]\n";

// Prints `vexa-expand: MESSAGE` and the usage on standard error; returns 2.
int usage_error(const std::string& message);

// An option that the tool does not have, in cargo's form: the error, a tip
// when there is one, the usage line; returns 2.
int unexpected_argument(const std::string& arg, const char* usage, const char* tip);

// The usage and the help, on `out`.
void print_help(std::FILE* out);
void print_version();

// Reads the command line one argument at a time.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}

    bool done() const { return at_ >= args_.size(); }
    const std::string& next() { return args_[at_++]; }
    const std::string& peek() const { return args_[at_]; }  // the next one, not read

    // Whether `arg` (just read) is `NAME` with its value in the next
    // argument, or `NAME=VALUE`; `value` gets the value, `missing` is set
    // when NAME stands last without one.
    bool option_value(const std::string& arg, const char* name, std::string& value, bool& missing);

private:
    std::vector<std::string> args_;
    size_t at_ = 0;
};

// `--cfg CFG` and `--features LIST` (comma or space separated) into `cfg`;
// true when `arg` was one of them, `status` set to 2 on a malformed one.
bool cfg_option(Arguments& args, const std::string& arg, CfgSet& cfg, std::vector<std::string>& features, int& status);

}  // namespace vexa::tools

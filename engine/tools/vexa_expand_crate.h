// `cargo vexa-expand`: a whole crate, from its root file through the files
// of its `mod name;` declarations, printed as written with the impls that
// each item's derives of vexa_derive generate after the item.
#pragma once

#include <string>
#include <vector>

#include "vexa_expand_cfg.h"

namespace vexa::tools {

struct CrateOptions {
    std::string root_file;
    std::string item_path;  // `units::Meters` or a module: print that only; empty: the whole crate
    CfgSet cfg;
    bool use_rustfmt = true;
    bool ugly = false;   // the generated code as the derives give it, without rustfmt or own layout
    bool color = false;  // ANSI colors on the output
};

// Prints the expanded crate (or item, or module) on standard output,
// messages on standard error; returns the exit status: 0, or 1 when a
// derive aborted, an item did not parse, a file could not be read or the
// item path named no struct, enum, union or module.
int expand_crate(const CrateOptions& options);

}  // namespace vexa::tools

namespace vexa::tools {

// `cargo vexa-expand ARGS...` (ARGS after the subcommand's name): reads the
// options, finds the crate root with `cargo metadata` and expands it.
int run_cargo_subcommand(const std::vector<std::string>& args);

}  // namespace vexa::tools

// The command line of `cargo vexa-expand`: cargo's options for choosing a
// package, a target, features and a profile, and the tool's own.
#include <cstdio>

#include "vexa_expand_args.h"
#include "vexa_expand_cargo.h"
#include "vexa_expand_color.h"
#include "vexa_expand_crate.h"
#include "vexa_expand_process.h"
#include "vexa_expand_target.h"

namespace vexa::tools {

namespace {

// Also handed to unexpected_argument when an option is refused; the same line is spelled out
// inside kCargoHelp, so the two have to change together.
constexpr const char* kCargoUsage = "cargo vexa-expand [OPTIONS] [ITEM]";

// Laid out as cargo's own commands lay out their help, in cargo's words where they mean the same.
const char kCargoHelp[] =
    "Shows a crate's source with the code that the derives of vexa_derive generate\n"
    "after each item, for the target, features and profile that cargo would compile.\n"
    "\n"
    "Usage: cargo vexa-expand [OPTIONS] [ITEM]\n"
    "\n"
    "Arguments:\n"
    "  [ITEM]                      Local path to a module or item to expand, e.g. units::Meters\n"
    "\n"
    "Options:\n"
    "  -v, --verbose               Print the commands run (cargo metadata, rustc, rustfmt)\n"
    "      --color <WHEN>          Coloring: auto, always, never [default: auto]\n"
    "  -h, --help                  Print help\n"
    "  -V, --version               Print version\n"
    "\n"
    "Package Selection:\n"
    "  -p, --package <NAME>        Package to expand (a workspace member or a path dependency)\n"
    "\n"
    "Target Selection:\n"
    "      --lib                   Expand only this package's library\n"
    "      --bin [<NAME>]          Expand only the specified binary\n"
    "      --example [<NAME>]      Expand only the specified example\n"
    "      --test [<NAME>]         Expand only the specified test target (cfg(test) on)\n"
    "      --tests                 Include tests when expanding the lib or bin (cfg(test) on)\n"
    "      --bench [<NAME>]        Expand only the specified bench target (cfg(test) on)\n"
    "\n"
    "Feature Selection:\n"
    "  -F, --features <FEATURES>   Space or comma separated list of features to activate\n"
    "      --all-features          Activate all available features\n"
    "      --no-default-features   Do not activate the `default` feature\n"
    "\n"
    "Compilation Options:\n"
    "      --release               Expand as the release profile builds (debug_assertions off)\n"
    "      --profile <NAME>        Expand as the specified profile builds\n"
    "      --target <TRIPLE>       Expand for the target triple (its cfgs as rustc prints them)\n"
    "\n"
    "Manifest Options:\n"
    "      --manifest-path <PATH>  Path to Cargo.toml\n"
    "      --frozen                Require Cargo.lock and cache are up to date (passed to cargo)\n"
    "      --locked                Require Cargo.lock is up to date (passed to cargo)\n"
    "      --offline               Run without accessing the network (passed to cargo)\n"
    "\n"
    "Expansion Options:\n"
    "      --ugly                  Print the generated code as it comes, without rustfmt or layout\n"
    "      --no-rustfmt            Lay the generated code out without rustfmt\n"
    "      --item <PATH>           The same as ITEM\n"
    "      --cfg <CFG>             NAME or KEY=\"VALUE\": a cfg that holds, besides the target's\n"
    "\n"
    "The cfgs are the compiler's: the target's from `rustc --print cfg` with the\n"
    "flags of CARGO_ENCODED_RUSTFLAGS, RUSTFLAGS or the cargo config's rustflags,\n"
    "debug_assertions by the profile, the features that are on, and test\n"
    "for --tests, --test and --bench. A predicate none of these decide (a build\n"
    "script's cfg, a misspelt one) is named once on standard error; what a `#[cfg]`\n"
    "of it is on is shown, the attributes of such a `#[cfg_attr]` are not applied.\n"
    "Items that a macro makes are not shown, which a note on standard error says.\n";

// Options that users may type but that this tool has no use for, with why.
const char* missing_option_tip(const std::string& option) {
    // One refused option and its explanation. A two-character entry such as `-j` also matches with
    // its value attached, while a longer entry has to equal the option's whole name.
    struct Tip {
        const char* option;
        const char* tip;
    };
    static const Tip kTips[] = {
        {"--theme", "vexa-expand colors with the terminal's own colors: `--color always` turns them on"},
        {"--themes", "vexa-expand colors with the terminal's own colors: `--color always` turns them on"},
        {"--config", "vexa-expand takes no config overrides; it reads the rustflags of the cargo config files"},
        {"-Z", "vexa-expand needs no unstable flags: it expands without a compiler"},
        {"--jobs", "vexa-expand compiles nothing, so it runs no jobs"},
        {"-j", "vexa-expand compiles nothing, so it runs no jobs"},
        {"--target-dir", "vexa-expand compiles nothing, so it writes no target directory"},
        {"--keep-going", "vexa-expand compiles nothing; it expands every item it can in any case"},
    };
    // Drops an attached value, so `--jobs=4` is looked up as `--jobs`; without an equals sign find
    // gives npos and substr keeps the whole option.
    const std::string name = option.substr(0, option.find('='));
    // `-j4` equals no entry, but it is longer than two characters, its second is no dash and its
    // first two are `-j`, so it gets that tip. The dash test keeps long options out of this prefix
    // match.
    for (const Tip& t : kTips)
        if (name == t.option || (name.size() > 2 && name[1] != '-' && name.compare(0, 2, t.option) == 0))
            return t.tip;
    // Null stands for "no tip"; parse_crate_arguments hands it on to unexpected_argument as it is.
    return nullptr;
}

// Matches the bare spelling only: `--bin=x` is not one of these, which is why the parser cuts the
// equals sign off `--bin=` before it asks.
bool is_target_option(const std::string& arg) {
    return arg == "--bin" || arg == "--example" || arg == "--test" || arg == "--bench";
}

// What the parser fills, split by who reads it next: `request` goes to find_crate_root, `build` to
// add_compiler_cfgs and `options` to expand_crate.
struct CargoArguments {
    CrateRequest request;
    CrateOptions options;
    BuildSettings build;
    // Read only while parsing, to choose build.profile and to detect a conflict with `--profile`.
    bool release = false;
    bool verbose = false;
    // Kept as typed until the loop is over; color_choice then turns it into options.color.
    std::string color = "auto";
};

// 0 to go on, -1 when help or the version was printed, otherwise the exit status.
int parse_crate_arguments(const std::vector<std::string>& list, CargoArguments& parsed) {
    CrateRequest& request = parsed.request;
    CrateOptions& options = parsed.options;
    Arguments args(list);
    // Held apart from build.profile so that empty means "not given"; the check against `--release`
    // then works whichever of the two came first.
    std::string profile;
    while (!args.done()) {
        const std::string arg = args.next();
        std::string value;
        // Declared inside the loop, as `status` is, so that neither carries over from one argument
        // to the next.
        bool missing = false;
        int status = 0;
        // Help returns at once, so mistakes later in the list go unreported, while one in an
        // earlier argument has already ended the parse.
        if (arg == "-h" || arg == "--help") {
            std::fputs(kCargoHelp, stdout);
            return -1;
        } else if (arg == "-V" || arg == "--version") {
            print_version();
            return -1;
        } else if (arg == "--lib") {
            request.lib = true;
        } else if (arg == "--tests") {
            request.tests = true;
        } else if (arg == "--all-features") {
            request.all_features = true;
        } else if (arg == "--no-default-features") {
            request.no_default_features = true;
        } else if (arg == "--frozen" || arg == "--locked" || arg == "--offline") {
            request.cargo_flags.push_back(arg);
        } else if (arg == "--release") {
            parsed.release = true;
        } else if (arg == "--verbose" || arg == "-v") {
            parsed.verbose = true;
        } else if (arg == "--ugly") {
            options.ugly = true;
        } else if (arg == "--no-rustfmt") {
            options.use_rustfmt = false;
        } else if (is_target_option(arg) && (args.done() || args.peek()[0] == '-')) {
            // Reached when the option is the last argument or a dash follows, as in `--bin
            // --release`. The next argument is only peeked at, so `--release` is still parsed on
            // the following turn.
            request.unnamed = arg;  // cargo lists the targets of that kind
        } else if (arg.back() == '=' && is_target_option(arg.substr(0, arg.size() - 1))) {
            // An empty name counts as no name: `--bin=` loses its last character and is stored as
            // `--bin`, just like the bare option.
            request.unnamed = arg.substr(0, arg.size() - 1);
        } else if (args.option_value(arg, "--bin", request.bin, missing) ||
                   args.option_value(arg, "--example", request.example, missing) ||
                   args.option_value(arg, "--test", request.test, missing) ||
                   args.option_value(arg, "--bench", request.bench, missing) ||
                   args.option_value(arg, "--item", options.item_path, missing) ||
                   args.option_value(arg, "--manifest-path", request.manifest_path, missing) ||
                   args.option_value(arg, "--package", request.package, missing) ||
                   args.option_value(arg, "-p", request.package, missing) ||
                   args.option_value(arg, "--profile", profile, missing) ||
                   args.option_value(arg, "--target", parsed.build.target, missing) ||
                   args.option_value(arg, "--color", parsed.color, missing)) {
            // option_value returned true, so the option is one of those above, but `missing` says
            // that no value came with it. The chain stops at the first match, so `arg` is still
            // the option to name.
            if (missing) return usage_error("`" + arg + "` needs a value");
        } else if (cfg_option(args, arg, options.cfg, request.features, status)) {
            // cfg_option took the argument; a nonzero status is its failure and becomes the exit
            // status, zero goes on to the next argument.
            if (status) return status;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Must stay behind every known option, since it takes whatever else starts with a
            // dash. A lone `-` is too short for it and is treated as an item path.
            return unexpected_argument(arg, kCargoUsage, missing_option_tip(arg));
        } else if (options.item_path.empty()) {
            // Shares its field with `--item`, so `--item a b` is refused below as two items.
            options.item_path = arg;  // `cargo vexa-expand units::Meters`, as --item
        } else {
            return usage_error("one item at a time: `" + options.item_path + "` and `" + arg + "`");
        }
    }
    // Each bool adds 0 or 1: `--lib --bin x` makes 2 and is refused, while 0 is accepted and
    // leaves the choice to find_crate_root.
    int targets = request.lib + !request.bin.empty() + !request.example.empty() + !request.test.empty() +
                  !request.bench.empty();
    if (targets > 1) return usage_error("--lib, --bin, --example, --test and --bench name one target each; choose one");
    // `--release --profile release` agrees with itself and passes; `--release --profile dev` does
    // not.
    if (parsed.release && !profile.empty() && profile != "release")
        return usage_error("`--release` and `--profile " + profile + "` name two profiles; choose one");
    if (!color_choice(parsed.color, options.color))
        return usage_error("`--color " + parsed.color + "`: choose auto, always or never");
    // An explicit name comes first, then `--release`, then "dev", which run_cargo_subcommand may
    // still turn into "test" once the crate root is known.
    parsed.build.profile = !profile.empty() ? profile : parsed.release ? "release" : "dev";
    return 0;
}

}  // namespace

// Returns the exit status. The steps depend on each other: the arguments choose the crate root,
// the root decides the profile, `test` and the workspace manifest for the compiler's cfgs, and
// only with these and the features in options.cfg can the crate be expanded.
int run_cargo_subcommand(const std::vector<std::string>& args) {
    CargoArguments parsed;
    // Printed help or version comes back as -1, which has to stop the run and yet count as
    // success.
    if (const int status = parse_crate_arguments(args, parsed)) return status < 0 ? 0 : status;
    // Has to come before find_crate_root, which already runs `cargo metadata`.
    show_commands(parsed.verbose);
    CrateRoot root;
    std::string error;
    if (!find_crate_root(parsed.request, root, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        // With `unnamed` set, `error` holds the list of targets rather than a failed lookup, and
        // the status is 2 instead of 1.
        return parsed.request.unnamed.empty() ? 1 : 2;
    }
    CrateOptions& options = parsed.options;
    // Tests and benches are compiled with the test profile (as `cargo rustc`
    // and `cargo test` do) unless another is asked for.
    BuildSettings& build = parsed.build;
    // Only "dev" is replaced, so `--test x --release` stays with release. It has to happen before
    // add_compiler_cfgs, which receives the profile in `build`.
    if (root.test && build.profile == "dev") build.profile = "test";
    build.test = root.test;
    build.workspace_manifest = root.workspace_manifest;
    if (!add_compiler_cfgs(build, options.cfg, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // CfgSet holds `test` to be false unless it was given, so without this `#[cfg(test)]` items
    // would be decided as off.
    if (root.test) options.cfg.set_test();
    // These are the resolved features, including `default` and those that other features name, not
    // just the ones typed. CfgSet decides a feature absent from its list as false, so leaving one
    // out would switch its code off.
    for (const std::string& feature : root.features) options.cfg.add_feature(feature);
    options.root_file = root.root_file;
    return expand_crate(options);
}

}  // namespace vexa::tools

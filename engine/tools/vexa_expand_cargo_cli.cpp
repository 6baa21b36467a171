// The command line of `cargo vexa-expand`.
#include <cstdio>

#include "vexa_expand_args.h"
#include "vexa_expand_cargo.h"
#include "vexa_expand_crate.h"

namespace vexa::tools {

namespace {

// 0 to go on, -1 when help or the version was printed, otherwise the exit status.
int parse_crate_arguments(const std::vector<std::string>& list, CrateRequest& request, CrateOptions& options) {
    // The order of the tests matters: the known options come first, then the catch-all that
    // refuses whatever else starts with `-`, and what is left is taken as an item's path. An
    // option added below the catch-all would be refused as unknown.
    Arguments args(list);
    while (!args.done()) {
        const std::string arg = args.next();
        std::string value;
        bool missing = false;
        int status = 0;
        if (arg == "-h" || arg == "--help") {
            print_help(stdout);
            return -1;
        } else if (arg == "-V" || arg == "--version") {
            print_version();
            return -1;
        } else if (arg == "--lib") {
            request.lib = true;
        } else if (arg == "--all-features") {
            request.all_features = true;
        } else if (arg == "--no-default-features") {
            request.no_default_features = true;
        } else if (arg == "--no-rustfmt") {
            options.use_rustfmt = false;
        } else if (args.option_value(arg, "--bin", request.bin, missing) ||
                   args.option_value(arg, "--item", options.item_path, missing) ||
                   args.option_value(arg, "--manifest-path", request.manifest_path, missing) ||
                   args.option_value(arg, "--package", request.package, missing) ||
                   args.option_value(arg, "-p", request.package, missing)) {
            // The chain stops at the first option_value that accepts `arg`, so `missing` speaks
            // for that option.
            if (missing) return usage_error("`" + arg + "` needs a value");
        } else if (cfg_option(args, arg, options.cfg, request.features, status)) {
            if (status) return status;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone `-` has size 1 and is treated as an item's path, not as an option.
            return usage_error("unknown option `" + arg + "`");
        } else if (options.item_path.empty()) {
            options.item_path = arg;  // `cargo vexa-expand units::Meters`, as --item
        } else {
            return usage_error("one item at a time: `" + options.item_path + "` and `" + arg + "`");
        }
    }
    // Checked after the loop, so `--lib --bin x` and `--bin x --lib` are refused alike.
    if (request.lib && !request.bin.empty()) return usage_error("`--lib` and `--bin` name two targets; choose one");
    return 0;
}

}  // namespace

int run_cargo_subcommand(const std::vector<std::string>& args) {
    CrateRequest request;
    CrateOptions options;
    // A status of 0 counts as false and lets the run go on; -1 becomes exit status 0, since
    // printing help is a success; a usage error keeps its own status.
    if (const int status = parse_crate_arguments(args, request, options)) return status < 0 ? 0 : status;
    CrateRoot root;
    std::string error;
    if (!find_crate_root(request, root, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // The whole enabled set goes in, not just the names typed after `--features`, so that `feature
    // = "x"` also holds for an x that `default` or another feature turned on.
    for (const std::string& feature : root.features) options.cfg.add_feature(feature);
    options.root_file = root.root_file;
    return expand_crate(options);
}

}  // namespace vexa::tools

/*
 * Reads options that take a value and prints the help, the version and usage errors. The caller
 * offers each argument to one option after another until one claims it; a claim may also consume
 * the next argument, so the position in Arguments moves on. The error printers return 2, which
 * callers pass on as the exit status.
 */
#include "vexa_expand_args.h"

#include "vexa_expand_help.h"

namespace vexa::tools {

void print_help(std::FILE* out) {
    std::fputs(kUsage, out);
    std::fputs(help_text().c_str(), out);
}

void print_version() { std::printf("vexa-expand %s\n", kVersion); }

int usage_error(const std::string& message) {
    std::fprintf(stderr, "vexa-expand: %s\n%sTry `vexa-expand --help`.\n", message.c_str(), kUsage);
    return 2;
}

int unexpected_argument(const std::string& arg, const char* usage, const char* tip) {
    std::fprintf(stderr, "error: unexpected argument '%s' found\n\n", arg.c_str());
    if (tip) std::fprintf(stderr, "  tip: %s\n\n", tip);
    std::fprintf(stderr, "Usage: %s\n\nFor more information, try '--help'.\n", usage);
    return 2;
}

bool Arguments::option_value(const std::string& arg, const char* name, std::string& value, bool& missing) {
    const std::string n = name;
    // The strict size test keeps arg[n.size()] in range. `--color=` matches with an empty value
    // and does not count as missing.
    if (arg.size() > n.size() && arg.compare(0, n.size(), n) == 0 && arg[n.size()] == '=') {
        value = arg.substr(n.size() + 1);
        return true;
    }
    if (arg != n) return false;
    if (done()) {
        missing = true;
        return true;
    }
    // The next argument is taken whatever it looks like, even if it starts with a dash.
    value = next();
    return true;
}

bool cfg_option(Arguments& args, const std::string& arg, CfgSet& cfg, std::vector<std::string>& features, int& status) {
    std::string value;
    bool missing = false;
    if (args.option_value(arg, "--cfg", value, missing)) {
        if (missing) status = usage_error("`--cfg` needs a NAME or KEY=\"VALUE\"");
        else if (!cfg.add_option(value)) status = usage_error("`--cfg " + value + "` is neither NAME nor KEY=\"VALUE\"");
        return true;
    }
    if (args.option_value(arg, "--features", value, missing) || args.option_value(arg, "-F", value, missing)) {
        if (missing) {
            status = usage_error("`--features` needs a list of features");
            return true;
        }
        std::string feature;
        // The step at i == size acts as a closing separator: for `a,b` it stores `b` at i = 3.
        // Empty pieces, as in `a,,b`, are dropped.
        for (size_t i = 0; i <= value.size(); ++i) {
            if (i < value.size() && value[i] != ',' && value[i] != ' ') {
                feature += value[i];
            } else if (!feature.empty()) {
                features.push_back(feature);
                feature.clear();
            }
        }
        return true;
    }
    return false;
}

}  // namespace vexa::tools

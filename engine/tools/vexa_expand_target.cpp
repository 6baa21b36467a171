/*
 * Asks rustc which cfgs hold for a build and adds them to a CfgSet. add_compiler_cfgs settles the
 * target, turns the profile's settings into options, appends the flags that cargo_rustflags finds
 * and reads what `rustc --print cfg` prints. The flags come from environment variables or cargo's
 * config files, where a source found earlier hides the later ones. Config tables keyed by a cfg
 * need the target's cfgs before they can be matched, so rustc is run an extra time when there are
 * such tables.
 */
#include "vexa_expand_target.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "text/lexer.h"
#include "vexa_expand_cargo_config.h"
#include "vexa_expand_process.h"
#include "vexa_expand_report.h"
#include "vexa_expand_toml.h"

namespace vexa::tools {

namespace {

// Unset and empty look the same here; where the difference matters, the callers ask getenv first.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> split(const std::string& text, bool (*separator)(char)) {
    std::vector<std::string> pieces;
    std::string piece;
    // Runs one step past the last character so that the final piece is stored too. Empty pieces
    // are dropped: "-a  -b " gives two flags.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !separator(text[i])) {
            piece += text[i];
        } else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    return pieces;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// CARGO_ENCODED_RUSTFLAGS is separated by this character, so its flags may contain spaces.
bool is_unit_separator(char c) { return c == '\x1f'; }

// CARGO_TARGET_X86_64_UNKNOWN_LINUX_GNU_RUSTFLAGS for x86_64-unknown-linux-gnu.
std::string target_variable(const std::string& triple) {
    std::string name = "CARGO_TARGET_";
    // Dots are replaced as well as dashes: thumbv8m.main-none-eabi gives THUMBV8M_MAIN_NONE_EABI
    // in the middle of the name.
    for (char c : triple) name += (c == '-' || c == '.') ? '_' : (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return name + "_RUSTFLAGS";
}

// The flags of a rustflags value: a string is split at its spaces, an
// array's strings are flags as they are.
std::vector<std::string> flags_of(const ConfigValue& value) {
    return value.array || value.values.empty() ? value.values : split(value.values.front(), is_space);
}

// A profile's setting, looked up through `inherits`; `fallback` gets the
// built-in profiles' own value when no table sets it.
std::string profile_setting(const std::string& manifest, std::string profile, const char* key,
                            std::string (*fallback)(const std::string& builtin)) {
    // The limit ends a circle of `inherits`, such as two profiles naming each other, which then
    // gets the value of dev.
    for (int hops = 0; hops < 16; ++hops) {
        std::vector<std::string> values;
        if (toml_value(manifest, "profile." + profile, key, values) && !values.empty()) return values.front();
        if (profile == "dev" || profile == "release") return fallback(profile);
        if (profile == "test" || profile == "bench") {
            // With nothing set, `bench` is looked up as profile.bench, then profile.release, and
            // ends with the built-in value of release.
            profile = profile == "test" ? "dev" : "release";
        } else if (!toml_value(manifest, "profile." + profile, "inherits", values) || values.empty()) {
            return fallback("dev");
        } else {
            profile = values.front();
        }
    }
    return fallback("dev");
}

// Whether `table` is `target.cfg(...)` with a predicate that `built_in` says holds.
bool cfg_target_holds(const std::string& table, const CfgSet* built_in) {
    if (!built_in || table.rfind("target.cfg(", 0) != 0) return false;
    LexedSource source;
    LexError error;
    // Cutting the 7 characters of "target." leaves `cfg(unix)`, whose record 1 is the parenthesis
    // opened below.
    if (!lex(table.substr(7), source, error) || source.tokens.size() < 3) return false;
    const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
    if (!input.is_open(TokenIndex(1), Delimiter::Parenthesis) || input.next_tree(TokenIndex(1)) != input.all().end)
        return false;
    std::string unknown;
    // An undecided predicate counts as not holding, so its table adds no flags.
    return built_in->evaluate(input, input.contents(TokenIndex(1)), unknown) == Truth::True;
}

}  // namespace

bool configs_have_cfg_targets(const std::string& directory) {
    // Lets add_compiler_cfgs skip the extra rustc run when no config file has such a table.
    for (const ConfigFile& file : cargo_config_files(directory))
        for (const std::string& table : toml_tables(file.text))
            if (table.rfind("target.cfg(", 0) == 0) return true;
    return false;
}

bool cargo_rustflags(const std::string& target, const std::string& host, const std::string& directory,
                     const CfgSet* built_in, std::vector<std::string>& flags, std::string& error) {
    flags.clear();
    // The test is whether the variable is set, not whether it has content: an empty one still wins
    // and yields no flags. The same goes for the other variables read in this function.
    if (std::getenv("CARGO_ENCODED_RUSTFLAGS")) {
        flags = split(environment("CARGO_ENCODED_RUSTFLAGS"), is_unit_separator);
        return true;
    }
    if (std::getenv("RUSTFLAGS")) {
        flags = split(environment("RUSTFLAGS"), is_space);
        return true;
    }
    const std::string triple = target.empty() ? host : target;
    if (!triple.empty() && std::getenv(target_variable(triple).c_str())) {
        flags = split(environment(target_variable(triple).c_str()), is_space);
        return true;
    }
    const std::vector<ConfigFile> files = cargo_config_files(directory);
    // target.TRIPLE first, then each target.'cfg(...)' that holds, in the order of their keys.
    std::vector<std::string> tables;
    if (!triple.empty()) tables.push_back("target." + triple);
    // The set gives the order of the keys and keeps a table found in several files from being
    // added twice, as merged_config_value is already given all the files.
    std::set<std::string> cfg_tables;
    for (const ConfigFile& file : files)
        for (const std::string& table : toml_tables(file.text))
            if (cfg_target_holds(table, built_in)) cfg_tables.insert(table);
    tables.insert(tables.end(), cfg_tables.begin(), cfg_tables.end());
    bool matched = false;
    for (const std::string& table : tables) {
        ConfigValue value;
        if (!merged_config_value(files, table, "rustflags", value, error)) return false;
        const std::vector<std::string> these = flags_of(value);
        // Flags of matching tables add up instead of replacing each other, those of the triple's
        // own table first.
        flags.insert(flags.end(), these.begin(), these.end());
        // What counts is that a value was set, not how many flags it gave, so a table can hide the
        // build-wide flags without adding any.
        matched = matched || value.set;
    }
    if (matched) return true;
    if (std::getenv("CARGO_BUILD_RUSTFLAGS")) {
        flags = split(environment("CARGO_BUILD_RUSTFLAGS"), is_space);
        return true;
    }
    ConfigValue value;
    if (!merged_config_value(files, "build", "rustflags", value, error)) return false;
    flags = flags_of(value);
    return true;
}

bool profile_debug_assertions(const std::string& manifest_text, const std::string& profile) {
    // When no table on the way sets it, dev and what leads back to it get true, release and its
    // heirs false.
    return profile_setting(manifest_text, profile, "debug-assertions", [](const std::string& builtin) {
               return std::string(builtin == "dev" ? "true" : "false");
           }) == "true";
}

std::string profile_panic(const std::string& manifest_text, const std::string& profile) {
    return profile_setting(manifest_text, profile, "panic", [](const std::string&) { return std::string("unwind"); });
}

bool configured_target(const std::string& directory, std::string& target, std::string& error) {
    // An empty variable is treated as unset here. From the config only the first target is taken,
    // even if several are listed.
    target = environment("CARGO_BUILD_TARGET");
    if (!target.empty()) return true;
    ConfigValue value;
    if (!merged_config_value(cargo_config_files(directory), "build", "target", value, error)) return false;
    if (!value.values.empty()) target = value.values.front();
    return true;
}

// The settings are taken by value, since the target is filled in and cleared below without the
// caller seeing it.
bool add_compiler_cfgs(BuildSettings settings, CfgSet& cfg, std::string& error) {
    const std::string rustc = environment("RUSTC").empty() ? "rustc" : environment("RUSTC");
    std::string host;
    char cwd[PATH_MAX];
    const std::string directory = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (settings.target.empty() && !configured_target(directory, settings.target, error)) return false;
    // With the name cleared, no --target is passed and the host lookup below runs.
    if (settings.target == "host-tuple") settings.target.clear();  // cargo's name for the host
    if (settings.target.empty()) {
        // The host triple is needed only to find its own variable and config table; without a host
        // line it stays empty and these are skipped.
        const ProgramOutput version = run_program({rustc, "-vV"});
        const size_t at = version.out.find("\nhost: ");
        // 7 is the length of "\nhost: ", so the rest of that line up to its line end is the
        // triple.
        if (at != std::string::npos) host = version.out.substr(at + 7, version.out.find('\n', at + 7) - at - 7);
    }
    std::string manifest;
    if (!settings.workspace_manifest.empty()) read_input(settings.workspace_manifest, manifest);
    std::vector<std::string> argv = {rustc, "--print", "cfg"};
    if (!settings.target.empty()) argv.insert(argv.end(), {"--target", settings.target});
    // Passed for on and off alike, so the cfg follows the profile and not rustc's own default.
    argv.insert(argv.end(), {"-C", std::string("debug-assertions=") +
                                       (profile_debug_assertions(manifest, settings.profile) ? "on" : "off")});
    // Left out for tests, as cargo ignores a profile's panic setting there.
    if (!settings.test && profile_panic(manifest, settings.profile) == "abort") argv.insert(argv.end(), {"-C", "panic=abort"});
    // `target.'cfg(...)'` tables are matched against the target's cfgs before any rustflags.
    CfgSet built_in;
    if (configs_have_cfg_targets(directory)) {
        // Keeps just `rustc --print cfg`, 3 arguments, or 5 with `--target` and its value; the -C
        // options behind them are cut off.
        const ProgramOutput plain = run_program(std::vector<std::string>(argv.begin(), argv.begin() + (settings.target.empty() ? 3 : 5)));
        if (plain.started && plain.status == 0) built_in.add_target_cfgs(plain.out);
    }
    std::vector<std::string> flags;
    if (!cargo_rustflags(settings.target, host, directory, &built_in, flags, error)) return false;
    // The user's flags go last, so that a codegen option they repeat overrides the one from the
    // profile.
    argv.insert(argv.end(), flags.begin(), flags.end());
    const ProgramOutput printed = run_program(argv);
    if (!printed.started || printed.status != 0) {
        // rustc's own messages are added when it ran and failed, for example over a bad flag;
        // otherwise the text says that it could not be run.
        error = "`" + rustc + " --print cfg` failed" + (printed.started ? ":\n" + printed.err : std::string(": cannot run it"));
        return false;
    }
    cfg.add_target_cfgs(printed.out);
    return true;
}

}  // namespace vexa::tools

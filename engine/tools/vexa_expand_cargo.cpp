/*
 * Finds the root source file and enabled features of the crate that a request means, from the JSON
 * that `cargo metadata` prints. find_crate_root settles the manifest and runs cargo;
 * crate_root_from_metadata then picks the package, picks a target in it, checks the features and
 * fills the CrateRoot. Failures come back as false or a null pointer, with the text in `error`.
 * The package and target pointers passed between the helpers point into the parsed metadata, so
 * that value must stay alive and unchanged while they are in use.
 */
#include "vexa_expand_cargo.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "vexa_expand_process.h"

namespace vexa::tools {

namespace {

// Falls back to the path as given when it cannot be resolved, for example because it does not
// exist.
std::string real_path(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The nearest Cargo.toml from the working directory upward, as cargo finds it.
std::string nearest_manifest() {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return std::string();
    std::string dir = cwd;
    while (true) {
        const std::string candidate = (dir == "/" ? "" : dir) + "/Cargo.toml";
        if (access(candidate.c_str(), R_OK) == 0) return candidate;
        if (dir == "/" || dir.empty()) return std::string();
        const size_t slash = dir.rfind('/');
        // Cuts off the last component; a slash at position 0 leaves the root itself. From `/a/b`
        // the search tries `/a/b`, `/a` and `/`, then stops.
        dir = slash == 0 ? "/" : dir.substr(0, slash);
    }
}

bool has_kind(const JsonValue& target, std::string_view kind) {
    const JsonValue* kinds = target.find("kind");
    if (!kinds) return false;
    for (const JsonValue& k : kinds->elements)
        if (k.text == kind) return true;
    return false;
}

bool is_library(const JsonValue& target) {
    for (const char* kind : {"lib", "rlib", "dylib", "cdylib", "staticlib", "proc-macro"})
        if (has_kind(target, kind)) return true;
    return false;
}

const JsonValue* package_of(const JsonValue& metadata, const std::string& manifest_path, const std::string& name,
                            std::string& error) {
    const JsonValue* packages = metadata.find("packages");
    if (!packages || packages->kind != JsonValue::Kind::Array) {
        error = "cargo metadata lists no packages";
        return nullptr;
    }
    const std::string manifest = real_path(manifest_path);
    for (const JsonValue& package : packages->elements) {
        // A given name decides alone; without one, the package whose manifest is the chosen file
        // matches. Both paths are resolved first, so a relative path or a symbolic link still
        // compares equal.
        if (name.empty() ? real_path(package.string_at("manifest_path")) == manifest : package.string_at("name") == name)
            return &package;
    }
    if (!name.empty()) {
        // find_crate_root recognises this failure by the start of its text, so the wording has to
        // change in both places together.
        error = "no package `" + name + "` in the workspace of " + manifest_path;
    } else {
        error = manifest_path + " is a workspace without a package of its own; name one with -p NAME";
    }
    return nullptr;
}

// The target of `kind` named `wanted`, as --bin, --example, --test and --bench name one.
const JsonValue* named_target(const JsonValue& package, const char* kind, const char* kind_word,
                              const std::string& wanted, std::string& error) {
    const JsonValue* targets = package.find("targets");
    std::string names;
    if (targets)
        for (const JsonValue& target : targets->elements) {
            if (!has_kind(target, kind)) continue;
            if (target.string_at("name") == wanted) return &target;
            names += " " + target.string_at("name");
        }
    error = "package `" + package.string_at("name") + "` has no " + kind_word + " `" + wanted + "`";
    if (!names.empty()) error += std::string("; its ") + kind_word + "s:" + names;
    return nullptr;
}

// What cargo says to `--bin` (or `--example`, `--test`, `--bench`) without a name.
std::string available_targets(const JsonValue& package, const std::string& option) {
    struct Kind {
        const char* option;
        const char* kind;
        const char* plural;
    };
    static const Kind kKinds[] = {{"--bin", "bin", "binaries"},
                                  {"--example", "example", "examples"},
                                  {"--test", "test", "test targets"},
                                  {"--bench", "bench", "bench targets"}};
    const Kind* kind = &kKinds[0];
    for (const Kind& k : kKinds)
        if (option == k.option) kind = &k;
    // The set sorts the names and drops duplicates.
    std::set<std::string> names;
    if (const JsonValue* targets = package.find("targets"))
        for (const JsonValue& target : targets->elements)
            if (has_kind(target, kind->kind)) names.insert(target.string_at("name"));
    std::string text = "\"" + option + "\" takes one argument.\n";
    if (names.empty()) return text + "No " + kind->plural + " available.\n";
    text += std::string("Available ") + kind->plural + ":\n";
    for (const std::string& name : names) text += "    " + name + "\n";
    return text;
}

// Picks the target in a fixed order: an option left without a name is an error, then a named
// binary, example, test or bench, then the library, then a sole binary. So a package with a
// library and two binaries gives the library when nothing is asked for, while two binaries alone
// give an error that lists them.
const JsonValue* chosen_target(const JsonValue& package, const CrateRequest& request, std::string& error) {
    const JsonValue* targets = package.find("targets");
    std::vector<const JsonValue*> libs, bins;
    if (targets)
        for (const JsonValue& target : targets->elements) {
            if (is_library(target)) libs.push_back(&target);
            if (has_kind(target, "bin")) bins.push_back(&target);
        }
    const std::string name = package.string_at("name");
    if (!request.unnamed.empty()) {
        error = available_targets(package, request.unnamed);
        return nullptr;
    }
    if (!request.bin.empty()) return named_target(package, "bin", "binary", request.bin, error);
    if (!request.example.empty()) return named_target(package, "example", "example", request.example, error);
    if (!request.test.empty()) return named_target(package, "test", "test target", request.test, error);
    if (!request.bench.empty()) return named_target(package, "bench", "bench target", request.bench, error);
    if (request.lib || !libs.empty()) {
        if (!libs.empty()) return libs.front();
        error = "package `" + name + "` has no library";
        return nullptr;
    }
    if (bins.size() == 1) return bins.front();
    if (bins.empty()) {
        error = "package `" + name + "` has no library or binary";
    } else {
        error = "package `" + name + "` has several binaries; choose one with --bin NAME:";
        for (const JsonValue* bin : bins) error += " " + bin->string_at("name");
    }
    return nullptr;
}

void enable(const JsonValue* table, const std::string& feature, std::vector<std::string>& on) {
    for (const std::string& f : on)
        if (f == feature) return;
    const JsonValue* implied = table ? table->find(feature) : nullptr;
    if (!implied) return;  // not a feature of this package
    // Stored before the recursion, so features that imply each other find themselves in the list
    // and the recursion ends.
    on.push_back(feature);
    // Entries with `:` or `/`, such as `dep:x` or `x/std`, concern dependencies and are skipped.
    // With default = [std] and std = [alloc, dep:x], enabling `default` gives default, std, alloc,
    // if alloc is in the table.
    for (const JsonValue& entry : implied->elements)
        if (entry.text.find(':') == std::string::npos && entry.text.find('/') == std::string::npos)
            enable(table, entry.text, on);
}

bool cargo_metadata(const std::string& manifest, const std::vector<std::string>& cargo_flags, bool no_deps,
                    JsonValue& value, std::string& error) {
    const char* cargo = std::getenv("CARGO");
    std::vector<std::string> argv = {cargo && *cargo ? cargo : "cargo", "metadata", "--format-version", "1"};
    // Limits the listed packages to the workspace's members.
    if (no_deps) argv.push_back("--no-deps");
    argv.insert(argv.end(), cargo_flags.begin(), cargo_flags.end());
    argv.insert(argv.end(), {"--manifest-path", manifest});
    const ProgramOutput metadata = run_program(argv);
    if (!metadata.started) {
        error = "cannot run cargo";
        return false;
    }
    if (metadata.status != 0) {
        error = "`cargo metadata` failed:\n" + metadata.err;
        return false;
    }
    std::string json_error;
    if (!parse_json(metadata.out, value, json_error)) {
        error = "cannot read the output of `cargo metadata`: " + json_error;
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> enabled_features(const JsonValue* table, const CrateRequest& request) {
    std::vector<std::string> on;
    // `all_features` takes every entry of the table and overrides the other choices. Otherwise
    // `default` comes first unless it is switched off, then the requested features with what they
    // imply.
    if (request.all_features && table) {
        for (const auto& member : table->members) enable(table, member.first, on);
        return on;
    }
    if (!request.no_default_features) enable(table, "default", on);
    for (const std::string& feature : request.features) enable(table, feature, on);
    return on;
}

bool crate_root_from_metadata(const JsonValue& metadata, const std::string& manifest_path,
                              const CrateRequest& request, CrateRoot& root, std::string& error) {
    const JsonValue* package = package_of(metadata, manifest_path, request.package, error);
    if (!package) return false;
    const JsonValue* target = chosen_target(*package, request, error);
    if (!target) return false;
    // Unknown features are refused here because enable would drop them silently. A name with `/`
    // is let through, as it belongs to a dependency. `root` is written only after these checks, so
    // a failure leaves it untouched.
    for (const std::string& feature : request.features)
        if (feature.find('/') == std::string::npos &&
            (!package->find("features") || !package->find("features")->find(feature))) {
            error = "package `" + package->string_at("name") + "` has no feature `" + feature + "`";
            return false;
        }
    root.package = package->string_at("name");
    root.target = target->string_at("name");
    root.root_file = target->string_at("src_path");
    root.features = enabled_features(package->find("features"), request);
    // Naming a test or bench target turns this on even without `tests`.
    root.test = request.tests || !request.test.empty() || !request.bench.empty();
    const std::string workspace = metadata.string_at("workspace_root");
    root.workspace_manifest = workspace.empty() ? manifest_path : workspace + "/Cargo.toml";
    return true;
}

bool find_crate_root(const CrateRequest& request, CrateRoot& root, std::string& error) {
    const std::string manifest = request.manifest_path.empty() ? nearest_manifest() : request.manifest_path;
    if (manifest.empty()) {
        error = "could not find Cargo.toml in the working directory or any parent directory";
        return false;
    }
    JsonValue value;
    if (!cargo_metadata(manifest, request.cargo_flags, true, value, error)) return false;
    if (crate_root_from_metadata(value, manifest, request, root, error)) return true;
    // The first query leaves out dependencies. Only when a named package was not found does a
    // second, full query follow, so that `-p` can also reach a dependency; other failures are
    // final. After a successful retry `error` may still hold the first message, so callers must go
    // by the return value.
    const std::string no_member = "no package `" + request.package + "` in the workspace";
    if (request.package.empty() || error.rfind(no_member, 0) != 0) return false;
    return cargo_metadata(manifest, request.cargo_flags, false, value, error) &&
           crate_root_from_metadata(value, manifest, request, root, error);
}

}  // namespace vexa::tools

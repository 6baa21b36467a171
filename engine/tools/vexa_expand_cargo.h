// `cargo vexa-expand`'s view of the user's package: which crate root to
// expand and which features are on, from `cargo metadata`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vexa_expand_json.h"

namespace vexa::tools {

// What the command line asks for.
struct CrateRequest {
    std::string manifest_path;  // --manifest-path; empty: the nearest Cargo.toml from the working directory
    std::string package;        // -p NAME; empty: the manifest's own package
    bool lib = false;           // --lib
    std::string bin;            // --bin NAME
    std::string example;        // --example NAME
    std::string test;           // --test NAME
    std::string bench;          // --bench NAME
    bool tests = false;         // --tests: the library (or binary) as its unit tests see it
    std::string unnamed;        // "--bin", "--example", "--test" or "--bench" without a name: list that kind
    std::vector<std::string> features;  // --features, one name each
    bool all_features = false;
    bool no_default_features = false;
    std::vector<std::string> cargo_flags;  // --frozen, --locked, --offline: passed to cargo
};

struct CrateRoot {
    std::string package;
    std::string target;     // the target's name
    std::string root_file;  // its src_path
    std::vector<std::string> features;  // the package's features that are on
    bool test = false;      // a test or bench target, or --tests: cfg(test) is on
    std::string workspace_manifest;  // the workspace root's Cargo.toml
};

// The crate root that the request names in the metadata of the package at
// `manifest_path` (`cargo metadata --format-version 1 --no-deps`). False
// with `error` when the request names nothing or is ambiguous, or, for
// `unnamed`, with the list of the targets of that kind as cargo gives it.
bool crate_root_from_metadata(const JsonValue& metadata, const std::string& manifest_path,
                              const CrateRequest& request, CrateRoot& root, std::string& error);

// Runs `cargo metadata` ($CARGO, else cargo on PATH) and picks the root;
// a package that is no workspace member (a path dependency) is looked up
// in the metadata with the dependencies.
bool find_crate_root(const CrateRequest& request, CrateRoot& root, std::string& error);

// The features that are on: the requested ones, `default` unless turned
// off, and every feature that an enabled one names, transitively; every
// feature with `all`. Dependency entries (`dep:x`, `x/y`, `x?/y`) are left out.
std::vector<std::string> enabled_features(const JsonValue* feature_table, const CrateRequest& request);

}  // namespace vexa::tools

// The cfgs that the compiler would build the crate with, gathered where
// cargo gathers them: `rustc --print cfg` for the host or `--target`, with
// the rustflags cargo would pass (CARGO_ENCODED_RUSTFLAGS, RUSTFLAGS,
// the config's target tables' rustflags, else build.rustflags) and the
// profile's debug-assertions and panic settings.
#pragma once

#include <string>
#include <vector>

#include "vexa_expand_cfg.h"

namespace vexa::tools {

struct BuildSettings {
    std::string target;                // --target TRIPLE; empty: the host
    std::string profile = "dev";       // dev, release, test, bench or a custom profile
    std::string workspace_manifest;    // the Cargo.toml holding the [profile] tables
    bool test = false;                 // a test build, which ignores the profile's `panic`
};

// The rustflags cargo would pass to rustc for `target` (empty: the host,
// named by `host`), from the environment and the cargo config files of
// `directory` (vexa_expand_cargo_config.h), each key merged across them:
// target.TRIPLE's and those of each `target.'cfg(...)'` whose predicate
// `built_in` (the target's own cfgs) says holds, joined; when none is set,
// build.rustflags. False with `error` when the files cannot be merged.
bool cargo_rustflags(const std::string& target, const std::string& host, const std::string& directory,
                     const CfgSet* built_in, std::vector<std::string>& flags, std::string& error);

// Whether a config found from `directory` has `target.'cfg(...)'` tables,
// for which the target's own cfgs must be known first.
bool configs_have_cfg_targets(const std::string& directory);

// Whether the profile turns debug assertions on, and its `panic` strategy,
// by the manifest's [profile.NAME] tables and their `inherits`.
bool profile_debug_assertions(const std::string& manifest_text, const std::string& profile);
std::string profile_panic(const std::string& manifest_text, const std::string& profile);

// The target that cargo builds for without --target: CARGO_BUILD_TARGET, or
// the cargo config's build.target (the first, of a list); "" for the host.
// False with `error` when the config files cannot be merged.
bool configured_target(const std::string& directory, std::string& target, std::string& error);

// Runs rustc ($RUSTC, else rustc on PATH) and adds what it prints to `cfg`,
// for the configured target when `settings` names none; false with `error`
// when it fails.
bool add_compiler_cfgs(BuildSettings settings, CfgSet& cfg, std::string& error);

}  // namespace vexa::tools

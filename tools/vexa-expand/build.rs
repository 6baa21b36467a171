//! Compiles the engine (`engine/src`, in its unity units), its Rust
//! source-text front end (`engine/text`) and the tool's C++ (`engine/tools`)
//! into the static library the tool's `main` calls, with the proc-macro's
//! own build logic (`build/` at the repository's root).

#[path = "../../build/engine.rs"]
mod engine;
#[path = "../../build/generated_unit.rs"]
mod generated_unit;
#[path = "../../build/jobserver.rs"]
mod jobserver;
#[path = "../../build/toolchain.rs"]
mod toolchain;
#[cfg(windows)]
#[path = "../../build/visual_studio.rs"]
mod visual_studio;

/// The tool's sources in `engine/tools`, each its own translation unit
/// (their file-scope names need not differ); its CMake main is left out.
const TOOL_SOURCES: [&str; 23] = [
    "vexa_expand.cpp",
    "vexa_expand_args.cpp",
    "vexa_expand_cargo.cpp",
    "vexa_expand_cargo_config.cpp",
    "vexa_expand_cargo_cli.cpp",
    "vexa_expand_cfg.cpp",
    "vexa_expand_color.cpp",
    "vexa_expand_crate.cpp",
    "vexa_expand_declared.cpp",
    "vexa_expand_file_text.cpp",
    "vexa_expand_help.cpp",
    "vexa_expand_item_paths.cpp",
    "vexa_expand_json.cpp",
    "vexa_expand_layout.cpp",
    "vexa_expand_macro_notes.cpp",
    "vexa_expand_modules.cpp",
    "vexa_expand_placeholders.cpp",
    "vexa_expand_process.cpp",
    "vexa_expand_report.cpp",
    "vexa_expand_rustfmt.cpp",
    "vexa_expand_strip.cpp",
    "vexa_expand_target.cpp",
    "vexa_expand_toml.cpp",
];

fn main() {
    let root = format!("{}/../..", engine::cargo_var("CARGO_MANIFEST_DIR"));
    let mut build = engine::Build::from_env();
    build.tell_cargo("rerun-if-changed=build.rs".to_string());
    for folder in ["build", "engine/text", "engine/tools"] {
        build.tell_cargo(format!("rerun-if-changed={}/{}", root, folder));
    }
    let mut sources = build.engine_sources(&root);
    let text = engine::cpp_files(&format!("{}/engine/text", root));
    sources.push(generated_unit::generated_unit(&build, "text", &text));
    for name in TOOL_SOURCES {
        sources.push(format!("engine/tools/{}", name));
    }
    // `engine/` is the root of the text library's includes (`text/lexer.h`).
    let mut includes = engine::ENGINE_INCLUDES.to_vec();
    includes.push("engine");
    build.library(&root, &sources, &includes);
}

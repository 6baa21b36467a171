//! Compiles the C++ engine (every `.cpp` file of `engine/src`, in the unity
//! units of `engine/unity`) into a static library linked into the
//! proc-macro; `build/` holds how (the toolchain from the environment, the
//! units, the jobserver), shared with tools/vexa-expand.
//!
//! Users pay for this in every clean build, and this script is itself
//! compiled in every clean build; the few ways of writing it that cost that
//! compile the most are avoided, each where it applies with what it costs.
//! `-Og` is the level of least total cost: it compiles as fast as `-O0`
//! while the engine runs four times faster (about 50 µs per item of the
//! benchmark's mix, some 3% of what the compiler spends on that item's
//! output).

#[path = "build/engine.rs"]
mod engine;
#[path = "build/jobserver.rs"]
mod jobserver;
#[path = "build/toolchain.rs"]
mod toolchain;
#[cfg(windows)]
#[path = "build/visual_studio.rs"]
mod visual_studio;

fn main() {
    let root = engine::cargo_var("CARGO_MANIFEST_DIR");
    let mut build = engine::Build::from_env();
    build.tell_cargo("rerun-if-changed=build.rs".to_string());
    build.tell_cargo("rerun-if-changed=build".to_string());
    let sources = build.engine_sources(&root);
    build.library(&root, &sources, &engine::ENGINE_INCLUDES);
}

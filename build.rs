//! Compiles the C++ engine (the `.cpp` files of the folders of `engine/src`
//! that the proc-macro links) into a static library linked into the
//! proc-macro; `build/` holds how (the toolchain from the environment, the
//! unity units, the jobserver).
//!
//! Users pay for this in every clean build, and this script is itself
//! compiled in every clean build, so its code is kept plain (no iterator
//! chains or generic sorting). `-Og` is the level of least total cost: it
//! compiles as fast as `-O0` while the engine runs four times faster (about
//! 50 µs per item of the benchmark's mix, some 3% of what the compiler
//! spends on that item's output).

#[path = "build/engine.rs"]
mod engine;
#[path = "build/jobserver.rs"]
mod jobserver;
#[path = "build/toolchain.rs"]
mod toolchain;
#[cfg(windows)]
#[path = "build/visual_studio.rs"]
mod visual_studio;

/// The folders of `engine/src` linked into the proc-macro; `text/` (the lexer
/// and item cutter) serves only the tests and tools.
const ENGINE_FOLDERS: [&str; 5] = ["abi", "derives", "lexical", "model", "parser"];

fn main() {
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=build");
    println!("cargo:rerun-if-changed=engine/src");
    println!("cargo:rerun-if-changed=engine/include");
    let root = std::env::var("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR");
    let mut sources = Vec::new();
    for folder in ENGINE_FOLDERS {
        sources.extend(engine::cpp_files(&format!("{}/engine/src/{}", root, folder)));
    }
    let includes = [format!("{}/engine/include", root), format!("{}/engine/src", root)];
    engine::Build::from_env().library(&sources, &[], &includes);
}

//! Compiles the C++ engine (every `.cpp` file of `engine/src`, in the unity
//! units of `engine/unity`) into a static library linked into the
//! proc-macro; `build/` holds how (the toolchain from the environment, the
//! units, the jobserver), shared with tools/vexa-expand.
//!
//! Users pay for this in every clean build, and this script is itself
//! compiled in every clean build, at opt-level 0, on its critical path. It is
//! ordinary Rust except where a way of writing it cost that compile at least
//! 20 M instructions more than the plainer one (rustc's instructions on
//! cargo's own command, under callgrind, each way tried alone in the
//! ordinary script, of 1,400 to 1,800 M):
//! - lists filled by `for` loops and `push`, not by `collect` or `extend`
//!   of a mapped iterator: 166 M for the ten lists;
//! - constant lists walked as slices (`for x in &[...]`), arrays not moved
//!   into iterators or `extend`: 48 M;
//! - options and results taken apart by `match`, `if let` and `?`, not by
//!   the combinators that take closures (`map`, `and_then`, `or_else`,
//!   `filter`, `unwrap_or_else`): 36 M;
//! - and, where they say so, an insertion sort (88 M), a join of words
//!   (35 M) and a join of texts in place of `format!` (25 M).
//!
//! Iterators and `for` loops (indexed loops save 7 M), `?` (13 M), std's
//! string searches and splits (10 M and 18 M), `parse` (6 M), derived impls
//! (8 M) and a `VarError` printed by `expect` (1 M) cost less than that.
//! Why the engine compiles at `-Og`: beside `GNU_FLAGS` in
//! build/toolchain.rs.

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

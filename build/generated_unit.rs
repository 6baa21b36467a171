//! A unity unit written into `OUT_DIR`, for C++ sources outside the engine:
//! only vexa-expand's build has such sources, so the proc-macro's build
//! script does not compile this.

use std::fs;

use crate::engine::Build;

/// A unit in `OUT_DIR` including `sources` (its path is the build's own, so
/// it shares no cache entry between target folders).
pub fn generated_unit(build: &Build, name: &str, sources: &[String]) -> String {
    let path = format!("{}/{}.cpp", build.out_dir, name);
    write_if_changed(&path, &unity_text(sources));
    path
}

/// The text of a unit including `sources`, with forward slashes, which
/// every compiler reads in an include on every platform.
fn unity_text(sources: &[String]) -> String {
    sources.iter().map(|path| format!("#include \"{}\"\n", path.replace('\\', "/"))).collect()
}

fn write_if_changed(path: &str, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text).expect("OUT_DIR is writable");
    }
}

//! Compiles the C++ engine (the `.cpp` files of the folders of `engine/src`
//! that the proc-macro links) with the system C++
//! compiler into a static library linked into the proc-macro. Honours `CXX`,
//! `CXXFLAGS` (after ours, so they can override them) and `AR`.
//!
//! Users pay for this in every clean build, so it is shaped for wall time:
//! the sources are grouped into one unity translation unit per job that
//! cargo grants (`NUM_JOBS`), since most of the compiler's time per unit goes
//! to the standard headers; the units compile in parallel. `-Og` is the
//! level of least total cost: it compiles as fast as `-O0` while the engine
//! runs four times faster (about 50 µs per item of the benchmark's mix, some
//! 3% of what the compiler spends on that item's output); `-O1` would halve
//! that again but take half as long again to compile. The code is kept plain (no iterator
//! chains or generic sorting) because this script is itself compiled in
//! every clean build.

use std::env;
use std::fs;
use std::process::{Child, Command};

const ENGINE_SOURCES: &str = "engine/src";
/// The folders of `engine/src` linked into the proc-macro; `text/` (the lexer
/// and item cutter) serves only the tests and tools.
const ENGINE_FOLDERS: [&str; 5] = ["abi", "derives", "lexical", "model", "parser"];
const ENGINE_HEADERS: &str = "engine/include";
const FLAGS: [&str; 6] = ["-std=c++17", "-Og", "-fPIC", "-fvisibility=hidden", "-pipe", "-c"];

fn main() {
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed={}", ENGINE_SOURCES);
    println!("cargo:rerun-if-changed={}", ENGINE_HEADERS);
    println!("cargo:rerun-if-env-changed=CXX");
    println!("cargo:rerun-if-env-changed=CXXFLAGS");
    println!("cargo:rerun-if-env-changed=AR");

    let root = env::var("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR");
    let out_dir = env::var("OUT_DIR").expect("cargo sets OUT_DIR");
    let sources = engine_sources(&root);
    let units = unity_units(&sources, jobs());
    let mut compiling: Vec<Child> = Vec::new();
    let mut objects: Vec<String> = Vec::new();
    for (k, unit) in units.iter().enumerate() {
        let unit_source = format!("{}/engine_unit_{}.cpp", out_dir, k);
        let object = format!("{}/engine_unit_{}.o", out_dir, k);
        write_if_changed(&unit_source, unit);
        compiling.push(compile(&root, &unit_source, &object));
        objects.push(object);
    }
    for child in compiling {
        finish(child);
    }
    let library = format!("{}/libvexa_engine.a", out_dir);
    archive(&library, &objects);

    println!("cargo:rustc-link-search=native={}", out_dir);
    println!("cargo:rustc-link-lib=static=vexa_engine");
    println!("cargo:rustc-link-lib=dylib={}", cxx_runtime());
}

fn jobs() -> usize {
    match env::var("NUM_JOBS") {
        Ok(n) => n.parse::<usize>().unwrap_or(1).max(1),
        Err(_) => 1,
    }
}

/// The engine's `.cpp` files, sorted.
fn engine_sources(root: &str) -> Vec<String> {
    let mut sources = Vec::new();
    for folder in ENGINE_FOLDERS {
        let dir = format!("{}/{}/{}", root, ENGINE_SOURCES, folder);
        for entry in fs::read_dir(&dir).expect("the engine sources are in engine/src") {
            let entry = entry.expect("engine/src is readable");
            let name = entry.file_name().into_string().expect("engine source names are UTF-8");
            if is_cpp(&name) {
                sources.push(format!("{}/{}", dir, name));
            }
        }
    }
    sort(&mut sources);
    sources
}

fn is_cpp(name: &str) -> bool {
    let bytes = name.as_bytes();
    bytes.len() > 4 && &bytes[bytes.len() - 4..] == b".cpp"
}

/// An insertion sort: a handful of names, without the generic sort's code.
fn sort(names: &mut [String]) {
    for i in 1..names.len() {
        let mut j = i;
        while j > 0 && names[j - 1] > names[j] {
            names.swap(j - 1, j);
            j -= 1;
        }
    }
}

/// The sources in at most `jobs` unity units of about as many files each,
/// each the text of a translation unit that includes its share in order.
fn unity_units(sources: &[String], jobs: usize) -> Vec<String> {
    let count = jobs.min(sources.len()).max(1);
    let mut units = Vec::new();
    for k in 0..count {
        let mut unit = String::new();
        for path in &sources[k * sources.len() / count..(k + 1) * sources.len() / count] {
            unit.push_str("#include \"");
            unit.push_str(path);
            unit.push_str("\"\n");
        }
        units.push(unit);
    }
    units
}

fn write_if_changed(path: &str, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text).expect("OUT_DIR is writable");
    }
}

fn compiler() -> String {
    env::var("CXX").unwrap_or_else(|_| "c++".to_string())
}

fn compile(root: &str, source: &str, object: &str) -> Child {
    let mut command = Command::new(compiler());
    command.args(FLAGS);
    command.arg(format!("-I{}/{}", root, ENGINE_HEADERS));
    command.arg(format!("-I{}/{}", root, ENGINE_SOURCES));
    if let Ok(flags) = env::var("CXXFLAGS") {
        for flag in flags.split(' ') {
            if !flag.is_empty() {
                command.arg(flag);
            }
        }
    }
    command.arg(source).arg("-o").arg(object);
    match command.spawn() {
        Ok(child) => child,
        Err(e) => panic!("cannot run the C++ compiler `{}`: {}", compiler(), e),
    }
}

fn finish(mut child: Child) {
    let status = child.wait().expect("the C++ compiler ran");
    if !status.success() {
        panic!("the C++ compiler failed on the engine (its messages are above)");
    }
}

fn archive(library: &str, objects: &[String]) {
    let _ = fs::remove_file(library);
    let ar = env::var("AR").unwrap_or_else(|_| "ar".to_string());
    let status = Command::new(&ar).arg("crs").arg(library).args(objects).status();
    match status {
        Ok(status) if status.success() => {}
        Ok(_) => panic!("the archiver `{}` failed", ar),
        Err(e) => panic!("cannot run the archiver `{}`: {}", ar, e),
    }
}

fn cxx_runtime() -> &'static str {
    let target = env::var("TARGET").unwrap_or_default();
    if target.contains("apple") || target.contains("freebsd") {
        "c++"
    } else {
        "stdc++"
    }
}

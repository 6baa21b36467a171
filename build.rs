//! Compiles the C++ engine (every `engine/src/*.cpp`) with the system C++
//! compiler into a static library linked into the proc-macro. Honours `CXX`,
//! `CXXFLAGS` and `AR`; compiles the translation units in parallel.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command};

const ENGINE_SOURCES: &str = "engine/src";
const ENGINE_HEADERS: &str = "engine/include";

fn main() {
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed={ENGINE_SOURCES}");
    println!("cargo:rerun-if-changed={ENGINE_HEADERS}");
    for var in ["CXX", "CXXFLAGS", "AR"] {
        println!("cargo:rerun-if-env-changed={var}");
    }

    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let sources = engine_sources();
    let objects = compile_all(&sources, &out_dir);
    let library = out_dir.join("libvexa_engine.a");
    archive(&library, &objects);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=vexa_engine");
    println!("cargo:rustc-link-lib=dylib={}", cxx_runtime());
}

fn engine_sources() -> Vec<PathBuf> {
    let mut sources: Vec<PathBuf> = fs::read_dir(ENGINE_SOURCES)
        .expect("the engine sources are in engine/src")
        .map(|entry| entry.expect("engine/src is readable").path())
        .filter(|path| path.extension().is_some_and(|ext| ext == "cpp"))
        .collect();
    sources.sort();
    sources
}

fn compiler() -> String {
    env::var("CXX").unwrap_or_else(|_| "c++".to_string())
}

fn compile_all(sources: &[PathBuf], out_dir: &Path) -> Vec<PathBuf> {
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1)
        .max(1);
    let mut objects = Vec::new();
    let mut running: Vec<(Child, PathBuf)> = Vec::new();
    for source in sources {
        if running.len() == jobs {
            let (child, path) = running.remove(0);
            finish(child, &path);
        }
        let object = out_dir.join(source.file_stem().unwrap()).with_extension("o");
        running.push((compile(source, &object), source.clone()));
        objects.push(object);
    }
    for (child, path) in running {
        finish(child, &path);
    }
    objects
}

fn compile(source: &Path, object: &Path) -> Child {
    let mut command = Command::new(compiler());
    command
        .args(["-std=c++17", "-O2", "-fPIC", "-fvisibility=hidden", "-c"])
        .arg(format!("-I{ENGINE_HEADERS}"))
        .arg(format!("-I{ENGINE_SOURCES}"));
    if let Ok(flags) = env::var("CXXFLAGS") {
        command.args(flags.split_whitespace());
    }
    command.arg(source).arg("-o").arg(object);
    command
        .spawn()
        .unwrap_or_else(|e| panic!("cannot run the C++ compiler `{}`: {e}", compiler()))
}

fn finish(mut child: Child, source: &Path) {
    let status = child.wait().expect("the C++ compiler ran");
    if !status.success() {
        panic!("the C++ compiler failed on {}", source.display());
    }
}

fn archive(library: &Path, objects: &[PathBuf]) {
    let _ = fs::remove_file(library);
    let ar = env::var("AR").unwrap_or_else(|_| "ar".to_string());
    let status = Command::new(&ar)
        .arg("crs")
        .arg(library)
        .args(objects)
        .status()
        .unwrap_or_else(|e| panic!("cannot run the archiver `{ar}`: {e}"));
    if !status.success() {
        panic!("the archiver `{ar}` failed");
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

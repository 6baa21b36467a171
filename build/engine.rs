//! Compiles C++ sources into one static library linked into the crate:
//! the engine for the proc-macro, the engine and the tool for vexa-expand.
//!
//! Most of a compiler's time on one of the engine's files goes to the
//! standard headers, so the sources are grouped into a few unity
//! translation units, compiled in parallel. More units finish sooner on an
//! idle machine but each pays for the headers again; the number is capped
//! and only the units that cargo's jobserver has tokens for at the start
//! run at once, so a busy build gets fewer, larger units.

use std::env;
use std::fs::{self, File};
use std::process::{Child, Command};

use crate::jobserver::Tokens;
use crate::toolchain::{self, Env, Toolchain};

/// The folders of `engine/src` linked into the proc-macro; `text/` (the lexer
/// and item cutter) serves only the tests and tools.
pub const ENGINE_FOLDERS: [&str; 5] = ["abi", "derives", "lexical", "model", "parser"];

/// More units than this cost more CPU than they save wall time.
const MAX_UNITS: usize = 3;

pub struct Build {
    toolchain: Toolchain,
    out_dir: String,
    names_read: Vec<String>,
}

impl Build {
    /// The toolchain for the crate being built, from cargo's variables and
    /// the user's.
    pub fn from_env() -> Build {
        let get = |name: &str| env::var(name).ok();
        let target = env::var("TARGET").expect("cargo sets TARGET");
        let host = env::var("HOST").expect("cargo sets HOST");
        let mut vars = Env::new(&target, &host, &get);
        let find_msvc = || find_visual_studio(&target, &get);
        let toolchain = toolchain::toolchain(&mut vars, &find_msvc);
        let out_dir = env::var("OUT_DIR").expect("cargo sets OUT_DIR");
        Build { toolchain, out_dir, names_read: vars.names_read }
    }

    /// Compiles the sources into the static library `vexa_engine` and tells
    /// cargo to link it and the C++ runtime: `grouped` as unity units,
    /// `single` one unit each. On a failure, prints the command and its
    /// messages and exits.
    pub fn library(&self, grouped: &[String], single: &[String], includes: &[String]) {
        for name in &self.names_read {
            println!("cargo:rerun-if-env-changed={}", name);
        }
        let mut tokens = Tokens::from_makeflags(env::var("CARGO_MAKEFLAGS").ok());
        let jobs = env::var("NUM_JOBS").ok().and_then(|n| n.parse::<usize>().ok()).unwrap_or(1);
        let mut parallel = 1;
        while parallel < jobs.min(MAX_UNITS) && tokens.try_take() {
            parallel += 1;
        }
        let mut units = unity_units(grouped, parallel);
        for source in single {
            units.push(vec![source.clone()]);
        }
        let mut objects = Vec::new();
        let mut commands = Vec::new();
        for (k, unit) in units.iter().enumerate() {
            let name = format!("{}/unit_{}", self.out_dir, k);
            let source = format!("{}.cpp", name);
            write_if_changed(&source, &unity_text(unit));
            let object = toolchain::object_file(&self.toolchain, &name);
            commands.push(toolchain::compile_command(&self.toolchain, includes, &source, &object));
            objects.push(object);
        }
        let outcome = self.run_all(&commands, parallel);
        tokens.give_back();
        match outcome {
            Outcome::Done => {}
            Outcome::Failed(k) => {
                fail(&commands[k], &log_file(&self.out_dir, k), "the C++ compiler failed", COMPILER_NEEDED)
            }
            Outcome::NotStarted(k, e) => fail_to_start(&commands[k], &e, "C++ compiler"),
        }
        let library = format!("{}/{}", self.out_dir, self.toolchain.library_file);
        let _ = fs::remove_file(&library);
        let archive = toolchain::archive_command(&self.toolchain, &library, &objects);
        let log = format!("{}/archive.log", self.out_dir);
        let archived = match self.spawn(&archive, &log) {
            Ok(mut child) => child.wait().map(|status| status.success()).unwrap_or(false),
            Err(e) => fail_to_start(&archive, &e, "archiver"),
        };
        if !archived {
            fail(&archive, &log, "the archiver failed", "AR names the archiver to use.");
        }
        println!("cargo:rustc-link-search=native={}", self.out_dir);
        println!("cargo:rustc-link-lib=static=vexa_engine");
        if let Some(runtime) = &self.toolchain.runtime {
            println!("cargo:rustc-link-lib=dylib={}", runtime);
        }
    }

    /// Runs the commands `parallel` at a time, each with its messages in a
    /// log of its own, up to the first batch with a failure.
    fn run_all(&self, commands: &[Vec<String>], parallel: usize) -> Outcome {
        let mut next = 0;
        let mut outcome = Outcome::Done;
        while next < commands.len() {
            let mut running: Vec<(usize, Child)> = Vec::new();
            while next < commands.len() && running.len() < parallel {
                match self.spawn(&commands[next], &log_file(&self.out_dir, next)) {
                    Ok(child) => running.push((next, child)),
                    Err(e) => {
                        outcome = Outcome::NotStarted(next, e);
                        break;
                    }
                }
                next += 1;
            }
            for (k, mut child) in running {
                let ok = child.wait().map(|status| status.success()).unwrap_or(false);
                if !ok {
                    if let Outcome::Done = outcome {
                        outcome = Outcome::Failed(k);
                    }
                }
            }
            if let Outcome::Done = outcome {
                continue;
            }
            return outcome;
        }
        outcome
    }

    fn spawn(&self, command: &[String], log: &str) -> std::io::Result<Child> {
        let output = File::create(log).expect("OUT_DIR is writable");
        let errors = output.try_clone().expect("OUT_DIR is writable");
        let mut process = Command::new(&command[0]);
        process.args(&command[1..]).stdout(output).stderr(errors);
        // Only a Visual Studio found outside its prompt sets variables.
        #[cfg(windows)]
        for (name, value) in &self.toolchain.command_env {
            process.env(name, value);
        }
        process.spawn()
    }
}

#[cfg(windows)]
fn find_visual_studio(target: &str, get: &dyn Fn(&str) -> Option<String>) -> Option<toolchain::FoundMsvc> {
    crate::visual_studio::find(target, get)
}

/// Visual Studio runs only on Windows.
#[cfg(not(windows))]
fn find_visual_studio(_target: &str, _get: &dyn Fn(&str) -> Option<String>) -> Option<toolchain::FoundMsvc> {
    None
}

enum Outcome {
    Done,
    Failed(usize),
    NotStarted(usize, std::io::Error),
}

/// The sources in `count` groups of about as many files each, in order.
fn unity_units(sources: &[String], count: usize) -> Vec<Vec<String>> {
    let count = count.min(sources.len()).max(1);
    let mut units = Vec::new();
    for k in 0..count {
        units.push(sources[k * sources.len() / count..(k + 1) * sources.len() / count].to_vec());
    }
    units
}

/// The `.cpp` files of `folders` of the engine in the repository at `root`,
/// in order, and the engine's include folders.
pub fn engine_sources(root: &str, folders: &[&str]) -> (Vec<String>, Vec<String>) {
    println!("cargo:rerun-if-changed={}/engine/src", root);
    println!("cargo:rerun-if-changed={}/engine/include", root);
    let mut sources = Vec::new();
    for folder in folders {
        sources.extend(cpp_files(&format!("{}/engine/src/{}", root, folder)));
    }
    (sources, vec![format!("{}/engine/include", root), format!("{}/engine/src", root)])
}

/// The `.cpp` files of `folder`, sorted.
pub fn cpp_files(folder: &str) -> Vec<String> {
    let mut sources = Vec::new();
    for entry in fs::read_dir(folder).expect("the C++ sources are readable") {
        let name = entry.expect("the C++ sources are readable").file_name();
        let name = name.into_string().expect("C++ source names are UTF-8");
        if name.ends_with(".cpp") {
            sources.push(format!("{}/{}", folder, name));
        }
    }
    sort(&mut sources);
    sources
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

/// The text of a unit including `sources`, with forward slashes, which
/// every compiler reads in an include on every platform.
fn unity_text(sources: &[String]) -> String {
    let mut text = String::new();
    for path in sources {
        text.push_str("#include \"");
        text.push_str(&toolchain::with_byte_replaced(path, b'\\', b'/'));
        text.push_str("\"\n");
    }
    text
}

fn write_if_changed(path: &str, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text).expect("OUT_DIR is writable");
    }
}

fn log_file(out_dir: &str, k: usize) -> String {
    format!("{}/unit_{}.log", out_dir, k)
}

/// The first lines of a compiler's messages say what went wrong; the rest
/// stay in its log.
const SHOWN_LINES: usize = 60;

const COMPILER_NEEDED: &str =
    "vexa_derive needs a C++17 compiler (g++, clang++, Visual Studio 2017 15.7 or later); CXX names the one to use.";

fn fail(command: &[String], log: &str, what: &str, hint: &str) -> ! {
    let messages = fs::read_to_string(log).unwrap_or_default();
    eprintln!("error: {}; the command was:\n  {}\n", what, command.join(" "));
    let lines = toolchain::split_on(&messages, b'\n');
    for (shown, line) in lines.iter().enumerate() {
        if shown == SHOWN_LINES {
            eprintln!("... (all of it in {})", log);
            break;
        }
        eprintln!("{}", line);
    }
    eprintln!();
    eprintln!("{}", hint);
    std::process::exit(1);
}

fn fail_to_start(command: &[String], error: &std::io::Error, what: &str) -> ! {
    eprintln!("error: cannot run the {} `{}`: {}", what, command[0], error);
    eprintln!("vexa_derive needs a C++17 compiler to build its engine. To get one:");
    eprintln!("  Debian, Ubuntu: sudo apt install g++");
    eprintln!("  Fedora: sudo dnf install gcc-c++");
    eprintln!("  macOS: xcode-select --install");
    eprintln!("  Windows: Visual Studio Build Tools with \"Desktop development with C++\"");
    eprintln!("or set CXX (and AR) to the compiler (and archiver) to use.");
    std::process::exit(1);
}

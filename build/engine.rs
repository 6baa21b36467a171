//! Compiles C++ sources into one static library linked into the crate:
//! the engine for the proc-macro, the engine and the tool for vexa-expand.
//!
//! Most of a compiler's time on one of the engine's files goes to the
//! standard headers, so the engine's sources are grouped into a few unity
//! translation units. The units are shipped beside the sources
//! (`engine/unity/`) and include them by relative path, and every command
//! runs in the package's folder with relative paths, so that the command
//! line and the preprocessed text of a unit are the same in every target
//! folder, at every job count and in every copy of the package: compile
//! caches and distributed compilers share them, and the archive is the same
//! bytes whatever the build's parallelism. How many units run at once
//! follows cargo's jobserver: a unit starts when a job token is free.

use std::env;
use std::fs::{self, File};
use std::process::{Child, Command};
use std::time::Duration;

use crate::jobserver::Tokens;
use crate::toolchain::{self, Env, Toolchain};

/// The engine's unity units, relative to the package's folder.
const UNITY_FOLDER: &str = "engine/unity";
/// The engine's include folders, relative to the package's folder.
pub const ENGINE_INCLUDES: [&str; 2] = ["engine/include", "engine/src"];
/// How a unit names a source: relative to the unit's own folder.
const UNIT_INCLUDE: &str = "#include \"../src/";

/// How often a build with units waiting looks for a free job token or a
/// finished compiler.
const POLL: Duration = Duration::from_millis(5);

pub struct Build {
    toolchain: Toolchain,
    pub out_dir: String,
}

impl Build {
    /// The toolchain for the crate being built, from cargo's variables and
    /// the user's. A compiler for another target than this machine stops the
    /// build with the variables to set instead.
    pub fn from_env() -> Build {
        let get = env_var;
        let target = env_var("TARGET").expect("cargo sets TARGET");
        let host = env_var("HOST").expect("cargo sets HOST");
        let mut vars = Env::new(&target, &host, &get);
        let find_msvc = || find_visual_studio(&target, &get);
        let toolchain = toolchain::toolchain(&mut vars, &find_msvc);
        let mut k = 0;
        while k < vars.names_read.len() {
            let name = &vars.names_read[k];
            tell_cargo(&["rerun-if-env-changed=", name]);
            k += 1;
        }
        if let Some(message) = toolchain::foreign_compiler_message(&toolchain, &target) {
            tell_user(&[&message]);
            std::process::exit(1);
        }
        let out_dir = env_var("OUT_DIR").expect("cargo sets OUT_DIR");
        Build { toolchain, out_dir }
    }

    /// Compiles each of `sources` (paths relative to `root`, or absolute)
    /// as one translation unit, in `root`, into the static library
    /// `vexa_engine`, and tells cargo to link it and the C++ runtime. On a
    /// failure, prints the command and its messages and exits.
    pub fn library(&self, root: &str, sources: &[String], includes: &[&str]) {
        let mut objects = Vec::new();
        let mut commands = Vec::new();
        let mut k = 0;
        while k < sources.len() {
            let source = &sources[k];
            let name = toolchain::text_of(&[&self.out_dir, "/", &toolchain::decimal_text(k), "_", file_stem(source)]);
            let object = toolchain::object_file(&self.toolchain, &name);
            commands.push(toolchain::compile_command(&self.toolchain, includes, source, &object));
            objects.push(object);
            k += 1;
        }
        let mut tokens = Tokens::from_makeflags(env_var("CARGO_MAKEFLAGS"));
        let outcome = self.run_all(root, &commands, &mut tokens, job_count());
        tokens.give_back();
        match outcome {
            Outcome::Done => {}
            Outcome::Failed(k) => fail(&commands[k], root, &self.log_file(k), "the C++ compiler failed", COMPILER_NEEDED),
            Outcome::NotStarted(k, e) => fail_to_start(&commands[k], &e, "C++ compiler"),
        }
        let library = toolchain::text_of(&[&self.out_dir, "/", self.toolchain.library_file]);
        let _ = fs::remove_file(&library);
        let archive = toolchain::archive_command(&self.toolchain, &library, &objects);
        let log = toolchain::text_of(&[&self.out_dir, "/archive.log"]);
        let archived = match self.spawn(root, &archive, &log) {
            Ok(mut child) => succeeded(&mut child),
            Err(e) => fail_to_start(&archive, &e, "archiver"),
        };
        if !archived {
            fail(&archive, root, &log, "the archiver failed", "AR names the archiver to use.");
        }
        tell_cargo(&["rustc-link-search=native=", &self.out_dir]);
        tell_cargo(&["rustc-link-lib=static=vexa_engine"]);
        if let Some(runtime) = &self.toolchain.runtime {
            tell_cargo(&["rustc-link-lib=dylib=", runtime]);
        }
    }

    /// Runs the commands, each with its messages in a log of its own: one at
    /// first, one more beside it whenever a job token is free (at most
    /// `jobs`), none after a failure.
    fn run_all(&self, root: &str, commands: &[Vec<String>], tokens: &mut Tokens, jobs: usize) -> Outcome {
        let mut running: Vec<(usize, Child)> = Vec::new();
        let mut next = 0;
        let mut outcome = Outcome::Done;
        loop {
            let mut allowed = 1 + tokens.held();
            while next < commands.len() && outcome.is_done() {
                if running.len() == allowed {
                    if allowed == jobs || !tokens.try_take() {
                        break;
                    }
                    allowed += 1;
                }
                match self.spawn(root, &commands[next], &self.log_file(next)) {
                    Ok(child) => running.push((next, child)),
                    Err(e) => outcome = Outcome::NotStarted(next, e),
                }
                next += 1;
            }
            if next == commands.len() || !outcome.is_done() {
                tokens.keep(running.len().saturating_sub(1));
                let mut k = 0;
                while k < running.len() {
                    let (unit, child) = &mut running[k];
                    outcome.record(*unit, child);
                    k += 1;
                }
                return outcome;
            }
            std::thread::sleep(POLL);
            let mut k = 0;
            while k < running.len() {
                if let Ok(Some(status)) = running[k].1.try_wait() {
                    let (unit, _) = running.remove(k);
                    if !status.success() {
                        outcome.fail(unit);
                    }
                    continue;
                }
                k += 1;
            }
        }
    }

    fn spawn(&self, root: &str, command: &[String], log: &str) -> std::io::Result<Child> {
        let output = File::create(log).expect("OUT_DIR is writable");
        let errors = output.try_clone().expect("OUT_DIR is writable");
        let mut process = Command::new(&command[0]);
        let mut k = 1;
        while k < command.len() {
            process.arg(&command[k]);
            k += 1;
        }
        process.current_dir(root).stdout(output).stderr(errors);
        // Only a Visual Studio found outside its prompt sets variables.
        #[cfg(windows)]
        for (name, value) in &self.toolchain.command_env {
            process.env(name, value);
        }
        process.spawn()
    }

    fn log_file(&self, k: usize) -> String {
        toolchain::text_of(&[&self.out_dir, "/unit_", &toolchain::decimal_text(k), ".log"])
    }
}

/// One line to cargo (`cargo:` and the pieces): every line goes through this
/// one `println!`.
pub fn tell_cargo(pieces: &[&str]) {
    println!("cargo:{}", toolchain::text_of(pieces));
}

/// One line for the user on the standard error, from its pieces.
fn tell_user(pieces: &[&str]) {
    eprintln!("{}", toolchain::text_of(pieces));
}

pub fn env_var(name: &str) -> Option<String> {
    env::var(name).ok()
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

impl Outcome {
    fn is_done(&self) -> bool {
        matches!(self, Outcome::Done)
    }

    /// The first unit in order that failed is the one reported.
    fn fail(&mut self, unit: usize) {
        match self {
            Outcome::Done => *self = Outcome::Failed(unit),
            Outcome::Failed(k) if unit < *k => *k = unit,
            _ => {}
        }
    }

    fn record(&mut self, unit: usize, child: &mut Child) {
        if !succeeded(child) {
            self.fail(unit);
        }
    }
}

/// Waits for `child`: whether it ran and succeeded.
fn succeeded(child: &mut Child) -> bool {
    match child.wait() {
        Ok(status) => status.success(),
        Err(_) => false,
    }
}

/// `NUM_JOBS`, at least one.
fn job_count() -> usize {
    match env_var("NUM_JOBS") {
        Some(n) => match toolchain::decimal(&n) {
            Some(jobs) if jobs > 0 => jobs,
            _ => 1,
        },
        None => 1,
    }
}

/// The engine's unity units and the `.cpp` files of `engine/src` that none
/// of them includes (each compiled alone, with a warning: a new file belongs
/// in a unit), all relative to `root`, in order. Tells cargo to rebuild when
/// any of them changes.
pub fn engine_sources(root: &str) -> Vec<String> {
    let folders = ["engine/src", "engine/include", UNITY_FOLDER];
    let mut k = 0;
    while k < folders.len() {
        tell_cargo(&["rerun-if-changed=", root, "/", folders[k]]);
        k += 1;
    }
    let (mut sources, mut loose) = engine_units(root);
    let mut k = 0;
    while k < loose.len() {
        let source = &loose[k];
        tell_cargo(&["warning=", source, " is in no unit of ", UNITY_FOLDER, "/: compiled alone"]);
        k += 1;
    }
    sources.append(&mut loose);
    sources
}

/// The units of `engine/unity` and the sources of `engine/src` outside them.
pub fn engine_units(root: &str) -> (Vec<String>, Vec<String>) {
    let mut units = Vec::new();
    let mut included = Vec::new();
    let units_found = cpp_files(&toolchain::text_of(&[root, "/", UNITY_FOLDER]));
    let mut u = 0;
    while u < units_found.len() {
        let unit = &units_found[u];
        let text = fs::read_to_string(unit.as_str()).expect("the unity units are readable");
        let lines = toolchain::split_on(&text, b'\n');
        let mut l = 0;
        while l < lines.len() {
            let line = &lines[l];
            if let Some(rest) = line.strip_prefix(UNIT_INCLUDE) {
                // What stands before the closing quote.
                let mut end = 0;
                while end < rest.len() && rest.as_bytes()[end] != b'"' {
                    end += 1;
                }
                included.push(toolchain::text_of(&["engine/src/", &rest[..end]]));
            }
            l += 1;
        }
        units.push(unit[root.len() + 1..].to_string());
        u += 1;
    }
    let mut loose = Vec::new();
    let sources = cpp_files_below(&toolchain::text_of(&[root, "/engine/src"]));
    let mut k = 0;
    while k < sources.len() {
        let source = &sources[k];
        let relative = source[root.len() + 1..].to_string();
        if !toolchain::contains(&included, &relative) {
            loose.push(relative);
        }
        k += 1;
    }
    (units, loose)
}

/// The `.cpp` files of `folder` and the folders below it, sorted.
pub fn cpp_files_below(folder: &str) -> Vec<String> {
    let mut sources = Vec::new();
    find_cpp_files(folder, true, &mut sources);
    sort(&mut sources);
    sources
}

/// The `.cpp` files of `folder`, sorted.
pub fn cpp_files(folder: &str) -> Vec<String> {
    let mut sources = Vec::new();
    find_cpp_files(folder, false, &mut sources);
    sort(&mut sources);
    sources
}

/// Adds the `.cpp` files of `folder` to `found`, and those of the folders
/// below it when `below`.
fn find_cpp_files(folder: &str, below: bool, found: &mut Vec<String>) {
    for entry in fs::read_dir(folder).expect("the C++ sources are readable") {
        let entry = entry.expect("the C++ sources are readable");
        let file_name = entry.file_name();
        let name = file_name.to_str().expect("C++ source names are UTF-8");
        let path = toolchain::text_of(&[folder, "/", name]);
        if name.ends_with(".cpp") {
            found.push(path.clone());
        }
        if below {
            let is_folder = match entry.file_type() {
                Ok(kind) => kind.is_dir(),
                Err(_) => false,
            };
            if is_folder {
                find_cpp_files(&path, true, found);
            }
        }
    }
}

/// An insertion sort: a handful of names, without the generic sort's code.
fn sort(names: &mut [String]) {
    let mut i = 1;
    while i < names.len() {
        let mut j = i;
        while j > 0 && names[j - 1] > names[j] {
            names.swap(j - 1, j);
            j -= 1;
        }
        i += 1;
    }
}

/// The file name of `path` without its folder and `.cpp`.
fn file_stem(path: &str) -> &str {
    let name = toolchain::file_name(path);
    name.strip_suffix(".cpp").unwrap_or(name)
}

/// The first lines of a compiler's messages say what went wrong; the rest
/// stay in its log.
const SHOWN_LINES: usize = 60;

const COMPILER_NEEDED: &str =
    "vexa_derive needs a C++17 compiler (g++, clang++, Visual Studio 2017 15.7 or later); CXX names the one to use.";

fn fail(command: &[String], root: &str, log: &str, what: &str, hint: &str) -> ! {
    let messages = fs::read_to_string(log).unwrap_or_default();
    tell_user(&["error: ", what, "; the command was, in ", root, ":\n  ", &toolchain::joined(command), "\n"]);
    let lines = toolchain::split_on(&messages, b'\n');
    let mut shown = 0;
    while shown < lines.len() {
        if shown == SHOWN_LINES {
            tell_user(&["... (all of it in ", log, ")"]);
            break;
        }
        tell_user(&[&lines[shown]]);
        shown += 1;
    }
    tell_user(&["\n", hint]);
    std::process::exit(1);
}

fn fail_to_start(command: &[String], error: &std::io::Error, what: &str) -> ! {
    eprintln!(
        "error: cannot run the {} `{}`: {}\n\
         vexa_derive needs a C++17 compiler to build its engine. To get one:\n  \
         Debian, Ubuntu: sudo apt install g++\n  \
         Fedora: sudo dnf install gcc-c++\n  \
         macOS: xcode-select --install\n  \
         Windows: Visual Studio Build Tools with \"Desktop development with C++\"\n\
         or set CXX (and AR) to the compiler (and archiver) to use.",
        what, command[0], error
    );
    std::process::exit(1);
}

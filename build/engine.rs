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
//!
//! Nothing goes to cargo before the library is built: the lines for cargo
//! are kept and printed at the end, so that the report of a failed build
//! starts with its own message (a failed build script runs again anyway,
//! whatever it asked to be rerun on).

use std::env;
use std::fs::{self, File};
use std::io;
use std::process::{Child, Command};
use std::time::Duration;

use crate::jobserver::Tokens;
use crate::toolchain::{self, joined, text_of, Env, Toolchain};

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
    /// The lines for cargo, without `cargo:`, printed once the library is built.
    cargo_lines: Vec<String>,
}

impl Build {
    /// The toolchain for the crate being built, from cargo's variables and
    /// the user's. A compiler for another target than this machine stops the
    /// build with the variables to set instead.
    pub fn from_env() -> Build {
        let get = |name: &str| env::var(name).ok();
        let target = cargo_var("TARGET");
        let host = cargo_var("HOST");
        let mut vars = Env::new(&target, &host, &get);
        let find_msvc = || find_visual_studio(&target, &get);
        let toolchain = toolchain::toolchain(&mut vars, &find_msvc);
        if let Some(message) = toolchain::foreign_compiler_message(&toolchain, &target) {
            eprintln!("{}", message);
            std::process::exit(1);
        }
        let mut cargo_lines = Vec::new();
        for name in &vars.names_read {
            cargo_lines.push(text_of(&["rerun-if-env-changed=", name]));
        }
        Build { toolchain, out_dir: cargo_var("OUT_DIR"), cargo_lines }
    }

    /// Keeps a line for cargo (`cargo:` and `line`), printed once the
    /// library is built.
    pub fn tell_cargo(&mut self, line: String) {
        self.cargo_lines.push(line);
    }

    /// Compiles each of `sources` (paths relative to `root`, or absolute)
    /// as one translation unit, in `root`, into the static library
    /// `vexa_engine`, and tells cargo to link it and the C++ runtime. On a
    /// failure, prints the command and its messages and exits.
    pub fn library(mut self, root: &str, sources: &[String], includes: &[&str]) {
        let mut commands = Vec::new();
        let mut objects = Vec::new();
        for (k, source) in sources.iter().enumerate() {
            let object = self.object_file(k, source);
            commands.push(toolchain::compile_command(&self.toolchain, includes, source, &object));
            objects.push(object);
        }
        let mut tokens = Tokens::from_makeflags(env::var("CARGO_MAKEFLAGS").ok());
        let outcome = self.run_all(root, &commands, &mut tokens, job_count());
        tokens.give_back();
        match outcome {
            Outcome::Done => {}
            Outcome::Failed(k) => compiler_failed(&self.toolchain.compiler, &commands[k], root, &self.log_file(k)),
            Outcome::NotStarted(k, e) => cannot_run(&commands[k], &e, "C++ compiler"),
        }
        let library = text_of(&[&self.out_dir, "/", self.toolchain.library_file]);
        let _ = fs::remove_file(&library);
        let archive = toolchain::archive_command(&self.toolchain, &library, &objects);
        let log = text_of(&[&self.out_dir, "/archive.log"]);
        let waited = match self.spawn(root, &archive, &log) {
            Ok(mut child) => child.wait(),
            Err(e) => Err(e),
        };
        match waited {
            Ok(status) if status.success() => {}
            Ok(_) => show_failure(&archive, root, &log, "the archiver failed", "AR names the archiver to use."),
            Err(e) => cannot_run(&archive, &e, "archiver"),
        }
        self.tell_cargo(text_of(&["rustc-link-search=native=", &self.out_dir]));
        self.tell_cargo("rustc-link-lib=static=vexa_engine".to_string());
        if let Some(runtime) = &self.toolchain.runtime {
            self.cargo_lines.push(text_of(&["rustc-link-lib=dylib=", runtime]));
        }
        for line in &self.cargo_lines {
            println!("cargo:{}", line);
        }
    }

    /// The object file of unit `k`, named after its source.
    fn object_file(&self, k: usize, source: &str) -> String {
        let name = toolchain::file_name(source);
        let stem = name.strip_suffix(".cpp").unwrap_or(name);
        toolchain::object_file(&self.toolchain, &format!("{}/{}_{}", self.out_dir, k, stem))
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
                for (unit, child) in &mut running {
                    if !matches!(child.wait(), Ok(status) if status.success()) {
                        outcome.fail(*unit);
                    }
                }
                return outcome;
            }
            std::thread::sleep(POLL);
            running.retain_mut(|(unit, child)| match child.try_wait() {
                Ok(Some(status)) => {
                    if !status.success() {
                        outcome.fail(*unit);
                    }
                    false
                }
                _ => true,
            });
        }
    }

    fn spawn(&self, root: &str, command: &[String], log: &str) -> io::Result<Child> {
        let output = File::create(log).expect("OUT_DIR is writable");
        let errors = output.try_clone().expect("OUT_DIR is writable");
        let mut process = Command::new(&command[0]);
        process.args(&command[1..]).current_dir(root).stdout(output).stderr(errors);
        // Only a Visual Studio found outside its prompt sets variables.
        #[cfg(windows)]
        for (name, value) in &self.toolchain.command_env {
            process.env(name, value);
        }
        process.spawn()
    }

    fn log_file(&self, k: usize) -> String {
        format!("{}/unit_{}.log", self.out_dir, k)
    }

    /// The engine's unity units and the `.cpp` files of `engine/src` that
    /// none of them includes (each compiled alone, with a warning: a new
    /// file belongs in a unit), all relative to `root`, in order. Tells
    /// cargo to rebuild when any of them changes.
    pub fn engine_sources(&mut self, root: &str) -> Vec<String> {
        for folder in &["engine/src", "engine/include", UNITY_FOLDER] {
            self.tell_cargo(text_of(&["rerun-if-changed=", root, "/", folder]));
        }
        let (mut sources, loose) = engine_units(root);
        for source in &loose {
            self.tell_cargo(text_of(&["warning=", source, " is in no unit of ", UNITY_FOLDER, "/: compiled alone"]));
        }
        sources.extend(loose);
        sources
    }
}

/// A variable that cargo sets for every build script.
pub fn cargo_var(name: &str) -> String {
    match env::var(name) {
        Ok(value) => value,
        Err(_) => panic!("cargo sets {}", name),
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
    NotStarted(usize, io::Error),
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
}

/// `NUM_JOBS`, at least one.
fn job_count() -> usize {
    let jobs = match env::var("NUM_JOBS") {
        Ok(n) => n.parse().unwrap_or(1),
        Err(_) => 1,
    };
    jobs.max(1)
}

/// The units of `engine/unity` and the sources of `engine/src` outside them.
pub fn engine_units(root: &str) -> (Vec<String>, Vec<String>) {
    let mut units = Vec::new();
    let mut included = Vec::new();
    for unit in cpp_files(&text_of(&[root, "/", UNITY_FOLDER])) {
        let text = fs::read_to_string(&unit).expect("the unity units are readable");
        for rest in text.lines().filter_map(|line| line.strip_prefix(UNIT_INCLUDE)) {
            let name = rest.split('"').next().unwrap_or(rest);
            included.push(text_of(&["engine/src/", name]));
        }
        units.push(unit[root.len() + 1..].to_string());
    }
    let mut loose = Vec::new();
    for source in cpp_files_below(&text_of(&[root, "/engine/src"])) {
        let relative = source[root.len() + 1..].to_string();
        if !included.contains(&relative) {
            loose.push(relative);
        }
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

/// An insertion sort, for a handful of names: `sort` costs the script's
/// compile 88 M instructions more (`sort_unstable` 76 M).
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
        let path = text_of(&[folder, "/", name]);
        if below && matches!(entry.file_type(), Ok(kind) if kind.is_dir()) {
            find_cpp_files(&path, true, found);
        } else if name.ends_with(".cpp") {
            found.push(path);
        }
    }
}

/// The first lines of a compiler's messages say what went wrong; the rest
/// stay in its log.
const SHOWN_LINES: usize = 60;

/// A compiler that ran and failed: its own messages say why, whether they
/// come from the compiler or from a wrapper in front of it (a compile cache,
/// a distributed compiler), so nothing is said about installing one.
fn compiler_failed(compiler: &[String], command: &[String], root: &str, log: &str) -> ! {
    let what = text_of(&["the C++ compiler `", &joined(compiler), "` failed"]);
    show_failure(
        command,
        root,
        log,
        &what,
        "CXX and CXXFLAGS (or their forms for one target) choose the compiler and its flags; the engine is C++17.",
    )
}

fn show_failure(command: &[String], root: &str, log: &str, what: &str, hint: &str) -> ! {
    let messages = fs::read_to_string(log).unwrap_or_default();
    eprintln!("error: {}; the command was, in {}:\n  {}\n", what, root, joined(command));
    for (k, line) in messages.lines().enumerate() {
        if k == SHOWN_LINES {
            eprintln!("... (all of it in {})", log);
            break;
        }
        eprintln!("{}", line);
    }
    eprintln!("\n{}", hint);
    std::process::exit(1);
}

fn cannot_run(command: &[String], error: &io::Error, what: &str) -> ! {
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

//! Which C++ compiler, flags, archiver and C++ runtime build the engine,
//! read from the environment the way crates with C or C++ code read it.
//! Everything here is a function of the variables handed in, so the tests
//! drive it with tables instead of the process environment.

/// The command-line syntax a compiler speaks.
#[derive(Debug, PartialEq)]
pub enum Syntax {
    /// gcc and clang: `-std=c++17 -c -o out.o`.
    Gnu,
    /// cl.exe and clang-cl: `/std:c++17 /c /Foout.obj`.
    Msvc,
}

/// The variables of one build, looked up in the usual order of precedence:
/// `<VAR>_<target>` (with dashes, then with underscores), then `HOST_<VAR>`
/// for a build for the machine that builds (`TARGET_<VAR>` otherwise), then
/// `<VAR>`. Every name looked at is kept, for `rerun-if-env-changed`.
pub struct Env<'a> {
    pub target: &'a str,
    host: &'a str,
    get: &'a dyn Fn(&str) -> Option<String>,
    pub names_read: Vec<String>,
}

impl<'a> Env<'a> {
    pub fn new(target: &'a str, host: &'a str, get: &'a dyn Fn(&str) -> Option<String>) -> Env<'a> {
        Env { target, host, get, names_read: Vec::new() }
    }

    pub fn var(&mut self, name: &str) -> Option<String> {
        let (value, _) = self.var_and_name(name)?;
        Some(value)
    }

    /// The value and the name it was found under.
    pub fn var_and_name(&mut self, name: &str) -> Option<(String, String)> {
        let scope = if self.target == self.host { "HOST" } else { "TARGET" };
        let candidates = [
            text_of(&[name, "_", self.target]),
            text_of(&[name, "_", self.target.replace('-', "_").as_str()]),
            text_of(&[scope, "_", name]),
            name.to_string(),
        ];
        self.names_read.extend_from_slice(&candidates);
        for candidate in &candidates {
            if let Some(value) = (self.get)(candidate) {
                return Some((value, candidate.clone()));
            }
        }
        None
    }

    /// A plain variable of the build, outside the precedence order.
    pub fn plain(&mut self, name: &str) -> Option<String> {
        self.names_read.push(name.to_string());
        (self.get)(name)
    }

    pub fn targets_msvc(&self) -> bool {
        self.target.contains("-msvc")
    }

    pub fn targets_windows(&self) -> bool {
        self.target.contains("-windows")
    }
}

/// A compiler, archiver and runtime, each program with the arguments its
/// variable gave it (a wrapper such as `ccache g++` is a program and one
/// argument).
pub struct Toolchain {
    pub compiler: Vec<String>,
    /// The variable that named the compiler, if one did.
    pub compiler_variable: Option<String>,
    pub syntax: Syntax,
    /// Ours first, then `CXXFLAGS`, so that the user's flags win.
    pub flags: Vec<String>,
    pub archiver: Vec<String>,
    /// `lib.exe` and `llvm-lib` take `/OUT:`, every other archiver `crs`.
    pub archiver_syntax: Syntax,
    /// The C++ standard library to link, if any.
    pub runtime: Option<String>,
    /// Variables the compiler and archiver need beside the inherited ones
    /// (the include path of a Visual Studio found outside its own prompt),
    /// set only on Windows.
    #[cfg_attr(not(windows), allow(dead_code))]
    pub command_env: Vec<(String, String)>,
    /// The file name of the static library, as the target's linker looks for it.
    pub library_file: &'static str,
}

// The engine compiles at -Og in every profile: the best total of compile
// time and expansion speed. For the engine as one unit g++ takes 1.8 / 2.2 /
// 3.3 / 4.4 s at -O0 / -Og / -O1 / -O2, and expands the benchmark's whole
// crate in 458 / 106 / 62 / 45 ms; inside rustc -Og and -O1 measured the same
// (about 50 µs per item of the benchmark's mix, some 3% of what the compiler
// spends on that item's output).
// -Og inlines little, so the engine's hot loops are written for it:
// - they walk plain pointers (the assembly's gathering, its texts), since
//   container accessors stay calls, and a call per op costs more than the
//   op's own work;
// - a run of a few ops is pushed one by one (OpBuffer::append), since the
//   whole range insert is a long path even for none;
// - buffers that are written whole are left uninitialised until then (the
//   assembly's pieces and tables), since a growable array would first fill
//   its elements one by one;
// - arrays are reserved from a measured bound (the assembly's steps and
//   names, an eighth of the ops), since a push that regrows costs several
//   times one that does not;
// - Array skips the destruction loop of elements that need none, which
//   -Og would still run.
const GNU_FLAGS: [&str; 3] = ["-std=c++17", "-Og", "-pipe"];
/// Position independence and hidden symbols, where the target has them
/// (every target but Windows).
const GNU_ELF_FLAGS: [&str; 2] = ["-fPIC", "-fvisibility=hidden"];
const MSVC_FLAGS: [&str; 5] = ["/nologo", "/std:c++17", "/EHsc", "/O1", "/utf-8"];

/// Visual Studio's compiler and archiver, found outside its own prompt, and
/// the variables they need.
pub type FoundMsvc = (String, String, Vec<(String, String)>);

/// The toolchain for `env`. `found_msvc` is what a search for Visual Studio
/// found (compiler, archiver, variables), used only when an MSVC target
/// names no compiler of its own.
pub fn toolchain(env: &mut Env, found_msvc: &dyn Fn() -> Option<FoundMsvc>) -> Toolchain {
    let (mut compiler, compiler_variable) = match env.var_and_name("CXX") {
        Some((value, name)) => (words(&value), Some(name)),
        None => (Vec::new(), None),
    };
    let mut command_env = Vec::new();
    let mut found_archiver = None;
    if compiler.is_empty() {
        if !env.targets_msvc() {
            compiler.push("c++".to_string());
        } else {
            // Inside a developer prompt cl.exe is on PATH with its variables set.
            let found = if env.plain("VCINSTALLDIR").is_none() { found_msvc() } else { None };
            match found {
                Some((cl, lib, vars)) => {
                    compiler.push(cl);
                    found_archiver = Some(lib);
                    command_env = vars;
                }
                None => compiler.push("cl.exe".to_string()),
            }
        }
    }
    if !has_wrapper(&compiler) {
        if let Some(wrapper) = env.plain("RUSTC_WRAPPER") {
            if is_caching_wrapper(&wrapper) {
                compiler.insert(0, wrapper);
            }
        }
    }
    let name = tool_name(&compiler);
    let syntax = if name == "cl" || name.starts_with("clang-cl") { Syntax::Msvc } else { Syntax::Gnu };

    let mut flags = Vec::new();
    match syntax {
        Syntax::Gnu => {
            push_all(&mut flags, &GNU_FLAGS);
            if !env.targets_windows() {
                push_all(&mut flags, &GNU_ELF_FLAGS);
            }
        }
        Syntax::Msvc => {
            push_all(&mut flags, &MSVC_FLAGS);
            let features = env.plain("CARGO_CFG_TARGET_FEATURE").unwrap_or_default();
            let crt_static = features.split(',').any(|feature| feature == "crt-static");
            flags.push(if crt_static { "/MT" } else { "/MD" }.to_string());
        }
    }
    flags.extend(words(&env.var("CXXFLAGS").unwrap_or_default()));
    if let Some(no_lto) = lto_undone(&flags, &syntax) {
        flags.push(no_lto.to_string());
    }

    let mut archiver = words(&env.var("AR").unwrap_or_default());
    if archiver.is_empty() {
        archiver.push(match found_archiver {
            Some(lib) => lib,
            None => default_archiver(&compiler, env.targets_msvc()),
        });
    }
    let archiver_name = tool_name(&archiver);
    let archiver_syntax = if archiver_name == "lib" || archiver_name == "llvm-lib" { Syntax::Msvc } else { Syntax::Gnu };

    let runtime = match env.var("CXXSTDLIB") {
        Some(name) => words(&name).pop(),
        None => default_runtime(env.target),
    };
    let library_file = if env.targets_msvc() { "vexa_engine.lib" } else { "libvexa_engine.a" };
    Toolchain { compiler, compiler_variable, syntax, flags, archiver, archiver_syntax, runtime, command_env, library_file }
}

/// The tools that the ecosystem's C and C++ builds put in front of the
/// compiler when `RUSTC_WRAPPER` names them.
const CACHING_WRAPPERS: [&str; 3] = ["sccache", "cachepot", "buildcache"];

/// Whether `RUSTC_WRAPPER`'s tool is a compile cache that serves C++ too.
fn is_caching_wrapper(wrapper: &str) -> bool {
    CACHING_WRAPPERS.contains(&program_name(wrapper).as_str())
}

/// Whether a word of a command names a program (options and `NAME=value`
/// words do not).
fn is_program(word: &str) -> bool {
    !word.starts_with('-') && !word.contains('=')
}

/// Whether a compiler command already holds a wrapper: two programs, as in
/// `ccache g++`.
fn has_wrapper(compiler: &[String]) -> bool {
    let mut programs = 0;
    for word in compiler {
        if is_program(word) {
            programs += 1;
        }
    }
    programs > 1
}

/// The flag that turns link-time optimisation off again when the flags turn
/// it on: rustc links the proc-macro without the C++ compiler's LTO, so
/// objects holding only the optimiser's intermediate code (GCC's slim
/// `-flto` objects, clang's bitcode) would leave the engine's symbols
/// undefined.
fn lto_undone(flags: &[String], syntax: &Syntax) -> Option<&'static str> {
    let mut on = false;
    for flag in flags {
        match syntax {
            Syntax::Gnu if flag.starts_with("-flto") => on = true,
            Syntax::Gnu if flag == "-fno-lto" => on = false,
            Syntax::Msvc if flag == "/GL" || flag == "-GL" => on = true,
            Syntax::Msvc if flag == "/GL-" || flag == "-GL-" => on = false,
            _ => {}
        }
    }
    match syntax {
        _ if !on => None,
        Syntax::Gnu => Some("-fno-lto"),
        Syntax::Msvc => Some("/GL-"),
    }
}

/// The stop message for a compiler that builds for another machine than
/// `host`, which the proc-macro runs on: its name carries another
/// platform's triple (`x86_64-w64-mingw32-g++`) or its flags a `--target`.
/// Decided from the words alone, so a normal build starts no extra process.
pub fn foreign_compiler_message(toolchain: &Toolchain, host: &str) -> Option<String> {
    let foreign = foreign_target(toolchain, host)?;
    let variable = toolchain.compiler_variable.as_deref().unwrap_or("CXX");
    let from_flags = if target_flag(&toolchain.flags, host).is_some() { ", with the flags' --target" } else { "" };
    Some(text_of(&[
        "error: `",
        &joined(&toolchain.compiler),
        "` (from ",
        variable,
        from_flags,
        ") is a C++ compiler for ",
        foreign,
        ", but vexa_derive is a proc-macro: it runs inside rustc and is built for this machine (",
        host,
        ").\nIn a cross build, give the target's compiler as CXX_<target> (such as CXX_x86_64_pc_windows_gnu) \
         or TARGET_CXX instead of CXX, or set HOST_CXX to a compiler for ",
        host,
        ".",
    ]))
}

/// The platform a compiler says it builds for when that is not `host`.
pub fn foreign_target<'a>(toolchain: &'a Toolchain, host: &str) -> Option<&'a str> {
    if let Some(triple) = triple_prefix(last_program(&toolchain.compiler)) {
        if is_foreign(triple, host) {
            return Some(triple);
        }
    }
    match target_flag(&toolchain.compiler, host) {
        Some(triple) => Some(triple),
        None => target_flag(&toolchain.flags, host),
    }
}

/// The value of a `--target=` or `-target` among `words` that is not `host`.
fn target_flag<'a>(words: &'a [String], host: &str) -> Option<&'a str> {
    let mut after_target = false;
    for word in words {
        let triple = match word.strip_prefix("--target=") {
            Some(value) => value,
            None if after_target => word,
            None => "",
        };
        if is_foreign(triple, host) {
            return Some(triple);
        }
        after_target = word == "-target" || word == "--target";
    }
    None
}

/// The file name of the last word that is not an option: the compiler
/// (a wrapper in front, `ccache g++` or `env g++`, is skipped).
fn last_program(command: &[String]) -> &str {
    let mut name = "";
    for word in command {
        if is_program(word) {
            name = word;
        }
    }
    file_name(name)
}

/// `path` without its folders, whichever slash separates them.
pub fn file_name(path: &str) -> &str {
    path.rsplit(['/', '\\']).next().unwrap_or(path)
}

/// The triple before a GNU tool name's last `-g++`, `-c++`, `-gcc` or
/// `-clang` (`x86_64-linux-gnu` of `x86_64-linux-gnu-g++-12`).
fn triple_prefix(name: &str) -> Option<&str> {
    let mut end = None;
    for tool in &["-g++", "-c++", "-gcc", "-clang"] {
        end = end.max(name.rfind(tool));
    }
    Some(&name[..end?])
}

/// Whether `triple` names another processor or operating system than
/// `host`; a triple whose system is not recognised counts as the host's.
fn is_foreign(triple: &str, host: &str) -> bool {
    match operating_system(triple) {
        Some(system) => arch_family(triple) != arch_family(host) || Some(system) != operating_system(host),
        None => false,
    }
}

/// The processor family of a triple, in one spelling.
fn arch_family(triple: &str) -> &str {
    let arch = triple.split('-').next().unwrap_or(triple);
    if arch.starts_with("aarch64") || arch.starts_with("arm64") {
        "aarch64"
    } else if arch.starts_with("arm") || arch.starts_with("thumb") {
        "arm"
    } else if arch == "amd64" || arch == "x86_64" {
        "x86_64"
    } else if arch.len() == 4 && arch.starts_with('i') && arch.ends_with("86") {
        "x86"
    } else if arch.starts_with("riscv64") {
        "riscv64"
    } else {
        arch
    }
}

/// The operating system a triple names, in one spelling.
fn operating_system(triple: &str) -> Option<&'static str> {
    const SYSTEMS: [(&str, &str); 14] = [
        ("android", "android"),
        ("linux", "linux"),
        ("mingw32", "windows"),
        ("windows", "windows"),
        ("cygwin", "windows"),
        ("darwin", "apple"),
        ("apple", "apple"),
        ("freebsd", "freebsd"),
        ("openbsd", "openbsd"),
        ("netbsd", "netbsd"),
        ("dragonfly", "dragonfly"),
        ("solaris", "solaris"),
        ("wasi", "wasi"),
        ("emscripten", "emscripten"),
    ];
    for (part, system) in &SYSTEMS {
        if triple.contains(part) {
            return Some(system);
        }
    }
    None
}

/// The pieces one after another: `format!` in its place, where every
/// argument is text, costs the script's compile 25 M instructions more.
pub fn text_of(pieces: &[&str]) -> String {
    let mut text = String::new();
    for piece in pieces {
        text.push_str(piece);
    }
    text
}

/// The words of a variable's value, split on any whitespace.
pub fn words(value: &str) -> Vec<String> {
    let mut words = Vec::new();
    for word in value.split_whitespace() {
        words.push(word.to_string());
    }
    words
}

/// The words of a command, one space between each two: `join` costs the
/// script's compile 35 M instructions more.
pub fn joined(words: &[String]) -> String {
    let mut text = String::new();
    for word in words {
        if !text.is_empty() {
            text.push(' ');
        }
        text.push_str(word);
    }
    text
}

/// Adds a copy of each of `items` to `list`.
fn push_all(list: &mut Vec<String>, items: &[&str]) {
    for item in items {
        list.push(item.to_string());
    }
}

/// The compiler's own name: its file name without `.exe`, in lower case.
pub fn tool_name(command: &[String]) -> String {
    program_name(last_program(command))
}

/// The file name of the program `path` without `.exe`, in lower case.
fn program_name(path: &str) -> String {
    let lower = file_name(path).to_ascii_lowercase();
    match lower.strip_suffix(".exe") {
        Some(stem) => stem.to_string(),
        None => lower,
    }
}

/// On MSVC targets `llvm-lib` beside clang-cl and `lib.exe` beside any other
/// compiler; elsewhere `ar`, prefixed like a cross compiler
/// (`x86_64-w64-mingw32-g++` has `x86_64-w64-mingw32-ar`).
fn default_archiver(compiler: &[String], msvc: bool) -> String {
    let name = tool_name(compiler);
    if msvc {
        return if name.starts_with("clang-cl") { "llvm-lib" } else { "lib.exe" }.to_string();
    }
    for suffix in &["-g++", "-c++"] {
        if let Some(prefix) = name.strip_suffix(suffix) {
            return text_of(&[prefix, "-ar"]);
        }
    }
    "ar".to_string()
}

/// libc++ on Apple and the BSDs that ship it, nothing on MSVC (the compiler
/// names its runtime in the objects), libstdc++ elsewhere.
pub fn default_runtime(target: &str) -> Option<String> {
    if target.contains("-msvc") {
        None
    } else if target.contains("-apple-") || target.contains("freebsd") || target.contains("openbsd") {
        Some("c++".to_string())
    } else {
        Some("stdc++".to_string())
    }
}

/// The whole command line compiling `source` into `object`.
pub fn compile_command(toolchain: &Toolchain, includes: &[&str], source: &str, object: &str) -> Vec<String> {
    let mut command = toolchain.compiler.clone();
    command.extend_from_slice(&toolchain.flags);
    let msvc = toolchain.syntax == Syntax::Msvc;
    let include_flag = if msvc { "/I" } else { "-I" };
    for include in includes {
        command.push(text_of(&[include_flag, include]));
    }
    if msvc {
        command.push("/c".to_string());
        command.push(source.to_string());
        command.push(text_of(&["/Fo", object]));
    } else {
        push_all(&mut command, &["-c", source, "-o", object]);
    }
    command
}

/// The whole command line archiving `objects` into `library`.
pub fn archive_command(toolchain: &Toolchain, library: &str, objects: &[String]) -> Vec<String> {
    let mut command = toolchain.archiver.clone();
    if toolchain.archiver_syntax == Syntax::Msvc {
        command.push("/nologo".to_string());
        command.push(text_of(&["/OUT:", library]));
    } else {
        command.push("crs".to_string());
        command.push(library.to_string());
    }
    command.extend_from_slice(objects);
    command
}

/// The object file name for unit `name`.
pub fn object_file(toolchain: &Toolchain, name: &str) -> String {
    text_of(&[name, if toolchain.syntax == Syntax::Msvc { ".obj" } else { ".o" }])
}

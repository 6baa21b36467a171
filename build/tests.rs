//! Tests of the build's toolchain selection, compiled with `rustc --test`
//! by scripts/test-build (cargo does not test build scripts).

#[path = "jobserver.rs"]
mod jobserver;
#[path = "toolchain.rs"]
mod toolchain;
#[path = "visual_studio.rs"]
#[allow(dead_code)]
mod visual_studio;

use toolchain::{Env, Syntax, Toolchain};

const LINUX: &str = "x86_64-unknown-linux-gnu";
const MSVC: &str = "x86_64-pc-windows-msvc";
const MINGW: &str = "x86_64-pc-windows-gnu";

fn lookup(vars: &[(&str, &str)], name: &str) -> Option<String> {
    for (key, value) in vars {
        if *key == name {
            return Some(value.to_string());
        }
    }
    None
}

fn toolchain_with(target: &str, host: &str, vars: &[(&str, &str)]) -> Toolchain {
    let get = |name: &str| lookup(vars, name);
    let mut env = Env::new(target, host, &get);
    let found = || Some(("C:\\VS\\cl.exe".to_string(), "C:\\VS\\lib.exe".to_string(), vec![("INCLUDE".to_string(), "C:\\VS\\include".to_string())]));
    toolchain::toolchain(&mut env, &found)
}

fn for_host(target: &str, vars: &[(&str, &str)]) -> Toolchain {
    toolchain_with(target, target, vars)
}

fn strings(words: &[&str]) -> Vec<String> {
    words.iter().map(|word| word.to_string()).collect()
}

#[test]
fn the_most_specific_variable_wins() {
    let all = [
        ("CXX_x86_64-unknown-linux-gnu", "dashes"),
        ("CXX_x86_64_unknown_linux_gnu", "underscores"),
        ("HOST_CXX", "host"),
        ("TARGET_CXX", "target"),
        ("CXX", "plain"),
    ];
    let cases: [(usize, &str, &str); 5] = [
        (0, LINUX, "dashes"),
        (1, LINUX, "underscores"),
        (2, LINUX, "host"),
        (4, LINUX, "plain"),
        (3, "aarch64-unknown-linux-gnu", "target"),
    ];
    for (skip, host, expected) in cases {
        let compiler = toolchain_with(LINUX, host, &all[skip..]).compiler;
        assert_eq!(compiler, strings(&[expected]), "without the first {} variables, host {}", skip, host);
    }
    // A cross build never reads HOST_CXX, a host build never TARGET_CXX.
    assert_eq!(toolchain_with(LINUX, "aarch64-unknown-linux-gnu", &[("HOST_CXX", "g++")]).compiler, strings(&["c++"]));
    assert_eq!(for_host(LINUX, &[("TARGET_CXX", "g++")]).compiler, strings(&["c++"]));
}

#[test]
fn every_name_looked_at_is_reported() {
    let get = |_: &str| None;
    let mut env = Env::new(LINUX, LINUX, &get);
    toolchain::toolchain(&mut env, &|| None);
    for var in ["CXX", "CXXFLAGS", "AR", "CXXSTDLIB"] {
        for name in [format!("{}_{}", var, LINUX), format!("{}_x86_64_unknown_linux_gnu", var), format!("HOST_{}", var), var.to_string()] {
            assert!(env.names_read.contains(&name), "{} is not reported", name);
        }
    }
}

#[test]
fn a_compiler_variable_may_hold_a_wrapper_and_arguments() {
    let cases: [(&str, Syntax, &str); 7] = [
        ("ccache g++", Syntax::Gnu, "ar"),
        ("env  CCACHE_DIR=/tmp\tg++", Syntax::Gnu, "ar"),
        ("/usr/bin/clang++ -stdlib=libc++", Syntax::Gnu, "ar"),
        ("x86_64-w64-mingw32-g++", Syntax::Gnu, "x86_64-w64-mingw32-ar"),
        ("sccache cl.exe", Syntax::Msvc, "lib.exe"),
        ("clang-cl --target=x86_64-pc-windows-msvc", Syntax::Msvc, "llvm-lib"),
        ("C:\\LLVM\\bin\\CLANG-CL.EXE", Syntax::Msvc, "llvm-lib"),
    ];
    for (cxx, syntax, archiver) in cases {
        let target = if syntax == Syntax::Msvc { MSVC } else { LINUX };
        let toolchain = for_host(target, &[("CXX", cxx)]);
        assert_eq!(toolchain.compiler, toolchain::words(cxx), "{}", cxx);
        assert_eq!(toolchain.syntax, syntax, "{}", cxx);
        assert_eq!(toolchain.archiver, strings(&[archiver]), "{}", cxx);
    }
}

#[test]
fn gnu_command_lines_put_the_users_flags_last() {
    let toolchain = for_host(LINUX, &[("CXXFLAGS", " -O1\t-g\n"), ("AR", "llvm-ar")]);
    let command = toolchain::compile_command(&toolchain, &["inc"], "u.cpp", "u.o");
    assert_eq!(
        command,
        strings(&["c++", "-std=c++17", "-Og", "-pipe", "-fPIC", "-fvisibility=hidden", "-O1", "-g", "-Iinc", "-c", "u.cpp", "-o", "u.o"])
    );
    let archive = toolchain::archive_command(&toolchain, "libvexa_engine.a", &strings(&["a.o", "b.o"]));
    assert_eq!(archive, strings(&["llvm-ar", "crs", "libvexa_engine.a", "a.o", "b.o"]));
    assert_eq!(toolchain.library_file, "libvexa_engine.a");
}

#[test]
fn mingw_builds_without_elf_flags() {
    let toolchain = for_host(MINGW, &[]);
    assert_eq!(toolchain.flags, strings(&["-std=c++17", "-Og", "-pipe"]));
    assert_eq!(toolchain.runtime.as_deref(), Some("stdc++"));
    assert_eq!(toolchain.library_file, "libvexa_engine.a");
}

#[test]
fn msvc_command_lines_speak_cl_syntax() {
    let toolchain = for_host(MSVC, &[("CXXFLAGS", "/W4")]);
    assert_eq!(toolchain.compiler, strings(&["C:\\VS\\cl.exe"]));
    assert_eq!(toolchain.command_env, vec![("INCLUDE".to_string(), "C:\\VS\\include".to_string())]);
    let command = toolchain::compile_command(&toolchain, &["inc"], "u.cpp", "u.obj");
    assert_eq!(
        command,
        strings(&["C:\\VS\\cl.exe", "/nologo", "/std:c++17", "/EHsc", "/O1", "/utf-8", "/MD", "/W4", "/Iinc", "/c", "u.cpp", "/Fou.obj"])
    );
    let archive = toolchain::archive_command(&toolchain, "vexa_engine.lib", &strings(&["u.obj"]));
    assert_eq!(archive, strings(&["C:\\VS\\lib.exe", "/nologo", "/OUT:vexa_engine.lib", "u.obj"]));
    assert_eq!(toolchain.library_file, "vexa_engine.lib");
    assert_eq!(toolchain.runtime, None);
    assert_eq!(toolchain::object_file(&toolchain, "unit_0"), "unit_0.obj");
}

#[test]
fn msvc_inside_a_developer_prompt_or_with_a_static_runtime() {
    let prompt = for_host(MSVC, &[("VCINSTALLDIR", "C:\\VS\\VC\\")]);
    assert_eq!(prompt.compiler, strings(&["cl.exe"]));
    assert_eq!(prompt.archiver, strings(&["lib.exe"]));
    assert!(prompt.command_env.is_empty());
    let static_crt = for_host(MSVC, &[("CARGO_CFG_TARGET_FEATURE", "fxsr,crt-static,sse")]);
    assert!(static_crt.flags.contains(&"/MT".to_string()));
    // clang++ in its gcc syntax on an MSVC target still archives for link.exe.
    let clang = for_host(MSVC, &[("CXX", "clang++")]);
    assert_eq!(clang.syntax, Syntax::Gnu);
    assert!(!clang.flags.contains(&"-fPIC".to_string()));
    assert_eq!(toolchain::archive_command(&clang, "vexa_engine.lib", &[]), strings(&["lib.exe", "/nologo", "/OUT:vexa_engine.lib"]));
}

#[test]
fn the_cxx_runtime_follows_cxxstdlib_or_the_platform() {
    let cases: [(&str, Option<&str>, Option<&str>); 9] = [
        (LINUX, None, Some("stdc++")),
        ("aarch64-apple-darwin", None, Some("c++")),
        ("x86_64-unknown-freebsd", None, Some("c++")),
        ("x86_64-unknown-openbsd", None, Some("c++")),
        ("x86_64-unknown-netbsd", None, Some("stdc++")),
        (MSVC, None, None),
        (LINUX, Some("c++"), Some("c++")),
        (LINUX, Some(""), None),
        (MSVC, Some("c++"), Some("c++")),
    ];
    for (target, cxxstdlib, expected) in cases {
        let vars: Vec<(&str, &str)> = cxxstdlib.map(|value| ("CXXSTDLIB", value)).into_iter().collect();
        assert_eq!(for_host(target, &vars).runtime.as_deref(), expected, "{} with {:?}", target, cxxstdlib);
    }
}

#[test]
fn a_caching_rustc_wrapper_wraps_the_compiler_unless_cxx_has_one() {
    type Vars<'a> = &'a [(&'a str, &'a str)];
    let cases: [(Vars, &[&str]); 7] = [
        (&[("RUSTC_WRAPPER", "sccache")], &["sccache", "c++"]),
        (&[("RUSTC_WRAPPER", "/opt/bin/cachepot"), ("CXX", "clang++ -stdlib=libc++")], &["/opt/bin/cachepot", "clang++", "-stdlib=libc++"]),
        (&[("RUSTC_WRAPPER", "C:\\tools\\BuildCache.exe"), ("CXX", "g++")], &["C:\\tools\\BuildCache.exe", "g++"]),
        (&[("RUSTC_WRAPPER", "sccache"), ("CXX", "ccache g++")], &["ccache", "g++"]),
        (&[("RUSTC_WRAPPER", "sccache"), ("CXX", "distcc g++")], &["distcc", "g++"]),
        (&[("RUSTC_WRAPPER", "/usr/bin/clippy-driver")], &["c++"]),
        (&[("RUSTC_WRAPPER", "")], &["c++"]),
    ];
    for (vars, compiler) in cases {
        let toolchain = for_host(LINUX, vars);
        assert_eq!(toolchain.compiler, strings(compiler), "{:?}", vars);
        assert_eq!(toolchain.archiver, strings(&["ar"]), "the archiver is not wrapped: {:?}", vars);
    }
    let msvc = for_host(MSVC, &[("RUSTC_WRAPPER", "sccache"), ("VCINSTALLDIR", "C:\\VS")]);
    assert_eq!((msvc.compiler, msvc.syntax), (strings(&["sccache", "cl.exe"]), Syntax::Msvc));
}

#[test]
fn link_time_optimisation_is_undone_for_the_engine() {
    let cases: [(&str, &str, Option<&str>); 7] = [
        (LINUX, "-O2 -flto=auto", Some("-fno-lto")),
        (LINUX, "-flto=thin -O2", Some("-fno-lto")),
        (LINUX, "-flto", Some("-fno-lto")),
        (LINUX, "-flto=auto -fno-lto", None),
        (LINUX, "-O2 -g", None),
        (MSVC, "/O2 /GL", Some("/GL-")),
        (MSVC, "/GL /GL-", None),
    ];
    for (target, cxxflags, added) in cases {
        let flags = for_host(target, &[("CXXFLAGS", cxxflags), ("VCINSTALLDIR", "C:\\VS")]).flags;
        let user = toolchain::words(cxxflags);
        let tail = &flags[flags.len() - user.len() - added.iter().count()..];
        let mut expected = user.clone();
        expected.extend(added.map(|flag| flag.to_string()));
        assert_eq!(tail, expected.as_slice(), "{}", cxxflags);
    }
}

#[test]
fn a_compiler_for_another_platform_is_recognised_from_its_words() {
    let cases: [(&str, &str, &str, Option<&str>); 12] = [
        (LINUX, "x86_64-w64-mingw32-g++", "", Some("x86_64-w64-mingw32")),
        (LINUX, "ccache aarch64-linux-gnu-g++-12", "", Some("aarch64-linux-gnu")),
        (LINUX, "/usr/bin/arm-linux-gnueabihf-g++", "", Some("arm-linux-gnueabihf")),
        (LINUX, "clang++ --target=x86_64-pc-windows-gnu", "", Some("x86_64-pc-windows-gnu")),
        (LINUX, "clang++", "-target aarch64-apple-darwin", Some("aarch64-apple-darwin")),
        (LINUX, "x86_64-linux-gnu-g++-12", "", None),
        (LINUX, "clang++-14", "--target=x86_64-unknown-linux-gnu", None),
        (LINUX, "g++", "", None),
        (LINUX, "my-wrapped-g++", "", None),
        (MINGW, "x86_64-w64-mingw32-g++", "", None),
        ("armv7-unknown-linux-gnueabihf", "arm-linux-gnueabihf-g++", "", None),
        ("aarch64-apple-darwin", "arm64-apple-darwin22-clang++", "", None),
    ];
    for (host, cxx, cxxflags, expected) in cases {
        let toolchain = for_host(host, &[("CXX", cxx), ("CXXFLAGS", cxxflags)]);
        assert_eq!(toolchain::foreign_target(&toolchain, host), expected, "{} {} on {}", cxx, cxxflags, host);
    }
    let cross = toolchain_with(LINUX, LINUX, &[("HOST_CXX", "x86_64-w64-mingw32-g++")]);
    let message = toolchain::foreign_compiler_message(&cross, LINUX).expect("a foreign compiler");
    for part in ["`x86_64-w64-mingw32-g++` (from HOST_CXX) is a C++ compiler for x86_64-w64-mingw32", "CXX_<target>", "TARGET_CXX", "set HOST_CXX", LINUX] {
        assert!(message.contains(part), "{:?} lacks {:?}", message, part);
    }
    let flagged = for_host(LINUX, &[("CXX", "clang++"), ("CXXFLAGS", "--target=aarch64-linux-gnu")]);
    let message = toolchain::foreign_compiler_message(&flagged, LINUX).expect("a foreign target flag");
    assert!(message.contains("`clang++` (from CXX, with the flags' --target) is a C++ compiler for aarch64-linux-gnu"), "{}", message);
    assert_eq!(toolchain::foreign_compiler_message(&for_host(LINUX, &[]), LINUX), None);
}

#[test]
fn jobserver_auth_is_the_last_one_given() {
    let cases: [(&str, Option<&str>); 5] = [
        ("-j --jobserver-fds=6,7 --jobserver-auth=6,7", Some("6,7")),
        ("-j --jobserver-auth=fifo:/tmp/GMfifo1", Some("fifo:/tmp/GMfifo1")),
        ("-j --jobserver-auth=3,4 --jobserver-auth=8,9", Some("8,9")),
        ("--jobserver-fds=3,4", Some("3,4")),
        ("-j4", None),
    ];
    for (flags, expected) in cases {
        assert_eq!(jobserver::auth(flags).as_deref(), expected, "{}", flags);
    }
}

#[test]
fn jobserver_tokens_are_taken_while_free_and_given_back() {
    let fifo = std::env::temp_dir().join(format!("vexa-build-test-{}", std::process::id()));
    let status = std::process::Command::new("mkfifo").arg(&fifo).status().expect("mkfifo runs");
    assert!(status.success());
    let auth = format!("-j --jobserver-auth=fifo:{}", fifo.display());
    {
        let mut keeper = std::fs::OpenOptions::new().read(true).write(true).open(&fifo).unwrap();
        std::io::Write::write_all(&mut keeper, b"++").unwrap();
        let mut tokens = jobserver::Tokens::from_makeflags(Some(auth.clone()));
        assert!(tokens.try_take() && tokens.try_take());
        assert!(!tokens.try_take(), "only two tokens were free");
        tokens.keep(1);
        assert_eq!(tokens.held(), 1);
        assert!(tokens.try_take(), "the token beyond the one kept came back");
        tokens.give_back();
        let mut again = jobserver::Tokens::from_makeflags(Some(auth.clone()));
        assert!(again.try_take() && again.try_take(), "both tokens came back");
        drop(again);
        let mut third = jobserver::Tokens::from_makeflags(Some(auth));
        assert!(third.try_take(), "dropping gives tokens back");
    }
    std::fs::remove_file(&fifo).unwrap();
}

#[test]
fn an_inherited_pipe_is_reached_through_proc_self_fd() {
    let paths = jobserver::inherited_pipe("6,7");
    assert_eq!(paths, Some(("/proc/self/fd/6".to_string(), "/proc/self/fd/7".to_string())));
    assert_eq!(jobserver::inherited_pipe("06,7"), Some(("/proc/self/fd/6".to_string(), "/proc/self/fd/7".to_string())));
    for auth in ["6", "6,x", ",7", "-1,7", "", "6,18446744073709551616"] {
        assert_eq!(jobserver::inherited_pipe(auth), None, "{:?}", auth);
    }
    // A descriptor of this process, as cargo's pipe would be.
    let fifo = std::env::temp_dir().join(format!("vexa-build-pipe-{}", std::process::id()));
    assert!(std::process::Command::new("mkfifo").arg(&fifo).status().expect("mkfifo runs").success());
    {
        let mut pipe = std::fs::OpenOptions::new().read(true).write(true).open(&fifo).unwrap();
        std::io::Write::write_all(&mut pipe, b"+").unwrap();
        let fd = std::os::unix::io::AsRawFd::as_raw_fd(&pipe);
        let flags = format!("-j --jobserver-fds={0},{0} --jobserver-auth={0},{0}", fd);
        let mut tokens = jobserver::Tokens::from_makeflags(Some(flags.clone()));
        assert!(tokens.try_take() && !tokens.try_take(), "the one token is taken");
        tokens.give_back();
        assert!(jobserver::Tokens::from_makeflags(Some(flags)).try_take(), "the token came back");
    }
    std::fs::remove_file(&fifo).unwrap();
}

/// The MSVC command lines, run for real through clang-cl and llvm-lib in
/// their cl.exe syntax. Without Windows headers the source includes nothing;
/// it asks for C++17 and exceptions, which the flags must turn on.
#[test]
fn clang_cl_compiles_and_llvm_lib_archives_with_the_msvc_command_lines() {
    let dir = std::env::temp_dir().join(format!("vexa-build-msvc-{}", std::process::id()));
    std::fs::create_dir_all(&dir).unwrap();
    let source = dir.join("unit.cpp").display().to_string();
    std::fs::write(
        &source,
        "struct Pair { int a; int b; };\n\
         inline int sum(Pair p) { auto [a, b] = p; if constexpr (sizeof(int) == 4) { return a + b; } return 0; }\n\
         extern \"C\" int vexa_probe(int x) { try { if (x < 0) throw x; return sum({x, 1}); } catch (int) { return -1; } }\n",
    )
    .unwrap();
    let toolchain = for_host(MSVC, &[("CXX", "clang-cl-14 --target=x86_64-pc-windows-msvc"), ("AR", "llvm-lib")]);
    let object = toolchain::object_file(&toolchain, &dir.join("unit").display().to_string());
    let library = dir.join(toolchain.library_file).display().to_string();
    let commands = [
        toolchain::compile_command(&toolchain, &[], &source, &object),
        toolchain::archive_command(&toolchain, &library, std::slice::from_ref(&object)),
    ];
    for command in &commands {
        let output = std::process::Command::new(&command[0]).args(&command[1..]).output().expect("clang-cl and llvm-lib are installed");
        assert!(output.status.success(), "{:?}: {}", command, String::from_utf8_lossy(&output.stderr));
    }
    let coff = std::fs::read(&object).unwrap();
    assert_eq!(&coff[..2], &[0x64, 0x86], "an x86-64 COFF object");
    assert!(std::fs::read(&library).unwrap().starts_with(b"!<arch>\n"));
    std::fs::remove_dir_all(&dir).unwrap();
}

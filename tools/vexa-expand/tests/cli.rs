//! The cargo-built tool passes its command line to the C++ entry and exits
//! with its status: its output matches the CMake build's fixtures, and as
//! `cargo vexa-expand` it expands the fixture crate `testdata/user_crate`
//! (mod files, `#[path]`, renames, `cfg_attr`) as its fixtures show.

use std::path::Path;
use std::process::Command;

const TESTDATA: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/../../engine/tools/testdata");

/// The variables that choose the rustflags and the target, left out unless a test sets them.
const BUILD_VARIABLES: [&str; 4] = ["RUSTFLAGS", "CARGO_ENCODED_RUSTFLAGS", "CARGO_BUILD_RUSTFLAGS", "CARGO_BUILD_TARGET"];

fn run_with(program: &str, dir: &str, args: &[&str], env: &[(&str, &str)]) -> (i32, String, String) {
    let mut command = Command::new(program);
    command.args(args).current_dir(dir);
    for name in BUILD_VARIABLES {
        command.env_remove(name);
    }
    command.envs(env.iter().copied());
    let output = command.output().unwrap();
    let text = |bytes: Vec<u8>| String::from_utf8(bytes).unwrap();
    (output.status.code().unwrap(), text(output.stdout), text(output.stderr))
}

fn run_in(program: &str, dir: &str, args: &[&str]) -> (i32, String, String) {
    run_with(program, dir, args, &[])
}

fn run(args: &[&str]) -> (i32, String, String) {
    run_in(env!("CARGO_BIN_EXE_vexa-expand"), TESTDATA, args)
}

/// `cargo vexa-expand ARGS` in `dir` with `env`, as cargo runs it.
fn cargo_vexa_expand_with(dir: &str, args: &[&str], env: &[(&str, &str)]) -> (i32, String, String) {
    let mut all = vec!["vexa-expand"];
    all.extend_from_slice(args);
    run_with(env!("CARGO_BIN_EXE_cargo-vexa-expand"), dir, &all, env)
}

/// `cargo vexa-expand ARGS` in the fixture crate, as cargo runs it.
fn cargo_vexa_expand(args: &[&str]) -> (i32, String, String) {
    cargo_vexa_expand_with(&format!("{}/user_crate", TESTDATA), args, &[])
}

fn fixture(name: &str) -> String {
    std::fs::read_to_string(format!("{}/{}", TESTDATA, name)).unwrap()
}

#[test]
fn expands_like_the_fixture() {
    assert_eq!(run(&["--no-rustfmt", "Float", "meters.rs"]), (0, fixture("float_newtype.out"), String::new()));
}

#[test]
fn a_refusal_exits_with_the_tools_status_and_message() {
    assert_eq!(run(&["Zero", "no_item.rs"]), (1, String::new(), fixture("no_item.err")));
}

#[test]
fn cargo_vexa_expand_prints_the_crate_through_its_mod_files() {
    assert_eq!(cargo_vexa_expand(&["--no-rustfmt"]), (0, fixture("user_crate.out"), fixture("user_crate.err")));
}

#[test]
fn item_prints_one_item_and_its_impls() {
    let expected = (0, fixture("user_crate_item.out"), String::new());
    assert_eq!(cargo_vexa_expand(&["--no-rustfmt", "--item", "units::Meters"]), expected);
    assert_eq!(cargo_vexa_expand(&["--no-rustfmt", "crate::units::Meters"]), expected);
}

/// The derives of the cfg_attrs on `units::metric::Kilometers` and `Miles`
/// by the features and cfgs given.
#[test]
fn cfg_attr_derives_follow_the_features_and_cfgs_given() {
    let cases: [(&[&str], &str, bool); 5] = [
        (&["--item", "units::metric::Kilometers"], "Signed for Kilometers", true),
        (&["--no-default-features", "--item", "units::metric::Kilometers"], "Signed for Kilometers", false),
        (&["--no-default-features", "--features", "signed", "--item", "units::metric::Kilometers"], "Signed for", true),
        (&["--item", "units::metric::Miles"], "Zero for Miles", false),
        (&["--cfg", "has_miles", "--item", "units::metric::Miles"], "Zero for Miles", true),
    ];
    for (args, impl_header, expanded) in cases {
        let (status, out, err) = cargo_vexa_expand(args);
        assert_eq!((status, out.contains(impl_header)), (0, expanded), "{:?}: {}{}", args, out, err);
        let undecided = err.contains("cannot decide whether `has_miles` holds");
        assert_eq!(undecided, args.contains(&"units::metric::Miles") && !expanded, "{:?}: {}", args, err);
    }
}

#[test]
fn command_line_errors_name_what_is_wrong() {
    let cases: [(&[&str], i32, &str); 5] = [
        (&["Zero", "One,Bogus"], 2, "`Bogus` is not a derive of vexa_derive"),
        (&["Bogus", "meters.rs"], 2, "`Bogus` is not a derive of vexa_derive"),
        (&["Zero", "missing.rs"], 2, "cannot read missing.rs"),
        (&["--cfg", "a b"], 2, "`--cfg a b` is neither NAME nor KEY=\"VALUE\""),
        (&["--frobnicate"], 2, "error: unexpected argument '--frobnicate' found"),
    ];
    for (args, status, message) in cases {
        let (got, _, err) = run(args);
        assert!(got == status && err.contains(message), "{:?}: {} {}", args, got, err);
    }
    let crate_cases: [(&[&str], &str); 3] = [
        (&["--bin", "nope"], "package `user_crate` has no binary `nope`"),
        (&["--features", "nope"], "package `user_crate` has no feature `nope`"),
        (&["--item", "units::Nope"], "the crate has no struct, enum, union or module `units::Nope`"),
    ];
    for (args, message) in crate_cases {
        let (got, _, err) = cargo_vexa_expand(args);
        assert!(got == 1 && err.contains(message), "{:?}: {} {}", args, got, err);
    }
}

/// `--bin` and its kin without a name: cargo's error, the targets of that kind listed.
#[test]
fn a_target_option_without_a_name_lists_the_targets_of_its_kind() {
    let targets = format!("{}/targets_crate", TESTDATA);
    let user_crate = format!("{}/user_crate", TESTDATA);
    let cases: [(&str, &[&str], &str); 5] = [
        (&targets, &["--bin"], "\"--bin\" takes one argument.\nAvailable binaries:\n    second\n    targets_crate\n"),
        (&targets, &["--example", "--release"], "\"--example\" takes one argument.\nAvailable examples:\n    tour\n"),
        (&targets, &["--test="], "\"--test\" takes one argument.\nAvailable test targets:\n    checks\n"),
        (&targets, &["--bench"], "\"--bench\" takes one argument.\nAvailable bench targets:\n    plain\n    speed\n"),
        (&user_crate, &["--example"], "\"--example\" takes one argument.\nNo examples available.\n"),
    ];
    for (dir, args, listing) in cases {
        let expected = (2, String::new(), format!("error: {}\n", listing));
        assert_eq!(cargo_vexa_expand_with(dir, args, &[]), expected, "{:?}", args);
    }
}

#[test]
fn version_is_the_packages() {
    let expected = (0, format!("vexa-expand {}\n", env!("CARGO_PKG_VERSION")), String::new());
    assert_eq!(run(&["--version"]), expected);
    assert_eq!(cargo_vexa_expand(&["--version"]), expected);
}

/// Without arguments and with a terminal for input (`script` gives it one),
/// the help instead of a silent wait for input.
#[test]
fn no_arguments_in_a_terminal_prints_the_help() {
    let output = Command::new("script")
        .args(["-qec", env!("CARGO_BIN_EXE_vexa-expand"), "/dev/null"])
        .output()
        .expect("script (util-linux) runs the tool in a terminal");
    let printed = String::from_utf8(output.stdout).unwrap();
    assert_eq!(output.status.code(), Some(2));
    assert!(printed.starts_with("usage: vexa-expand"), "{}", printed);
    assert!(printed.contains("cargo vexa-expand:"), "{}", printed);
}

#[test]
fn help_and_options_it_does_not_have_print_as_their_fixtures() {
    assert_eq!(cargo_vexa_expand(&["--help"]), (0, fixture("cargo_help.out"), String::new()));
    assert_eq!(cargo_vexa_expand(&["--bogus"]), (2, String::new(), fixture("cargo_unknown_option.err")));
    assert_eq!(cargo_vexa_expand(&["--theme=GitHub"]), (2, String::new(), fixture("cargo_option_elsewhere.err")));
    let (status, _, err) = cargo_vexa_expand(&["-j", "4"]);
    assert!(status == 2 && err.contains("tip: vexa-expand compiles nothing"), "{}", err);
}

#[test]
fn an_item_path_names_an_item_or_a_module_and_nothing_else() {
    let (status, out, _) = cargo_vexa_expand(&["--no-rustfmt", "shapes"]);
    assert_eq!(status, 0);
    assert!(out.starts_with("mod shapes {\n    use vexa_derive::Unsigned as Marker;"), "{}", out);
    assert!(out.contains("        impl _vexa_traits::Unsigned for Radius {}"), "{}", out);
    assert!(out.ends_with("    }\n}\n"), "{}", out);
    let refusals: [(&str, &str); 4] = [
        ("Level::Low", "error: `Level::Low` names a variant of enum `Level`; give the enum, or its module\n"),
        ("level", "error: `level` names a function; give a struct, enum, union or module\n"),
        ("colors::MILES", "error: `colors::MILES` names a constant; give a struct, enum, union or module\n"),
        ("units::Nope", "error: the crate has no struct, enum, union or module `units::Nope`\n"),
    ];
    for (path, message) in refusals {
        let (status, out, err) = cargo_vexa_expand(&[path]);
        assert_eq!((status, out.as_str()), (1, ""), "{}", path);
        assert!(err.ends_with(message), "{}: {}", path, err);
    }
}

/// A crate of `files` (path, text) in a scratch directory named `name`, with its manifest.
fn scratch_crate(name: &str, files: &[(&str, &str)]) -> String {
    let dir = format!("{}/{}", env!("CARGO_TARGET_TMPDIR"), name);
    let manifest = "[package]\nname = \"scratch\"\nversion = \"0.0.0\"\nedition = \"2021\"\n\n[workspace]\n";
    for (path, text) in [("Cargo.toml", manifest)].iter().chain(files) {
        let file = format!("{}/{}", dir, path);
        std::fs::create_dir_all(Path::new(&file).parent().unwrap()).unwrap();
        std::fs::write(file, text).unwrap();
    }
    dir
}

/// Inner attributes of the crate root and of modules, in their files or
/// inline, decided as the outer ones are: a true `#![cfg]` goes, a
/// `#![cfg_attr]` leaves its attributes or nothing, a false `#![cfg]` (one
/// that a cfg_attr gives too) leaves its module out.
#[test]
fn inner_cfg_and_cfg_attr_are_decided_as_the_compiler_decides_them() {
    let lib = "#![cfg_attr(all(), allow(dead_code), cfg_attr(all(), doc = \"a\"))]\n#![cfg(all())]\n\
               #![cfg_attr(any(), deny(warnings))]\nmod file;\nmod file_gone;\nmod inline {\n    \
               #![cfg_attr(all(), allow(unused))]\n    pub struct Kept;\n}\nmod inline_gone {\n    \
               #![cfg_attr(all(), cfg(any()))]\n    pub struct Gone;\n}\n";
    let dir = scratch_crate(
        "inner_attributes",
        &[
            ("src/lib.rs", lib),
            ("src/file.rs", "#![cfg_attr(all(), doc = \"b\")]\npub struct InFile;\n"),
            ("src/file_gone.rs", "#![cfg_attr(not(any()), cfg(any()))]\npub struct AlsoGone;\n"),
        ],
    );
    let expected = "#![allow(dead_code)] #![doc = \"a\"]\nmod file {\n    #![doc = \"b\"]\n    pub struct InFile;\n}\n\
                    mod inline {\n    #![allow(unused)]\n    pub struct Kept;\n}\n";
    assert_eq!(cargo_vexa_expand_with(&dir, &["--no-rustfmt"], &[]), (0, expected.to_string(), String::new()));
}

/// A crate root whose `#![cfg]` is false: the compiler compiles nothing of it, which a note says.
#[test]
fn a_crate_roots_false_cfg_leaves_nothing_and_says_so() {
    let dir = scratch_crate("crate_cfg_false", &[("src/lib.rs", "//! Nowhere.\n#![cfg(any())]\npub struct Never;\n")]);
    let note = "note: src/lib.rs:2: `#![cfg(any())]` is false for this target: nothing of the crate is compiled\n";
    assert_eq!(cargo_vexa_expand_with(&dir, &[], &[]), (0, String::new(), note.to_string()));
    let error = "error: `Never` is not compiled: the crate's `#![cfg]` is false for this target\n";
    assert_eq!(cargo_vexa_expand_with(&dir, &["Never"], &[]), (1, String::new(), format!("{}{}", note, error)));
}

#[test]
fn a_generic_items_impls_are_followed_by_a_note_in_both_forms() {
    let note = "// `Wrapper` is generic: the impls above name the bare type, which the compiler rejects\n";
    let (status, out, _) = cargo_vexa_expand(&["--no-rustfmt", "Wrapper"]);
    assert!(status == 0 && out.ends_with(&format!("}};\n{}", note)), "{}", out);
    let file = format!("{}/user_crate/src/lib.rs", TESTDATA);
    let (status, out, _) = run(&["--no-rustfmt", &file]);
    assert!(status == 0 && out.ends_with(&format!("}};\n{}", note)), "{}", out);
}

#[test]
fn ugly_prints_each_impl_as_the_derive_gives_it() {
    let (status, out, _) = cargo_vexa_expand(&["--ugly", "units::Meters"]);
    let lines: Vec<&str> = out.lines().collect();
    assert_eq!((status, lines.len()), (0, 4), "{}", out);
    assert_eq!(lines[..2], ["#[derive(Clone, Copy, Zero, One)]", "pub struct Meters(pub f64);"]);
    assert!(lines[2].starts_with("# [ allow ( non_upper_case_globals , unused_qualifications ) ] const _ : ( ) = {"), "{}", out);
    assert!(lines[3].contains("impl _vexa_traits :: One for Meters {"), "{}", out);
}

#[test]
fn color_tells_keywords_literals_comments_and_generated_code_apart() {
    let (status, out, _) = cargo_vexa_expand(&["--color", "always", "Wrapper"]);
    assert_eq!(status, 0);
    for painted in [
        "\x1b[35mpub\x1b[0m \x1b[35mstruct\x1b[0m Wrapper<T>(T);",  // the item: keywords only
        "\x1b[2m/// The impls name the bare `Wrapper`, which the tool says after them.\x1b[0m",
        "\x1b[35mimpl\x1b[0m \x1b[36m_vexa_traits::Zero\x1b[0m \x1b[35mfor\x1b[0m \x1b[36mWrapper\x1b[0m",  // generated code
        "\x1b[2m// `Wrapper` is generic: the impls above name the bare type, which the compiler rejects\x1b[0m",
    ] {
        assert!(out.contains(painted), "{:?} not in {}", painted, out);
    }
    let (_, literal, _) = cargo_vexa_expand(&["--color=always", "shapes"]);
    assert!(literal.contains("\x1b[32m\"a text\n   that keeps its lines\"\x1b[0m"), "{}", literal);
    for plain in [&["--color", "never", "Wrapper"][..], &["Wrapper"]] {
        let (status, out, _) = cargo_vexa_expand(plain);
        assert!(status == 0 && !out.contains('\x1b'), "{:?}: {}", plain, out);
    }
    let (status, _, err) = cargo_vexa_expand(&["--color", "sometimes"]);
    assert!(status == 2 && err.contains("choose auto, always or never"), "{}", err);
    // On a terminal (`script` gives it one) colors are on, unless NO_COLOR says no.
    for (env, colored) in [("TERM=xterm", true), ("NO_COLOR=1", false)] {
        let command = format!("env {} {} vexa-expand Wrapper", env, env!("CARGO_BIN_EXE_cargo-vexa-expand"));
        let output = Command::new("script")
            .args(["-qec", &command, "/dev/null"])
            .current_dir(format!("{}/user_crate", TESTDATA))
            .output()
            .expect("script (util-linux) runs the tool in a terminal");
        let printed = String::from_utf8(output.stdout).unwrap();
        assert_eq!(printed.contains("\x1b[35mstruct\x1b[0m"), colored, "{}: {}", env, printed);
    }
    let (status, file, _) = run(&["--color", "always", "Zero", "meters.rs"]);
    assert!(status == 0 && file.starts_with("\x1b[2m// #[derive(Zero)] on struct Meters"), "{}", file);
    assert!(file.contains("\x1b[35mimpl\x1b[0m \x1b[36m_vexa_traits::Zero\x1b[0m"), "{}", file);
}

#[test]
fn verbose_shows_the_commands_run_with_the_flags_passed_to_cargo() {
    let (status, _, err) = cargo_vexa_expand(&["--verbose", "--offline", "--locked", "--frozen", "units::Meters"]);
    assert_eq!(status, 0, "{}", err);
    for command in [
        "cargo metadata --format-version 1 --no-deps --offline --locked --frozen --manifest-path ",
        "     Running `rustc --print cfg -C debug-assertions=on`\n",
    ] {
        assert!(err.contains(command), "{:?} not in {}", command, err);
    }
    let (_, _, release) = cargo_vexa_expand(&["--verbose", "--release", "units::Meters"]);
    assert!(release.contains("Running `rustc --print cfg -C debug-assertions=off`"), "{}", release);
}

/// `units::metric::Miles` derives Zero under `cfg(has_miles)`, which the
/// rustflags set the way cargo reads them: the variables first, then the
/// cargo config of the working directory (here a scratch directory beside
/// the crate, which --manifest-path names).
#[test]
fn rustflags_and_the_target_decide_cfgs_as_cargo_passes_them() {
    let scratch = format!("{}/rustflags", env!("CARGO_TARGET_TMPDIR"));
    std::fs::create_dir_all(format!("{}/.cargo", scratch)).unwrap();
    std::fs::write(format!("{}/.cargo/config.toml", scratch), "[build]\nrustflags = [\"--cfg\", \"has_miles\"]\n").unwrap();
    let manifest = format!("{}/user_crate/Cargo.toml", TESTDATA);
    let args = ["--manifest-path", manifest.as_str(), "units::metric::Miles"];
    let cases: [(&[(&str, &str)], bool); 5] = [
        (&[], true),
        (&[("RUSTFLAGS", "")], false),
        (&[("RUSTFLAGS", "-C opt-level=1 --cfg has_miles")], true),
        (&[("CARGO_ENCODED_RUSTFLAGS", "--cfg\x1fhas_miles"), ("RUSTFLAGS", "")], true),
        (&[("CARGO_ENCODED_RUSTFLAGS", "")], false),
    ];
    for (env, expanded) in cases {
        let (status, out, err) = cargo_vexa_expand_with(&scratch, &args, env);
        assert_eq!((status, out.contains("Zero for Miles")), (0, expanded), "{:?}: {}{}", env, out, err);
    }
    // A `target.'cfg(...)'` table, matched against the target's own cfgs.
    let by_cfg = format!("{}/rustflags-by-cfg", env!("CARGO_TARGET_TMPDIR"));
    std::fs::create_dir_all(format!("{}/.cargo", by_cfg)).unwrap();
    let tables = "[target.'cfg(target_pointer_width = \"64\")']\nrustflags = [\"--cfg\", \"has_miles\"]\n";
    std::fs::write(format!("{}/.cargo/config.toml", by_cfg), tables).unwrap();
    for (target, expanded) in [("x86_64-unknown-linux-gnu", true), ("i686-unknown-linux-gnu", false)] {
        let (status, out, err) = cargo_vexa_expand_with(&by_cfg, &["--target", target, args[0], args[1], args[2]], &[]);
        assert_eq!((status, out.contains("Zero for Miles")), (0, expanded), "{}: {}{}", target, out, err);
    }
    let targets = format!("{}/targets_crate", TESTDATA);
    for (triple, derive) in [("x86_64-unknown-linux-gnu", "Zero for ByTarget"), ("x86_64-pc-windows-msvc", "One for ByTarget")] {
        let (status, out, err) = cargo_vexa_expand_with(&targets, &["--target", triple, "ByTarget"], &[]);
        assert_eq!((status, out.contains(derive)), (0, true), "{}: {}{}", triple, out, err);
    }
    // Without --target, cargo builds for the config's build.target.
    let cross = format!("{}/cross", env!("CARGO_TARGET_TMPDIR"));
    std::fs::create_dir_all(format!("{}/.cargo", cross)).unwrap();
    std::fs::write(format!("{}/.cargo/config.toml", cross), "[build]\ntarget = \"x86_64-pc-windows-msvc\"\n").unwrap();
    let manifest = format!("{}/Cargo.toml", targets);
    let (status, out, err) = cargo_vexa_expand_with(&cross, &["--manifest-path", &manifest, "ByTarget"], &[]);
    assert_eq!((status, out.contains("One for ByTarget")), (0, true), "{}{}", out, err);
    // `host-tuple` is cargo's name for the host, in the config or after --target.
    let host = cargo_vexa_expand_with(&targets, &["ByTarget"], &[]);
    assert_eq!(host.0, 0, "{}", host.2);
    std::fs::write(format!("{}/.cargo/config.toml", cross), "[build]\ntarget = \"host-tuple\"\n").unwrap();
    assert_eq!(cargo_vexa_expand_with(&cross, &["--manifest-path", &manifest, "ByTarget"], &[]), host);
    assert_eq!(cargo_vexa_expand_with(&targets, &["--target", "host-tuple", "ByTarget"], &[]), host);
}

//! The cargo-built tool passes its command line to the C++ entry and exits
//! with its status: its output matches the CMake build's fixtures, and as
//! `cargo vexa-expand` it expands the fixture crate `testdata/user_crate`
//! (mod files, `#[path]`, renames, `cfg_attr`) as its fixtures show.

use std::process::Command;

const TESTDATA: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/../../engine/tools/testdata");

fn run_in(program: &str, dir: &str, args: &[&str]) -> (i32, String, String) {
    let output = Command::new(program).args(args).current_dir(dir).output().unwrap();
    let text = |bytes: Vec<u8>| String::from_utf8(bytes).unwrap();
    (output.status.code().unwrap(), text(output.stdout), text(output.stderr))
}

fn run(args: &[&str]) -> (i32, String, String) {
    run_in(env!("CARGO_BIN_EXE_vexa-expand"), TESTDATA, args)
}

/// `cargo vexa-expand ARGS` in the fixture crate, as cargo runs it.
fn cargo_vexa_expand(args: &[&str]) -> (i32, String, String) {
    let mut all = vec!["vexa-expand"];
    all.extend_from_slice(args);
    run_in(env!("CARGO_BIN_EXE_cargo-vexa-expand"), &format!("{}/user_crate", TESTDATA), &all)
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

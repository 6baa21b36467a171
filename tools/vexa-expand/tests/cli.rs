//! The cargo-built tool passes its command line to the C++ entry and exits
//! with its status: its output matches the CMake build's fixtures.

use std::process::Command;

const TESTDATA: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/../../engine/tools/testdata");

fn run(args: &[&str]) -> (i32, String, String) {
    let output = Command::new(env!("CARGO_BIN_EXE_vexa-expand")).args(args).current_dir(TESTDATA).output().unwrap();
    let text = |bytes: Vec<u8>| String::from_utf8(bytes).unwrap();
    (output.status.code().unwrap(), text(output.stdout), text(output.stderr))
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

//! Every vexa-expand command that README.md, GUIDE.md, CONTRIBUTING.md and
//! the documentation pages show in a code block runs as written: `cargo install
//! --path tools/vexa-expand` (into a scratch root), then each command with
//! the installed tools first on PATH, in the fixture crate
//! `engine/tools/testdata/user_crate` (whose `src/units.rs` the examples
//! name), or, for `cargo ... -p`/`--path` commands, in the repository. A
//! command shown as `$ COMMAND` in a `text` block must print what follows it.

use std::path::{Path, PathBuf};
use std::process::Command;

const ROOT: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/../..");
const DOCUMENTS: [&str; 4] = ["README.md", "GUIDE.md", "CONTRIBUTING.md", "src/docs"];

struct Example {
    source: String,
    command: String,
    shown_output: Option<String>,
}

fn is_tool_command(line: &str) -> bool {
    line.contains("vexa-expand")
}

/// The commands of the ```sh blocks and the `$ ` lines of the ```text blocks.
fn examples_of(path: &Path) -> Vec<Example> {
    let text = std::fs::read_to_string(path).unwrap();
    let mut examples: Vec<Example> = Vec::new();
    let mut fence: Option<String> = None;
    for (number, line) in text.lines().enumerate() {
        let source = format!("{}:{}", path.display(), number + 1);
        if let Some(kind) = line.strip_prefix("```") {
            fence = if fence.is_some() { None } else { Some(kind.to_string()) };
            continue;
        }
        match fence.as_deref() {
            Some("sh") => {
                let command = line.split("  #").next().unwrap().trim();
                if is_tool_command(command) {
                    examples.push(Example { source, command: command.to_string(), shown_output: None });
                }
            }
            Some("text") => {
                if let Some(command) = line.strip_prefix("$ ") {
                    if is_tool_command(command) {
                        let shown_output = Some(String::new());
                        examples.push(Example { source, command: command.to_string(), shown_output });
                    }
                } else if let Some(Example { shown_output: Some(output), .. }) = examples.last_mut() {
                    output.push_str(line);
                    output.push('\n');
                }
            }
            _ => {}
        }
    }
    for example in &mut examples {
        if example.shown_output.as_deref() == Some("") {
            example.shown_output = None;  // a list of commands, without their output
        }
    }
    examples
}

fn documents() -> Vec<PathBuf> {
    let mut paths = Vec::new();
    for name in DOCUMENTS {
        let path = Path::new(ROOT).join(name);
        if path.is_dir() {
            let mut pages: Vec<PathBuf> = std::fs::read_dir(&path).unwrap().map(|e| e.unwrap().path()).collect();
            pages.sort();
            paths.extend(pages);
        } else {
            paths.push(path);
        }
    }
    paths
}

fn shell(command: &str, dir: &Path, path_var: &str, scratch: &Path) -> std::process::Output {
    Command::new("sh")
        .arg("-c")
        .arg(format!("{} 2>&1", command))
        .current_dir(dir)
        .env("PATH", path_var)
        .env("CARGO_INSTALL_ROOT", scratch.join("install"))
        .env("CARGO_TARGET_DIR", scratch.join("target"))
        .env("CARGO_NET_OFFLINE", "true")
        .output()
        .unwrap()
}

#[test]
fn every_shown_command_runs_as_written() {
    let scratch = Path::new(env!("CARGO_TARGET_TMPDIR")).join("docs-commands");
    let path_var = format!("{}:{}", scratch.join("install/bin").display(), std::env::var("PATH").unwrap());
    let user_crate = Path::new(ROOT).join("engine/tools/testdata/user_crate");
    let mut examples: Vec<Example> = documents().iter().flat_map(|p| examples_of(p)).collect();
    // The install first: the other commands use what it installs.
    examples.sort_by_key(|e| !e.command.starts_with("cargo install"));
    assert!(examples.iter().any(|e| e.command.starts_with("cargo vexa-expand")), "no command found");
    let mut failures = Vec::new();
    for example in &examples {
        let in_repository = example.command.contains(" -p ") || example.command.contains("--path ");
        let dir = if in_repository { Path::new(ROOT).to_path_buf() } else { user_crate.clone() };
        let output = shell(&example.command, &dir, &path_var, &scratch);
        let printed = String::from_utf8_lossy(&output.stdout).into_owned();
        let expected_status = !matches!(&example.shown_output, Some(shown) if shown.contains("error:"));
        if output.status.success() != expected_status {
            failures.push(format!("{}: `{}` exited with {}:\n{}", example.source, example.command, output.status, printed));
        } else if let Some(shown) = &example.shown_output {
            if &printed != shown {
                failures.push(format!("{}: `{}` printed\n{}instead of\n{}", example.source, example.command, printed, shown));
            }
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}

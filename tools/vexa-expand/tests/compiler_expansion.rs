//! `cargo vexa-expand` prints what the compiler compiles: for each target
//! and feature set of the fixture crate `engine/tools/testdata/targets_crate`
//! (and its path dependency `gauges`), the structs, enums and unions it
//! prints and the impls of vexa_derive after them equal, item for item, those
//! of rustc's own expansion (`-Zunpretty=expanded`, allowed on a stable
//! compiler by RUSTC_BOOTSTRAP=1 here, in the test only). The items that a
//! `macro_rules!` invocation makes are the difference, named on stderr.

use std::collections::BTreeMap;
use std::path::Path;
use std::process::Command;

const FIXTURE: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/../../engine/tools/testdata/targets_crate");

struct Case {
    tool: &'static [&'static str],
    cargo_rustc: &'static [&'static str],
    made_by_macros: &'static [&'static str],
}

const CASES: [Case; 13] = [
    Case { tool: &[], cargo_rustc: &["--lib"], made_by_macros: &["Grams"] },
    Case { tool: &["--features", "wide"], cargo_rustc: &["--lib", "--features", "wide"], made_by_macros: &["Grams"] },
    Case { tool: &["--tests"], cargo_rustc: &["--lib", "--profile", "test"], made_by_macros: &["Grams"] },
    Case { tool: &["--release"], cargo_rustc: &["--lib", "--release"], made_by_macros: &["Grams"] },
    Case { tool: &["--profile", "checked"], cargo_rustc: &["--lib", "--profile", "checked"], made_by_macros: &["Grams"] },
    Case {
        tool: &["--lib", "--no-default-features", "--features", "extra"],
        cargo_rustc: &["--lib", "--no-default-features", "--features", "extra"],
        made_by_macros: &["Grams"],
    },
    Case { tool: &["--bin", "targets_crate"], cargo_rustc: &["--bin", "targets_crate"], made_by_macros: &[] },
    Case {
        tool: &["--bin", "second", "--features", "extra"],
        cargo_rustc: &["--bin", "second", "--features", "extra"],
        made_by_macros: &[],
    },
    Case { tool: &["--example", "tour"], cargo_rustc: &["--example", "tour"], made_by_macros: &[] },
    Case { tool: &["--test", "checks"], cargo_rustc: &["--test", "checks"], made_by_macros: &[] },
    Case { tool: &["--bench", "speed"], cargo_rustc: &["--bench", "speed"], made_by_macros: &[] },
    Case { tool: &["--bench", "plain"], cargo_rustc: &["--bench", "plain"], made_by_macros: &[] },
    Case {
        tool: &["-p", "gauges", "--features", "precise"],
        cargo_rustc: &["--manifest-path", "../gauges/Cargo.toml", "--lib", "--features", "precise"],
        made_by_macros: &[],
    },
];

fn cargo() -> String {
    std::env::var("CARGO").unwrap_or_else(|_| "cargo".to_string())
}

fn compiler_expansion(args: &[&str]) -> String {
    let target_dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("compiler-expansion");
    let output = Command::new(cargo())
        .args(["rustc", "--quiet", "--offline"])
        .args(args)
        .arg("--target-dir")
        .arg(&target_dir)
        .args(["--", "-Zunpretty=expanded"])
        .current_dir(FIXTURE)
        .env("RUSTC_BOOTSTRAP", "1")
        .env_remove("RUSTFLAGS")
        .env_remove("CARGO_ENCODED_RUSTFLAGS")
        .output()
        .unwrap();
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(output.status.success(), "cargo rustc {:?}: {}", args, stderr);
    String::from_utf8(output.stdout).unwrap()
}

fn tool_expansion(args: &[&str]) -> (String, String) {
    let output = Command::new(env!("CARGO_BIN_EXE_cargo-vexa-expand"))
        .arg("vexa-expand")
        .arg("--ugly")
        .args(args)
        .current_dir(FIXTURE)
        .env_remove("RUSTFLAGS")
        .env_remove("CARGO_ENCODED_RUSTFLAGS")
        .output()
        .unwrap();
    let text = |bytes: Vec<u8>| String::from_utf8(bytes).unwrap();
    let stderr = text(output.stderr);
    assert!(output.status.success(), "cargo vexa-expand {:?}: {}", args, stderr);
    (text(output.stdout), stderr)
}

/// Rust text as tokens, comments and layout left out: words, literals and
/// single punctuation characters.
fn tokens(text: &str) -> Vec<String> {
    let chars: Vec<char> = text.chars().collect();
    let mut out = Vec::new();
    let mut i = 0;
    let word = |c: char| c.is_alphanumeric() || c == '_';
    while i < chars.len() {
        let c = chars[i];
        let start = i;
        if c.is_whitespace() {
            i += 1;
            continue;
        } else if c == '/' && chars.get(i + 1) == Some(&'/') {
            while i < chars.len() && chars[i] != '\n' {
                i += 1;
            }
            continue;
        } else if c == '"' {
            i += 1;
            while chars[i] != '"' {
                i += if chars[i] == '\\' { 2 } else { 1 };
            }
            i += 1;
        } else if word(c) {
            while i < chars.len() && word(chars[i]) {
                i += 1;
            }
        } else {
            i += 1;
        }
        out.push(chars[start..i].iter().collect());
    }
    out
}

/// Just past the token tree at `at`.
fn after_tree(tokens: &[String], at: usize) -> usize {
    let mut depth = 0;
    for (i, token) in tokens.iter().enumerate().skip(at) {
        match token.as_str() {
            "(" | "[" | "{" => depth += 1,
            ")" | "]" | "}" => depth -= 1,
            _ => {}
        }
        if depth == 0 {
            return i + 1;
        }
    }
    tokens.len()
}

/// The tokens as one text, without a comma before a closing delimiter
/// (which the two printers put in different places).
fn joined(tokens: &[String]) -> String {
    let mut kept: Vec<&str> = Vec::new();
    for (i, token) in tokens.iter().enumerate() {
        let next = tokens.get(i + 1).map(String::as_str);
        if token == "," && matches!(next, Some(")" | "]" | "}")) {
            continue;
        }
        kept.push(token);
    }
    kept.join(" ")
}

/// Each struct, enum and union by name: its text from the keyword on, and
/// the impls of vexa_derive (`const _: () = { ... };` blocks that bring in
/// `_vexa_traits`) that name it, sorted (the compiler puts the output of
/// two `derive` attributes in the opposite order).
fn items(text: &str) -> BTreeMap<String, (Vec<String>, Vec<String>)> {
    let tokens = tokens(text);
    let mut items: BTreeMap<String, (Vec<String>, Vec<String>)> = BTreeMap::new();
    let mut i = 0;
    while i < tokens.len() {
        let keyword = tokens[i].as_str();
        if matches!(keyword, "struct" | "enum" | "union") && i + 1 < tokens.len() {
            let mut end = i + 2;
            while end < tokens.len() && tokens[end] != ";" && tokens[end] != "{" {
                end = after_tree(&tokens, end);
            }
            end = if end < tokens.len() && tokens[end] == "{" { after_tree(&tokens, end) } else { end + 1 };
            items.entry(tokens[i + 1].clone()).or_default().0.push(joined(&tokens[i..end]));
            i = end;
        } else if keyword == "const" && tokens.get(i + 1).map(String::as_str) == Some("_") {
            let open = (i..tokens.len()).find(|&k| tokens[k] == "{").unwrap();
            let end = after_tree(&tokens, open);
            let block = &tokens[i..end];
            if block.iter().any(|t| t == "_vexa_traits") {
                let named = block.iter().position(|t| t == "for").map(|k| block[k + 1].clone()).unwrap();
                items.entry(named).or_default().1.push(joined(block));
            }
            i = end;
        } else {
            i += 1;
        }
    }
    for (_, impls) in items.values_mut() {
        impls.sort();
    }
    items
}

#[test]
fn each_target_and_feature_set_prints_the_items_and_impls_the_compiler_expands() {
    let mut failures = Vec::new();
    for case in &CASES {
        let mut expected = items(&compiler_expansion(case.cargo_rustc));
        for name in case.made_by_macros {
            assert!(expected.remove(*name).is_some(), "{:?}: the compiler makes no `{}`", case.cargo_rustc, name);
        }
        let (printed, notes) = tool_expansion(case.tool);
        let got = items(&printed);
        if got != expected {
            failures.push(format!("cargo vexa-expand {:?}:\n{:#?}\nthe compiler's expansion:\n{:#?}", case.tool, got, expected));
        }
        for name in case.made_by_macros {
            let note = "items made by `unit!` are not shown";
            assert!(notes.contains(note), "{:?} makes {} with a macro, but stderr says: {}", case.tool, name, notes);
        }
        // `constant!`'s rules name no derive: nothing to say about it.
        assert!(!notes.contains("`constant!`"), "{:?}: {}", case.tool, notes);
    }
    assert!(failures.is_empty(), "{}", failures.join("\n\n"));
}

//! Finds cl.exe, lib.exe and the include folders of Visual Studio (or its
//! Build Tools) when the build runs from an ordinary terminal rather than a
//! developer prompt, the way crates with C code find them: `vswhere.exe`
//! names the installations, the default tool version of the newest with
//! the C++ tools names the compiler's folder, and the newest Windows 10/11
//! SDK holds the C runtime's headers.
//! Linking needs nothing from here: rustc finds the linker and the
//! libraries itself.

use std::fs;
use std::path::Path;
use std::process::Command;

/// cl.exe, lib.exe and the `INCLUDE` variable for them, or `None` when no
/// installation with the C++ tools is found.
pub fn find(target: &str, get: &dyn Fn(&str) -> Option<String>) -> Option<crate::toolchain::FoundMsvc> {
    let program_files = get("ProgramFiles(x86)").unwrap_or_else(|| "C:\\Program Files (x86)".to_string());
    let vswhere = format!("{}\\Microsoft Visual Studio\\Installer\\vswhere.exe", program_files);
    let output = Command::new(vswhere)
        .args(["-products", "*", "-sort", "-property", "installationPath"])
        .output()
        .ok()?;
    for installation in String::from_utf8_lossy(&output.stdout).lines() {
        if let Some(found) = tools_of(installation.trim(), target, &program_files, get) {
            return Some(found);
        }
    }
    None
}

/// The C++ tools of one installation (newest first, as vswhere sorts
/// them), if it has them for `target`.
fn tools_of(installation: &str, target: &str, program_files: &str, get: &dyn Fn(&str) -> Option<String>) -> Option<crate::toolchain::FoundMsvc> {
    let version_file = format!("{}\\VC\\Auxiliary\\Build\\Microsoft.VCToolsVersion.default.txt", installation);
    let version = fs::read_to_string(version_file).ok()?.trim().to_string();
    let tools = format!("{}\\VC\\Tools\\MSVC\\{}", installation, version);
    let bin = format!("{}\\bin\\{}\\{}", tools, host_folder(get), target_folder(target));
    let cl = format!("{}\\cl.exe", bin);
    if installation.is_empty() || !Path::new(&cl).exists() {
        return None;
    }
    let mut include = format!("{}\\include", tools);
    if let Some(sdk) = windows_sdk_include(program_files, get) {
        for part in ["ucrt", "um", "shared"] {
            include.push_str(&format!(";{}\\{}", sdk, part));
        }
    }
    Some((cl, format!("{}\\lib.exe", bin), vec![("INCLUDE".to_string(), include)]))
}

fn host_folder(get: &dyn Fn(&str) -> Option<String>) -> &'static str {
    match get("PROCESSOR_ARCHITECTURE").as_deref() {
        Some("ARM64") => "HostARM64",
        Some("x86") => "HostX86",
        _ => "HostX64",
    }
}

fn target_folder(target: &str) -> &'static str {
    if target.starts_with("aarch64") {
        "arm64"
    } else if target.starts_with("i686") || target.starts_with("i586") {
        "x86"
    } else {
        "x64"
    }
}

/// `<kit>\Include\<version>` of the newest SDK that has the C runtime's headers.
fn windows_sdk_include(program_files: &str, get: &dyn Fn(&str) -> Option<String>) -> Option<String> {
    let kit = get("WindowsSdkDir").unwrap_or_else(|| format!("{}\\Windows Kits\\10\\", program_files));
    let include = format!("{}\\Include", kit.trim_end_matches('\\'));
    let mut newest: Option<(Vec<u32>, String)> = None;
    for entry in fs::read_dir(&include).ok()? {
        let name = match entry.ok().and_then(|entry| entry.file_name().into_string().ok()) {
            Some(name) => name,
            None => continue,
        };
        let version = version_numbers(&name);
        let folder = format!("{}\\{}", include, name);
        let newer = match &newest {
            Some((best, _)) => version > *best,
            None => true,
        };
        if !version.is_empty() && newer && Path::new(&format!("{}\\ucrt\\stdio.h", folder)).exists() {
            newest = Some((version, folder));
        }
    }
    newest.map(|(_, folder)| folder)
}

/// `10.0.22621.0` as its numbers; empty for a name that is not a version.
fn version_numbers(name: &str) -> Vec<u32> {
    let mut numbers = Vec::new();
    for part in name.split('.') {
        match part.parse::<u32>() {
            Ok(number) => numbers.push(number),
            Err(_) => return Vec::new(),
        }
    }
    numbers
}

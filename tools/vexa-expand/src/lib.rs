//! vexa-expand: the tool itself is C++ (`engine/tools/vexa_expand.cpp`);
//! both of its binaries hand it their command line and exit with its status.

use std::ffi::{CString, OsString};
use std::os::raw::{c_char, c_int};

extern "C" {
    fn vexa_expand_main(argc: c_int, argv: *mut *mut c_char) -> c_int;
}

/// Runs the tool on this process's command line and exits with its status.
pub fn run() -> ! {
    let mut argv: Vec<*mut c_char> = Vec::new();
    for arg in std::env::args_os() {
        argv.push(c_string(arg).into_raw());
    }
    let argc = argv.len() as c_int;
    argv.push(std::ptr::null_mut());
    // SAFETY: argv holds argc NUL-terminated strings and a final null, as a
    // C main expects; they stay alive until the process exits.
    let status = unsafe { vexa_expand_main(argc, argv.as_mut_ptr()) };
    std::process::exit(status);
}

/// The argument as a C string; an argument cannot hold a NUL byte.
fn c_string(arg: OsString) -> CString {
    #[cfg(unix)]
    let bytes = std::os::unix::ffi::OsStringExt::into_vec(arg);
    #[cfg(not(unix))]
    let bytes = arg.to_string_lossy().into_owned().into_bytes();
    CString::new(bytes).expect("command-line arguments hold no NUL byte")
}

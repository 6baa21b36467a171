//! Extra job tokens from cargo's jobserver (`CARGO_MAKEFLAGS`), taken only
//! when free at the moment of asking, so the engine's compilers never run
//! beside more of cargo's own jobs than cargo allows. The script itself
//! holds one implicit token; each extra one is a byte read from the
//! jobserver and written back when done, on every path (`Drop`).
//!
//! The reads must not block, and std has no `fcntl`: the jobserver is
//! opened anew without blocking, which gives a file description of our own
//! for a named pipe (`fifo:PATH`) and, on Linux, for the inherited pipe
//! through `/proc/self/fd`. Where neither works no extra token is taken.

use std::fs::File;
use std::io::{Read, Write};

pub struct Tokens {
    pipe: Option<(File, File)>,
    held: Vec<u8>,
}

impl Tokens {
    pub fn from_makeflags(makeflags: Option<String>) -> Tokens {
        let auth = match makeflags {
            Some(flags) => auth(&flags),
            None => None,
        };
        let pipe = match auth {
            Some(auth) => open(&auth),
            None => None,
        };
        Tokens { pipe, held: Vec::new() }
    }

    /// Takes a token if one is free right now.
    pub fn try_take(&mut self) -> bool {
        if let Some((read, _)) = self.pipe.as_mut() {
            let mut byte = [0u8];
            if let Ok(1) = read.read(&mut byte) {
                self.held.push(byte[0]);
                return true;
            }
        }
        false
    }

    /// How many tokens are held beside the script's own.
    pub fn held(&self) -> usize {
        self.held.len()
    }

    /// Gives back every token beyond the first `count`.
    pub fn keep(&mut self, count: usize) {
        if let Some((_, write)) = self.pipe.as_mut() {
            while self.held.len() > count {
                let byte = self.held.pop().expect("more than count held");
                // A byte into a pipe with room for it goes whole or not at all.
                let _ = write.write(&[byte]);
            }
        }
    }

    pub fn give_back(&mut self) {
        self.keep(0);
    }
}

impl Drop for Tokens {
    fn drop(&mut self) {
        self.give_back();
    }
}

/// The value of the last `--jobserver-auth=` (or older `--jobserver-fds=`).
pub fn auth(makeflags: &str) -> Option<String> {
    let last = |prefix: &str| makeflags.split_whitespace().filter_map(|word| word.strip_prefix(prefix)).next_back();
    let value = match last("--jobserver-auth=") {
        Some(value) => value,
        None => last("--jobserver-fds=")?,
    };
    Some(value.to_string())
}

#[cfg(unix)]
fn open(auth: &str) -> Option<(File, File)> {
    use std::fs::OpenOptions;
    use std::os::unix::fs::OpenOptionsExt;
    let (read_path, write_path) = match auth.strip_prefix("fifo:") {
        Some(path) => (path.to_string(), path.to_string()),
        None if cfg!(target_os = "linux") => inherited_pipe(auth)?,
        None => return None,
    };
    let nonblocking = nonblocking_flag()?;
    let read = OpenOptions::new().read(true).custom_flags(nonblocking).open(read_path).ok()?;
    // Without blocking here too: opening a named pipe that no one reads
    // would wait forever.
    let write = OpenOptions::new().write(true).custom_flags(nonblocking).open(write_path).ok()?;
    Some((read, write))
}

/// The paths through `/proc/self/fd` of the inherited pipe's two ends,
/// from `auth`'s `READ,WRITE`.
#[cfg(unix)]
pub fn inherited_pipe(auth: &str) -> Option<(String, String)> {
    let (read, write) = auth.split_once(',')?;
    let (read_fd, write_fd): (u32, u32) = (read.parse().ok()?, write.parse().ok()?);
    Some((format!("/proc/self/fd/{}", read_fd), format!("/proc/self/fd/{}", write_fd)))
}

#[cfg(not(unix))]
fn open(_auth: &str) -> Option<(File, File)> {
    None
}

/// `O_NONBLOCK`, which std does not name: one value on Linux's common
/// architectures, another on Apple and the BSDs.
#[cfg(unix)]
fn nonblocking_flag() -> Option<i32> {
    if cfg!(target_os = "linux") {
        if cfg!(any(target_arch = "x86_64", target_arch = "x86", target_arch = "aarch64", target_arch = "arm", target_arch = "riscv64", target_arch = "powerpc64", target_arch = "s390x", target_arch = "loongarch64")) {
            return Some(0o4000);
        }
        return None;
    }
    if cfg!(any(target_os = "macos", target_os = "freebsd", target_os = "openbsd", target_os = "netbsd", target_os = "dragonfly")) {
        return Some(0x4);
    }
    None
}

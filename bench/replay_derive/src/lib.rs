//! Registers the derive names of vexa_derive; each invocation returns the
//! output recorded beforehand for that derive and item, parsed by one
//! `TokenStream::from_str`. What is left is the compiler's own handling of
//! the fixed output: the floor under any implementation.
//!
//! The recording is read at build time from `$VEXA_REPLAY_DIR` (`outputs.bin`,
//! the texts one after another, and `outputs.idx`, per item ten little-endian
//! `u32` pairs of offset and length, in registry order).

extern crate proc_macro;

mod replay;

use proc_macro::TokenStream;

// vexa_derive's list of registrations (bench/run stages it beside the copy).
include!("../../../src/registrations.rs");

macro_rules! replay_entries {
    ($($position:literal $derive:ident $entry:ident [$($helper:ident)?] $page:literal;)*) => {$(
        #[proc_macro_derive($derive, attributes($($helper)?))]
        pub fn $entry(input: TokenStream) -> TokenStream {
            replay::output($position, input)
        }
    )*};
}

vexa_registrations!(replay_entries);

//! Registers the derive names of vexa_derive; every one expands to nothing.

extern crate proc_macro;

use proc_macro::TokenStream;

// vexa_derive's list of registrations (bench/run stages it beside the copy).
include!("../../../src/registrations.rs");

macro_rules! noop_entries {
    ($($position:literal $derive:ident $entry:ident [$($helper:ident)?] $page:literal;)*) => {$(
        #[proc_macro_derive($derive, attributes($($helper)?))]
        pub fn $entry(input: TokenStream) -> TokenStream {
            drop(input);
            TokenStream::new()
        }
    )*};
}

vexa_registrations!(noop_entries);

// The documentation lives in src/docs/, one page per derive: the same pages
// are the doctests of tests/lint_clean, which depends on vexa_traits (this
// crate cannot). Under `cfg(doctest)` they are left out here, so that rustdoc
// runs them only there. See ARCHITECTURE.md, "Documentation and doctests".
#![cfg_attr(not(doctest), doc = include_str!("docs/crate.md"))]

extern crate proc_macro;

mod bridge;

use proc_macro::TokenStream;

include!("registrations.rs");

// Each entry hands the bridge its position; its page is included from
// src/docs/, relative to this file, where the invocation stands.
macro_rules! bridge_entries {
    ($($position:literal $derive:ident $entry:ident [$($helper:ident)?] $page:literal;)*) => {$(
        #[cfg_attr(not(doctest), doc = include_str!($page))]
        #[proc_macro_derive($derive, attributes($($helper)?))]
        pub fn $entry(input: TokenStream) -> TokenStream {
            bridge::expand($position, input)
        }
    )*};
}

vexa_registrations!(bridge_entries);

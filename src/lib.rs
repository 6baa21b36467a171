// The documentation lives in src/docs/, one page per derive: the same pages
// are the doctests of tests/lint_clean, which depends on vexa_traits (this
// crate cannot). Under `cfg(doctest)` they are left out here, so that rustdoc
// runs them only there. See ARCHITECTURE.md, "Documentation and doctests".
#![cfg_attr(not(doctest), doc = include_str!("docs/crate.md"))]

extern crate proc_macro;

mod bridge;

use proc_macro::TokenStream;

#[cfg_attr(not(doctest), doc = include_str!("docs/from_primitive.md"))]
#[proc_macro_derive(FromPrimitive, attributes(vexa_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(0, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/to_primitive.md"))]
#[proc_macro_derive(ToPrimitive, attributes(vexa_traits))]
pub fn to_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(1, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/vexa_ops.md"))]
#[proc_macro_derive(VexaOps)]
pub fn vexa_ops(input: TokenStream) -> TokenStream {
    bridge::expand(2, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/vexa_cast.md"))]
#[proc_macro_derive(VexaCast, attributes(vexa_traits))]
pub fn vexa_cast(input: TokenStream) -> TokenStream {
    bridge::expand(3, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/zero.md"))]
#[proc_macro_derive(Zero, attributes(vexa_traits))]
pub fn zero(input: TokenStream) -> TokenStream {
    bridge::expand(4, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/one.md"))]
#[proc_macro_derive(One, attributes(vexa_traits))]
pub fn one(input: TokenStream) -> TokenStream {
    bridge::expand(5, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/vexa.md"))]
#[proc_macro_derive(Vexa, attributes(vexa_traits))]
pub fn vexa(input: TokenStream) -> TokenStream {
    bridge::expand(6, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/float.md"))]
#[proc_macro_derive(Float, attributes(vexa_traits))]
pub fn float(input: TokenStream) -> TokenStream {
    bridge::expand(7, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/signed.md"))]
#[proc_macro_derive(Signed, attributes(vexa_traits))]
pub fn signed(input: TokenStream) -> TokenStream {
    bridge::expand(8, input)
}

#[cfg_attr(not(doctest), doc = include_str!("docs/unsigned.md"))]
#[proc_macro_derive(Unsigned, attributes(vexa_traits))]
pub fn unsigned(input: TokenStream) -> TokenStream {
    bridge::expand(9, input)
}

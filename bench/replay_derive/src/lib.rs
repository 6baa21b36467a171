//! Registers the ten derive names of vexa_derive; each invocation returns the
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

#[proc_macro_derive(FromPrimitive, attributes(vexa_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    replay::output(0, input)
}

#[proc_macro_derive(ToPrimitive, attributes(vexa_traits))]
pub fn to_primitive(input: TokenStream) -> TokenStream {
    replay::output(1, input)
}

#[proc_macro_derive(VexaOps)]
pub fn vexa_ops(input: TokenStream) -> TokenStream {
    replay::output(2, input)
}

#[proc_macro_derive(VexaCast, attributes(vexa_traits))]
pub fn vexa_cast(input: TokenStream) -> TokenStream {
    replay::output(3, input)
}

#[proc_macro_derive(Zero, attributes(vexa_traits))]
pub fn zero(input: TokenStream) -> TokenStream {
    replay::output(4, input)
}

#[proc_macro_derive(One, attributes(vexa_traits))]
pub fn one(input: TokenStream) -> TokenStream {
    replay::output(5, input)
}

#[proc_macro_derive(Vexa, attributes(vexa_traits))]
pub fn vexa(input: TokenStream) -> TokenStream {
    replay::output(6, input)
}

#[proc_macro_derive(Float, attributes(vexa_traits))]
pub fn float(input: TokenStream) -> TokenStream {
    replay::output(7, input)
}

#[proc_macro_derive(Signed, attributes(vexa_traits))]
pub fn signed(input: TokenStream) -> TokenStream {
    replay::output(8, input)
}

#[proc_macro_derive(Unsigned, attributes(vexa_traits))]
pub fn unsigned(input: TokenStream) -> TokenStream {
    replay::output(9, input)
}

//! Registers the ten derive names of vexa_derive; every one expands to nothing.

extern crate proc_macro;

use proc_macro::TokenStream;

#[proc_macro_derive(FromPrimitive, attributes(vexa_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(ToPrimitive, attributes(vexa_traits))]
pub fn to_primitive(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(VexaOps)]
pub fn vexa_ops(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(VexaCast, attributes(vexa_traits))]
pub fn vexa_cast(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(Zero, attributes(vexa_traits))]
pub fn zero(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(One, attributes(vexa_traits))]
pub fn one(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(Vexa, attributes(vexa_traits))]
pub fn vexa(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(Float, attributes(vexa_traits))]
pub fn float(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(Signed, attributes(vexa_traits))]
pub fn signed(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

#[proc_macro_derive(Unsigned, attributes(vexa_traits))]
pub fn unsigned(input: TokenStream) -> TokenStream {
    drop(input);
    TokenStream::new()
}

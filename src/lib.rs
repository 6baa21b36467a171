//! Derives of the `vexa_traits` numeric traits for unitary enums and newtypes.
//!
//! `FromPrimitive` and `ToPrimitive` accept fieldless enums and newtypes (tuple
//! structs with exactly one field); `VexaOps`, `VexaCast`, `Zero`, `One`,
//! `Vexa`, `Float` and `Signed` accept newtypes and forward every method to
//! the inner type; `Unsigned` accepts any item and emits an empty impl.
//!
//! The generated code reaches the trait library as `vexa_traits`. When it is
//! only reachable under another name, write `#[vexa_traits = "that_name"]` on
//! the item.
//!
//! The derive logic lives in a C++ engine; this crate registers the derives
//! and carries tokens across.

extern crate proc_macro;

mod bridge;

use proc_macro::TokenStream;

/// Conversions from primitive numbers, for unitary enums and newtypes.
#[proc_macro_derive(FromPrimitive, attributes(vexa_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(0, input)
}

/// Conversions to primitive numbers, for unitary enums and newtypes.
#[proc_macro_derive(ToPrimitive, attributes(vexa_traits))]
pub fn to_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(1, input)
}

/// `Add`, `Sub`, `Mul`, `Div` and `Rem` for a newtype, forwarded to the inner type.
#[proc_macro_derive(VexaOps)]
pub fn vexa_ops(input: TokenStream) -> TokenStream {
    bridge::expand(2, input)
}

/// `VexaCast` for a newtype, forwarded to the inner type.
#[proc_macro_derive(VexaCast, attributes(vexa_traits))]
pub fn vexa_cast(input: TokenStream) -> TokenStream {
    bridge::expand(3, input)
}

/// `Zero` for a newtype, forwarded to the inner type.
#[proc_macro_derive(Zero, attributes(vexa_traits))]
pub fn zero(input: TokenStream) -> TokenStream {
    bridge::expand(4, input)
}

/// `One` for a newtype, forwarded to the inner type.
#[proc_macro_derive(One, attributes(vexa_traits))]
pub fn one(input: TokenStream) -> TokenStream {
    bridge::expand(5, input)
}

/// `Vexa` (parsing in a radix) for a newtype, forwarded to the inner type.
#[proc_macro_derive(Vexa, attributes(vexa_traits))]
pub fn vexa(input: TokenStream) -> TokenStream {
    bridge::expand(6, input)
}

/// `Float` for a newtype: all 57 methods forwarded to the inner type.
#[proc_macro_derive(Float, attributes(vexa_traits))]
pub fn float(input: TokenStream) -> TokenStream {
    bridge::expand(7, input)
}

/// `Signed` for a newtype, forwarded to the inner type.
#[proc_macro_derive(Signed, attributes(vexa_traits))]
pub fn signed(input: TokenStream) -> TokenStream {
    bridge::expand(8, input)
}

/// An empty `Unsigned` impl, for any item.
#[proc_macro_derive(Unsigned, attributes(vexa_traits))]
pub fn unsigned(input: TokenStream) -> TokenStream {
    bridge::expand(9, input)
}

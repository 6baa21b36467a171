//! A derive built the common way: syn parses the item (with every syntax
//! tree type compiled in), quote writes the answer, an empty inherent impl.
use proc_macro::TokenStream;

#[proc_macro_derive(SynPeer)]
pub fn derive(input: TokenStream) -> TokenStream {
    let item = syn::parse_macro_input!(input as syn::DeriveInput);
    let name = &item.ident;
    let (impl_generics, type_generics, where_clause) = item.generics.split_for_impl();
    let output: proc_macro2::TokenStream = quote::quote! {
        impl #impl_generics #name #type_generics #where_clause {}
    };
    output.into()
}

use proc_macro::{TokenStream, TokenTree};
use std::str::FromStr;

static TEXTS: &[u8] = include_bytes!(env!("VEXA_REPLAY_BIN"));
static INDEX: &[u8] = include_bytes!(env!("VEXA_REPLAY_IDX"));
const DERIVES: usize = 10;

/// The recorded output of derive `derive` on the item given.
pub fn output(derive: usize, input: TokenStream) -> TokenStream {
    let item = item_number(input);
    let entry = (item * DERIVES + derive) * 8;
    let word = |at: usize| u32::from_le_bytes(INDEX[at..at + 4].try_into().unwrap()) as usize;
    let (offset, len) = (word(entry), word(entry + 4));
    let text = std::str::from_utf8(&TEXTS[offset..offset + len]).expect("the recording is UTF-8");
    TokenStream::from_str(text).expect("the recording lexes")
}

/// The number that ends the item's name (`Meters17` is item 17).
fn item_number(input: TokenStream) -> usize {
    let mut after_keyword = false;
    for tree in input {
        if let TokenTree::Ident(ident) = tree {
            let text = ident.to_string();
            if after_keyword {
                let digits = text.trim_start_matches(|c: char| !c.is_ascii_digit());
                return digits.parse().expect("the item's name ends in its number");
            }
            after_keyword = matches!(text.as_str(), "struct" | "enum" | "union");
        }
    }
    panic!("no item name in the input")
}

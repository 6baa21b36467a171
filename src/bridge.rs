//! Carries one derive invocation across the C boundary: the item's token
//! trees flattened into records, the engine's answer replayed into tokens.
//! Both walks use explicit stacks, so deep nesting cannot overflow ours.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::fmt::Write;
use std::os::raw::{c_char, c_int, c_void};
use std::str::FromStr;

const TOKEN_IDENT: u8 = 0;
const TOKEN_PUNCT: u8 = 1;
const TOKEN_LITERAL: u8 = 2;
const TOKEN_GROUP_OPEN: u8 = 3;
const TOKEN_GROUP_CLOSE: u8 = 4;

const OP_IDENT: u8 = 0;
const OP_PUNCT: u8 = 1;
const OP_LITERAL: u8 = 2;
const OP_OPEN: u8 = 3;
const OP_CLOSE: u8 = 4;
const OP_COPY: u8 = 5;
const OP_TEXT: u8 = 6;

const FLAG_RAW: u8 = 1;
const FLAG_JOINT: u8 = 1;
const CALL_SITE: u32 = u32::MAX;

const EXPANDED: c_int = 0;

#[repr(C)]
struct Token {
    kind: u8,
    flag: u8,
    reserved: u16,
    text_offset: u32,
    text_len: u32,
}

#[repr(C)]
struct Op {
    kind: u8,
    flag: u8,
    reserved: u16,
    span: u32,
    copy: u32,
    text_len: u32,
    text: *const u8,
}

#[repr(C)]
struct ExpandResult {
    status: c_int,
    ops: *const Op,
    op_count: usize,
    message: *const u8,
    message_len: usize,
    owner: *mut c_void,
}

#[repr(C)]
struct IdentifierRules {
    is_identifier: extern "C" fn(*const c_char, usize) -> c_int,
    debug_form: extern "C" fn(*const c_char, usize, *mut c_char, usize) -> usize,
}

extern "C" {
    #[cfg(test)]
    fn vexa_derive_count() -> usize;
    #[cfg(test)]
    fn vexa_derive_name(derive: usize) -> *const c_char;
    fn vexa_expand_text(
        derive: usize,
        tokens: *const Token,
        token_count: usize,
        arena: *const u8,
        arena_len: usize,
        rules: *const IdentifierRules,
        result: *mut ExpandResult,
    );
    fn vexa_release(result: *mut ExpandResult);
}

/// Runs derive number `derive` (registry order) on the item. A refusal of
/// the derive becomes a panic carrying its message, which the compiler
/// reports as the derive's failure.
pub fn expand(derive: usize, input: TokenStream) -> TokenStream {
    let flat = Flattened::new(input);
    let answer = Answer::new(derive, &flat);
    match answer.result.status {
        EXPANDED => {
            let output = replay(answer.ops(), &flat);
            drop(answer);
            output
        }
        _ => {
            // Both an abort and an internal error end the expansion with
            // the engine's message.
            let message = answer.message();
            drop(answer);
            panic!("{message}");
        }
    }
}

/// The item as records for the engine, with each record's original tree
/// (or, for a group's close record, its closing span).
struct Flattened {
    tokens: Vec<Token>,
    arena: String,
    trees: Vec<Original>,
}

enum Original {
    Tree(TokenTree),
    Close(Span),
}

impl Flattened {
    fn new(input: TokenStream) -> Flattened {
        let mut flat = Flattened {
            tokens: Vec::with_capacity(64),
            arena: String::with_capacity(256),
            trees: Vec::with_capacity(64),
        };
        let mut open: Vec<(proc_macro::token_stream::IntoIter, u8, Span)> = Vec::new();
        let mut current = input.into_iter();
        loop {
            let tree = match current.next() {
                Some(tree) => tree,
                None => match open.pop() {
                    Some((outer, delimiter, close_span)) => {
                        let at = flat.arena.len();
                        flat.push(TOKEN_GROUP_CLOSE, delimiter, at, Original::Close(close_span));
                        current = outer;
                        continue;
                    }
                    None => break,
                },
            };
            // Texts are written straight into the arena: no string per token.
            let at = flat.arena.len();
            match &tree {
                TokenTree::Group(group) => {
                    let delimiter = delimiter_code(group.delimiter());
                    let inner = group.stream().into_iter();
                    open.push((std::mem::replace(&mut current, inner), delimiter, group.span_close()));
                    flat.push(TOKEN_GROUP_OPEN, delimiter, at, Original::Tree(tree));
                }
                TokenTree::Ident(ident) => {
                    let _ = write!(flat.arena, "{ident}");
                    if flat.arena.as_bytes()[at..].starts_with(b"r#") {
                        flat.push(TOKEN_IDENT, FLAG_RAW, at + 2, Original::Tree(tree));
                    } else {
                        flat.push(TOKEN_IDENT, 0, at, Original::Tree(tree));
                    }
                }
                TokenTree::Punct(punct) => {
                    let flag = if punct.spacing() == Spacing::Joint { FLAG_JOINT } else { 0 };
                    flat.arena.push(punct.as_char());
                    flat.push(TOKEN_PUNCT, flag, at, Original::Tree(tree));
                }
                TokenTree::Literal(literal) => {
                    let _ = write!(flat.arena, "{literal}");
                    flat.push(TOKEN_LITERAL, 0, at, Original::Tree(tree));
                }
            }
        }
        flat
    }

    /// Records the token whose text is the arena from `text_start` on.
    fn push(&mut self, kind: u8, flag: u8, text_start: usize, original: Original) {
        let offset = u32::try_from(text_start).expect("vexa_derive: the item is larger than 4 GiB");
        let end = u32::try_from(self.arena.len()).expect("vexa_derive: the item is larger than 4 GiB");
        self.tokens.push(Token {
            kind,
            flag,
            reserved: 0,
            text_offset: offset,
            text_len: end - offset,
        });
        self.trees.push(original);
    }

    fn span(&self, index: u32, call_site: Span) -> Span {
        if index == CALL_SITE {
            return call_site;
        }
        match self.trees.get(index as usize) {
            Some(Original::Tree(tree)) => tree.span(),
            Some(Original::Close(span)) => *span,
            None => undecodable("a span outside the item"),
        }
    }

    fn copy(&self, index: u32) -> TokenTree {
        match self.trees.get(index as usize) {
            Some(Original::Tree(tree)) => tree.clone(),
            _ => undecodable("a copy of no token tree"),
        }
    }
}

fn delimiter_code(delimiter: Delimiter) -> u8 {
    match delimiter {
        Delimiter::Parenthesis => 0,
        Delimiter::Brace => 1,
        Delimiter::Bracket => 2,
        Delimiter::None => 3,
    }
}

fn delimiter_of(code: u8) -> Delimiter {
    match code {
        0 => Delimiter::Parenthesis,
        1 => Delimiter::Brace,
        2 => Delimiter::Bracket,
        3 => Delimiter::None,
        _ => undecodable("an unknown delimiter"),
    }
}

/// The engine's answer, released on every path.
struct Answer {
    result: ExpandResult,
}

impl Answer {
    fn new(derive: usize, flat: &Flattened) -> Answer {
        let mut answer = Answer {
            result: ExpandResult {
                status: 0,
                ops: std::ptr::null(),
                op_count: 0,
                message: std::ptr::null(),
                message_len: 0,
                owner: std::ptr::null_mut(),
            },
        };
        // SAFETY: the records and the arena outlive the call; the engine
        // fills `result` and never keeps the pointers.
        unsafe {
            vexa_expand_text(
                derive,
                flat.tokens.as_ptr(),
                flat.tokens.len(),
                flat.arena.as_ptr(),
                flat.arena.len(),
                &COMPILER_RULES,
                &mut answer.result,
            );
        }
        answer
    }

    fn ops(&self) -> &[Op] {
        if self.result.op_count == 0 {
            return &[];
        }
        if self.result.ops.is_null() {
            undecodable("operations at a null pointer");
        }
        // SAFETY: the engine owns `op_count` ops at `ops` until release.
        unsafe { std::slice::from_raw_parts(self.result.ops, self.result.op_count) }
    }

    fn message(&self) -> String {
        if self.result.message_len == 0 {
            return String::from("vexa_derive failed without a message");
        }
        if self.result.message.is_null() {
            undecodable("a message at a null pointer");
        }
        // SAFETY: the engine owns `message_len` bytes at `message` until release.
        let bytes = unsafe { std::slice::from_raw_parts(self.result.message, self.result.message_len) };
        String::from_utf8_lossy(bytes).into_owned()
    }
}

impl Drop for Answer {
    fn drop(&mut self) {
        // SAFETY: `result` was filled by vexa_expand_text and is released once.
        unsafe { vexa_release(&mut self.result) };
    }
}

/// What an identifier is, as the compiler running this derive says: the
/// engine asks about the helper attribute's string when it is not all ASCII
/// (Rust versions differ in their Unicode), and for its debug form if refused.
static COMPILER_RULES: IdentifierRules = IdentifierRules {
    is_identifier: compiler_is_identifier,
    debug_form: compiler_debug_form,
};

/// `Ident::new` takes exactly the identifiers and keywords of this compiler
/// and panics on anything else; the panic stays on this side.
extern "C" fn compiler_is_identifier(text: *const c_char, len: usize) -> c_int {
    let accepted = match engine_text(text, len) {
        Some(text) => std::panic::catch_unwind(|| Ident::new(text, Span::call_site())).is_ok(),
        None => false,
    };
    c_int::from(accepted)
}

/// The standard library's `{:?}` of the text, as this toolchain prints it.
extern "C" fn compiler_debug_form(text: *const c_char, len: usize, out: *mut c_char, capacity: usize) -> usize {
    let debug = format!("{:?}", engine_text(text, len).unwrap_or(""));
    if debug.len() <= capacity && !out.is_null() {
        // SAFETY: the engine lends `capacity` writable bytes at `out`.
        unsafe { std::ptr::copy_nonoverlapping(debug.as_ptr(), out as *mut u8, debug.len()) };
    }
    debug.len()
}

/// A text the engine lends for the length of one call; the engine's texts
/// are UTF-8.
fn engine_text<'a>(text: *const c_char, len: usize) -> Option<&'a str> {
    if len == 0 {
        return Some("");
    }
    if text.is_null() {
        return None;
    }
    // SAFETY: the engine passes `len` readable bytes at `text`.
    let bytes = unsafe { std::slice::from_raw_parts(text as *const u8, len) };
    std::str::from_utf8(bytes).ok()
}

fn op_text(op: &Op) -> &str {
    if op.text_len == 0 {
        return "";
    }
    if op.text.is_null() {
        undecodable("text at a null pointer");
    }
    // SAFETY: an op's text lives in the engine's answer or in the input
    // arena, both alive while the answer is replayed.
    let bytes = unsafe { std::slice::from_raw_parts(op.text, op.text_len as usize) };
    std::str::from_utf8(bytes).unwrap_or_else(|_| undecodable("text that is not UTF-8"))
}

/// Rebuilds the token stream that the ops describe. Each bridge call is
/// costly next to the work it does, so created tokens are made on this side
/// and each group's contents cross in one call, and the groups of call-site
/// tokens that the engine hands over as text cross all together in one
/// `TokenStream::from_str`.
fn replay(ops: &[Op], flat: &Flattened) -> TokenStream {
    let call_site = Span::call_site();
    let mut texts = TextGroups::new(ops);
    let mut open: Vec<(Vec<TokenTree>, Delimiter, Span)> = Vec::new();
    let mut current: Vec<TokenTree> = Vec::with_capacity(ops.len());
    for op in ops {
        let tree = match op.kind {
            OP_IDENT => {
                let text = op_text(op);
                let span = flat.span(op.span, call_site);
                TokenTree::Ident(if op.flag & FLAG_RAW != 0 { Ident::new_raw(text, span) } else { Ident::new(text, span) })
            }
            OP_PUNCT => {
                let spacing = if op.flag & FLAG_JOINT != 0 { Spacing::Joint } else { Spacing::Alone };
                let mut punct = Punct::new(punct_char(op), spacing);
                punct.set_span(flat.span(op.span, call_site));
                TokenTree::Punct(punct)
            }
            OP_LITERAL => {
                let mut literal = literal(op_text(op));
                literal.set_span(flat.span(op.span, call_site));
                TokenTree::Literal(literal)
            }
            OP_OPEN => {
                let outer = std::mem::take(&mut current);
                open.push((outer, delimiter_of(op.flag), flat.span(op.span, call_site)));
                continue;
            }
            OP_CLOSE => {
                let (outer, delimiter, group_span) = match open.pop() {
                    Some(open_group) => open_group,
                    None => undecodable("a group closed that was never opened"),
                };
                if delimiter_of(op.flag) != delimiter {
                    undecodable("a group closed with another delimiter");
                }
                let inner = std::mem::replace(&mut current, outer);
                let mut group = Group::new(delimiter, TokenStream::from_iter(inner));
                group.set_span(group_span);
                TokenTree::Group(group)
            }
            OP_COPY => flat.copy(op.copy),
            OP_TEXT => texts.next_group(),
            _ => undecodable("an unknown operation"),
        };
        current.push(tree);
    }
    if !open.is_empty() {
        undecodable("a group that is never closed");
    }
    texts.finish();
    TokenStream::from_iter(current)
}

/// The character of a punctuation op, read without making a string of it.
fn punct_char(op: &Op) -> char {
    if op.text_len != 1 || op.text.is_null() {
        undecodable("punctuation that is not one ASCII character");
    }
    // SAFETY: the op's one byte of text is alive while the answer is replayed.
    let byte = unsafe { *op.text };
    if !byte.is_ascii() {
        undecodable("punctuation that is not one ASCII character");
    }
    byte as char
}

/// A literal from its source text. An unsuffixed decimal integer, the only
/// kind the templates write, is made on this side of the bridge; any other
/// is lexed by the compiler.
fn literal(text: &str) -> Literal {
    let bytes = text.as_bytes();
    let plain_integer = !bytes.is_empty() && bytes.iter().all(u8::is_ascii_digit) && (bytes.len() == 1 || bytes[0] != b'0');
    if plain_integer {
        if let Ok(value) = u128::from_str(text) {
            return Literal::u128_unsuffixed(value);
        }
    }
    Literal::from_str(text).unwrap_or_else(|_| undecodable("a literal that does not lex"))
}

/// The groups of the answer's text ops, lexed by one `from_str` of all their
/// texts and handed out in order.
struct TextGroups {
    groups: proc_macro::token_stream::IntoIter,
}

impl TextGroups {
    fn new(ops: &[Op]) -> TextGroups {
        let mut source = String::new();
        for op in ops {
            if op.kind == OP_TEXT {
                source.push_str(op_text(op));
                source.push(' ');
            }
        }
        let stream = if source.is_empty() {
            TokenStream::new()
        } else {
            TokenStream::from_str(&source).unwrap_or_else(|_| undecodable("text that does not lex"))
        };
        TextGroups { groups: stream.into_iter() }
    }

    fn next_group(&mut self) -> TokenTree {
        match self.groups.next() {
            Some(tree @ TokenTree::Group(_)) => tree,
            _ => undecodable("a text that is not one group"),
        }
    }

    fn finish(mut self) {
        if self.groups.next().is_some() {
            undecodable("a text that is not one group");
        }
    }
}

fn undecodable(what: &str) -> ! {
    panic!("vexa_derive: internal error: the engine answered with {what}")
}

/// The derive names as the engine registers them, in registry order.
#[cfg(test)]
fn engine_derive_names() -> Vec<String> {
    // SAFETY: a plain query of the engine's constant table.
    (0..unsafe { vexa_derive_count() })
        .map(|i| {
            // SAFETY: the engine returns a NUL-terminated static name.
            let name = unsafe { std::ffi::CStr::from_ptr(vexa_derive_name(i)) };
            name.to_str().unwrap().to_string()
        })
        .collect()
}

#[cfg(test)]
mod tests {
    /// The names of src/registrations.rs's rows, in order, are the engine's;
    /// engine/tests/registrations_test.cpp checks the rest of each row.
    #[test]
    fn registry_positions_match_the_engine() {
        let registered: Vec<&str> = include_str!("registrations.rs")
            .lines()
            .filter_map(|row| {
                let mut words = row.split_whitespace();
                words.next()?.parse::<usize>().ok()?;
                words.next()
            })
            .collect();
        assert_eq!(super::engine_derive_names(), registered);
    }
}

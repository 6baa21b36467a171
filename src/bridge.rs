//! Carries one derive invocation across the C boundary: the item's token
//! trees flattened into records, the engine's answer assembled into tokens.
//! Both walks use explicit stacks, so deep nesting cannot overflow ours.
//!
//! Cargo compiles proc-macros at opt-level 0 in every dev build, so the code
//! that runs once per token is kept to what an unoptimised build runs
//! cheaply: plain indexed loops, no closures or iterator adaptors, vectors
//! sized once from the counts the engine reports, and no string building
//! (the engine hands over every text ready to use).

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::fmt::Write;
use std::marker::PhantomData;
use std::mem::{align_of, size_of};
use std::os::raw::{c_char, c_int, c_void};
use std::str::FromStr;

const TOKEN_IDENT: u8 = 0;
const TOKEN_PUNCT: u8 = 1;
const TOKEN_LITERAL: u8 = 2;
const TOKEN_GROUP_OPEN: u8 = 3;
const TOKEN_GROUP_CLOSE: u8 = 4;

const PIECE_IDENT: u8 = 0;
const PIECE_PUNCT: u8 = 1;
const PIECE_LITERAL: u8 = 2;
const PIECE_COPY: u8 = 5;
const PIECE_TEXT: u8 = 6;
const PIECE_GROUP: u8 = 7;
const PIECE_NAME: u8 = 8;
const PIECE_TEXT_AGAIN: u8 = 9;

const FLAG_RAW: u8 = 1;
const FLAG_JOINT: u8 = 2;
const FLAG_KEPT: u8 = 4;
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

/// One token tree of a step. `of` is engine.h's union of the same name,
/// read here as the one `u32` all its members are, and only under the
/// check of the kind whose member it is: a copy's `tree`, a name's `name`,
/// a repeated text's `kept`. (A Rust union of the three costs this crate's
/// compile 1 M instructions, a sixth of a percent, for the same loads.)
#[repr(C)]
struct Piece {
    kind: u8,
    flag: u8,
    reserved: u16,
    span: u32,
    of: u32,
    text_len: u32,
    text: *const u8,
}

#[repr(C)]
struct GroupStep {
    trees: u32,
    groups: u32,
    span: u32,
    delimiter: u8,
    reserved: [u8; 3],
}

#[repr(C)]
struct Assembly {
    pieces: *const Piece,
    piece_count: usize,
    steps: *const GroupStep,
    step_count: usize,
    text: *const u8,
    text_len: usize,
    names: *const Piece,
    name_count: usize,
}

#[repr(C)]
struct ExpandResult {
    status: c_int,
    /// The ops, which the shim does not read: it reads their assembly.
    ops: *const c_void,
    op_count: usize,
    message: *const u8,
    message_len: usize,
    owner: *mut c_void,
    assembly: Assembly,
}

#[repr(C)]
struct IdentifierRules {
    is_identifier: extern "C" fn(*const c_char, usize) -> c_int,
    debug_form: extern "C" fn(*const c_char, usize, *mut c_char, usize) -> usize,
}

// The layouts of engine.h, which engine/src/abi/layout.cpp asserts on the
// C++ side: a size or alignment that differs fails to compile here.
const _: [(); 12] = [(); size_of::<Token>()];
const _: [(); 4] = [(); align_of::<Token>()];
const _: [(); 16 + size_of::<usize>()] = [(); size_of::<Piece>()];
const _: [(); align_of::<*const u8>()] = [(); align_of::<Piece>()];
const _: [(); 16] = [(); size_of::<GroupStep>()];
const _: [(); 4] = [(); align_of::<GroupStep>()];
const _: [(); size_of::<[usize; 8]>()] = [(); size_of::<Assembly>()];
const _: [(); size_of::<usize>()] = [(); align_of::<Assembly>()];
const _: [(); size_of::<[usize; 14]>()] = [(); size_of::<ExpandResult>()];
const _: [(); size_of::<usize>()] = [(); align_of::<ExpandResult>()];
const _: [(); size_of::<[usize; 2]>()] = [(); size_of::<IdentifierRules>()];
const _: [(); size_of::<usize>()] = [(); align_of::<IdentifierRules>()];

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
            let output = assemble(&answer, &flat);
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
                    write_text(&mut flat.arena, ident);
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
                    write_text(&mut flat.arena, literal);
                    flat.push(TOKEN_LITERAL, 0, at, Original::Tree(tree));
                }
            }
        }
        flat
    }

    /// Records the token whose text is the arena from `text_start` on.
    fn push(&mut self, kind: u8, flag: u8, text_start: usize, original: Original) {
        let end = self.arena.len();
        if end > u32::MAX as usize {
            panic!("vexa_derive: the item is larger than 4 GiB");
        }
        self.tokens.push(Token {
            kind,
            flag,
            reserved: 0,
            text_offset: text_start as u32,
            text_len: (end - text_start) as u32,
        });
        self.trees.push(original);
    }

    /// The span of input record `index` (an output span other than the call site's).
    fn span_of(&self, index: u32) -> Span {
        let trees: &[Original] = &self.trees;
        if index as usize >= trees.len() {
            undecodable("a span outside the item");
        }
        match &trees[index as usize] {
            Original::Tree(tree) => tree.span(),
            Original::Close(span) => *span,
        }
    }

    fn copy(&self, index: u32) -> TokenTree {
        let trees: &[Original] = &self.trees;
        if index as usize >= trees.len() {
            undecodable("a copy of no token tree");
        }
        match &trees[index as usize] {
            Original::Tree(tree) => tree.clone(),
            Original::Close(_) => undecodable("a copy of no token tree"),
        }
    }
}

/// Appends a token's text to the arena: one `write!` for identifiers and
/// literals alike.
fn write_text(arena: &mut String, token: &dyn std::fmt::Display) {
    let _ = write!(arena, "{token}");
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

/// The engine's answer, released on every path. Its texts may point into
/// the flattened input's arena (engine.h says so of `vexa_expand`), so it
/// borrows the input: the arena cannot be dropped or changed while the
/// answer is read.
struct Answer<'input> {
    result: ExpandResult,
    input: PhantomData<&'input Flattened>,
}

impl<'input> Answer<'input> {
    fn new(derive: usize, flat: &'input Flattened) -> Answer<'input> {
        let mut answer = Answer {
            result: ExpandResult {
                status: 0,
                ops: std::ptr::null(),
                op_count: 0,
                message: std::ptr::null(),
                message_len: 0,
                owner: std::ptr::null_mut(),
                assembly: Assembly {
                    pieces: std::ptr::null(),
                    piece_count: 0,
                    steps: std::ptr::null(),
                    step_count: 0,
                    text: std::ptr::null(),
                    text_len: 0,
                    names: std::ptr::null(),
                    name_count: 0,
                },
            },
            input: PhantomData,
        };
        // SAFETY: the records and the arena are alive for the call and, as
        // `'input` makes sure, for as long as the answer that may point
        // into the arena; the engine fills `result` and keeps no pointer.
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

    fn pieces(&self) -> &[Piece] {
        let assembly = &self.result.assembly;
        // SAFETY: the engine owns `piece_count` pieces at `pieces` until release.
        unsafe { engine_slice(assembly.pieces, assembly.piece_count) }
    }

    fn steps(&self) -> &[GroupStep] {
        let assembly = &self.result.assembly;
        // SAFETY: the engine owns `step_count` steps at `steps` until release.
        unsafe { engine_slice(assembly.steps, assembly.step_count) }
    }

    fn names(&self) -> &[Piece] {
        let assembly = &self.result.assembly;
        // SAFETY: the engine owns `name_count` pieces at `names` until release.
        unsafe { engine_slice(assembly.names, assembly.name_count) }
    }

    /// The texts of all text pieces, one `from_str` away from their groups.
    fn text(&self) -> &str {
        let assembly = &self.result.assembly;
        // SAFETY: the engine owns `text_len` bytes at `text` until release,
        // and they are UTF-8 (engine.h).
        unsafe { std::str::from_utf8_unchecked(engine_slice(assembly.text, assembly.text_len)) }
    }

    fn message(&self) -> String {
        // SAFETY: the engine owns `message_len` bytes at `message` until release.
        let bytes = unsafe { engine_slice(self.result.message, self.result.message_len) };
        if bytes.is_empty() {
            return String::from("vexa_derive failed without a message");
        }
        String::from_utf8_lossy(bytes).into_owned()
    }
}

impl Drop for Answer<'_> {
    fn drop(&mut self) {
        // SAFETY: `result` was filled by vexa_expand_text and is released once.
        unsafe { vexa_release(&mut self.result) };
    }
}

/// `len` items at `data`, which the caller vouches for as alive and
/// readable for the borrow; a null pointer is refused unless `len` is zero.
unsafe fn engine_slice<'a, T>(data: *const T, len: usize) -> &'a [T] {
    if len == 0 {
        return &[];
    }
    if data.is_null() {
        undecodable("data at a null pointer");
    }
    std::slice::from_raw_parts(data, len)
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

/// The standard library's `{:?}` of the text, as this toolchain prints it
/// (through the `write!` into a string that `Flattened::new` compiles in
/// already, rather than one more `format!`).
extern "C" fn compiler_debug_form(text: *const c_char, len: usize, out: *mut c_char, capacity: usize) -> usize {
    let mut debug = String::new();
    let _ = write!(debug, "{:?}", engine_text(text, len).unwrap_or(""));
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

/// Makes the answer's token stream: each step's group from its pieces, in
/// the engine's order, so that a group is made once its contents are (an
/// explicit stack of made groups, which the group pieces pop; no
/// recursion). The fixed-text groups of the whole answer cross in one
/// `from_str` of the engine's ready text, and each group's contents in one
/// `from_iter` of exactly its trees.
fn assemble(answer: &Answer<'_>, flat: &Flattened) -> TokenStream {
    let pieces = answer.pieces();
    let steps = answer.steps();
    let mut texts = text_groups(answer.text());
    let call_site = Span::call_site();
    let names = make_names(answer.names(), call_site);
    let mut made: Vec<TokenTree> = Vec::with_capacity(steps.len());
    let mut kept: Vec<TokenTree> = Vec::with_capacity(16);
    let mut first = 0;
    let mut s = 0;
    while s < steps.len() {
        let step = &steps[s];
        let end = first + step.trees as usize;
        let taken = step.groups as usize;
        if end > pieces.len() || taken > made.len() {
            undecodable("a step past its pieces or groups");
        }
        let left = made.len() - taken;
        let stream = TokenStream::from_iter(Contents {
            pieces: &pieces[first..end],
            made: &mut made,
            kept: &mut kept,
            texts: &mut texts,
            names: &names,
            flat,
            call_site,
        });
        if made.len() != left {
            undecodable("a step that takes other groups than it says");
        }
        first = end;
        s += 1;
        if s == steps.len() {
            if first != pieces.len() || !made.is_empty() {
                undecodable("pieces or groups that no step takes");
            }
            if texts.next().is_some() {
                undecodable("a text that is not one group");
            }
            return stream;
        }
        let mut group = Group::new(delimiter_of(step.delimiter), stream);
        group.set_span(span(step.span, call_site, flat));
        made.push(TokenTree::Group(group));
    }
    undecodable("an answer without its top level")
}

/// The answer's call-site identifiers, each made once: its name pieces
/// clone them, which costs a fraction of checking and interning the text.
fn make_names(pieces: &[Piece], call_site: Span) -> Vec<Ident> {
    let mut names = Vec::with_capacity(pieces.len());
    let mut i = 0;
    while i < pieces.len() {
        let text = piece_text(&pieces[i]);
        names.push(if pieces[i].flag & FLAG_RAW != 0 { Ident::new_raw(text, call_site) } else { Ident::new(text, call_site) });
        i += 1;
    }
    names
}

/// The output span `index`: the call site's or that of an input record.
fn span(index: u32, call_site: Span, flat: &Flattened) -> Span {
    if index == CALL_SITE {
        call_site
    } else {
        flat.span_of(index)
    }
}

/// The token trees of one step, made as `from_iter` takes them.
struct Contents<'a> {
    pieces: &'a [Piece],
    made: &'a mut Vec<TokenTree>,
    kept: &'a mut Vec<TokenTree>,
    texts: &'a mut proc_macro::token_stream::IntoIter,
    names: &'a [Ident],
    flat: &'a Flattened,
    call_site: Span,
}

impl Iterator for Contents<'_> {
    type Item = TokenTree;

    fn next(&mut self) -> Option<TokenTree> {
        let pieces = self.pieces;
        if pieces.is_empty() {
            return None;
        }
        self.pieces = &pieces[1..];
        Some(self.tree(&pieces[0]))
    }

    fn size_hint(&self) -> (usize, Option<usize>) {
        (self.pieces.len(), Some(self.pieces.len()))
    }

    /// What `from_iter` calls: one plain loop over the pieces. The two
    /// kinds that make up most of them, call-site punctuation and names,
    /// are made right here; `tree` makes the rest.
    fn for_each<F: FnMut(TokenTree)>(mut self, mut take: F) {
        let pieces = self.pieces;
        let names = self.names;
        let mut i = 0;
        while i < pieces.len() {
            let piece = &pieces[i];
            i += 1;
            if piece.kind == PIECE_PUNCT && piece.span == CALL_SITE && piece.text_len == 1 && piece.text as usize != 0 {
                let spacing = if piece.flag & FLAG_JOINT != 0 { Spacing::Joint } else { Spacing::Alone };
                // SAFETY: the piece's one byte of text is alive while the answer is.
                let ch = unsafe { *piece.text } as char;
                take(TokenTree::Punct(Punct::new(ch, spacing)));
            } else if piece.kind == PIECE_NAME && (piece.of as usize) < names.len() {
                take(TokenTree::Ident(names[piece.of as usize].clone()));
            } else {
                take(self.tree(piece));
            }
        }
    }
}

impl Contents<'_> {
    fn tree(&mut self, piece: &Piece) -> TokenTree {
        match piece.kind {
            PIECE_NAME => {
                let entry = piece.of as usize; // of.name
                if entry >= self.names.len() {
                    undecodable("a name outside the answer's names");
                }
                TokenTree::Ident(self.names[entry].clone())
            }
            PIECE_IDENT => {
                let text = piece_text(piece);
                let span = if piece.span == CALL_SITE { self.call_site } else { self.flat.span_of(piece.span) };
                TokenTree::Ident(if piece.flag & FLAG_RAW != 0 { Ident::new_raw(text, span) } else { Ident::new(text, span) })
            }
            PIECE_PUNCT => {
                let spacing = if piece.flag & FLAG_JOINT != 0 { Spacing::Joint } else { Spacing::Alone };
                let mut punct = Punct::new(punct_char(piece), spacing);
                if piece.span != CALL_SITE {
                    punct.set_span(self.flat.span_of(piece.span));
                }
                TokenTree::Punct(punct)
            }
            PIECE_LITERAL => {
                let mut literal = literal(piece_text(piece));
                literal.set_span(span(piece.span, self.call_site, self.flat));
                TokenTree::Literal(literal)
            }
            PIECE_COPY => self.flat.copy(piece.of), // of.tree
            PIECE_TEXT => {
                let group = match self.texts.next() {
                    Some(group @ TokenTree::Group(_)) => group,
                    _ => undecodable("a text that is not one group"),
                };
                if piece.flag & FLAG_KEPT != 0 {
                    self.kept.push(group.clone());
                }
                group
            }
            PIECE_TEXT_AGAIN => {
                let kept: &[TokenTree] = self.kept;
                let entry = piece.of as usize; // of.kept
                if entry >= kept.len() {
                    undecodable("a repeat of no text kept before it");
                }
                kept[entry].clone()
            }
            PIECE_GROUP => match self.made.pop() {
                Some(group) => group,
                None => undecodable("a group piece with no group made for it"),
            },
            _ => undecodable("an unknown piece"),
        }
    }
}

/// A piece's text. The engine's texts are UTF-8 (its input's texts are
/// checked once, on its side, and it writes nothing else), so they are not
/// checked again here; nor is the text of every piece made through calls
/// that an unoptimised build runs in full.
fn piece_text(piece: &Piece) -> &str {
    if piece.text_len == 0 {
        return "";
    }
    if piece.text as usize == 0 {
        undecodable("text at a null pointer");
    }
    let bytes = std::ptr::slice_from_raw_parts(piece.text, piece.text_len as usize);
    // SAFETY: a piece's `text_len` bytes at `text` live in the engine's
    // answer or in the input arena, both alive while the answer is (`Answer`
    // borrows the input), and they are UTF-8 (engine.h).
    unsafe { &*(bytes as *const str) }
}

/// The character of a punctuation piece, read without making a string of
/// it (`Punct::new` refuses any byte that is not punctuation).
fn punct_char(piece: &Piece) -> char {
    if piece.text_len != 1 || piece.text as usize == 0 {
        undecodable("punctuation that is not one character");
    }
    // SAFETY: the piece's one byte of text is alive while the answer is.
    unsafe { *piece.text as char }
}

/// A literal from its source text. An unsuffixed decimal integer, the only
/// kind the templates write, is made on this side of the bridge; any other
/// is lexed by the compiler.
fn literal(text: &str) -> Literal {
    if let Some(value) = plain_integer(text.as_bytes()) {
        return Literal::u128_unsuffixed(value);
    }
    match Literal::from_str(text) {
        Ok(literal) => literal,
        Err(_) => undecodable("a literal that does not lex"),
    }
}

/// The value of an unsuffixed decimal integer without leading zeros, if
/// it fits a `u128`: a plain loop, where `u128::from_str` would have its
/// parser compiled into every build of this crate.
fn plain_integer(digits: &[u8]) -> Option<u128> {
    if digits.is_empty() || (digits.len() > 1 && digits[0] == b'0') {
        return None;
    }
    const LAST_TENFOLD: u128 = u128::MAX / 10;
    const LAST_DIGIT: u128 = u128::MAX % 10;
    let mut value: u128 = 0;
    let mut i = 0;
    while i < digits.len() {
        let digit = digits[i].wrapping_sub(b'0') as u128;
        if digit > 9 || value > LAST_TENFOLD || (value == LAST_TENFOLD && digit > LAST_DIGIT) {
            return None;
        }
        value = value * 10 + digit;
        i += 1;
    }
    Some(value)
}

/// The groups of the answer's text pieces, lexed by one `from_str` of the
/// engine's ready text, in the order the pieces take them (each text once: a
/// text piece that repeats one is a clone of the group that `assemble` kept).
fn text_groups(text: &str) -> proc_macro::token_stream::IntoIter {
    let stream = if text.is_empty() {
        TokenStream::new()
    } else {
        match TokenStream::from_str(text) {
            Ok(stream) => stream,
            Err(_) => undecodable("text that does not lex"),
        }
    };
    stream.into_iter()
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

// A cursor over the input records at one group level, with the token tests
// the grammar needs, the parser's first error and its nesting guard.
//
// Punctuation arrives one character per record; a compound operator such as
// `::` or `>>=` is a run of records each joint to the next. The grammar asks
// for single characters where rustc would split a compound token (`>>` that
// closes two generic lists, `&&` that starts two references) and for whole
// operators everywhere else.
#pragma once

#include "model/input.h"
#include "parser/parser.h"
#include "parser/keywords.h"

namespace vexa {

class Cursor {
public:
    explicit Cursor(const Input& input);

    // The first error; meaningful once a rule has returned false.
    const ParseMessage& error() const { return error_; }

protected:
    // ---- position --------------------------------------------------------
    bool at_end() const { return pos_ >= end_; }
    TokenIndex pos() const { return pos_; }
    // One past the last record of the current level.
    TokenIndex level_end() const { return end_; }
    void bump(unsigned records = 1) { pos_ += records; }
    void skip_tree() { pos_ = input_.next_tree(pos_); }

    // ---- token tests at the cursor; all false at the end of the level ----
    // (The tests that read token texts are out of line, and take words as
    // Keyword values and operators as C strings: under AddressSanitizer every
    // Str temporary takes a guarded stack slot in the frame it lives
    // in, and the grammar's frames recurse.)
    bool is_ident() const { return at(pos_, TokenKind::Ident); }
    bool is_literal() const { return at(pos_, TokenKind::Literal); }
    // The keyword at record i, Keyword::None for anything else.
    Keyword keyword_at(TokenIndex i) const;
    Keyword keyword() const { return keyword_at(pos_); }
    bool is_word(Keyword k) const { return keyword_at(pos_) == k; }
    bool is_word_at(TokenIndex i, Keyword k) const { return keyword_at(i) == k; }
    // The character `c`, whatever follows it.
    bool is_punct(char c) const { return is_punct_at(pos_, c); }
    // The character of the punctuation at the cursor, or '\0'.
    char punct_char() const;
    bool is_punct_at(TokenIndex i, char c) const;
    // The character `c` as a token of its own, not the start of a compound
    // operator (`:` but not `::`, `=` but not `==` or `=>`).
    bool is_lone(char c) const { return is_lone_at(pos_, c); }
    bool is_lone_at(TokenIndex i, char c) const;
    // A compound operator spelled by consecutive joint records.
    bool is_op(const char* op) const { return is_op_at(pos_, op); }
    bool is_op_at(TokenIndex i, const char* op) const;
    bool is_group(Delimiter d) const { return is_group_at(pos_, d); }
    bool is_group_at(TokenIndex i, Delimiter d) const { return i < end_ && input_.is_open(i, d); }
    bool is_open() const { return at(pos_, TokenKind::Open); }
    // `!` before a delimited group: a macro call's bang.
    bool is_macro_bang() const;
    // A literal whose text starts with a digit, as a tuple index `.0` does.
    bool is_number() const;
    // A lifetime or label: `'` followed by an identifier, or a `$lifetime`
    // fragment, which arrives in invisible groups.
    bool is_lifetime() const { return is_lifetime_at(pos_); }
    bool is_lifetime_at(TokenIndex i) const;
    // Just past the lifetime at the cursor; moving there.
    TokenIndex lifetime_end() const { return is_open() ? input_.next_tree(pos_) : pos_ + 2; }
    void skip_lifetime() { pos_ = lifetime_end(); }
    // A `{...}` block, or a `$block` fragment around one.
    bool is_block() const { return is_block_at(pos_); }
    bool is_block_at(TokenIndex i) const;
    // An identifier that may name an item, field, variant or parameter:
    // raw, or not a keyword.
    bool is_name() const { return is_name_at(pos_); }
    bool is_name_at(TokenIndex i) const;
    // An identifier that may start or continue a path: a name, or one of
    // `self`, `super`, `crate`, `Self`, `$crate`.
    bool is_path_segment() const { return is_path_segment_at(pos_); }
    bool is_path_segment_at(TokenIndex i) const;

    // ---- groups ----------------------------------------------------------
    // Moves into the group that opens at the cursor; returns the end of the
    // level being left, to hand back to leave().
    TokenIndex enter();
    // Leaves the current group, which must be used up; `closer` names what
    // was expected instead of a leftover token, e.g. "`,` or `)`".
    bool leave(TokenIndex outer_end, const char* closer) {
        return leave_to(end_, outer_end, closer);
    }
    // Moves into None-delimited groups (macro fragments) while one makes up
    // the whole current level, as `#[$meta]` does; leave them with leave_to.
    void enter_whole_fragments() {
        while (is_group(Delimiter::None) && input_.next_tree(pos_) == end_) enter();
    }
    // Leaves several groups at once: the current level must be used up, and
    // the cursor resumes after the record `close`. For groups that were each
    // the whole content of the one around them.
    bool leave_to(TokenIndex close, TokenIndex outer_end, const char* closer);

    // ---- nesting ---------------------------------------------------------
    // Every recursive rule calls descend() on entry and ascend() on success;
    // past kMaxNesting levels the parse fails instead of growing the stack.
    bool descend();
    void ascend() { --depth_; }

    // ---- errors; each returns false so rules can `return fail(...)` ------
    bool fail(const char* text, TokenIndex start, TokenIndex end);
    // "expected WHAT, found <the token at the cursor>", spanning that token.
    bool expected(const char* what);

    const Input& input_;

private:
    bool at(TokenIndex i, TokenKind kind) const { return i < end_ && input_.kind(i) == kind; }
    // How the token at the cursor reads in a message, and the records it spans.
    Text describe(Span& start, Span& end) const;
    bool record(Text text, Span start, Span end);

    TokenIndex pos_;
    TokenIndex end_;
    int depth_ = 0;
    bool failed_ = false;
    ParseMessage error_;
};

}  // namespace vexa

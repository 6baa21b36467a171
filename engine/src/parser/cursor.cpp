/*
 * Answers the grammar's token questions by looking at records between the cursor and end_, the end
 * of the current group level, without moving. enter() narrows that window to a group's contents
 * and returns the old end, which the caller must hand back to leave_to(). Failures all pass
 * through record(), which keeps the first message and returns false for the rules to pass up.
 */
#include "parser/cursor.h"

#include "parser/operators.h"

namespace vexa {

namespace {

#define VEXA_OPERATOR_SPELLING(spelling, binding) spelling,
constexpr const char* kCompoundOperators[] = {VEXA_COMPOUND_OPERATORS(VEXA_OPERATOR_SPELLING)};
#undef VEXA_OPERATOR_SPELLING

const char* close_text(Delimiter d) {
    switch (d) {
    case Delimiter::Parenthesis: return "`)`";
    case Delimiter::Brace: return "`}`";
    case Delimiter::Bracket: return "`]`";
    case Delimiter::None: break;
    }
    return "end of the macro fragment";
}

const char* open_text(Delimiter d) {
    switch (d) {
    case Delimiter::Parenthesis: return "`(`";
    case Delimiter::Brace: return "`{`";
    case Delimiter::Bracket: return "`[`";
    case Delimiter::None: break;
    }
    return "a macro fragment";
}

}  // namespace

Cursor::Cursor(const Input& input) : input_(input), end_(static_cast<TokenIndex>(input.size())) {}

// Each character but the last must be joint to the next. The last one's spacing is not looked at,
// so `>>` also matches the start of `>>=`.
bool Cursor::is_op_at(TokenIndex i, const char* op) const {
    for (; *op; ++op, ++i) {
        if (!is_punct_at(i, *op)) return false;
        if (op[1] && !input_.is_joint(i)) return false;
    }
    return true;
}

// The bound comes first because end_ may equal the input size, an index that Input asserts
// against.
bool Cursor::is_punct_at(TokenIndex i, char c) const { return i < end_ && input_.is_punct(i, c); }

char Cursor::punct_char() const { return at(pos_, TokenKind::Punct) ? input_.text(pos_)[0] : '\0'; }

bool Cursor::is_macro_bang() const {
    if (!is_punct('!') || is_op("!=")) return false;
    TokenIndex next = pos_ + 1;
    // An invisible group after `!` is a negated fragment, as in `!$e`, not a macro call.
    return at(next, TokenKind::Open) && input_.delimiter(next) != Delimiter::None;
}

bool Cursor::is_number() const {
    if (!is_literal()) return false;
    char first = input_.text(pos_)[0];
    return first >= '0' && first <= '9';
}

Keyword Cursor::keyword_at(TokenIndex i) const {
    if (!at(i, TokenKind::Ident) || input_.is_raw(i)) return Keyword::None;
    return keyword_of(input_.text(i));
}

bool Cursor::is_lone_at(TokenIndex i, char c) const {
    if (!is_punct_at(i, c)) return false;
    for (const char* op : kCompoundOperators)
        if (op[0] == c && op[2] == '\0' && is_op_at(i, op)) return false;
    return true;
}

// Invisible groups count while each is the only tree inside the one around it.
bool Cursor::is_lifetime_at(TokenIndex i) const {
    // Each turn steps into an invisible group that holds a single tree. A lifetime is two trees,
    // so its own group stops the loop: with the group open at 0, `'` at 1, the identifier at 2 and
    // the close at 3, 0 + 3 == 3 holds. An empty group fails that test before anything past it is
    // read.
    TokenIndex end = end_;
    while (i < end && input_.is_open(i, Delimiter::None)) {
        TokenIndex close = input_.close_of(i);
        if (i + 1 == close || input_.next_tree(i + 1) != close) {
            return i + 3 == close && input_.is_punct(i + 1, '\'') && input_.kind(i + 2) == TokenKind::Ident;
        }
        end = close;
        ++i;
    }
    return i + 1 < end && input_.is_punct(i, '\'') && input_.kind(i + 1) == TokenKind::Ident;
}

bool Cursor::is_block_at(TokenIndex i) const {
    TokenIndex end = end_;
    while (i < end && input_.is_open(i, Delimiter::None)) {
        TokenIndex close = input_.close_of(i);
        // A fragment such as `{ a } + 1` holds more than one tree, so it is not a block although
        // it starts with a brace.
        if (i + 1 == close || input_.next_tree(i + 1) != close) return false;
        end = close;
        ++i;
    }
    return i < end && input_.is_open(i, Delimiter::Brace);
}

bool Cursor::is_name_at(TokenIndex i) const {
    return at(i, TokenKind::Ident) && !is_reserved(keyword_at(i));
}

bool Cursor::is_path_segment_at(TokenIndex i) const {
    if (!at(i, TokenKind::Ident)) return false;
    Keyword k = keyword_at(i);
    return !is_reserved(k) || is_path_keyword(k);
}

TokenIndex Cursor::enter() {
    TokenIndex outer_end = end_;
    // Must run before pos_ moves, since close_of() needs the open record. The close record becomes
    // the end of the level, so an empty group is at its end at once.
    end_ = input_.close_of(pos_);
    ++pos_;
    return outer_end;
}

bool Cursor::leave_to(TokenIndex close, TokenIndex outer_end, const char* closer) {
    // The cursor stays on the leftover token, so the message names and spans it.
    if (!at_end()) return expected(closer);
    pos_ = close + 1;
    end_ = outer_end;
    return true;
}

bool Cursor::descend() {
    if (++depth_ <= kMaxNesting) return true;
    // So many levels need at least as many records, so there is a last one.
    TokenIndex at_token = pos_.value() < input_.size() ? pos_ : input_.all().end - 1;
    return record("nesting deeper than " + decimal(kMaxNesting) + " levels is not supported",
                  at_token, at_token);
}

bool Cursor::fail(const char* text, TokenIndex start, TokenIndex end) {
    return record(Text(text), start, end);
}

bool Cursor::record(Text text, Span start, Span end) {
    // Later failures while the rules unwind do not replace the first error. Nothing here resets
    // the flag, so a rule must choose between alternatives with the token tests, not by trying one
    // and failing.
    if (!failed_) {
        failed_ = true;
        error_ = {static_cast<Text&&>(text), start, end};
    }
    return false;
}

bool Cursor::expected(const char* what) {
    // Both stay at the call site when the input has no records to point at.
    Span start = kCallSite;
    Span end = kCallSite;
    Text found = describe(start, end);
    Text text("expected ");
    text += what;
    text += ", found ";
    text += found;
    return record(static_cast<Text&&>(text), start, end);
}

Text Cursor::describe(Span& start, Span& end) const {
    if (at_end()) {
        if (end_.value() < input_.size()) {  // the close record of the current group
            start = end = end_;
            return Text(close_text(input_.delimiter(end_)));
        }
        if (input_.size() > 0) start = end = input_.all().end - 1;
        return Text("end of input");
    }
    start = end = pos_;
    // Testing for `'` first leaves out a lifetime inside invisible groups, where the next record
    // need not be the identifier.
    if (is_punct('\'') && is_lifetime()) {
        end = pos_ + 1;
        return "lifetime `'" + input_.display(pos_ + 1) + "`";
    }
    Text quoted("`");
    switch (input_.kind(pos_)) {
    case TokenKind::Ident:
        if (is_reserved(keyword()) && !is_word(Keyword::Underscore)) quoted = Text("keyword `");
        quoted += input_.display(pos_);
        break;
    case TokenKind::Punct:
        for (const char* op : kCompoundOperators) {
            if (is_op(op)) {
                Str text(op);
                // The end is inclusive: `::` at record 5 has size 2 and ends at 6.
                end = pos_ + static_cast<uint32_t>(text.size() - 1);
                quoted += text;
                return quoted + "`";
            }
        }
        quoted += input_.text(pos_);
        break;
    case TokenKind::Literal: quoted += input_.text(pos_); break;
    // The span covers the whole group, though the text names only its opener.
    case TokenKind::Open: end = input_.close_of(pos_); return Text(open_text(input_.delimiter(pos_)));
    case TokenKind::Close: return Text(close_text(input_.delimiter(pos_)));
    }
    return quoted + "`";
}

}  // namespace vexa

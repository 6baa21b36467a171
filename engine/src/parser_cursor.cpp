/*
 * Walks a flat token list in which a group's opening token leads to the index of its close, and
 * keeps the first error met. The readable range runs from pos_ to end_: enter() narrows end_ to a
 * group's close and leave_to() puts the outer end back, so running out of tokens means the end of
 * the current group. The tests that take an index look ahead without consuming anything. fail()
 * and expected() return false, so parsing code can pass a failure up with a plain return.
 */
#include "parser_cursor.h"

#include "parser_keywords.h"

namespace vexa {

namespace {

// Every operator of more than one character, longest first so that the
// first match is the longest.
constexpr std::string_view kCompoundOperators[] = {
    "<<=", ">>=", "...", "..=", "::", "->", "=>", "==", "!=", "<=", ">=", "&&",
    "||",  "<<",  ">>",  "+=",  "-=", "*=", "/=", "%=", "^=", "&=", "|=", "..",
};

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

Cursor::Cursor(const Input& input)
    : input_(input), end_(static_cast<TokenIndex>(input.size())) {}

// Operators are stored one character per token, so every character but the last must be joint with
// the next: `< <` with a space is not `<<`. This is a prefix test, which also holds for `<<` at
// the start of `<<=`.
bool Cursor::is_op_at(TokenIndex i, std::string_view op) const {
    for (size_t k = 0; k < op.size(); ++k) {
        TokenIndex at_k = i + static_cast<TokenIndex>(k);
        if (!is_punct_at(at_k, op[k])) return false;
        if (k + 1 < op.size() && !input_.is_joint(at_k)) return false;
    }
    return true;
}

// Checking the two-character operators is enough, since each longer one in the table begins with
// one of them, as `..=` does with `..`.
bool Cursor::is_lone_at(TokenIndex i, char c) const {
    if (!is_punct_at(i, c)) return false;
    for (std::string_view op : kCompoundOperators)
        if (op.size() == 2 && op[0] == c && is_op_at(i, op)) return false;
    return true;
}

// A raw identifier is a name whatever its spelling, so `r#match` passes where `match` does not.
bool Cursor::is_name_at(TokenIndex i) const {
    if (!at(i, TokenKind::Ident)) return false;
    return input_.is_raw(i) || !is_keyword(input_.text(i));
}

bool Cursor::is_path_segment_at(TokenIndex i) const {
    if (!at(i, TokenKind::Ident)) return false;
    return is_name_at(i) || (!input_.is_raw(i) && is_path_keyword(input_.text(i)));
}

// The cursor must stand on the opening token. The caller has to keep the returned outer end for
// leave_to(), as it is stored nowhere else.
TokenIndex Cursor::enter() {
    TokenIndex outer_end = end_;
    end_ = input_.close_of(pos_);
    ++pos_;
    return outer_end;
}

// Tokens left over in the group are an error, and the cursor then stays inside it.
bool Cursor::leave_to(TokenIndex close, TokenIndex outer_end, const char* closer) {
    if (!at_end()) return expected(closer);
    pos_ = close + 1;
    end_ = outer_end;
    return true;
}

// The level is counted before the comparison, so kMaxNesting levels pass and the next one fails.
bool Cursor::descend() {
    if (++depth_ <= kMaxNesting) return true;
    TokenIndex at_token = pos_ < input_.size() ? pos_ : kCallSite;
    return fail("nesting deeper than " + std::to_string(kMaxNesting) +
                    " levels is not supported",
                at_token, at_token);
}

bool Cursor::fail(std::string text, TokenIndex start, TokenIndex end) {
    if (!failed_) {
        failed_ = true;
        error_ = {std::move(text), start, end};
    }
    return false;
}

bool Cursor::expected(std::string_view what) {
    TokenIndex start = kCallSite;
    TokenIndex end = kCallSite;
    std::string found = describe(start, end);
    std::string text = "expected ";
    text += what;
    text += ", found ";
    text += found;
    return fail(std::move(text), start, end);
}

// Names the current token and sets its span; for an empty input the span keeps the values the
// caller gave it.
std::string Cursor::describe(TokenIndex& start, TokenIndex& end) const {
    if (at_end()) {
        if (end_ < input_.size() && input_.delimiter(end_) != Delimiter::None) {
            start = end = end_;
            return close_text(input_.delimiter(end_));
        }
        if (input_.size() > 0) start = end = static_cast<TokenIndex>(input_.size() - 1);
        return "end of input";
    }
    start = end = pos_;
    std::string quoted = "`";
    switch (input_.kind(pos_)) {
    case TokenKind::Ident:
        if (!input_.is_raw(pos_) && is_keyword(input_.text(pos_)) && input_.text(pos_) != "_")
            quoted.insert(0, "keyword ");
        quoted += input_.display(pos_);
        break;
    case TokenKind::Punct:
        // The whole operator is quoted, not its first character: for `..=` the span ends at pos_ +
        // 2.
        for (std::string_view op : kCompoundOperators) {
            if (is_op(op)) {
                end = pos_ + static_cast<TokenIndex>(op.size() - 1);
                quoted += op;
                return quoted + "`";
            }
        }
        quoted += input_.text(pos_);
        break;
    case TokenKind::Literal:
        quoted += input_.text(pos_);
        break;
    case TokenKind::Open:
        end = input_.close_of(pos_);
        return open_text(input_.delimiter(pos_));
    case TokenKind::Close:
        return close_text(input_.delimiter(pos_));
    }
    return quoted + "`";
}

}  // namespace vexa

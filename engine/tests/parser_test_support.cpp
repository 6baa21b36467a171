/*
 * Takes Rust text through lexing, fragment rewriting and parsing in one constructor, then answers
 * queries from the stored results. When lexing fails the later steps are skipped and the parser
 * input stays empty, so callers check lexed() before they use it. Token indexes lead to recorded
 * line and column positions, which are turned back into byte offsets to cut error spans out of the
 * kept source.
 */
#include "parser_test_support.h"

#include <stdexcept>

namespace vexa::testing {

namespace {

const char* open_text(uint8_t d) {
    switch (d) {
    case VEXA_DELIM_PARENTHESIS: return "(";
    case VEXA_DELIM_BRACE: return "{";
    case VEXA_DELIM_BRACKET: return "[";
    default: return "$(";
    }
}

const char* close_text(uint8_t d) {
    switch (d) {
    case VEXA_DELIM_BRACE: return "}";
    case VEXA_DELIM_BRACKET: return "]";
    default: return ")";
    }
}

// UTF-8 continuation bytes have the form 10xxxxxx: in C3 A9, A9 masks to 80 and C3 to C0.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

ParsedSource::ParsedSource(std::string_view rust) : source_(rust) {
    LexError error;
    lexed_ok_ = lex(rust, lexed_, error);
    if (!lexed_ok_) {
        lex_error_ = error.message;
        return;
    }
    // Has to come before the input is built, which takes pointers and sizes from these arrays.
    make_fragments_invisible(lexed_);
    input_.emplace(lexed_.tokens.data(), lexed_.tokens.size(), lexed_.arena.data(), lexed_.arena.size());
    outcome_ = parse_item(*input_);
}

std::string ParsedSource::text(TokenRange range) const {
    std::string out;
    // Starts true so that no space comes first; afterwards just a joint punctuation sets it, so
    // `a::b` is written `a :: b`.
    bool glue = true;
    for (TokenIndex i = range.begin; i < range.end; ++i) {
        if (!glue) out += ' ';
        glue = false;
        switch (input_->kind(i)) {
        case TokenKind::Ident:
            out += std_view(input_->display(i));
            break;
        case TokenKind::Punct:
            out += std_view(input_->text(i));
            glue = input_->is_joint(i);
            break;
        case TokenKind::Literal:
            out += std_view(input_->text(i));
            break;
        case TokenKind::Open:
            out += open_text(lexed_.tokens[i.value()].flag);
            break;
        case TokenKind::Close:
            out += close_text(lexed_.tokens[i.value()].flag);
            break;
        }
    }
    return out;
}

size_t ParsedSource::offset_of(const SourceLocation& at) const {
    size_t offset = 0;
    for (uint32_t line = 1; line < at.line; ++line) offset = source_.find('\n', offset) + 1;
    // Columns count characters from 1, not bytes, so each step also passes over continuation
    // bytes.
    for (uint32_t column = 1; column < at.column; ++column) {
        ++offset;
        while (offset < source_.size() && is_continuation_byte(source_[offset])) ++offset;
    }
    return offset;
}

std::string ParsedSource::source_span(Span start, Span end) const {
    if (start.is_call_site() || end.is_call_site()) return "";
    size_t from = offset_of(lexed_.starts.at(start.token().value()));
    size_t to = offset_of(lexed_.ends.at(end.token().value()));
    return to > from ? source_.substr(from, to - from) : "";
}

std::string ParsedSource::message() const {
    return outcome_.error ? std_string(outcome_.error->text) : "";
}

std::string ParsedSource::error_span() const {
    if (!outcome_.error) return "";
    return source_span(outcome_.error->start, outcome_.error->end);
}

std::string repeat(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string tokens_of(std::string_view rust) {
    ParsedSource parsed(rust);
    // Without this check, the next line would read an input that was not created.
    if (!parsed.lexed()) throw std::runtime_error("does not lex: " + std::string(rust));
    return parsed.text(parsed.input().all());
}

}  // namespace vexa::testing

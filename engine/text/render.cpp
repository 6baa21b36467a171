/*
 * Turns a derive's ops into a flat token list and builds source text and token counts from that
 * list. The OutputTokens constructor walks the ops once: created tokens view the op's text, copied
 * ones view the input's arena, and lexed ones view arenas the object keeps in texts_. The ops, the
 * input and the OutputTokens object must therefore outlive any use of the tokens' text. The
 * functions that take ops build a temporary list and return only owned strings or numbers.
 */
#include "text/render.h"

#include <stdexcept>

namespace vexa {

namespace {

// The records of the input tree at `record`, appended as copied tokens.
void append_copy(std::vector<OutputToken>& out, const LexedSource& input, uint32_t record) {
    size_t depth = 0;
    bool first = true;
    // Runs at least once, so a leaf copies one record, while a group runs until its own close
    // brings depth back to 0. For `(a)` at records 4 to 6, depth goes 1, 1, 0 and three tokens are
    // appended, only the first with starts_copy set.
    do {
        out.push_back(input_token(input, record));
        out.back().starts_copy = first;
        first = false;
        if (out.back().kind == VEXA_TOKEN_GROUP_OPEN) ++depth;
        if (out.back().kind == VEXA_TOKEN_GROUP_CLOSE) --depth;
        ++record;
    } while (depth > 0);
}

void append_lexed(std::vector<OutputToken>& out, const LexedSource& text) {
    for (const vexa_token& t : text.tokens) {
        std::string_view s = std::string_view(text.arena).substr(t.text_offset, t.text_len);
        out.push_back({t.kind, t.flag, s, VEXA_CALL_SITE, OutputToken::kNotCopied});
    }
}

}  // namespace

OutputToken input_token(const LexedSource& input, uint32_t record) {
    // at() throws std::out_of_range for a record past the end, which also stops the copy of a
    // group that has no close.
    const vexa_token& t = input.tokens.at(record);
    const std::string_view text = std::string_view(input.arena).substr(t.text_offset, t.text_len);
    return {t.kind, t.flag, text, VEXA_CALL_SITE, record};
}

OutputTokens::OutputTokens(const vexa_op* ops, size_t count, const LexedSource& input, uint32_t offset) {
    // A stack, so that each close takes the span of the innermost group still open; the close op's
    // own span is not read.
    std::vector<uint32_t> open_spans;
    for (size_t k = 0; k < count; ++k) {
        const vexa_op& op = ops[k];
        const std::string_view text(op.text, op.text_len);
        switch (op.kind) {
        case VEXA_OP_IDENT:
            tokens_.push_back({VEXA_TOKEN_IDENT, op.flag, text, op.span, OutputToken::kNotCopied});
            break;
        case VEXA_OP_PUNCT:
            tokens_.push_back({VEXA_TOKEN_PUNCT, op.flag, text, op.span, OutputToken::kNotCopied});
            break;
        case VEXA_OP_LITERAL:
            tokens_.push_back({VEXA_TOKEN_LITERAL, 0, text, op.span, OutputToken::kNotCopied});
            break;
        case VEXA_OP_OPEN:
            tokens_.push_back({VEXA_TOKEN_GROUP_OPEN, op.flag, {}, op.span, OutputToken::kNotCopied});
            open_spans.push_back(op.span);
            break;
        case VEXA_OP_CLOSE:
            if (open_spans.empty()) throw std::runtime_error("output closes a group it did not open");
            tokens_.push_back({VEXA_TOKEN_GROUP_CLOSE, op.flag, {}, open_spans.back(), OutputToken::kNotCopied});
            open_spans.pop_back();
            break;
        case VEXA_OP_COPY:
            // op.copy counts from the item's first record: with offset 10, copy 2 reads record 12.
            // Spans are stored as given, without the offset.
            append_copy(tokens_, input, offset + op.copy);
            break;
        case VEXA_OP_TEXT: {
            LexError error;
            // The lexed text needs its final place before tokens view its arena. A deque's
            // emplace_back leaves earlier elements where they are, so views into them stay valid.
            texts_.emplace_back();
            if (!lex(text, texts_.back(), error)) throw std::runtime_error("a text op does not lex: " + error.message);
            append_lexed(tokens_, texts_.back());
            break;
        }
        default:
            throw std::runtime_error("an op of unknown kind");
        }
    }
}

std::string_view open_delimiter(uint8_t delimiter) {
    switch (delimiter) {
    case VEXA_DELIM_PARENTHESIS: return "(";
    case VEXA_DELIM_BRACE: return "{";
    case VEXA_DELIM_BRACKET: return "[";
    default: return "";
    }
}

std::string_view close_delimiter(uint8_t delimiter) {
    switch (delimiter) {
    case VEXA_DELIM_PARENTHESIS: return ")";
    case VEXA_DELIM_BRACE: return "}";
    case VEXA_DELIM_BRACKET: return "]";
    default: return "";
    }
}

std::string token_text(const OutputToken& token) {
    switch (token.kind) {
    case VEXA_TOKEN_GROUP_OPEN: return std::string(open_delimiter(token.flag));
    case VEXA_TOKEN_GROUP_CLOSE: return std::string(close_delimiter(token.flag));
    // The flag is tested for rawness only here, since for other kinds it holds jointness or a
    // delimiter.
    case VEXA_TOKEN_IDENT: return ((token.flag & VEXA_FLAG_RAW) ? "r#" : "") + std::string(token.text);
    default: return std::string(token.text);
    }
}

void append_source_text(std::string& out, const vexa_op* ops, size_t count, const LexedSource& input) {
    const OutputTokens output(ops, count, input);
    for (const OutputToken& token : output.tokens()) {
        const bool group = token.kind == VEXA_TOKEN_GROUP_OPEN || token.kind == VEXA_TOKEN_GROUP_CLOSE;
        if (group && token.flag == VEXA_DELIM_NONE) continue;
        out += token_text(token);
        // `-` joint followed by `>` alone comes out as `-> `.
        if (!(token.kind == VEXA_TOKEN_PUNCT && (token.flag & VEXA_FLAG_JOINT))) out += ' ';
    }
}

size_t count_output_tokens(const vexa_op* ops, size_t count, const LexedSource& input) {
    size_t tokens = 0;
    const OutputTokens output(ops, count, input);
    // Closes are skipped so that a group counts once: `(a, b)` gives 4.
    for (const OutputToken& token : output.tokens())
        if (token.kind != VEXA_TOKEN_GROUP_CLOSE) ++tokens;
    return tokens;
}

}  // namespace vexa

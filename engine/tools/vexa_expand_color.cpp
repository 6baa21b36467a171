/*
 * Colors Rust source for a terminal without changing its text, only adding escape sequences.
 * colored lexes the text and walks its tokens in order, while a Painter keeps the position up to
 * which the text has been copied; gap handles what lies between tokens, paint and plain the tokens
 * themselves. color_choice decides beforehand whether coloring is wanted.
 */
#include "vexa_expand_color.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "text/lexer.h"
#include "vexa_expand_file_text.h"
#include "vexa_expand_layout.h"

namespace vexa::tools {

namespace {

// Painter::paint compares colors by address, so pass these arrays themselves, not copies of their
// text.
const char kKeyword[] = "\x1b[35m";
const char kLiteral[] = "\x1b[32m";
const char kComment[] = "\x1b[2m";
const char kGenerated[] = "\x1b[36m";
const char kReset[] = "\x1b[0m";

// Copies the text once from front to back: `at_` never moves backwards. It refers to the caller's
// string, which has to outlive it.
class Painter {
public:
    explicit Painter(const std::string& text) : text_(text) {}

    void plain(size_t until) {
        if (until > at_) out_.append(text_, at_, until - at_);
        at_ = std::max(at_, until);
    }
    // Tokens that touch and share a color are painted as one run.
    void paint(const char* color, size_t until) {
        if (until <= at_) return;
        if (color == last_color_ && at_ == last_end_) {
            // Takes back the reset just written, so the run goes on in the same color instead of
            // closing and reopening it.
            out_.resize(out_.size() - (sizeof kReset - 1));
        } else {
            out_ += color;
        }
        out_.append(text_, at_, until - at_);
        out_ += kReset;
        at_ = last_end_ = until;
        last_color_ = color;
    }
    // The comments between tokens, up to `until`.
    void gap(size_t until) {
        while (at_ < until) {
            const size_t slash = text_.find('/', at_);
            if (slash == std::string::npos || slash >= until) return plain(until);
            plain(slash);
            size_t end = slash + 1;
            if (end < until && text_[end] == '/') {
                end = text_.find('\n', end);
                if (end == std::string::npos || end > until) end = until;
            } else if (end < until && text_[end] == '*') {
                int depth = 1;
                for (++end; end < until && depth > 0; ++end) {
                    if (text_.compare(end, 2, "/*") == 0) ++depth, ++end;
                    else if (text_.compare(end, 2, "*/") == 0) --depth, ++end;
                }
            }
            paint(kComment, std::min(end, until));
        }
    }
    size_t at() const { return at_; }
    std::string take() {
        // Copies what is left after the last token; the painter is spent afterwards, as its output
        // is moved out.
        plain(text_.size());
        return std::move(out_);
    }

private:
    const std::string& text_;
    std::string out_;
    size_t at_ = 0;
    const char* last_color_ = nullptr;
    size_t last_end_ = 0;
};

// Ranges are half open: {10, 20} holds 10 but not 20.
bool inside(const std::vector<std::pair<size_t, size_t>>& ranges, size_t at) {
    for (const auto& range : ranges)
        if (at >= range.first && at < range.second) return true;
    return false;
}

}  // namespace

std::string colored(const std::string& text, const std::vector<std::pair<size_t, size_t>>& generated) {
    LexedSource source;
    LexError error;
    // Text that does not lex is returned uncolored rather than lost.
    if (!lex(text, source, error)) return text;
    const FileText file(text);
    Painter painter(text);
    for (size_t i = 0; i < source.tokens.size(); ++i) {
        const vexa_token& token = source.tokens[i];
        const bool delimiter = token.kind == VEXA_TOKEN_GROUP_OPEN || token.kind == VEXA_TOKEN_GROUP_CLOSE;
        const size_t begin = file.offset(source.starts[i]);
        // A group's records may stand for the whole group: a delimiter is one character.
        const size_t end = delimiter ? begin + 1 : file.offset(source.ends[i]);
        if (begin < painter.at()) continue;  // the rest of a doc comment's records
        painter.gap(begin);
        const std::string_view written = std::string_view(text).substr(begin, end - begin);
        const std::string_view word = std::string_view(source.arena).substr(token.text_offset, token.text_len);
        // Looks at the source, not at the token: a doc comment is lexed into attribute records,
        // and only the written text shows that it is a comment.
        if (written.substr(0, 2) == "//" || written.substr(0, 2) == "/*") {
            painter.paint(kComment, end);
        } else if (token.kind == VEXA_TOKEN_LITERAL) {
            // Literals and keywords are tested before `generated`, so they keep their own colors
            // inside generated code.
            painter.paint(kLiteral, end);
        } else if (token.kind == VEXA_TOKEN_IDENT && !(token.flag & VEXA_FLAG_RAW) && is_keyword(word)) {
            painter.paint(kKeyword, end);
        } else if (inside(generated, begin)) {
            painter.paint(kGenerated, end);
        } else {
            painter.plain(end);
        }
    }
    painter.gap(text.size());
    return painter.take();
}

bool color_choice(const std::string& when, bool& color) {
    if (when == "always" || when == "never") {
        color = when == "always";
        return true;
    }
    if (when != "auto") return false;
    const char* no_color = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    // Under "auto", standard output has to be a terminal, NO_COLOR unset or empty, and TERM
    // anything but "dumb"; an unset TERM does not prevent color.
    color = isatty(1) != 0 && !(no_color && *no_color) && !(term && std::strcmp(term, "dumb") == 0);
    return true;
}

}  // namespace vexa::tools

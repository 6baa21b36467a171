// The lexer's driver: walks the source, emits records, tracks groups and
// positions. The scanners it calls live in lexer_scan.h.
#include "text/lexer.h"

#include <limits>

#include "lexical/ident.h"
#include "model/input.h"
#include "text/std_strings.h"
#include "text/lexer_scan.h"

namespace vexa {

namespace {

using lexing::byte_at;
using lexing::fail;

// Turns Rust source text into flat token records in one forward pass that stops at the first
// error. `lex` drops a byte order mark, folds CRLF and checks the UTF-8, then `Lexer::run` calls
// `lex_at` until the text is used up, each call returning the offset where the next one starts.
// Tokens end in `push_record`, which keeps the three per-record vectors in step, while their
// spelling goes to the shared arena. A stack of open groups checks nesting. Failures travel as
// exceptions to `lex`, which turns their offset into a line and column.
constexpr size_t kMaxArena = std::numeric_limits<uint32_t>::max();

bool is_punct_char(char c) {
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '*': case '+': case ',':
    case '-': case '.': case '/': case ':': case ';': case '<': case '=': case '>':
    case '?': case '@': case '^': case '|': case '~':
        return true;
    default:
        return false;
    }
}

bool is_comment_start(std::string_view s, size_t pos) {
    return byte_at(s, pos) == '/' && (byte_at(s, pos + 1) == '/' || byte_at(s, pos + 1) == '*');
}

bool is_reserved_raw_name(std::string_view name) {
    return name == "_" || name == "crate" || name == "self" || name == "super" || name == "Self";
}

// A delimiter still waiting for its partner. `record` lets the closer find the opener's position
// and extend its span; `offset` places the error if the text ends first.
struct OpenGroup {
    uint32_t record;
    char delimiter;  // the opening character
    size_t offset;
};

char closing_of(char open) { return open == '(' ? ')' : open == '[' ? ']' : '}'; }

// Line and column of byte offsets, asked for in increasing order, except
// that the records of one lexeme (a doc comment's six, a lifetime's two) each
// ask for its start again after its end: a step back to the offset before the
// last one asked for resumes from there instead of from the file's start.
class LocationTracker {
public:
    explicit LocationTracker(std::string_view source) : source_(source) {}

    SourceLocation at(size_t offset) {
        // With calls at(10), at(20), at(10), the third finds `previous_offset_` at 10 and resumes
        // there. A longer step back starts over from offset 0, which gives the same answer but
        // walks the text again.
        if (offset < offset_) {
            if (offset >= previous_offset_) {
                offset_ = previous_offset_;
                location_ = previous_location_;
            } else {
                *this = LocationTracker(source_);
            }
        }
        // Saved before walking, so that it holds the start of the lexeme once its end has been
        // asked for.
        previous_offset_ = offset_;
        previous_location_ = location_;
        for (; offset_ < offset; ++offset_) {
            const unsigned char b = static_cast<unsigned char>(source_[offset_]);
            // The newline itself still belongs to the line it ends; the byte after it is column 1
            // of the next.
            if (b == '\n') {
                ++location_.line;
                location_.column = 1;
            } else if ((b & 0xC0) != 0x80) {
                // UTF-8 continuation bytes (10xxxxxx) are not counted, so the two bytes of `é`
                // move the column by one.
                ++location_.column;
            }
        }
        return location_;
    }

private:
    std::string_view source_;
    size_t offset_ = 0;
    SourceLocation location_;
    size_t previous_offset_ = 0;
    SourceLocation previous_location_;
};

class Lexer {
public:
    Lexer(std::string_view source, LexedSource& out) : s_(source), out_(out), where_(source) {}

    void run(size_t pos) {
        while (pos < s_.size()) pos = lex_at(pos);
        // Only the innermost open group is reported: for `{ (` that is the `(`.
        if (!open_.empty()) {
            const OpenGroup& group = open_.back();
            fail(group.offset, std::string("unclosed delimiter `") + group.delimiter + "`");
        }
    }

private:
    // Lexes whatever starts at `pos`; returns where the next thing starts.
    size_t lex_at(size_t pos) {
        // The order of these tests matters: comments must be tried before punctuation, since `/`
        // is also a punctuation character. Every branch moves forward or throws, which is what
        // ends the loop in `run`.
        if (size_t space = lexing::whitespace_length(s_, pos)) return pos + space;
        const char c = s_[pos];
        if (is_comment_start(s_, pos)) return lex_comment(pos);
        if (lexing::is_dec_digit(c)) return push_literal(pos, lexing::scan_number(s_, pos));
        if (c == '"') return push_literal(pos, lexing::scan_quoted_string(s_, pos, pos, "string literal"));
        if (c == '\'') return lex_quote(pos);
        if (c == '(' || c == '[' || c == '{') return open_group(pos);
        if (c == ')' || c == ']' || c == '}') return close_group(pos);
        if (is_punct_char(c)) return lex_punct(pos);
        if (lexing::ident_start_length(s_, pos) > 0) return lex_word(pos);
        fail(pos, "unknown start of token: " + describe_char(pos));
    }

    // The character as rustc names it: itself when printable ASCII, else `\u{hex}`.
    std::string describe_char(size_t pos) const {
        size_t end = pos;
        // Starts from the raw byte so that `c` has a value before decoding.
        char32_t c = static_cast<unsigned char>(s_[pos]);
        next_utf8(s_, end, c);
        if (c > ' ' && c < 0x7F) return std::string(1, static_cast<char>(c));
        Text name;
        append_unicode_escape(name, c);
        return std_string(name);
    }

    // Identifiers, keywords, raw identifiers and the prefixed literals.
    size_t lex_word(size_t pos) {
        // Two characters of lookahead tell a literal prefix from a plain identifier: `b'`, `br"`
        // and `cr#` start literals, while a bare `b` or `r` falls through to `scan_ident`.
        const char c = s_[pos], next = byte_at(s_, pos + 1), after = byte_at(s_, pos + 2);
        // Must come before the raw string test, which also accepts `r#`: `r#type` has an
        // identifier after the `#`, `r#"x"#` has a quote.
        if (c == 'r' && next == '#' && lexing::ident_start_length(s_, pos + 2) > 0) return lex_raw_ident(pos);
        if (c == 'r' && (next == '#' || next == '"'))
            return push_literal(pos, lexing::scan_raw_string(s_, pos, pos + 1));
        if (c == 'b' && next == '\'')
            return push_literal(pos, lexing::scan_char(s_, pos, pos + 1, "byte literal"));
        if (c == 'b' && next == '"')
            return push_literal(pos, lexing::scan_quoted_string(s_, pos, pos + 1, "byte string literal"));
        if (c == 'c' && next == '"')
            return push_literal(pos, lexing::scan_quoted_string(s_, pos, pos + 1, "C string literal"));
        if ((c == 'b' || c == 'c') && next == 'r' && (after == '#' || after == '"'))
            return push_literal(pos, lexing::scan_raw_string(s_, pos, pos + 2));
        const size_t end = lexing::scan_ident(s_, pos);
        // A word touching `#`, `"` or `'` is taken for a literal prefix, and the known ones have
        // returned by now. So `foo"x"` fails, while `foo "x"` gives two tokens.
        const char following = byte_at(s_, end);
        if (following == '#' || following == '"' || following == '\'')
            fail(pos, "prefix `" + std::string(s_.substr(pos, end - pos)) + "` is unknown");
        push(VEXA_TOKEN_IDENT, 0, s_.substr(pos, end - pos), pos, end);
        return end;
    }

    // The record's text leaves out the `r#` and the flag stands for it: `r#type` is stored as
    // `type`, though its span covers all six characters.
    size_t lex_raw_ident(size_t pos) {
        const size_t end = lexing::scan_ident(s_, pos + 2);
        std::string_view name = s_.substr(pos + 2, end - pos - 2);
        if (is_reserved_raw_name(name)) fail(pos, "`" + std::string(name) + "` cannot be a raw identifier");
        push(VEXA_TOKEN_IDENT, VEXA_FLAG_RAW, name, pos, end);
        return end;
    }

    // A `'` starts a lifetime or label (`'a`, `'r#a`) or a character literal
    // (`'a'`, `'\n'`): a quoted single character is the literal.
    size_t lex_quote(size_t pos) {
        const size_t name = pos + 1;
        // Tested first, because the general test below would stop at the `r` and then reject the
        // `#` as an unknown prefix.
        if (s_.substr(name, 2) == "r#" && lexing::ident_start_length(s_, name + 2) > 0)
            return lex_raw_lifetime(pos);
        const bool digit = lexing::is_dec_digit(byte_at(s_, name));
        // Length in bytes of the one character that may start a name, or 0. For `'a'` it is 1 and
        // a quote follows, so it is a literal; for `'ab` a `b` follows, so it is a lifetime; for
        // `'\n'` it is 0 and the character scanner takes over.
        const size_t first = digit ? 1 : lexing::ident_start_length(s_, name);
        if (first > 0 && byte_at(s_, name + first) != '\'') return lex_lifetime(pos, digit);
        if (name >= s_.size() || s_[name] == '\n')
            fail(pos, "`'` starts neither a character literal nor a lifetime");
        return push_literal(pos, lexing::scan_char(s_, pos, pos, "character literal"));
    }

    size_t lex_lifetime(size_t pos, bool starts_with_digit) {
        const size_t name = pos + 1;
        // `scan_ident` would stop at once on a leading digit; skipping continuation characters
        // takes in the whole of `'12`, so that the checks below can name the right error.
        const size_t end = lexing::skip_ident_continue(s_, name);
        // Comes before the digit check so that `'12'` is reported as an overlong character and
        // `'1a` as a bad lifetime.
        if (byte_at(s_, end) == '\'') fail(pos, "character literal may only contain one codepoint");
        if (starts_with_digit) fail(pos, "lifetimes cannot start with a number");
        if (byte_at(s_, end) == '#')
            fail(pos, "prefix `" + std::string(s_.substr(pos, end - pos)) + "` is unknown");
        push_lifetime(0, s_.substr(name, end - name), pos, end);
        return end;
    }

    size_t lex_raw_lifetime(size_t pos) {
        // Skips the quote and `r#`; `lex_quote` has already seen that an identifier starts here.
        const size_t end = lexing::scan_ident(s_, pos + 3);
        std::string_view name = s_.substr(pos + 3, end - pos - 3);
        if (byte_at(s_, end) == '\'') fail(pos, "character literal may only contain one codepoint");
        if (is_reserved_raw_name(name)) fail(pos, "`" + std::string(name) + "` cannot be a raw lifetime");
        push_lifetime(VEXA_FLAG_RAW, name, pos, end);
        return end;
    }

    // A lifetime is a joint `'` and an identifier, both spanning all of it.
    void push_lifetime(uint8_t raw, std::string_view name, size_t begin, size_t end) {
        push(VEXA_TOKEN_PUNCT, VEXA_FLAG_JOINT, "'", begin, end);
        push(VEXA_TOKEN_IDENT, raw, name, begin, end);
    }

    size_t lex_punct(size_t pos) {
        const size_t next = pos + 1;
        const bool joint = is_punct_char(byte_at(s_, next)) && !is_comment_start(s_, next);
        push(VEXA_TOKEN_PUNCT, joint ? VEXA_FLAG_JOINT : 0, s_.substr(pos, 1), pos, next);
        return next;
    }

    size_t lex_comment(size_t pos) {
        // An ordinary comment adds no record, but it still separates the tokens on either side of
        // it.
        const lexing::Comment comment = lexing::scan_comment(s_, pos);
        if (comment.kind != lexing::CommentKind::Ordinary) push_doc_attribute(comment, pos);
        return comment.end;
    }

    // `/// text` is `#[doc = r" text"]`; `//! text` is `#![doc = r" text"]`.
    void push_doc_attribute(const lexing::Comment& comment, size_t begin) {
        const size_t end = comment.end;
        // Every record made here spans the whole comment, so errors in the attribute point at the
        // comment. The bracket group bypasses `open_`: both its ends are pushed here, and its
        // opener has its final end from the start.
        push(VEXA_TOKEN_PUNCT, 0, "#", begin, end);
        if (comment.kind == lexing::CommentKind::InnerDoc) push(VEXA_TOKEN_PUNCT, 0, "!", begin, end);
        push(VEXA_TOKEN_GROUP_OPEN, VEXA_DELIM_BRACKET, {}, begin, end);
        push(VEXA_TOKEN_IDENT, 0, "doc", begin, end);
        push(VEXA_TOKEN_PUNCT, 0, "=", begin, end);
        // The literal is built directly in the arena, so its offset is noted before appending and
        // `push_record` is called without `push`.
        const size_t text = out_.arena.size();
        const size_t content_len = comment.content_end - comment.content_begin;
        lexing::append_doc_literal(out_.arena, s_.substr(comment.content_begin, content_len));
        push_record(VEXA_TOKEN_LITERAL, 0, text, out_.arena.size() - text, begin, end);
        push(VEXA_TOKEN_GROUP_CLOSE, VEXA_DELIM_BRACKET, {}, begin, end);
    }

    size_t open_group(size_t pos) {
        const uint32_t record = push(VEXA_TOKEN_GROUP_OPEN, static_cast<uint8_t>(delimiter_of(s_[pos])), {}, pos, pos + 1);
        // Keeps the record's index rather than a pointer, because `tokens`, `starts` and `ends`
        // may reallocate as the group's contents are added.
        open_.push_back({record, s_[pos], pos});
        return pos + 1;
    }

    size_t close_group(size_t pos) {
        const char c = s_[pos];
        if (open_.empty()) fail(pos, std::string("unexpected closing delimiter: `") + c + "`");
        // A copy, since the stack entry is popped before `record` is used for the last time.
        const OpenGroup group = open_.back();
        if (closing_of(group.delimiter) != c) {
            const SourceLocation at = out_.starts[group.record];
            fail(pos, std::string("mismatched closing delimiter: `") + c + "` for the `" + group.delimiter +
                          "` at " + std::to_string(at.line) + ":" + std::to_string(at.column));
        }
        open_.pop_back();
        push(VEXA_TOKEN_GROUP_CLOSE, static_cast<uint8_t>(delimiter_of(c)), {}, pos, pos + 1);
        out_.ends[group.record] = out_.ends.back();  // an open record spans its whole group
        return pos + 1;
    }

    // Stores the literal as spelled in the source, with prefix, quotes, escapes and suffix left
    // alone.
    size_t push_literal(size_t begin, size_t end) {
        push(VEXA_TOKEN_LITERAL, 0, s_.substr(begin, end - begin), begin, end);
        return end;
    }

    uint32_t push(uint8_t kind, uint8_t flag, std::string_view text, size_t begin, size_t end) {
        // The text begins where the arena ends now, so this must be read before the append.
        const size_t offset = out_.arena.size();
        out_.arena += text;
        return push_record(kind, flag, offset, text.size(), begin, end);
    }

    // The text must already be in the arena. Once the arena is within `kMaxArena`, the offset and
    // length both fit the 32-bit casts below, and the count check keeps each record index below
    // `VEXA_CALL_SITE`.
    uint32_t push_record(uint8_t kind, uint8_t flag, size_t text_offset, size_t text_len, size_t begin,
                         size_t end) {
        if (out_.arena.size() > kMaxArena || out_.tokens.size() >= VEXA_CALL_SITE)
            fail(begin, "source too large for the input records");
        vexa_token token{};
        token.kind = kind;
        token.flag = flag;
        token.text_offset = static_cast<uint32_t>(text_offset);
        token.text_len = static_cast<uint32_t>(text_len);
        out_.tokens.push_back(token);
        // Start before end: `LocationTracker` remembers just one step back, and a later record of
        // the same lexeme asks for this start again.
        out_.starts.push_back(where_.at(begin));
        out_.ends.push_back(where_.at(end));
        return static_cast<uint32_t>(out_.tokens.size() - 1);
    }

    std::string_view s_;
    LexedSource& out_;
    LocationTracker where_;
    std::vector<OpenGroup> open_;
};

// CRLF pairs read as LF, as rustc reads source files; other CRs stay.
std::string_view normalize_line_ends(std::string_view source, std::string& storage) {
    // Without a CRLF the source is returned as is, with no copy. Otherwise the result views
    // `storage`, which must outlive it.
    if (source.find("\r\n") == std::string_view::npos) return source;
    storage.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        if (!(source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n')) storage += source[i];
    return storage;
}

// A first line `#!...` is skipped, unless it is the start of an inner
// attribute `#![...]`.
size_t shebang_end(std::string_view s) {
    if (s.substr(0, 2) != "#!") return 0;
    if (byte_at(s, lexing::skip_whitespace_and_plain_comments(s, 2)) == '[') return 0;
    size_t end = s.find('\n');
    return end == std::string_view::npos ? s.size() : end;
}

// Returns the size of the text when all of it decodes, which the caller reads as valid.
size_t first_invalid_utf8(std::string_view s) {
    size_t pos = 0;
    char32_t c;
    while (pos < s.size() && next_utf8(s, pos, c)) {
    }
    return pos;
}

}  // namespace

bool lex(std::string_view source, LexedSource& out, LexError& error) {
    out = LexedSource{};
    // Declared outside the `try` because `s` may view it, and the handler still needs `s` to
    // locate the error.
    std::string normalized;
    std::string_view s = source;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    s = normalize_line_ends(s, normalized);
    try {
        size_t invalid = first_invalid_utf8(s);
        if (invalid < s.size()) fail(invalid, "source is not valid UTF-8");
        Lexer(s, out).run(shebang_end(s));
        return true;
    } catch (const lexing::LexFailure& failure) {
        error.message = failure.message;
        // Failure offsets count from the start of `s`, after the mark is removed and line ends are
        // folded, so they must be resolved against `s` and not `source`.
        error.location = LocationTracker(s).at(failure.offset);
        // Drops the records made before the failure, so a false result comes with an empty `out`.
        out = LexedSource{};
        return false;
    }
}

}  // namespace vexa

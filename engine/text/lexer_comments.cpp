// Comments: ordinary ones vanish, doc comments become attributes.
#include "text/lexer_scan.h"

namespace vexa {
namespace lexing {

namespace {

// Finds where a comment ends, decides whether it is documentation, and rewrites documentation as a
// raw string literal. `scan_comment` picks the line or block scanner, and both return the kind,
// the end and the content's bounds; `append_doc_literal` then quotes that content.
bool starts_with_at(std::string_view s, size_t pos, std::string_view prefix) {
    return s.substr(pos, prefix.size()) == prefix;
}

Comment scan_line_comment(std::string_view s, size_t begin) {
    size_t end = s.find('\n', begin);
    if (end == std::string_view::npos) end = s.size();
    CommentKind kind = CommentKind::Ordinary;
    // Exactly three slashes make a doc comment; a row of four or more is ordinary.
    if (starts_with_at(s, begin, "///") && !starts_with_at(s, begin, "////"))
        kind = CommentKind::OuterDoc;
    else if (starts_with_at(s, begin, "//!"))
        kind = CommentKind::InnerDoc;
    // The newline is left for the whitespace scan. For a bare `//` the content can begin past its
    // end, so the bounds are used for doc comments only.
    return {kind, end, begin + 3, end};
}

// Block comments nest; a depth count stands in for recursion.
Comment scan_block_comment(std::string_view s, size_t begin) {
    size_t pos = begin + 2;
    for (size_t depth = 1; depth > 0;) {
        if (pos + 1 >= s.size()) fail(begin, "unterminated block comment");
        if (s[pos] == '/' && s[pos + 1] == '*') {
            ++depth, pos += 2;
        } else if (s[pos] == '*' && s[pos + 1] == '/') {
            --depth, pos += 2;
        } else {
            ++pos;
        }
    }
    CommentKind kind = CommentKind::Ordinary;
    const char third = byte_at(s, begin + 2);
    if (third == '!')
        kind = CommentKind::InnerDoc;
    else if (third == '*' && pos - begin > 4 && byte_at(s, begin + 3) != '*')
        kind = CommentKind::OuterDoc;  // not `/**/`, `/***/` or `/*** ... */`
    return {kind, pos, begin + 3, pos - 2};
}

}  // namespace

Comment scan_comment(std::string_view s, size_t begin) {
    Comment comment = s[begin + 1] == '/' ? scan_line_comment(s, begin) : scan_block_comment(s, begin);
    if (comment.kind != CommentKind::Ordinary) {
        // Cutting only the tail keeps offsets relative to `s`, so `cr` can be reported as it is.
        size_t cr = s.substr(0, comment.content_end).find('\r', comment.content_begin);
        if (cr != std::string_view::npos) fail(cr, "bare CR not allowed in doc comment");
    }
    return comment;
}

void append_doc_literal(std::string& out, std::string_view content) {
    // A `"` followed by n `#`s would close a raw string of n `#`s.
    size_t hashes = 0;
    for (size_t pos = content.find('"'); pos != std::string_view::npos; pos = content.find('"', pos + 1)) {
        // Counts the quote itself, since a lone `"` already needs one `#`. For `a"#b` the run is
        // 2, giving `r##"a"#b"##`; content without quotes gets no `#`.
        size_t run = 1;
        while (pos + run < content.size() && content[pos + run] == '#') ++run;
        if (run > hashes) hashes = run;
    }
    out += 'r';
    out.append(hashes, '#');
    out += '"';
    out += content;
    out += '"';
    out.append(hashes, '#');
}

size_t skip_whitespace_and_plain_comments(std::string_view s, size_t pos) {
    for (;;) {
        if (size_t space = whitespace_length(s, pos)) {
            pos += space;
            continue;
        }
        if (byte_at(s, pos) != '/' || (byte_at(s, pos + 1) != '/' && byte_at(s, pos + 1) != '*')) return pos;
        try {
            Comment comment = scan_comment(s, pos);
            // A doc comment stands for tokens, so the skip stops in front of it.
            if (comment.kind != CommentKind::Ordinary) return pos;
            pos = comment.end;
        } catch (const LexFailure&) {
            // An unterminated or malformed comment is not an error here; the caller just sees its
            // `/`.
            return pos;
        }
    }
}

}  // namespace lexing
}  // namespace vexa

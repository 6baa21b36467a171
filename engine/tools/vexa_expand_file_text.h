// A source file's text as `cargo vexa-expand` edits it: byte offsets of the
// lexer's locations, and edits applied to the whole text or to a piece.
#pragma once

#include <string>
#include <vector>

#include "text/lexer.h"

namespace vexa::tools {

// The text as the lexer reads it (no BOM, LF line ends), with byte offsets of lines.
struct FileText {
    explicit FileText(const std::string& raw);

    size_t offset(SourceLocation at) const;
    // The text of records [first, last] of `source`, as written.
    std::string records_text(const LexedSource& source, uint32_t first, uint32_t last) const;
    // [begin, end) widened to whole lines when only blanks stand beside it on
    // its first and last line: what to remove so that no blank line is left.
    // False when it stays as it is.
    bool widen_to_lines(size_t& begin, size_t& end) const;
    // The blanks that start the line holding `at`.
    std::string indentation(size_t at) const;

    std::string text;
    std::vector<size_t> line_starts;
};

struct Edit {
    size_t begin;
    size_t end;
    std::string text;
};

// `text[begin, end)` with the edits that lie inside it (sorted in place; of
// two that overlap, the first to begin wins).
std::string applied(const std::string& text, std::vector<Edit>& edits, size_t begin, size_t end);

// Starts a line of the text that must keep its text exactly (a line inside
// a literal): `indented` and `dedented` leave it alone.
constexpr char kKeepLine = '\x02';

// Each line of `text` after `indent`, but empty lines and kept ones.
std::string indented(const std::string& text, const std::string& indent);
// Each line but the first with up to `columns` blanks taken off its start,
// but kept ones.
std::string dedented(const std::string& text, size_t columns);

}  // namespace vexa::tools

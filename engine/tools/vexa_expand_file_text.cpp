/*
 * Ties the lexer's line and column locations to byte offsets in a file's text, and changes that
 * text through a list of edits. The constructor normalizes the text and records where lines start;
 * the other FileText methods rely on both. Edits refer to offsets in the unchanged text, and
 * applied() carries them out in one pass. indented() and dedented() then shift whole lines,
 * leaving alone those marked with kKeepLine.
 */
#include "vexa_expand_file_text.h"

#include <algorithm>

namespace vexa::tools {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FileText::FileText(const std::string& raw) {
    std::string_view s = raw;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    // Drops `\r` only before `\n`; a lone one stays.
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) text += s[i];
    line_starts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') line_starts.push_back(i + 1);
}

size_t FileText::offset(SourceLocation at) const {
    // A location outside the text maps to its end.
    if (at.line == 0 || at.line > line_starts.size()) return text.size();
    size_t i = line_starts[at.line - 1];
    // Columns count from 1 in code points, not bytes: after a two-byte `é`, column 2 is byte 2 of
    // the line.
    for (uint32_t column = 1; i < text.size() && column < at.column; ++column) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::string FileText::records_text(const LexedSource& source, uint32_t first, uint32_t last) const {
    const size_t begin = offset(source.starts[first]);
    return text.substr(begin, offset(source.ends[last]) - begin);
}

bool FileText::widen_to_lines(size_t& begin, size_t& end) const {
    size_t b = begin;
    while (b > 0 && is_blank(text[b - 1])) --b;
    size_t e = end;
    while (e < text.size() && is_blank(text[e])) ++e;
    if ((b == 0 || text[b - 1] == '\n') && (e == text.size() || text[e] == '\n')) {
        begin = b;
        end = e < text.size() ? e + 1 : e;
        return true;
    }
    return false;
}

std::string FileText::indentation(size_t at) const {
    // The last line start at or before `at`; the entry 0 guarantees there is one.
    const size_t line = static_cast<size_t>(std::upper_bound(line_starts.begin(), line_starts.end(), at) - line_starts.begin()) - 1;
    std::string indent;
    for (size_t i = line_starts[line]; i < text.size() && is_blank(text[i]); ++i) indent += text[i];
    return indent;
}

std::string applied(const std::string& text, std::vector<Edit>& edits, size_t begin, size_t end) {
    // Stable, so edits at the same offset keep the order they were added in.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    size_t at = begin;
    for (const Edit& edit : edits) {
        // An edit that begins before `at` lies before the range or inside an edit already made,
        // such as one within a removed item.
        if (edit.begin < at || edit.end > end || (edit.begin == end && end != text.size())) continue;
        out.append(text, at, edit.begin - at);
        out += edit.text;
        at = edit.end;
    }
    out.append(text, at, end - at);
    return out;
}

std::string indented(const std::string& text, const std::string& indent) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty lines get no trailing blanks.
        if (end > start && text[start] != kKeepLine) out += indent;
        out.append(text, start, end - start);
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string dedented(const std::string& text, size_t columns) {
    std::string out;
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t from = start;
        // Removes at most `columns` blanks, so less indented lines lose no text.
        if (!first && from < end && text[from] != kKeepLine)
            while (from < end && from - start < columns && is_blank(text[from])) ++from;
        out.append(text, from, end - from);
        if (end < text.size()) out += '\n';
        first = false;
        start = end + 1;
    }
    return out;
}

}  // namespace vexa::tools

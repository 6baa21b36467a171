/*
 * Reads source text, splits it into lines and prints messages that quote those lines. The reporter
 * holds the split lines and looks up a location by its line number, which counts from 1, so the
 * lines must come from the same text as the locations.
 */
#include "vexa_expand_report.h"

#include <cstdio>

namespace vexa::tools {

// Appends to `text` without clearing it, and leaves standard input open.
bool read_input(const std::string& file, std::string& text) {
    FILE* in = file.empty() || file == "-" ? stdin : std::fopen(file.c_str(), "rb");
    if (!in) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    bool ok = !std::ferror(in);
    if (in != stdin) std::fclose(in);
    return ok;
}

// There is at least one line, even for empty text. `a\r\nb\rc` gives `a`, `b` and `c`: the `\r` of
// a pair is skipped, a lone one ends a line.
std::vector<std::string> source_lines(const std::string& text) {
    std::string_view s = text;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        if (s[i] == '\n' || s[i] == '\r') {
            lines.emplace_back();
        } else {
            lines.back() += s[i];
        }
    }
    return lines;
}

void Reporter::report(const char* level, const std::string& message, SourceLocation from, SourceLocation to,
                      const std::vector<std::string>& notes) const {
    std::string out = std::string(level) + ": " + message + "\n";
    const std::string line_number = std::to_string(from.line);
    const std::string gutter(line_number.size(), ' ');
    out += gutter + "--> " + file_ + ":" + line_number + ":" + std::to_string(from.column) + "\n";
    // A location outside the text still gets its heading and notes, without a quoted line.
    if (from.line >= 1 && from.line <= lines_.size()) {
        const std::string& line = lines_[from.line - 1];
        out += gutter + " |\n" + line_number + " | " + line + "\n" + gutter + " | ";
        uint32_t column = 1;
        for (size_t i = 0; i < line.size() && column < from.column; ++i) {
            // UTF-8 continuation bytes are not counted, so columns are code points. Tabs are
            // repeated below to keep the caret aligned.
            if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
            out += line[i] == '\t' ? '\t' : ' ';
            ++column;
        }
        // `to` is exclusive: columns 5 to 8 give three carets.
        uint32_t width = to.line == from.line && to.column > from.column ? to.column - from.column : 1;
        out += std::string(width, '^') + "\n";
    }
    for (const std::string& note : notes) out += gutter + " = note: " + note + "\n";
    std::fputs(out.c_str(), stderr);
}

}  // namespace vexa::tools

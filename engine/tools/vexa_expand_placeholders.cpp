/*
 * Keeps pieces of generated code out of a text and puts them back at the end. placeholder() stores
 * a piece and returns a line carrying its index; substituted() goes through the text line by line
 * and swaps each such line for its piece, after formatted() has sent all pieces through rustfmt if
 * asked. The index refers to this object's own list, so a text must be completed by the object
 * that made its placeholders.
 */
#include "vexa_expand_placeholders.h"

#include <cstdio>

#include "vexa_expand_file_text.h"
#include "vexa_expand_rustfmt.h"

namespace vexa::tools {

namespace {

constexpr char kPlaceholder = '\x01';  // starts a placeholder line, before the piece's number
const char kPieceMark[] = "//@vexa-expand-piece";

}  // namespace

std::string GeneratedCode::placeholder(std::string code) {
    // The first piece gets number 0, so its line is the mark, "0" and a line end.
    pieces_.push_back(std::move(code));
    return std::string(1, kPlaceholder) + std::to_string(pieces_.size() - 1) + "\n";
}

std::string GeneratedCode::substituted(const std::string& text, bool use_rustfmt,
                                       std::vector<std::pair<size_t, size_t>>* generated) const {
    const std::vector<std::string> code = use_rustfmt ? formatted() : pieces_;
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A placeholder may have been indented since it was made, so the mark is looked for behind
        // the leading blanks, and those blanks become the piece's indentation.
        size_t indent = 0;
        while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
        if (indent < line.size() && line[indent] == kPlaceholder) {
            const size_t n = std::stoul(line.substr(indent + 1));
            // The range is measured in `out`, so it holds for the returned text and not for
            // `text`.
            const size_t at = out.size();
            out += indented(code[n], line.substr(0, indent));
            if (generated) generated->emplace_back(at, out.size());
        } else {
            if (indent < line.size() && line[indent] == kKeepLine) line.erase(indent, 1);
            out += line;
            // The last line gets a line end only if it had one in `text`.
            if (end < text.size()) out += '\n';
        }
        start = end + 1;
    }
    return out;
}

// The pieces through one rustfmt run, split again at marker comments; in
// the own layout when rustfmt is missing or the marks do not come back.
std::vector<std::string> GeneratedCode::formatted() const {
    if (pieces_.empty()) return pieces_;
    std::string document;
    // The marks are line comments, which rustfmt carries through. Their numbers are not read back:
    // the pieces are told apart by order alone.
    for (size_t i = 0; i < pieces_.size(); ++i) document += std::string(kPieceMark) + " " + std::to_string(i) + "\n" + pieces_[i];
    std::string formatted;
    const char* const fallback =
        "vexa-expand: rustfmt could not format the output; it is shown in vexa-expand's own layout\n";
    if (!rustfmt(document, formatted)) {
        // rustfmt() returns false both when it is missing and when it fails; this second question
        // tells the two apart.
        if (rustfmt_on_path()) std::fputs(fallback, stderr);
        return pieces_;
    }
    std::vector<std::string> split;
    size_t start = 0;
    while (start < formatted.size()) {
        size_t end = formatted.find('\n', start);
        if (end == std::string::npos) end = formatted.size();
        const std::string line = formatted.substr(start, end - start);
        if (line.rfind(kPieceMark, 0) == 0) {
            split.emplace_back();
        } else if (!split.empty()) {
            split.back() += line + "\n";
        }
        start = end + 1;
    }
    // Pieces are matched to placeholders by position, so a lost or extra mark would put code in
    // the wrong place; a differing count discards the whole result.
    if (split.size() == pieces_.size()) return split;
    std::fputs(fallback, stderr);
    return pieces_;
}

}  // namespace vexa::tools

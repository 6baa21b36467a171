#include "parser_keywords.h"

namespace vexa {

namespace {

constexpr std::string_view kKeywords[] = {
    "_",       "abstract", "as",     "become", "box",   "break",  "const",  "continue",
    "crate",   "do",       "else",   "enum",   "extern", "false", "final",  "fn",
    "for",     "if",       "impl",   "in",     "let",   "loop",   "macro",  "match",
    "mod",     "move",     "mut",    "override", "priv", "pub",   "ref",    "return",
    "self",    "Self",     "static", "struct", "super", "trait",  "true",   "type",
    "typeof",  "unsafe",   "unsized", "use",   "virtual", "where", "while", "yield",
};

}  // namespace

bool is_keyword(std::string_view word) {
    for (std::string_view keyword : kKeywords)
        if (word == keyword) return true;
    return false;
}

bool is_path_keyword(std::string_view word) {
    return word == "self" || word == "super" || word == "crate" || word == "Self" ||
           word == "$crate";
}

}  // namespace vexa

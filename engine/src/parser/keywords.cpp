#include "parser/keywords.h"

namespace vexa {

namespace {

struct Spelling {
    std::string_view text;
    Keyword keyword;
};

// Grouped by length, so that most identifiers are told apart from every
// keyword by their length and first character alone.
constexpr Spelling kLength1[] = {{"_", Keyword::Underscore}};
constexpr Spelling kLength2[] = {
    {"as", Keyword::As}, {"do", Keyword::Do}, {"fn", Keyword::Fn},
    {"if", Keyword::If}, {"in", Keyword::In},
};
constexpr Spelling kLength3[] = {
    {"box", Keyword::Box}, {"dyn", Keyword::Dyn}, {"for", Keyword::For}, {"gen", Keyword::Gen},
    {"let", Keyword::Let}, {"mod", Keyword::Mod}, {"mut", Keyword::Mut}, {"pub", Keyword::Pub},
    {"raw", Keyword::Raw}, {"ref", Keyword::Ref}, {"try", Keyword::Try}, {"use", Keyword::Use},
};
constexpr Spelling kLength4[] = {
    {"Self", Keyword::SelfType}, {"else", Keyword::Else},      {"enum", Keyword::Enum},
    {"impl", Keyword::Impl},     {"loop", Keyword::Loop},      {"move", Keyword::Move},
    {"priv", Keyword::Priv},     {"self", Keyword::SelfValue}, {"true", Keyword::True},
    {"type", Keyword::Type},
};
constexpr Spelling kLength5[] = {
    {"async", Keyword::Async}, {"await", Keyword::Await}, {"break", Keyword::Break},
    {"const", Keyword::Const}, {"crate", Keyword::Crate}, {"false", Keyword::False},
    {"final", Keyword::Final}, {"macro", Keyword::Macro}, {"match", Keyword::Match},
    {"super", Keyword::Super}, {"trait", Keyword::Trait}, {"union", Keyword::Union},
    {"where", Keyword::Where}, {"while", Keyword::While}, {"yield", Keyword::Yield},
};
constexpr Spelling kLength6[] = {
    {"$crate", Keyword::DollarCrate}, {"become", Keyword::Become}, {"extern", Keyword::Extern},
    {"return", Keyword::Return},      {"static", Keyword::Static}, {"struct", Keyword::Struct},
    {"typeof", Keyword::Typeof},      {"unsafe", Keyword::Unsafe},
};
constexpr Spelling kLength7[] = {{"unsized", Keyword::Unsized}, {"virtual", Keyword::Virtual}};
constexpr Spelling kLength8[] = {
    {"abstract", Keyword::Abstract},
    {"continue", Keyword::Continue},
    {"override", Keyword::Override},
};

template <size_t N>
Keyword find(const Spelling (&spellings)[N], std::string_view text) {
    for (const Spelling& s : spellings)
        if (s.text[0] == text[0] && s.text == text) return s.keyword;
    return Keyword::None;
}

}  // namespace

Keyword keyword_of(std::string_view text) {
    switch (text.size()) {
    case 1: return find(kLength1, text);
    case 2: return find(kLength2, text);
    case 3: return find(kLength3, text);
    case 4: return find(kLength4, text);
    case 5: return find(kLength5, text);
    case 6: return find(kLength6, text);
    case 7: return find(kLength7, text);
    case 8: return find(kLength8, text);
    default: return Keyword::None;
    }
}

}  // namespace vexa

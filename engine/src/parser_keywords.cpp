/*
 * Turns a word into its Keyword value by binary search over a constant table, giving Keyword::None
 * for a word that is not there. The search depends on the table's order, which is checked at
 * compile time, so an entry added out of place stops the build rather than making lookups miss.
 * Matching is exact and case-sensitive: `Self` and `self` are separate entries with different
 * values.
 */
#include "parser_keywords.h"

namespace vexa {

namespace {

struct Spelling {
    std::string_view text;
    Keyword keyword;
};

// Sorted by text (byte order), for the binary search.
constexpr Spelling kSpellings[] = {
    {"$crate", Keyword::DollarCrate}, {"Self", Keyword::SelfType},
    {"_", Keyword::Underscore},       {"abstract", Keyword::Abstract},
    {"as", Keyword::As},              {"async", Keyword::Async},
    {"await", Keyword::Await},        {"become", Keyword::Become},
    {"box", Keyword::Box},            {"break", Keyword::Break},
    {"const", Keyword::Const},        {"continue", Keyword::Continue},
    {"crate", Keyword::Crate},        {"do", Keyword::Do},
    {"dyn", Keyword::Dyn},            {"else", Keyword::Else},
    {"enum", Keyword::Enum},          {"extern", Keyword::Extern},
    {"false", Keyword::False},        {"final", Keyword::Final},
    {"fn", Keyword::Fn},              {"for", Keyword::For},
    {"gen", Keyword::Gen},            {"if", Keyword::If},
    {"impl", Keyword::Impl},          {"in", Keyword::In},
    {"let", Keyword::Let},            {"loop", Keyword::Loop},
    {"macro", Keyword::Macro},        {"match", Keyword::Match},
    {"mod", Keyword::Mod},            {"move", Keyword::Move},
    {"mut", Keyword::Mut},            {"override", Keyword::Override},
    {"priv", Keyword::Priv},          {"pub", Keyword::Pub},
    {"raw", Keyword::Raw},            {"ref", Keyword::Ref},
    {"return", Keyword::Return},      {"self", Keyword::SelfValue},
    {"static", Keyword::Static},      {"struct", Keyword::Struct},
    {"super", Keyword::Super},        {"trait", Keyword::Trait},
    {"true", Keyword::True},          {"try", Keyword::Try},
    {"type", Keyword::Type},          {"typeof", Keyword::Typeof},
    {"union", Keyword::Union},        {"unsafe", Keyword::Unsafe},
    {"unsized", Keyword::Unsized},    {"use", Keyword::Use},
    {"virtual", Keyword::Virtual},    {"where", Keyword::Where},
    {"while", Keyword::While},        {"yield", Keyword::Yield},
};

// The strict comparison rejects duplicates as well as misplaced entries. In byte order `$`,
// capitals and `_` come before the small letters.
constexpr bool is_sorted_by_text() {
    for (size_t i = 1; i < sizeof(kSpellings) / sizeof(kSpellings[0]); ++i)
        if (!(kSpellings[i - 1].text < kSpellings[i].text)) return false;
    return true;
}
static_assert(is_sorted_by_text(), "keyword_of searches kSpellings by halving");

}  // namespace

Keyword keyword_of(std::string_view text) {
    // The candidates are the half-open range from `low` up to but not including `high`.
    size_t low = 0;
    size_t high = sizeof(kSpellings) / sizeof(kSpellings[0]);
    while (low < high) {
        // With 56 entries, `fn` is compared with `macro`, `dyn`, `for` and `false` before it is
        // found at index 20.
        size_t mid = (low + high) / 2;
        int order = kSpellings[mid].text.compare(text);
        if (order == 0) return kSpellings[mid].keyword;
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // The range became empty, which is also how an empty text ends.
    return Keyword::None;
}

}  // namespace vexa

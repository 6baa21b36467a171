#include "parser/keywords.h"

namespace vexa {

namespace {

struct Spelling {
    Str text;
    Keyword keyword;
};

#define VEXA_KEYWORD_SPELLING(keyword, spelling) Spelling{spelling, Keyword::keyword},
constexpr Spelling kSpellings[] = {VEXA_KEYWORDS(VEXA_KEYWORD_SPELLING)};
#undef VEXA_KEYWORD_SPELLING

constexpr size_t kKeywordCount = sizeof(kSpellings) / sizeof(kSpellings[0]);
constexpr size_t kLongest = 8;

// The spellings grouped by length, so that most identifiers are told apart
// from every keyword by their length and first character alone; `starts[n]`
// is where those of length n begin.
struct ByLength {
    Spelling spellings[kKeywordCount]{};
    size_t starts[kLongest + 2]{};
};

constexpr ByLength group_by_length() {
    ByLength grouped;
    size_t next = 0;
    for (size_t length = 0; length <= kLongest; ++length) {
        grouped.starts[length] = next;
        for (const Spelling& s : kSpellings)
            if (s.text.size() == length) grouped.spellings[next++] = s;
    }
    grouped.starts[kLongest + 1] = next;
    return grouped;
}

constexpr ByLength kByLength = group_by_length();
static_assert(kByLength.starts[kLongest + 1] == kKeywordCount, "a keyword longer than kLongest");

}  // namespace

Keyword keyword_of(Str text) {
    if (text.empty() || text.size() > kLongest) return Keyword::None;
    for (size_t i = kByLength.starts[text.size()]; i < kByLength.starts[text.size() + 1]; ++i) {
        const Spelling& s = kByLength.spellings[i];
        if (s.text[0] == text[0] && s.text == text) return s.keyword;
    }
    return Keyword::None;
}

}  // namespace vexa

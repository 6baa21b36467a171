// Sorted, non-overlapping code point ranges from the Unicode character
// database; the data lives in unicode_tables.cpp (generated).
#pragma once

#include <cstddef>

namespace vexa {

struct CodepointRange {
    char32_t first;
    char32_t last;  // inclusive
};

struct RangeTable {
    const CodepointRange* ranges;
    size_t size;
};

extern const RangeTable kXidStart;
extern const RangeTable kXidContinue;
extern const RangeTable kGraphemeExtend;
extern const RangeTable kNotPrintable;  // general categories Cc Cf Cs Co Cn Zl Zp, Zs but U+0020

bool table_contains(const RangeTable& table, char32_t c);

}  // namespace vexa

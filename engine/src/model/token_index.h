// The index of an input record, which is its identity across the boundary,
// and the span of an output token: the call site, or the span of a record.
// Two types, so that neither stands for the other: "the call site" is no
// record, and "no record" (an unnamed field's name) is a Maybe.
#pragma once

#include <cstdint>
#include <type_traits>

#include "vexa/engine.h"

namespace vexa {

class TokenIndex {
public:
    constexpr TokenIndex() = default;
    constexpr explicit TokenIndex(uint32_t value) : value_(value) {}
    constexpr uint32_t value() const { return value_; }

    constexpr TokenIndex operator+(uint32_t records) const { return TokenIndex(value_ + records); }
    constexpr TokenIndex operator-(uint32_t records) const { return TokenIndex(value_ - records); }
    // The number of records from `other` up to this one.
    constexpr uint32_t operator-(TokenIndex other) const { return value_ - other.value_; }
    constexpr TokenIndex& operator+=(uint32_t records) {
        value_ += records;
        return *this;
    }
    constexpr TokenIndex& operator++() { return *this += 1; }
    constexpr TokenIndex operator++(int) {
        TokenIndex before = *this;
        ++*this;
        return before;
    }
    constexpr TokenIndex& operator--() {
        --value_;
        return *this;
    }

    constexpr bool operator==(TokenIndex other) const { return value_ == other.value_; }
    constexpr bool operator!=(TokenIndex other) const { return value_ != other.value_; }
    constexpr bool operator<(TokenIndex other) const { return value_ < other.value_; }
    constexpr bool operator<=(TokenIndex other) const { return value_ <= other.value_; }
    constexpr bool operator>(TokenIndex other) const { return value_ > other.value_; }
    constexpr bool operator>=(TokenIndex other) const { return value_ >= other.value_; }

private:
    uint32_t value_ = 0;
};

class Span {
public:
    static constexpr Span call_site() { return Span(VEXA_CALL_SITE); }
    // The span of that record.
    constexpr Span(TokenIndex token) : raw_(token.value()) {}

    constexpr bool is_call_site() const { return raw_ == VEXA_CALL_SITE; }
    // The record, of a span that is not the call site.
    constexpr TokenIndex token() const { return TokenIndex(raw_); }
    // As a vexa_op carries it.
    constexpr uint32_t raw() const { return raw_; }

    constexpr bool operator==(Span other) const { return raw_ == other.raw_; }
    constexpr bool operator!=(Span other) const { return raw_ != other.raw_; }

private:
    constexpr explicit Span(uint32_t raw) : raw_(raw) {}
    uint32_t raw_;
};

inline constexpr Span kCallSite = Span::call_site();

// A record's span is a span; nothing else converts, either way.
static_assert(std::is_convertible_v<TokenIndex, Span>);
static_assert(!std::is_convertible_v<Span, TokenIndex>);
static_assert(!std::is_convertible_v<uint32_t, TokenIndex> && !std::is_convertible_v<TokenIndex, uint32_t>);
static_assert(!std::is_convertible_v<uint32_t, Span> && !std::is_convertible_v<Span, uint32_t>);

}  // namespace vexa

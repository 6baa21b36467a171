// Str: a read-only view of characters that live elsewhere (a literal, the
// input arena, a Text), with the members of a string view that the engine
// uses.
#pragma once

#include <cstddef>

#include "support/assert.h"

namespace vexa {

class Str {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    constexpr Str() = default;
    constexpr Str(const char* text) : data_(text), size_(__builtin_strlen(text)) {}
    constexpr Str(const char* data, size_t size) : data_(data), size_(size) {}
    // Any contiguous string with data() and size(): a Text, and for the
    // tests and tools the standard library's strings and views.
    template <class String, class Data = decltype(static_cast<const String*>(nullptr)->data()),
              class = decltype(static_cast<const char*>(Data()) + static_cast<const String*>(nullptr)->size())>
    constexpr Str(const String& text) : data_(text.data()), size_(text.size()) {}

    constexpr const char* data() const { return data_; }
    constexpr size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr char operator[](size_t i) const {
        VEXA_ASSERT(i < size_);
        return data_[i];
    }
    constexpr char front() const {
        VEXA_ASSERT(size_ > 0);
        return data_[0];
    }
    constexpr char back() const {
        VEXA_ASSERT(size_ > 0);
        return data_[size_ - 1];
    }
    constexpr const char* begin() const { return data_; }
    constexpr const char* end() const { return data_ + size_; }

    // The characters from `pos`, which must be at most the end, at most
    // `count` of them.
    constexpr Str substr(size_t pos, size_t count = npos) const {
        VEXA_ASSERT(pos <= size_);
        if (pos > size_) pos = size_;
        return Str(data_ + pos, count < size_ - pos ? count : size_ - pos);
    }

private:
    const char* data_ = "";
    size_t size_ = 0;
};

// Outside the class, so that they also compare what converts to a Str (a
// Text with a literal, say).
constexpr bool operator==(Str a, Str b) {
    return a.size() == b.size() && (a.empty() || __builtin_memcmp(a.data(), b.data(), a.size()) == 0);
}
constexpr bool operator!=(Str a, Str b) { return !(a == b); }

}  // namespace vexa

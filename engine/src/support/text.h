// Text: an owned, growable run of characters, always followed by a '\0'.
// Its characters live in one heap block (there is no inline buffer), so a
// Text that moves keeps them where they are: views of them stay valid.
#pragma once

#include <cstddef>

#include "support/assert.h"
#include "support/str.h"
#include "support/take.h"

namespace vexa {

class Text {
public:
    Text() = default;
    explicit Text(Str text) { append(text); }
    Text(const char* data, size_t size) { append(Str(data, size)); }
    Text(size_t count, char c) { resize(count, c); }
    Text(const Text& other) : Text(Str(other)) {}
    Text(Text&& other) noexcept
        : data_(take(other.data_)), size_(take(other.size_)), capacity_(take(other.capacity_)) {}
    Text& operator=(const Text& other);
    Text& operator=(Text&& other) noexcept;
    ~Text() { release(); }

    const char* data() const { return data_ ? data_ : ""; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char& operator[](size_t i) {
        VEXA_ASSERT(i < size_);
        return data_[i];
    }
    char operator[](size_t i) const {
        VEXA_ASSERT(i < size_);
        return data_[i];
    }
    char back() const {
        VEXA_ASSERT(size_ > 0);
        return data_[size_ - 1];
    }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size_; }
    Str substr(size_t pos, size_t count = Str::npos) const { return Str(*this).substr(pos, count); }

    // Room for `capacity` characters in all, so that appending up to that
    // many allocates nothing.
    void reserve(size_t capacity);
    void resize(size_t size, char c = '\0');
    void clear() { resize(0); }
    Text& append(Str text);
    Text& append(const char* data, size_t size) { return append(Str(data, size)); }
    void push_back(char c) {
        if (size_ == capacity_) grow(size_ + 1);
        data_[size_++] = c;
        data_[size_] = '\0';
    }
    Text& operator+=(Str text) { return append(text); }
    Text& operator+=(char c) {
        push_back(c);
        return *this;
    }

private:
    void grow(size_t needed);
    // Into a new block of `capacity`, the characters and then `more`.
    void move_into_new_block(size_t capacity, Str more);
    void release();

    char* data_ = nullptr;  // capacity_ + 1 characters when not null
    size_t size_ = 0;
    size_t capacity_ = 0;
};

inline Text operator+(Text text, Str more) { return static_cast<Text&&>(text.append(more)); }
inline Text operator+(Text text, const Text& more) { return static_cast<Text&&>(text.append(more)); }
inline Text operator+(Text text, char c) { return static_cast<Text&&>(text += c); }
inline Text operator+(Str text, const Text& more) { return Text(text) + more; }

// The decimal digits of `value`.
Text decimal(size_t value);

}  // namespace vexa

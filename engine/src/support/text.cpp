/*
 * Keeps a Text's characters, size and capacity in step with its one heap block. Whatever needs
 * more room ends in move_into_new_block, which copies the characters, adds the new ones and only
 * then frees the old block. The capacity leaves out the terminator, so a block has one character
 * more. A Text that never held anything has no block at all, and its null data_ has to be allowed
 * for wherever the block is touched.
 */
#include "support/text.h"

#include <cstring>
#include <new>

namespace vexa {

Text& Text::operator=(const Text& other) {
    if (this != &other) {
        // Empties the text but keeps its block, so a copy that fits allocates nothing.
        resize(0);
        append(other);
    }
    return *this;
}

Text& Text::operator=(Text&& other) noexcept {
    if (this != &other) {
        release();
        data_ = take(other.data_);
        size_ = take(other.size_);
        capacity_ = take(other.capacity_);
    }
    return *this;
}

void Text::release() {
    ::operator delete(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

// At least double: appending one character at a time must not copy the
// whole text each time.
void Text::grow(size_t needed) {
    // From empty the capacities run 15, 31, 63, which makes blocks of 16, 32 and 64 characters.
    const size_t doubled = capacity_ < 8 ? 15 : 2 * capacity_ + 1;
    move_into_new_block(doubled < needed ? needed : doubled, Str());
}

void Text::move_into_new_block(size_t capacity, Str more) {
    // Also keeps the sums elsewhere from wrapping: twice any capacity accepted here, plus one,
    // still fits a size_t.
    if (capacity >= static_cast<size_t>(-1) / 2) throw std::bad_alloc();
    char* fresh = static_cast<char*>(::operator new(capacity + 1));
    if (size_ > 0) std::memcpy(fresh, data_, size_);
    // `more` may lie in the old block, which goes only now.
    if (!more.empty()) std::memcpy(fresh + size_, more.data(), more.size());
    size_ += more.size();
    fresh[size_] = '\0';
    ::operator delete(data_);
    data_ = fresh;
    capacity_ = capacity;
}

void Text::reserve(size_t capacity) {
    if (capacity > capacity_) move_into_new_block(capacity, Str());
}

void Text::resize(size_t size, char c) {
    reserve(size);
    if (size > size_) std::memset(data_ + size_, c, size - size_);
    size_ = size;
    if (data_) data_[size_] = '\0';
}

Text& Text::append(Str text) {
    if (text.empty()) return *this;
    const size_t size = size_ + text.size();
    if (size > capacity_) {
        // Passes `text` along instead of reserving first, since it may view this Text's own old
        // block. With capacity 15, size 10 and 10 more characters, the new capacity is 30, not 20.
        move_into_new_block(size > 2 * capacity_ ? size : 2 * capacity_, text);
        return *this;
    }
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ = size;
    data_[size_] = '\0';
    return *this;
}

Text decimal(size_t value) {
    // A 64-bit value has at most 20 digits; they are filled in from the end, lowest first.
    char digits[24];
    size_t n = sizeof(digits);
    // Tests after the first digit, so that 0 gives "0" and not an empty text.
    do {
        digits[--n] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return Text(digits + n, sizeof(digits) - n);
}

}  // namespace vexa

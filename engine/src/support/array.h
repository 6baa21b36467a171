// Array<T>: a growable array with the members of a vector that the engine
// uses. Its storage comes from the throwing global operator new, so running
// out of memory is a std::bad_alloc, as the C entry expects. Under
// AddressSanitizer its unused capacity is marked unaddressable, as the
// standard libraries do for a vector, so a read past its size is reported.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "support/assert.h"
#include "support/take.h"

#if defined(__SANITIZE_ADDRESS__)
#define VEXA_ANNOTATE_ARRAYS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXA_ANNOTATE_ARRAYS 1
#endif
#endif
#ifdef VEXA_ANNOTATE_ARRAYS
#include <sanitizer/common_interface_defs.h>
#endif

namespace vexa {

template <class T>
class Array {
public:
    Array() = default;
    Array(const Array& other) { append(other.data_, other.size_); }
    Array(Array&& other) noexcept
        : data_(take(other.data_)), size_(take(other.size_)), capacity_(take(other.capacity_)) {}
    Array& operator=(const Array& other) {
        if (this != &other) {
            Array copy(other);
            *this = static_cast<Array&&>(copy);
        }
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            release();
            data_ = take(other.data_);
            size_ = take(other.size_);
            capacity_ = take(other.capacity_);
        }
        return *this;
    }
    ~Array() { release(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) {
        VEXA_ASSERT(i < size_);
        return data_[i];
    }
    const T& operator[](size_t i) const {
        VEXA_ASSERT(i < size_);
        return data_[i];
    }
    T& front() {
        VEXA_ASSERT(size_ > 0);
        return data_[0];
    }
    const T& front() const {
        VEXA_ASSERT(size_ > 0);
        return data_[0];
    }
    T& back() {
        VEXA_ASSERT(size_ > 0);
        return data_[size_ - 1];
    }
    const T& back() const {
        VEXA_ASSERT(size_ > 0);
        return data_[size_ - 1];
    }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(static_cast<T&&>(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) return grow_and_emplace(static_cast<Args&&>(args)...);
        annotate(size_, size_ + 1);
        T* made = ::new (static_cast<void*>(data_ + size_)) T(static_cast<Args&&>(args)...);
        ++size_;
        return *made;
    }
    void pop_back() {
        VEXA_ASSERT(size_ > 0);
        destroy_from(size_ - 1);
    }

    // Room for `capacity` elements in all.
    void reserve(size_t capacity) {
        if (capacity > capacity_) move_to(allocate(capacity), capacity);
    }
    // Shrinks, or grows with value-initialized elements.
    void resize(size_t size) {
        if (size < size_) return destroy_from(size);
        grow_to(size);
        annotate(size_, size);
        for (; size_ < size; ++size_) ::new (static_cast<void*>(data_ + size_)) T();
    }
    void assign(size_t count, const T& value) {
        clear();
        reserve(count);
        annotate(0, count);
        if constexpr (sizeof(T) == 1 && std::is_trivially_copyable_v<T>) {
            unsigned char byte;
            std::memcpy(&byte, &value, 1);
            if (count > 0) std::memset(static_cast<void*>(data_), byte, count);
            size_ = count;
        } else {
            for (; size_ < count; ++size_) ::new (static_cast<void*>(data_ + size_)) T(value);
        }
    }
    // Copies of `count` elements from `first`, which must not lie in this array.
    void append(const T* first, size_t count) {
        VEXA_ASSERT(count == 0 || first + count <= data_ || first >= data_ + capacity_);
        grow_to(size_ + count);
        annotate(size_, size_ + count);
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (count > 0) std::memcpy(static_cast<void*>(data_ + size_), first, count * sizeof(T));
            size_ += count;
        } else {
            for (size_t i = 0; i < count; ++i, ++size_) ::new (static_cast<void*>(data_ + size_)) T(first[i]);
        }
    }
    void clear() { destroy_from(0); }

private:
    // No loop over elements that need no destruction (the code shape at
    // -Og: build/toolchain.rs).
    void destroy_from(size_t size) {
        const size_t used = size_;
        if constexpr (!std::is_trivially_destructible_v<T>) {
            while (size_ > size) data_[--size_].~T();
        }
        annotate(used, size);
        size_ = size;
    }

    // Marks the elements from `used` to `now_used` in use or out of it for
    // AddressSanitizer (nothing in other builds); the capacity past the size
    // is out of use. An element whose constructor throws stays marked in use,
    // which only lets a wrong read of it go unseen.
    void annotate(size_t used, size_t now_used) const {
#ifdef VEXA_ANNOTATE_ARRAYS
        if (data_ && used != now_used)
            __sanitizer_annotate_contiguous_container(data_, data_ + capacity_, data_ + used, data_ + now_used);
#else
        static_cast<void>(used);
        static_cast<void>(now_used);
#endif
    }

    static T* allocate(size_t capacity) {
        if (capacity > static_cast<size_t>(-1) / 2 / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(::operator new(capacity * sizeof(T)));
    }

    // Room for `needed` elements, at least doubling, so that growing by a
    // little at a time costs amortized constant time per element.
    void grow_to(size_t needed) {
        if (needed > capacity_) reserve(needed < 2 * capacity_ ? 2 * capacity_ : needed);
    }

    // Moves the elements into `fresh`, which holds `capacity`, and frees the
    // old block (first all in use again, as the allocator expects it).
    void move_to(T* fresh, size_t capacity) noexcept {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (size_ > 0) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
        } else {
            for (size_t i = 0; i < size_; ++i) {
                ::new (static_cast<void*>(fresh + i)) T(static_cast<T&&>(data_[i]));
                data_[i].~T();
            }
        }
        annotate(size_, capacity_);
        ::operator delete(data_);
        data_ = fresh;
        capacity_ = capacity;
        annotate(capacity_, size_);
    }

    // The new element is made before the old ones move, since the
    // arguments may be one of them.
    template <class... Args>
    T& grow_and_emplace(Args&&... args) {
        const size_t capacity = capacity_ < 4 ? 4 : 2 * capacity_;
        T* fresh = allocate(capacity);
        T* made;
        try {
            made = ::new (static_cast<void*>(fresh + size_)) T(static_cast<Args&&>(args)...);
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
        move_to(fresh, capacity);
        annotate(size_, size_ + 1);
        ++size_;
        return *made;
    }

    void release() {
        clear();
        annotate(0, capacity_);
        ::operator delete(data_);
        data_ = nullptr;
        capacity_ = 0;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace vexa

// Maybe<T>: a value or nothing, with the members of an optional that the
// engine uses. Trivially copyable when T is.
#pragma once

#include <new>
#include <type_traits>

#include "support/assert.h"

namespace vexa {

struct Nothing {
    // Taking an int leaves Nothing without a default constructor, so empty braces never convert to
    // it; kNothing is the value to pass.
    explicit constexpr Nothing(int) {}
};
inline constexpr Nothing kNothing{0};

namespace maybe_detail {

// Chosen for a trivially copyable T. It declares no copy, move or destructor, so the implicit ones
// stay trivial and Maybe<T> can be copied as bytes, flag included.
template <class T, bool = std::is_trivially_copyable_v<T>>
struct Storage {
    constexpr Storage() : none() {}
    template <class... Args>
    void construct(Args&&... args) {
        ::new (static_cast<void*>(&value)) T(static_cast<Args&&>(args)...);
        has = true;
    }
    // Clearing the flag is enough, since a trivially copyable T has a trivial destructor.
    void destroy() { has = false; }

    union {
        char none;
        T value;
    };
    bool has = false;
};

// For any other T the union cannot copy or destroy its value by itself, so each member here
// consults `has` first.
template <class T>
struct Storage<T, false> {
    constexpr Storage() : none() {}
    Storage(const Storage& other) : none() {
        if (other.has) construct(other.value);
    }
    Storage(Storage&& other) noexcept : none() {
        // The source keeps its flag: it still holds a value, though a moved-from one.
        if (other.has) construct(static_cast<T&&>(other.value));
    }
    Storage& operator=(const Storage& other) {
        // Without this check, self-assignment would destroy the value it is about to copy.
        if (this != &other) {
            destroy();
            if (other.has) construct(other.value);
        }
        return *this;
    }
    Storage& operator=(Storage&& other) noexcept {
        if (this != &other) {
            destroy();
            if (other.has) construct(static_cast<T&&>(other.value));
        }
        return *this;
    }
    ~Storage() { destroy(); }

    template <class... Args>
    void construct(Args&&... args) {
        ::new (static_cast<void*>(&value)) T(static_cast<Args&&>(args)...);
        // Set only once the constructor has returned, so one that throws leaves the storage empty
        // and destroy() skips the value.
        has = true;
    }
    void destroy() {
        if (has) value.~T();
        has = false;
    }

    union {
        char none;
        T value;
    };
    bool has = false;
};

}  // namespace maybe_detail

template <class T>
class Maybe {
public:
    constexpr Maybe() = default;
    constexpr Maybe(Nothing) {}
    Maybe(const T& value) { storage_.construct(value); }
    Maybe(T&& value) { storage_.construct(static_cast<T&&>(value)); }

    bool has_value() const { return storage_.has; }
    explicit operator bool() const { return storage_.has; }
    T& operator*() {
        VEXA_ASSERT(storage_.has);
        return storage_.value;
    }
    const T& operator*() const {
        VEXA_ASSERT(storage_.has);
        return storage_.value;
    }
    T* operator->() {
        VEXA_ASSERT(storage_.has);
        return &storage_.value;
    }
    const T* operator->() const {
        VEXA_ASSERT(storage_.has);
        return &storage_.value;
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        // The old value is gone before the new one is made, so the arguments must not refer to it.
        storage_.destroy();
        storage_.construct(static_cast<Args&&>(args)...);
        return storage_.value;
    }
    void reset() { storage_.destroy(); }

private:
    maybe_detail::Storage<T> storage_;
};

}  // namespace vexa

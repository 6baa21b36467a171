// A pointer that threads read and publish without a lock: an acquire load,
// and a compare-and-swap that publishes only into a null pointer. With g++
// and clang (clang-cl included) the compilers' own atomic builtins, which
// cost no header; cl.exe has none of those, and gets std::atomic.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#include <atomic>
#define VEXA_STD_ATOMIC 1
#endif

namespace vexa {

template <class T>
class AtomicPointer {
public:
    constexpr AtomicPointer() = default;
    AtomicPointer(const AtomicPointer&) = delete;
    AtomicPointer& operator=(const AtomicPointer&) = delete;

    T* load_acquire() const {
#ifdef VEXA_STD_ATOMIC
        return pointer_.load(std::memory_order_acquire);
#else
        return __atomic_load_n(&pointer_, __ATOMIC_ACQUIRE);
#endif
    }

    // Stores `desired` if the pointer is still null and returns null; else
    // leaves it and returns the pointer that another thread published.
    T* publish(T* desired) {
        T* published = nullptr;
#ifdef VEXA_STD_ATOMIC
        pointer_.compare_exchange_strong(published, desired, std::memory_order_acq_rel, std::memory_order_acquire);
#else
        __atomic_compare_exchange_n(&pointer_, &published, desired, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
#endif
        return published;
    }

private:
#ifdef VEXA_STD_ATOMIC
    std::atomic<T*> pointer_{nullptr};
#else
    T* pointer_ = nullptr;
#endif
};

}  // namespace vexa

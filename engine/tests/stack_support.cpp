#include "stack_support.h"

#include <pthread.h>

#include <cstdint>

#if defined(_WIN32)
#include <malloc.h>
#else
#include <alloca.h>
#endif

namespace vexa::testing {
namespace {

// What is painted: all of the roomy stack but the room that the thread's
// start and the painting itself take.
constexpr size_t kPainted = kRoomyStack - (size_t{1} << 20);
constexpr uint32_t kPaint = 0x5ca1ab1eu;

void* run_job(void* job) {
    (*static_cast<const std::function<void()>*>(job))();
    return nullptr;
}

// Fills kPainted bytes below the caller's frame with kPaint; returns the
// lowest of them.
__attribute__((noinline)) uintptr_t paint_stack() {
    volatile uint32_t* area = static_cast<volatile uint32_t*>(alloca(kPainted));
    for (size_t i = 0; i < kPainted / sizeof(uint32_t); ++i) area[i] = kPaint;
    return reinterpret_cast<uintptr_t>(area);
}

// The lowest address at or above `low` whose word is no longer kPaint.
__attribute__((noinline)) uintptr_t lowest_changed(uintptr_t low) {
    const volatile uint32_t* area = reinterpret_cast<const volatile uint32_t*>(low);
    size_t i = 0;
    while (i < kPainted / sizeof(uint32_t) && area[i] == kPaint) ++i;
    return low + i * sizeof(uint32_t);
}

struct Measured {
    const std::function<void()>* job;
    size_t peak = 0;
};

void* run_measured(void* arg) {
    Measured* measured = static_cast<Measured*>(arg);
    volatile char top = 0;
    uintptr_t low = paint_stack();
    (*measured->job)();
    measured->peak = reinterpret_cast<uintptr_t>(&top) - lowest_changed(low);
    return nullptr;
}

bool run_thread(size_t stack_size, void* (*start)(void*), void* arg) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread;
    bool started = pthread_create(&thread, &attributes, start, arg) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    return started;
}

}  // namespace

bool run_on_stack(size_t stack_size, const std::function<void()>& job) {
    return run_thread(stack_size, run_job, const_cast<std::function<void()>*>(&job));
}

size_t peak_stack_of(const std::function<void()>& job) {
    Measured measured{&job};
    return run_thread(kRoomyStack, run_measured, &measured) ? measured.peak : 0;
}

}  // namespace vexa::testing

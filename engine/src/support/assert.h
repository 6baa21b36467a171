// VEXA_ASSERT(condition): a check of a precondition of the engine's own code
// (an index inside its array, a Maybe that holds a value, a slice inside its
// text). Compiled in where VEXA_CHECKS is defined, as the CMake build of the
// tests, the sanitizer layer and the fuzzers does; the crate's build leaves it
// out, so it costs users nothing. A failed check prints where and stops the
// process: it is a fault of the engine, not of its input, and no caller
// should recover from it.
#pragma once

#ifdef VEXA_CHECKS
namespace vexa {
[[noreturn]] void assertion_failed(const char* condition, const char* file, int line) noexcept;
}  // namespace vexa
#define VEXA_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::vexa::assertion_failed(#condition, __FILE__, __LINE__))
#else
// Unevaluated, so the condition's names still count as used.
#define VEXA_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif

/*
 * Prints the failed condition with its place to stderr, then aborts; empty unless VEXA_CHECKS is
 * defined.
 */
#include "support/assert.h"

#ifdef VEXA_CHECKS
#include <cstdio>
#include <cstdlib>

namespace vexa {

void assertion_failed(const char* condition, const char* file, int line) noexcept {
    std::fprintf(stderr, "%s:%d: vexa engine assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace vexa
#endif

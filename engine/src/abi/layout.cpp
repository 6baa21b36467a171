// The records that cross the C boundary, as src/bridge.rs declares them:
// a change on one side that the other misses fails to compile here (and
// there, where `const` assertions check the same sizes and alignments).
#include <cstddef>

#include "vexa/engine.h"

namespace {

// Checks the size, alignment and field offsets of the boundary records at compile time; it holds
// no code that runs. Records of fixed-width fields are pinned in bytes, and those made of pointers
// and lengths in multiples of kWord, so one set of numbers serves 32-bit and 64-bit targets.
constexpr size_t kWord = sizeof(void*);
static_assert(sizeof(size_t) == kWord && sizeof(int) <= kWord, "the layouts below count in pointer-sized words");

static_assert(sizeof(vexa_token) == 12 && alignof(vexa_token) == 4, "vexa_token");
static_assert(offsetof(vexa_token, flag) == 1 && offsetof(vexa_token, reserved) == 2, "vexa_token");
static_assert(offsetof(vexa_token, text_offset) == 4 && offsetof(vexa_token, text_len) == 8, "vexa_token");

// The pointer comes last, at byte 16, a multiple of its alignment for 4-byte and 8-byte words
// alike: 20 bytes in all with the former, 24 with the latter.
static_assert(sizeof(vexa_op) == 16 + kWord && alignof(vexa_op) == alignof(const char*), "vexa_op");
static_assert(offsetof(vexa_op, flag) == 1 && offsetof(vexa_op, reserved) == 2, "vexa_op");
static_assert(offsetof(vexa_op, span) == 4 && offsetof(vexa_op, copy) == 8, "vexa_op");
static_assert(offsetof(vexa_op, text_len) == 12 && offsetof(vexa_op, text) == 16, "vexa_op");

// The same numbers as vexa_op, which assemble relies on when it copies an op's bytes over a piece;
// `of` has to fill exactly the four bytes that `copy` starts at.
static_assert(sizeof(vexa_piece) == 16 + kWord && alignof(vexa_piece) == alignof(const char*), "vexa_piece");
static_assert(offsetof(vexa_piece, flag) == 1 && offsetof(vexa_piece, reserved) == 2, "vexa_piece");
static_assert(offsetof(vexa_piece, span) == 4 && offsetof(vexa_piece, of) == 8 && sizeof(vexa_piece::of) == 4,
              "vexa_piece");
static_assert(offsetof(vexa_piece, text_len) == 12 && offsetof(vexa_piece, text) == 16, "vexa_piece");

static_assert(sizeof(vexa_group_step) == 16 && alignof(vexa_group_step) == 4, "vexa_group_step");
static_assert(offsetof(vexa_group_step, groups) == 4 && offsetof(vexa_group_step, span) == 8, "vexa_group_step");
static_assert(offsetof(vexa_group_step, delimiter) == 12, "vexa_group_step");

// Four pairs of a pointer and a count, so the pairs start at words 0, 2, 4 and 6.
static_assert(sizeof(vexa_assembly) == 8 * kWord && alignof(vexa_assembly) == kWord, "vexa_assembly");
static_assert(offsetof(vexa_assembly, steps) == 2 * kWord && offsetof(vexa_assembly, text) == 4 * kWord,
              "vexa_assembly");
static_assert(offsetof(vexa_assembly, names) == 6 * kWord, "vexa_assembly");

// Six words of its own, then the eight of the vexa_assembly held by value: a field added there
// changes this total too.
static_assert(sizeof(vexa_result) == 14 * kWord && alignof(vexa_result) == kWord, "vexa_result");
static_assert(offsetof(vexa_result, ops) == kWord && offsetof(vexa_result, message) == 3 * kWord, "vexa_result");
static_assert(offsetof(vexa_result, owner) == 5 * kWord && offsetof(vexa_result, assembly) == 6 * kWord,
              "vexa_result");

static_assert(sizeof(vexa_identifier_rules) == 2 * kWord, "vexa_identifier_rules");

}  // namespace

// The input of the entry fuzz target, as raw bytes:
//
//   byte 0      the derive, modulo the derive count plus one (the last
//               number names no derive)
//   byte 1      flags (below)
//   bytes 2-3   the record count, little-endian, cut to what the bytes hold
//   then        that many records of 12 bytes, laid out as vexa_token
//   the rest    the arena
//
// Records and arena are copied into buffers of exactly their size, so that
// reading past either one is a sanitizer report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vexa/engine.h"

namespace vexa::fuzzing {

enum EntryFlag : uint8_t {
    kNullRecords = 1,  // pass no records pointer, with the count as given
    kNullArena = 2,    // pass no arena pointer, with the length as given
    kHugeCount = 4,    // claim more records than any buffer can hold:
    kWidestCount = 8,  //   VEXA_CALL_SITE of them, or with this flag SIZE_MAX
};

constexpr size_t kEntryHeader = 4;
static_assert(sizeof(vexa_token) == 12, "records are 12 bytes at the boundary");

struct EntryInput {
    size_t derive = 0;
    uint8_t flags = 0;
    std::vector<vexa_token> tokens;
    std::vector<char> arena;
};

inline EntryInput decode_entry_input(const uint8_t* data, size_t size) {
    EntryInput in;
    if (size < kEntryHeader) return in;
    in.derive = data[0] % (vexa_derive_count() + 1);
    in.flags = data[1];
    size_t count = static_cast<size_t>(data[2]) | static_cast<size_t>(data[3]) << 8;
    size_t room = (size - kEntryHeader) / sizeof(vexa_token);
    if (count > room) count = room;
    in.tokens.resize(count);
    if (count > 0) std::memcpy(in.tokens.data(), data + kEntryHeader, count * sizeof(vexa_token));
    const uint8_t* arena = data + kEntryHeader + count * sizeof(vexa_token);
    in.arena.assign(arena, data + size);
    return in;
}

inline std::string encode_entry_input(size_t derive, uint8_t flags, const std::vector<vexa_token>& tokens,
                                      const std::string& arena) {
    std::string out;
    out += static_cast<char>(derive);
    out += static_cast<char>(flags);
    out += static_cast<char>(tokens.size() & 0xff);
    out += static_cast<char>((tokens.size() >> 8) & 0xff);
    out.append(reinterpret_cast<const char*>(tokens.data()), tokens.size() * sizeof(vexa_token));
    out += arena;
    return out;
}

}  // namespace vexa::fuzzing

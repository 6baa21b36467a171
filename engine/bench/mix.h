// The items of a generated user crate (bench/gen_user_crate.py's items.txt),
// lexed, with the derives each one carries.
#pragma once

#include <string>
#include <vector>

#include "text/lexer.h"

namespace vexa::bench {

struct MixItem {
    size_t index = 0;
    std::vector<size_t> derives;  // registry positions
    LexedSource tokens;
};

// Reads and lexes every item; throws std::runtime_error naming the fault.
std::vector<MixItem> read_mix(const std::string& path);

// Lexes one item's source; throws std::runtime_error when it does not lex.
LexedSource lex_item(const std::string& source);

// The registry position of a derive name; throws when there is none.
size_t derive_index(const std::string& name);

}  // namespace vexa::bench

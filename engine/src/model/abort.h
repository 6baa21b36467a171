// The abort channel: a derive's own check refuses the item with a message.
#pragma once

#include <string>

namespace vexa {

struct Abort {
    std::string message;
};

[[noreturn]] inline void abort_expansion(std::string message) { throw Abort{std::move(message)}; }

}  // namespace vexa

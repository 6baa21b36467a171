// The abort channel: a derive's own check refuses the item with a message.
#pragma once

#include "support/str.h"
#include "support/text.h"

namespace vexa {

struct Abort {
    Text message;
};

[[noreturn]] inline void abort_expansion(Text message) { throw Abort{static_cast<Text&&>(message)}; }
[[noreturn]] inline void abort_expansion(Str message) { throw Abort{Text(message)}; }

}  // namespace vexa

// What the engine throws when it finds a fault of its own or of its input,
// not of the user's item: the C entry reports it as an internal error.
#pragma once

#include "support/text.h"

namespace vexa {

struct InternalError {
    explicit InternalError(Text text) : message(static_cast<Text&&>(text)) {}
    explicit InternalError(Str text) : message(text) {}
    const char* what() const { return message.data(); }

    Text message;
};

}  // namespace vexa

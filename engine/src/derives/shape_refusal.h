// The refusal of an item whose shape a derive's row does not accept.
#pragma once

#include "derives/registry.h"

namespace vexa {

// Aborts with the message that `row`'s accepted shapes give for `shape`;
// returns when the row accepts it.
void refuse_unaccepted_shape(const DeriveEntry& row, const Input& tokens, const ItemShape& shape);

}  // namespace vexa

#include "model/identifier.h"

#include "lexical/ident.h"
#include "model/abort.h"

namespace vexa {

Op identifier(std::string_view text, TokenIndex span) {
    if (!is_identifier(text)) abort_expansion("`" + debug_string(text) + "` is not a valid identifier");
    return ident_op(text, span);
}

}  // namespace vexa

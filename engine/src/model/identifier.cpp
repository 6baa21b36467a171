#include "model/identifier.h"

#include <algorithm>
#include <string>

#include "lexical/ident.h"
#include "model/abort.h"

namespace vexa {

namespace {

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The rules' debug form: into a first buffer that fits most texts, and once
// more into one of the size they asked for when it does not.
std::string debug_form_by(const vexa_identifier_rules& rules, std::string_view text) {
    std::string out(2 * text.size() + 2, '\0');
    size_t length = rules.debug_form(text.data(), text.size(), &out[0], out.size());
    if (length > out.size()) {
        out.resize(length);
        length = std::min(length, rules.debug_form(text.data(), text.size(), &out[0], out.size()));
    }
    out.resize(length);
    return out;
}

}  // namespace

Op identifier(std::string_view text, Span span, const vexa_identifier_rules* rules) {
    const bool by_engine = !rules || is_ascii(text);
    const bool accepted = by_engine ? is_identifier(text) : rules->is_identifier(text.data(), text.size()) != 0;
    if (!accepted) {
        const std::string shown = by_engine ? debug_string(text) : debug_form_by(*rules, text);
        abort_expansion("`" + shown + "` is not a valid identifier");
    }
    return ident_op(text, span);
}

}  // namespace vexa

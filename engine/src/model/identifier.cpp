#include "model/identifier.h"

#include "lexical/ident.h"
#include "model/abort.h"

namespace vexa {

namespace {

// The rules' debug form: into a first buffer that fits most texts, and once
// more into one of the size they asked for when it does not.
Text debug_form_by(const vexa_identifier_rules& rules, Str text) {
    Text out(2 * text.size() + 2, '\0');
    size_t length = rules.debug_form(text.data(), text.size(), &out[0], out.size());
    if (length > out.size()) {
        out.resize(length);
        const size_t second = rules.debug_form(text.data(), text.size(), &out[0], out.size());
        if (second < length) length = second;
    }
    out.resize(length);
    return out;
}

}  // namespace

Op identifier(Str text, Span span, const vexa_identifier_rules* rules) {
    const bool by_engine = !rules || is_ascii(text);
    const bool accepted = by_engine ? is_identifier(text) : rules->is_identifier(text.data(), text.size()) != 0;
    if (!accepted) {
        const Text shown = by_engine ? debug_string(text) : debug_form_by(*rules, text);
        abort_expansion("`" + shown + "` is not a valid identifier");
    }
    return ident_op(text, span);
}

}  // namespace vexa

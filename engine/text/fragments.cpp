/*
 * Copies the lexed records into new vectors, leaving out the `$` of each fragment and changing the
 * delimiter of its group, with tokens, starts and ends kept in step by index.
 */
#include "text/fragments.h"

namespace vexa {

namespace {

bool is_fragment_marker(const LexedSource& lexed, size_t i, const std::string& arena) {
    const vexa_token& t = lexed.tokens[i];
    return t.kind == VEXA_TOKEN_PUNCT && arena.compare(t.text_offset, t.text_len, "$") == 0 &&
           i + 1 < lexed.tokens.size() && lexed.tokens[i + 1].kind == VEXA_TOKEN_GROUP_OPEN &&
           lexed.tokens[i + 1].flag == VEXA_DELIM_PARENTHESIS;
}

}  // namespace

void make_fragments_invisible(LexedSource& lexed) {
    LexedSource out;
    out.arena = std::move(lexed.arena);
    std::vector<bool> fragment_stack;  // per open group: is it a fragment?
    for (size_t i = 0; i < lexed.tokens.size(); ++i) {
        vexa_token t = lexed.tokens[i];
        if (is_fragment_marker(lexed, i, out.arena)) {
            // Moving on to the parenthesis drops the `$` record, and the positions pushed below
            // are the parenthesis's own.
            t = lexed.tokens[++i];
            t.flag = VEXA_DELIM_NONE;
            fragment_stack.push_back(true);
        } else if (t.kind == VEXA_TOKEN_GROUP_OPEN) {
            fragment_stack.push_back(false);
        } else if (t.kind == VEXA_TOKEN_GROUP_CLOSE) {
            // In `$(a(b))` the inner `)` pops false and stays visible; the outer one pops true.
            if (fragment_stack.back()) t.flag = VEXA_DELIM_NONE;
            fragment_stack.pop_back();
        }
        out.tokens.push_back(t);
        out.starts.push_back(lexed.starts[i]);
        out.ends.push_back(lexed.ends[i]);
    }
    lexed = std::move(out);
}

}  // namespace vexa

/*
 * Answers questions about a lexed item: the name it declares, how to describe its kind, and
 * whether an enum has a given variant. The first two read token text from the source's arena,
 * while the variant search walks the token trees of the parsed input; names lose their `r#` in
 * both.
 */
#include "vexa_expand_item_paths.h"

#include <utility>

#include "text/std_strings.h"
#include "vexa_expand_cfg.h"

namespace vexa::tools {

namespace {

std::string without_raw_prefix(std::string name) { return name.rfind("r#", 0) == 0 ? name.substr(2) : name; }

}  // namespace

std::string item_name(const LexedSource& source, const SourceItem& item) {
    // A name index equal to the keyword's marks an item without a name, except for a macro call,
    // where that token is still read as the name.
    if (item.name == item.keyword && item.kind != SourceItemKind::MacroCall) return std::string();
    const vexa_token& name = source.tokens[item.name];
    if (name.kind != VEXA_TOKEN_IDENT) return std::string();
    return without_raw_prefix(source.arena.substr(name.text_offset, name.text_len));
}

std::string kind_described(const LexedSource& source, const SourceItem& item) {
    if (item.kind == SourceItemKind::Function) return "a function";
    const vexa_token& keyword = source.tokens[item.keyword];
    const std::string word = source.arena.substr(keyword.text_offset, keyword.text_len);
    for (const auto& kind : {std::pair<const char*, const char*>{"const", "a constant"}, {"static", "a static"},
                             {"trait", "a trait"}, {"type", "a type alias"}, {"macro_rules", "a macro"}})
        if (word == kind.first) return kind.second;
    return "an item";
}

bool is_variant_of(const Input& input, const SourceItem& item, const std::string& name) {
    // Moves by whole trees, so the first brace group met at this level is taken as the enum's
    // body.
    for (TokenIndex i(item.name); i < TokenIndex(item.end); i = input.next_tree(i)) {
        if (!input.is_open(i, Delimiter::Brace)) continue;
        for (const TokenRange& piece : comma_pieces(input, input.contents(i))) {
            TokenIndex at = piece.begin;
            while (at + 1 < piece.end && input.is_punct(at, '#')) at = input.next_tree(at + 1);
            // `name` must come without `r#`, since only the variant's side is stripped here.
            if (at < piece.end && input.kind(at) == TokenKind::Ident &&
                without_raw_prefix(std_string(input.text(at))) == name)
                return true;
        }
        return false;
    }
    return false;
}

}  // namespace vexa::tools

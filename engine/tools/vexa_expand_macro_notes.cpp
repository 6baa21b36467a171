/*
 * Prints notes on standard error about code that macros would produce and that the output does not
 * show. `note` is called item by item and remembers in `macros_` each `macro_rules` definition it
 * meets, which later decides whether a call of that macro deserves a note. Definitions must
 * therefore be passed before their calls. For other items it looks through the leading attributes
 * for attribute macros.
 */
#include "vexa_expand_macro_notes.h"

#include <cstdio>
#include <string_view>

#include "text/std_strings.h"
#include "vexa_expand_item_paths.h"

namespace vexa::tools {

namespace {

// The attributes that neither the compiler nor a tool (`rustfmt::skip`)
// owns are attribute macros, or another derive's helpers after a `derive`.
bool is_builtin_attribute(std::string_view name) {
    // Only the first segment of a path is compared, so `rustfmt` covers `rustfmt::skip`.
    static const char* const kBuiltin[] = {
        "allow", "automatically_derived", "cfg", "cfg_attr", "clippy", "cold", "collapse_debuginfo", "coverage",
        "debugger_visualizer", "deny", "deprecated", "derive", "diagnostic", "doc", "expect", "export_name",
        "forbid", "global_allocator", "ignore", "inline", "link", "link_name", "link_section", "macro_export",
        "macro_use", "must_use", "no_mangle", "non_exhaustive", "path", "proc_macro", "proc_macro_attribute",
        "proc_macro_derive", "repr", "rustfmt", "should_panic", "target_feature", "test", "track_caller", "unsafe",
        "used", "vexa_traits", "warn"};
    for (const char* builtin : kBuiltin)
        if (name == builtin) return true;
    return false;
}

}  // namespace

void MacroNotes::note(const Input& input, const LexedSource& source, const FileText& text, const std::string& file,
                      const SourceItem& item) {
    auto at = [&](uint32_t record) { return file + ":" + std::to_string(source.starts[record].line); };
    if (item.kind == SourceItemKind::Other && input.is_ident(TokenIndex(item.keyword), "macro_rules")) {
        // Steps token by token rather than by trees, so a `derive` nested anywhere in the rules
        // counts.
        bool derives = false;
        for (TokenIndex i(item.keyword); i < TokenIndex(item.end) && !derives; ++i)
            derives = input.is_ident(i, "derive");
        macros_.emplace_back(item_name(source, item), derives);
        return;
    }
    if (item.kind == SourceItemKind::MacroCall) {
        // A macro of the crate, defined before, makes no derived item when its rules name no derive.
        for (auto it = macros_.rbegin(); it != macros_.rend(); ++it)
            if (it->first == item_name(source, item)) {
                // The search runs backwards, so the latest definition of a name decides. A macro
                // that was never recorded gets the note as well.
                if (!it->second) return;
                break;
            }
        std::fprintf(stderr, "note: %s: items made by `%s!` are not shown\n", at(item.keyword).c_str(),
                     item_name(source, item).c_str());
        return;
    }
    // Each turn covers one `#[...]`, and the walk ends at the first token that is not an
    // attribute, such as `pub`.
    for (TokenIndex i(item.begin); i + 1 < TokenIndex(item.keyword) && input.is_punct(i, '#') &&
                                   input.is_open(i + 1, Delimiter::Bracket);
         i = input.next_tree(i + 1)) {
        const TokenRange inner = input.contents(i + 1);
        if (inner.empty() || input.kind(inner.begin) != TokenKind::Ident) continue;
        const std::string_view name = std_view(input.text(inner.begin));
        if (name == "derive") return;  // what follows are helpers of the derives
        if (is_builtin_attribute(name)) continue;
        TokenIndex path_end = inner.begin + 1;
        // Extends over `::name` three tokens at a time, so `a::b` moves `path_end` from 1 to 4
        // past the start.
        while (path_end + 2 < inner.end && input.is_punct(path_end, ':') && input.kind(path_end + 2) == TokenKind::Ident)
            path_end += 3;
        // `records_text` takes an inclusive last record, hence the `- 1`. The loop goes on, so an
        // item with two such attributes gets two notes.
        std::fprintf(stderr, "note: %s: what `#[%s]` makes of this item is not shown\n", at(i.value()).c_str(),
                     text.records_text(source, inner.begin.value(), path_end.value() - 1).c_str());
    }
}

}  // namespace vexa::tools

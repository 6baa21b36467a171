// The crate's files are read in module order; each one's text is kept as
// written, with edits: what a false `#[cfg]` is on removed, a derived item
// as its derives receive it (cfg_attr and cfg decided, vexa_expand_strip.h)
// and, after it, a placeholder line for its generated code
// (vexa_expand_placeholders.h); a `mod name;` replaced by `mod name { ... }`
// holding its file, indented.
#include "vexa_expand_crate.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "derives/registry.h"
#include "parser/parser.h"
#include "text/items.h"
#include "text/lexer.h"
#include "text/std_strings.h"
#include "vexa/engine.h"
#include "vexa_expand_color.h"
#include "vexa_expand_declared.h"
#include "vexa_expand_file_text.h"
#include "vexa_expand_layout.h"
#include "vexa_expand_modules.h"
#include "vexa_expand_placeholders.h"
#include "vexa_expand_report.h"
#include "vexa_expand_strip.h"

namespace vexa::tools {

namespace {

constexpr int kMaxFileDepth = 64;

std::string shown_path(const std::string& path) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        const std::string prefix = std::string(cwd) + "/";
        if (path.rfind(prefix, 0) == 0) return path.substr(prefix.size());
    }
    return path;
}

std::string directory_of(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

std::string without_raw_prefix(std::string name) { return name.rfind("r#", 0) == 0 ? name.substr(2) : name; }

// The attributes that neither the compiler nor a tool (`rustfmt::skip`)
// owns are attribute macros, or another derive's helpers after a `derive`.
bool is_builtin_attribute(std::string_view name) {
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

// What an item path names, for the message when it is no struct, enum, union or module.
std::string kind_described(const LexedSource& source, const SourceItem& item) {
    if (item.kind == SourceItemKind::Function) return "a function";
    const vexa_token& keyword = source.tokens[item.keyword];
    const std::string word = source.arena.substr(keyword.text_offset, keyword.text_len);
    for (const auto& kind : {std::pair<const char*, const char*>{"const", "a constant"}, {"static", "a static"},
                             {"trait", "a trait"}, {"type", "a type alias"}, {"macro_rules", "a macro"}})
        if (word == kind.first) return kind.second;
    return "an item";
}

class CrateExpander {
public:
    explicit CrateExpander(const CrateOptions& options) : options_(options) {
        item_path_ = options.item_path.rfind("crate::", 0) == 0 ? options.item_path.substr(7) : options.item_path;
    }

    int run() {
        const ModuleFolders root{directory_of(options_.root_file), directory_of(options_.root_file)};
        bool removed = false;  // a crate root's `#![cfg]` is cargo's business
        std::string crate = file_text(options_.root_file, {}, root, 0, removed);
        if (!item_path_.empty()) {
            if (!found_item_ && !wrong_kind_.empty()) {
                std::fprintf(stderr, "error: `%s` %s\n", options_.item_path.c_str(), wrong_kind_.c_str());
                return 1;
            }
            if (!found_item_) {
                std::fprintf(stderr, "error: the crate has no struct, enum, union or module `%s`\n",
                             options_.item_path.c_str());
                return 1;
            }
            crate = item_text_;
        }
        std::vector<std::pair<size_t, size_t>> generated;
        std::string out = generated_.substituted(crate, options_.use_rustfmt && !options_.ugly, &generated);
        if (options_.color) out = colored(out, generated);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return ok_ ? 0 : 1;
    }

private:
    struct FileState {
        const FileText& file;
        const LexedSource& source;
        const Input& input;
        const Reporter& reporter;
        std::vector<Edit>& edits;
    };

    // The file's text, its items' generated code and its modules' files in
    // place; `removed` set when a `#![cfg]` of the file is false.
    std::string file_text(const std::string& path, const std::vector<std::string>& module,
                          const ModuleFolders& folders, int depth, bool& removed_by_cfg) {
        std::string raw;
        if (!read_input(path, raw)) {
            std::fprintf(stderr, "error: cannot read %s: %s\n", shown_path(path).c_str(), std::strerror(errno));
            ok_ = false;
            return std::string();
        }
        const FileText file(raw);
        const Reporter reporter(shown_path(path), source_lines(raw));
        LexedSource source;
        LexError lex_error;
        if (!lex(file.text, source, lex_error)) {
            reporter.error(lex_error.message, lex_error.location, lex_error.location,
                           {"the text is not Rust source that rustc would lex"});
            ok_ = false;
            return file.text;
        }
        std::vector<Edit> edits = kept_lines(file, source);
        const DeriveAliases aliases = derive_aliases(source);
        const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
        FileState state{file, source, input, reporter, edits};
        CfgStripper inner(input, options_.cfg);
        removed_by_cfg = inner.inner_attributes() == Truth::False;
        report_undecided(state, inner);
        if (removed_by_cfg) return std::string();
        const std::vector<SourceItem> items = every_item(source);
        std::vector<bool> removed(items.size(), false);
        // The `mod name;` declarations that stay, with a `path` that a cfg_attr gives them.
        std::vector<std::pair<const SourceItem*, std::string>> kept_modules;
        size_t chosen_begin = 0, chosen_end = 0, chosen_indent = 0;
        std::string chosen_line;
        bool chosen = false;
        for (size_t k = 0; k < items.size(); ++k) {
            const SourceItem& item = items[k];
            if (item.parent >= 0 && removed[static_cast<size_t>(item.parent)]) {
                removed[k] = true;
                continue;
            }
            const std::string name = item_name(source, item);
            const std::string path = item_path(module, item.module, name);
            // With an item path, the items outside it are looked at only for their cfg, silently.
            const bool shown = item_path_.empty() || path == item_path_ || path.rfind(item_path_ + "::", 0) == 0;
            CfgStripper stripper(input, options_.cfg);
            const Truth holds = stripper.attributes(TokenIndex(item.begin), TokenIndex(item.keyword));
            if (shown) report_undecided(state, stripper);
            if (holds == Truth::False) {
                removed[k] = true;
                edits.push_back(removal(file, source, item));
                continue;
            }
            if (item.kind == SourceItemKind::ModuleFile) kept_modules.emplace_back(&item, path_given(input, stripper.edits()));
            const bool derived = item.kind == SourceItemKind::Struct || item.kind == SourceItemKind::Enum ||
                                 item.kind == SourceItemKind::Union;
            std::string line;
            if (shown) {
                note_macros(state, item);
                for (const CfgEdit& edit : stripper.edits()) edits.push_back(text_edit(file, source, edit));
                const size_t attribute_edits = stripper.edits().size();
                if (derived) {
                    stripper.body(TokenIndex(item.keyword), TokenIndex(item.name), TokenIndex(item.end));
                    report_undecided(state, stripper);
                    for (size_t e = attribute_edits; e < stripper.edits().size(); ++e)
                        edits.push_back(text_edit(file, source, stripper.edits()[e]));
                    const std::string chunk = generated_code(state, item, stripper.edits(), aliases);
                    line = chunk.empty() ? std::string() : generated_.placeholder(chunk);
                    if (!line.empty()) edits.push_back(insertion_after(file, source, item, line));
                }
            }
            if (item_path_.empty() || name.empty()) continue;
            if (path == item_path_) {
                if (derived || item.kind == SourceItemKind::Module || item.kind == SourceItemKind::ModuleFile) {
                    chosen = true;
                    chosen_begin = file.offset(source.starts[item.begin]);
                    chosen_end = file.offset(source.ends[item.end - 1]);
                    chosen_indent = file.indentation(chosen_begin).size();
                    chosen_line = line;
                } else if (item.kind != SourceItemKind::MacroCall) {
                    wrong_kind_ = "names " + kind_described(source, item) + "; give a struct, enum, union or module";
                }
            } else if (item.kind == SourceItemKind::Enum && item_path_.rfind(path + "::", 0) == 0 &&
                       is_variant(input, item, item_path_.substr(path.size() + 2))) {
                wrong_kind_ = "names a variant of enum `" + path + "`; give the enum, or its module";
            }
        }
        for (const ModuleDeclaration& declaration : module_declarations(input, options_.cfg)) {
            const SourceItem* kept = nullptr;
            ModuleDeclaration loaded = declaration;
            for (const auto& item : kept_modules) {
                if (item.first->keyword != declaration.keyword.value()) continue;
                kept = item.first;
                if (!item.second.empty()) loaded.path_attribute = item.second;
            }
            std::string inline_path;
            for (const std::string& part : declaration.inline_path) inline_path += (inline_path.empty() ? "" : "::") + part;
            const std::string path = item_path(module, inline_path, declaration.name);
            const bool on_the_way = item_path_.empty() || (item_path_ + "::").rfind(path + "::", 0) == 0 ||
                                    path.rfind(item_path_ + "::", 0) == 0;
            if (kept && on_the_way) module_edit(state, *kept, loaded, module, folders, depth);
        }
        if (chosen) {
            found_item_ = true;
            item_text_ = dedented(applied(file.text, edits, chosen_begin, chosen_end), chosen_indent) + "\n" + chosen_line;
        }
        return applied(file.text, edits, 0, file.text.size());
    }

    static std::string item_name(const LexedSource& source, const SourceItem& item) {
        if (item.name == item.keyword && item.kind != SourceItemKind::MacroCall) return std::string();
        const vexa_token& name = source.tokens[item.name];
        if (name.kind != VEXA_TOKEN_IDENT) return std::string();
        return without_raw_prefix(source.arena.substr(name.text_offset, name.text_len));
    }

    static std::string item_path(const std::vector<std::string>& module, const std::string& inline_path,
                                 const std::string& name) {
        std::string path;
        for (const std::string& part : module) path += part + "::";
        if (!inline_path.empty()) path += inline_path + "::";
        return path + name;
    }

    // The value of a `#[path = "..."]` that the edits leave (from a cfg_attr that holds), or "".
    static std::string path_given(const Input& input, const std::vector<CfgEdit>& edits) {
        std::string path;
        for (const CfgEdit& edit : edits)
            for (const KeptAttribute& kept : edit.attributes) {
                const TokenIndex b = kept.inner.begin;
                if (kept.inner.end == b + 3 && input.is_ident(b, "path") && input.is_punct(b + 1, '=') &&
                    input.kind(b + 2) == TokenKind::Literal)
                    plain_string_value(std_view(input.text(b + 2)), path);
            }
        return path;
    }

    // Whether `name` is a variant of the enum `item`.
    static bool is_variant(const Input& input, const SourceItem& item, const std::string& name) {
        for (TokenIndex i(item.name); i < TokenIndex(item.end); i = input.next_tree(i)) {
            if (!input.is_open(i, Delimiter::Brace)) continue;
            for (const TokenRange& piece : comma_pieces(input, input.contents(i))) {
                TokenIndex at = piece.begin;
                while (at + 1 < piece.end && input.is_punct(at, '#')) at = input.next_tree(at + 1);
                if (at < piece.end && input.kind(at) == TokenKind::Ident &&
                    without_raw_prefix(std_string(input.text(at))) == name)
                    return true;
            }
            return false;
        }
        return false;
    }

    // The edit that removes an item with its line, as a false cfg does.
    static Edit removal(const FileText& file, const LexedSource& source, const SourceItem& item) {
        size_t begin = file.offset(source.starts[item.begin]), end = file.offset(source.ends[item.end - 1]);
        file.widen_to_lines(begin, end);
        return {begin, end, std::string()};
    }

    // A cfg edit as an edit of the file's text; what is removed takes its
    // line with it when it stands alone there, else the blanks after it.
    static Edit text_edit(const FileText& file, const LexedSource& source, const CfgEdit& edit) {
        std::string text;
        for (const KeptAttribute& kept : edit.attributes) {
            if (!text.empty()) text += ' ';
            text += "#[" + file.records_text(source, kept.inner.begin.value(), kept.inner.end.value() - 1) + "]";
        }
        size_t begin = file.offset(source.starts[edit.begin.value()]);
        size_t end = file.offset(source.ends[edit.end.value() - 1]);
        if (text.empty() && !file.widen_to_lines(begin, end))
            while (end < file.text.size() && (file.text[end] == ' ' || file.text[end] == '\t')) ++end;
        return {begin, end, text};
    }

    // Lines that begin inside a literal keep their text exactly: no indentation.
    static std::vector<Edit> kept_lines(const FileText& file, const LexedSource& source) {
        std::vector<Edit> edits;
        for (size_t i = 0; i < source.tokens.size(); ++i) {
            if (source.tokens[i].kind != VEXA_TOKEN_LITERAL) continue;
            for (uint32_t line = source.starts[i].line + 1; line <= source.ends[i].line; ++line)
                edits.push_back({file.line_starts[line - 1], file.line_starts[line - 1], std::string(1, kKeepLine)});
        }
        return edits;
    }

    // After the item's line, or right after the item when a token or a
    // block comment follows it on that line (the next line might be inside them).
    static Edit insertion_after(const FileText& file, const LexedSource& source, const SourceItem& cut,
                                const std::string& placeholder_line) {
        const size_t end = file.offset(source.ends[cut.end - 1]);
        const bool alone = cut.end >= source.tokens.size() || source.starts[cut.end].line > source.ends[cut.end - 1].line;
        const std::string indent = file.indentation(file.offset(source.starts[cut.begin]));
        size_t newline = file.text.find('\n', end);
        if (!alone) return {end, end, "\n" + indent + placeholder_line};
        if (newline != std::string::npos && file.text.substr(end, newline - end).find("/*") == std::string::npos)
            return {newline + 1, newline + 1, indent + placeholder_line};
        if (newline == std::string::npos && file.text.substr(end).find("/*") == std::string::npos)
            return {file.text.size(), file.text.size(), "\n" + indent + placeholder_line};
        return {end, end, "\n" + indent + placeholder_line};
    }

    // Each predicate that cannot be decided is named once in the whole crate.
    void report_undecided(const FileState& state, CfgStripper& stripper) {
        for (const UndecidedPredicate& u : stripper.take_undecided()) {
            bool seen = false;
            for (const std::string& text : reported_predicates_) seen = seen || text == u.text;
            if (seen) continue;
            reported_predicates_.push_back(u.text);
            const TokenIndex open = u.pound + (state.input.is_punct(u.pound + 1, '!') ? 2 : 1);  // `#![...]` or `#[...]`
            const TokenIndex close = state.input.close_of(open);
            state.reporter.report(
                "warning",
                "cannot decide whether `" + u.text + "` holds; " +
                    (u.in_cfg_attr ? "this cfg_attr is left as written (its derives are not expanded)"
                                   : "what this cfg is on is shown"),
                state.source.starts[u.pound.value()], state.source.ends[close.value()],
                {"it is no cfg of the target, no feature and no `--cfg`; give it with `--cfg` or `--features`"});
        }
    }

    // Items that a macro makes cannot be read from the source: said once per
    // invocation. The crate's own `macro_rules!` are remembered on the way.
    void note_macros(const FileState& state, const SourceItem& item) {
        const Input& input = state.input;
        auto at = [&](uint32_t record) { return state.reporter.file() + ":" + std::to_string(state.source.starts[record].line); };
        if (item.kind == SourceItemKind::Other && input.is_ident(TokenIndex(item.keyword), "macro_rules")) {
            bool derives = false;
            for (TokenIndex i(item.keyword); i < TokenIndex(item.end) && !derives; ++i)
                derives = input.is_ident(i, "derive");
            macros_.emplace_back(item_name(state.source, item), derives);
            return;
        }
        if (item.kind == SourceItemKind::MacroCall) {
            // A macro of the crate, defined before, makes no derived item when its rules name no derive.
            for (auto it = macros_.rbegin(); it != macros_.rend(); ++it)
                if (it->first == item_name(state.source, item)) {
                    if (!it->second) return;
                    break;
                }
            std::fprintf(stderr, "note: %s: items made by `%s!` are not shown\n", at(item.keyword).c_str(),
                         item_name(state.source, item).c_str());
            return;
        }
        for (TokenIndex i(item.begin); i + 1 < TokenIndex(item.keyword) && input.is_punct(i, '#') &&
                                       input.is_open(i + 1, Delimiter::Bracket);
             i = input.next_tree(i + 1)) {
            const TokenRange inner = input.contents(i + 1);
            if (inner.empty() || input.kind(inner.begin) != TokenKind::Ident) continue;
            const std::string_view name = std_view(input.text(inner.begin));
            if (name == "derive") return;  // what follows are helpers of the derives
            if (is_builtin_attribute(name)) continue;
            TokenIndex path_end = inner.begin + 1;
            while (path_end + 2 < inner.end && input.is_punct(path_end, ':') && input.kind(path_end + 2) == TokenKind::Ident)
                path_end += 3;
            std::fprintf(stderr, "note: %s: what `#[%s]` makes of this item is not shown\n", at(i.value()).c_str(),
                         state.file.records_text(state.source, inner.begin.value(), path_end.value() - 1).c_str());
        }
    }

    void module_edit(const FileState& state, const SourceItem& item, const ModuleDeclaration& declaration,
                     const std::vector<std::string>& module, const ModuleFolders& folders, int depth) {
        const FileText& file = state.file;
        const LexedSource& source = state.source;
        std::string child_file;
        ModuleFolders child;
        std::vector<std::string> tried;
        if (depth >= kMaxFileDepth || !module_file(folders, declaration, child_file, child, tried)) {
            std::string looked;
            for (const std::string& t : tried) looked += (looked.empty() ? "" : ", ") + shown_path(t);
            state.reporter.report(
                "warning",
                depth >= kMaxFileDepth ? "modules nested too deeply; `mod " + declaration.name + ";` is shown as written"
                                       : "file not found for module `" + declaration.name + "`; it is shown as written",
                source.starts[declaration.keyword.value()], source.ends[declaration.semicolon.value()],
                {"looked for " + looked});
            return;
        }
        std::vector<std::string> child_module = module;
        for (const std::string& part : declaration.inline_path) child_module.push_back(part);
        child_module.push_back(declaration.name);
        bool removed = false;
        const std::string contents = file_text(child_file, child_module, child, depth + 1, removed);
        if (removed) {
            state.edits.push_back(removal(file, source, item));
            return;
        }
        const size_t begin = file.offset(source.starts[declaration.keyword.value()]);
        const std::string indent = file.indentation(begin);
        const std::string name(source.arena.substr(source.tokens[declaration.keyword.value() + 1].text_offset,
                                                   source.tokens[declaration.keyword.value() + 1].text_len));
        state.edits.push_back({begin, file.offset(source.ends[declaration.semicolon.value()]),
                               "mod " + name + " {\n" + indented(contents, indent + "    ") + indent + "}"});
    }

    // The code that the item's own derives of this crate generate, one
    // derive after the other, for the item as the compiler hands it over.
    std::string generated_code(const FileState& state, const SourceItem& cut, const std::vector<CfgEdit>& edits,
                               const DeriveAliases& aliases) {
        std::vector<uint32_t> origin;
        const LexedSource item = stripped_records(state.source, state.input, TokenIndex(cut.begin), TokenIndex(cut.end),
                                                  edits, origin);
        std::vector<size_t> derives;
        bool generic = false;
        try {
            const Input input(item.tokens.data(), item.tokens.size(), item.arena.data(), item.arena.size());
            const ParseOutcome parsed = parse_item(input);
            if (!parsed.ok) {
                report_parse_failure(state, item, origin, parsed, aliases);
                return std::string();
            }
            derives = declared_derives(input, parsed.item, aliases, &options_.cfg);
            generic = parsed.item.name + 1 < TokenIndex(static_cast<uint32_t>(item.tokens.size())) &&
                      input.is_punct(parsed.item.name + 1, '<');
        } catch (const MalformedInput& malformed) {
            std::fprintf(stderr, "vexa-expand: internal error: %s\n", malformed.what());
            ok_ = false;
            return std::string();
        }
        std::string chunk;
        for (size_t derive : derives) {
            vexa_result result;
            vexa_expand(derive, item.tokens.data(), item.tokens.size(), item.arena.data(), item.arena.size(), &result);
            if (result.status == VEXA_EXPANDED) {
                chunk += write_ops(result.ops, result.op_count, item, 0, options_.ugly ? Layout::Raw : Layout::Lines, false) +
                         "\n";
            } else {
                const std::string message(result.message, result.message_len);
                std::vector<std::string> notes;
                if (result.status == VEXA_ABORTED)
                    notes.push_back(std::string("#[derive(") + kRegistry[derive].derive_name +
                                    ")] aborted; rustc reports this as `proc-macro derive panicked` with this message");
                state.reporter.error(result.status == VEXA_ABORTED ? message : "internal error of the engine: " + message,
                                     state.source.starts[cut.name], state.source.ends[cut.name], notes);
                ok_ = false;
            }
            vexa_release(&result);
        }
        if (generic && !chunk.empty()) chunk += generic_item_note(item_name(state.source, cut));
        return chunk;
    }

    // Reported only for an item that names one of the derives: an item the
    // derives never see is the compiler's business.
    void report_parse_failure(const FileState& state, const LexedSource& item, const std::vector<uint32_t>& origin,
                              const ParseOutcome& parsed, const DeriveAliases& aliases) {
        bool names_a_derive = false;
        for (size_t i = 0; i < item.tokens.size() && !names_a_derive; ++i) {
            if (item.tokens[i].kind != VEXA_TOKEN_IDENT) continue;
            const std::string_view word = std::string_view(item.arena).substr(item.tokens[i].text_offset, item.tokens[i].text_len);
            names_a_derive = derive_position(word) < kDeriveCount;
            for (const auto& alias : aliases) names_a_derive = names_a_derive || alias.first == word;
        }
        if (!names_a_derive) return;
        for (const ParseMessage& message : parsed.errors) {
            SourceLocation from = item.ends.back(), to = from;
            if (message.start != kCallSite) {
                from = state.source.starts[origin[message.start.token().value()]];
                to = state.source.ends[origin[(message.end != kCallSite ? message.end : message.start).token().value()]];
            }
            state.reporter.error(std_string(message.text), from, to, {"the derives return this message as a `compile_error!`"});
        }
        ok_ = false;
    }

    const CrateOptions& options_;
    std::string item_path_;
    GeneratedCode generated_;
    std::string item_text_;
    bool found_item_ = false;
    std::string wrong_kind_;  // what the item path names instead, when it names no struct, enum, union or module
    std::vector<std::string> reported_predicates_;
    std::vector<std::pair<std::string, bool>> macros_;  // the crate's macro_rules! so far, and whether they derive
    bool ok_ = true;
};

}  // namespace

int expand_crate(const CrateOptions& options) { return CrateExpander(options).run(); }

}  // namespace vexa::tools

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
#include "vexa_expand_item_paths.h"
#include "vexa_expand_layout.h"
#include "vexa_expand_macro_notes.h"
#include "vexa_expand_modules.h"
#include "vexa_expand_placeholders.h"
#include "vexa_expand_report.h"
#include "vexa_expand_strip.h"

namespace vexa::tools {

namespace {

// Bounds the recursion between file_text and module_edit, which a file that names itself in a
// `#[path]` would otherwise never leave. The root is depth 0, so a file at depth 64 is still read,
// but its own `mod name;` lines stay as written.
constexpr int kMaxFileDepth = 64;

// Shortens a path below the working directory for messages: in `/work/app`, `/work/app/src/lib.rs`
// becomes `src/lib.rs`. The slash in the prefix keeps `/work/app2/lib.rs` from matching. Other
// paths come back unchanged, as they do when getcwd fails.
std::string shown_path(const std::string& path) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        const std::string prefix = std::string(cwd) + "/";
        if (path.rfind(prefix, 0) == 0) return path.substr(prefix.size());
    }
    return path;
}

// `src/lib.rs` gives `src`, `lib.rs` gives `.` and `/lib.rs` gives `/`, so the result is never
// empty.
std::string directory_of(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// Expands one crate. file_text turns a file into text and calls module_edit for its `mod name;`
// lines, which calls file_text again for the child file. The members gather what must outlive a
// single file: the generated code, the item asked for, the predicates already reported and the
// exit status.
class CrateExpander {
public:
    // Keeps a reference, so `options` must outlive the object. A leading `crate::` is dropped
    // because item_path builds paths without it: `crate::units::Meters` is compared as
    // `units::Meters`.
    explicit CrateExpander(const CrateOptions& options) : options_(options) {
        item_path_ = options.item_path.rfind("crate::", 0) == 0 ? options.item_path.substr(7) : options.item_path;
    }

    // Generated code is put in for its placeholders only once the whole text is assembled.
    // Coloring has to come last, since `generated` holds byte ranges of the substituted text.
    int run() {
        const ModuleFolders root{directory_of(options_.root_file), directory_of(options_.root_file)};
        bool removed = false;
        std::string crate = file_text(options_.root_file, {}, root, 0, removed);
        // Without an item path, a crate removed by its own `#![cfg]` is no error: the text is
        // empty and the status stays 0.
        if (removed && !item_path_.empty()) {
            std::fprintf(stderr, "error: `%s` is not compiled: the crate's `#![cfg]` is false for this target\n",
                         options_.item_path.c_str());
            return 1;
        }
        if (!item_path_.empty() && !removed) {
            // wrong_kind_ counts only when nothing was found, because a function and a struct may
            // share one path and the struct is then printed.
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
        // The output is written even after errors; only the status tells that some of it is
        // incomplete.
        return ok_ ? 0 : 1;
    }

private:
    // References to the locals of one file_text call, valid only while that call runs; each nested
    // file has its own. `edits` is the one member that helpers change.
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
        // An unreadable file gives empty text with `removed_by_cfg` untouched, so the parent still
        // shows the module, with an empty body, and the rest of the crate is expanded.
        if (!read_input(path, raw)) {
            std::fprintf(stderr, "error: cannot read %s: %s\n", shown_path(path).c_str(), std::strerror(errno));
            ok_ = false;
            return std::string();
        }
        const FileText file(raw);
        const Reporter reporter(shown_path(path), source_lines(raw));
        LexedSource source;
        LexError lex_error;
        // Without tokens nothing can be located in the file, so its text is shown whole and
        // unexpanded, and the crate goes on.
        if (!lex(file.text, source, lex_error)) {
            reporter.error(lex_error.message, lex_error.location, lex_error.location,
                           {"the text is not Rust source that rustc would lex"});
            ok_ = false;
            return file.text;
        }
        // Everything below only adds to this list. The text itself stays unchanged until applied()
        // runs, so the offsets taken from token locations hold throughout.
        std::vector<Edit> edits = kept_lines(file, source);
        const DeriveAliases aliases = derive_aliases(source);
        const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
        FileState state{file, source, input, reporter, edits};
        CfgStripper inner(input, options_.cfg);
        // Decided before any item is looked at, since a false `#![cfg]` drops the whole file: the
        // root then yields empty text, and for a module file module_edit removes the declaration.
        removed_by_cfg = inner.inner_attributes(TokenIndex(0)) == Truth::False;
        report_undecided(state, inner);
        if (removed_by_cfg) {
            if (depth == 0) note_crate_not_compiled(state, inner.false_inner_attribute());
            return std::string();
        }
        for (const CfgEdit& edit : inner.edits()) edits.push_back(text_edit(file, source, edit));
        const std::vector<SourceItem> items = every_item(source);
        std::vector<bool> removed(items.size(), false);
        // The `mod name;` declarations that stay, with a `path` that a cfg_attr gives them.
        std::vector<std::pair<const SourceItem*, std::string>> kept_modules;
        size_t chosen_begin = 0, chosen_end = 0, chosen_indent = 0;
        std::string chosen_line;
        bool chosen = false;
        for (size_t k = 0; k < items.size(); ++k) {
            const SourceItem& item = items[k];
            // Relies on a parent standing before its children in `items`, so that its flag is
            // already settled. The parent's removal covers the child's text; skipping the child
            // also avoids warnings and generated code for something that is not compiled.
            if (item.parent >= 0 && removed[static_cast<size_t>(item.parent)]) {
                removed[k] = true;
                continue;
            }
            const std::string name = item_name(source, item);
            // `module` is the path of this file and `item.module` that of the inline modules
            // around the item within it.
            const std::string path = item_path(module, item.module, name);
            // With an item path, the items outside it are looked at only for their cfg, silently.
            const bool shown = item_path_.empty() || path == item_path_ || path.rfind(item_path_ + "::", 0) == 0;
            CfgStripper stripper(input, options_.cfg);
            Truth holds = stripper.attributes(TokenIndex(item.begin), TokenIndex(item.keyword));
            // `name + 2` steps over the name and the `{` to the first token inside the braces.
            if (item.kind == SourceItemKind::Module && stripper.inner_attributes(TokenIndex(item.name + 2)) == Truth::False)
                holds = Truth::False;  // a `#![cfg]` just inside `mod name {`
            if (shown) report_undecided(state, stripper);
            // Only a predicate known to be false removes the item. An undecided one leaves it in
            // the output, as the warning says.
            if (holds == Truth::False) {
                removed[k] = true;
                edits.push_back(removal(file, source, item));
                continue;
            }
            // Pointers into `items` stay valid because that vector is const. Modules are collected
            // even when not shown, since the item asked for may lie in the file of one of them.
            if (item.kind == SourceItemKind::ModuleFile) kept_modules.emplace_back(&item, path_given(input, stripper.edits()));
            const bool derived = item.kind == SourceItemKind::Struct || item.kind == SourceItemKind::Enum ||
                                 item.kind == SourceItemKind::Union;
            std::string line;
            if (shown) {
                macro_notes_.note(state.input, state.source, state.file, state.reporter.file(), item);
                for (const CfgEdit& edit : stripper.edits()) edits.push_back(text_edit(file, source, edit));
                // body() appends to the same list of edits. This count marks where its own begin,
                // so that the attribute edits above are not added twice.
                const size_t attribute_edits = stripper.edits().size();
                if (derived) {
                    stripper.body(TokenIndex(item.keyword), TokenIndex(item.name), TokenIndex(item.end));
                    report_undecided(state, stripper);
                    for (size_t e = attribute_edits; e < stripper.edits().size(); ++e)
                        edits.push_back(text_edit(file, source, stripper.edits()[e]));
                    // Has to follow body(): the derives must get the item with the cfgs on its
                    // fields and variants decided too, so the full list of edits goes in.
                    const std::string chunk = generated_code(state, item, stripper.edits(), aliases);
                    line = chunk.empty() ? std::string() : generated_.placeholder(chunk);
                    if (!line.empty()) edits.push_back(insertion_after(file, source, item, line));
                }
            }
            if (item_path_.empty() || name.empty()) continue;
            // When several items have this path, for example two whose cfgs are both undecided,
            // the last one in the file is printed.
            if (path == item_path_) {
                if (derived || item.kind == SourceItemKind::Module || item.kind == SourceItemKind::ModuleFile) {
                    chosen = true;
                    chosen_begin = file.offset(source.starts[item.begin]);
                    // `end` is one past the item's last token, hence the `- 1`.
                    chosen_end = file.offset(source.ends[item.end - 1]);
                    chosen_indent = file.indentation(chosen_begin).size();
                    chosen_line = line;
                } else if (item.kind != SourceItemKind::MacroCall) {
                    // Only noted here, not reported, because a later item or file may still hold a
                    // struct, enum, union or module of the same path.
                    wrong_kind_ = "names " + kind_described(source, item) + "; give a struct, enum, union or module";
                }
            } else if (item.kind == SourceItemKind::Enum && item_path_.rfind(path + "::", 0) == 0 &&
                       is_variant_of(input, item, item_path_.substr(path.size() + 2))) {
                // With `units::Unit::Meter` asked for and this enum at `units::Unit`, skipping the
                // path and its `::` leaves `Meter` to look up among the variants.
                wrong_kind_ = "names a variant of enum `" + path + "`; give the enum, or its module";
            }
        }
        // Runs after the loop over the items because it needs the complete kept_modules. A
        // declaration with no entry there was removed by a cfg, and its file is never opened.
        for (const ModuleDeclaration& declaration : module_declarations(input)) {
            const SourceItem* kept = nullptr;
            ModuleDeclaration loaded = declaration;
            for (const auto& item : kept_modules) {
                // The token index of the keyword ties a declaration to its item; names would not
                // do, as the same name can be declared twice under different cfgs.
                if (item.first->keyword != declaration.keyword.value()) continue;
                kept = item.first;
                // A path that a cfg_attr supplies takes the place of the declaration's own.
                if (!item.second.empty()) loaded.path_attribute = item.second;
            }
            std::string inline_path;
            for (const std::string& part : declaration.inline_path) inline_path += (inline_path.empty() ? "" : "::") + part;
            const std::string path = item_path(module, inline_path, declaration.name);
            // Which files to read for an item path: for `units::Meters`, the module `units` leads
            // to it; for `units`, the module `units::si` is part of it. The added `::` keeps
            // `unit` from counting as a parent of `units`. Files elsewhere are not read, so they
            // cause no messages either.
            const bool on_the_way = item_path_.empty() || (item_path_ + "::").rfind(path + "::", 0) == 0 ||
                                    path.rfind(item_path_ + "::", 0) == 0;
            if (kept && on_the_way) module_edit(state, *kept, loaded, module, folders, depth);
        }
        // Cut out only now, after the module edits, so that a chosen module contains the files of
        // its submodules.
        if (chosen) {
            found_item_ = true;
            // The cut starts at the item's first token, not at the start of its line, so
            // dedented() has only the lines after the first to shift.
            item_text_ = dedented(applied(file.text, edits, chosen_begin, chosen_end), chosen_indent) + "\n" + chosen_line;
        }
        return applied(file.text, edits, 0, file.text.size());
    }

    // Module {`a`}, inline path `b::c` and name `X` give `a::b::c::X`; an empty inline path adds
    // no separator.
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
                // The kept attribute must be exactly three tokens, as in `path = "unix.rs"`; a
                // `derive(...)` kept by the same cfg_attr does not match.
                const TokenIndex b = kept.inner.begin;
                if (kept.inner.end == b + 3 && input.is_ident(b, "path") && input.is_punct(b + 1, '=') &&
                    input.kind(b + 2) == TokenKind::Literal)
                    plain_string_value(std_view(input.text(b + 2)), path);
            }
        return path;
    }

    // The edit that removes an item with its line, as a false cfg does.
    static Edit removal(const FileText& file, const LexedSource& source, const SourceItem& item) {
        size_t begin = file.offset(source.starts[item.begin]), end = file.offset(source.ends[item.end - 1]);
        // The result is not needed: if something else shares the line, the range stays as it was
        // and just the item goes.
        file.widen_to_lines(begin, end);
        return {begin, end, std::string()};
    }

    // A cfg edit as an edit of the file's text; what is removed takes its
    // line with it when it stands alone there, else the blanks after it.
    static Edit text_edit(const FileText& file, const LexedSource& source, const CfgEdit& edit) {
        // One cfg_attr can leave several attributes: where `x` holds, `#[cfg_attr(x, derive(A),
        // repr(C))]` becomes `#[derive(A)] #[repr(C)]`. When none is left the text stays empty,
        // which makes the edit a removal.
        std::string text;
        for (const KeptAttribute& kept : edit.attributes) {
            if (!text.empty()) text += ' ';
            // `#[` or `#![`, as the attribute it came from is written.
            text += file.records_text(source, kept.pound.value(), kept.open.value() - 1) + "[" +
                    file.records_text(source, kept.inner.begin.value(), kept.inner.end.value() - 1) + "]";
        }
        size_t begin = file.offset(source.starts[edit.begin.value()]);
        size_t end = file.offset(source.ends[edit.end.value() - 1]);
        // Taking the following blanks along keeps `#[cfg(x)] a: u8` from leaving a gap before `a`.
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

    // A crate root whose `#![cfg]` is false: the compiler compiles nothing of it.
    static void note_crate_not_compiled(const FileState& state, TokenIndex pound) {
        // The inner attribute begins with the tokens `#`, `!` and `[`, so the bracket to match is
        // at `pound + 2`.
        const TokenIndex close = state.input.close_of(pound + 2);
        std::fprintf(stderr, "note: %s:%u: `%s` is false for this target: nothing of the crate is compiled\n",
                     state.reporter.file().c_str(), state.source.starts[pound.value()].line,
                     state.file.records_text(state.source, pound.value(), close.value()).c_str());
    }

    // Each predicate that cannot be decided is named once in the whole crate.
    void report_undecided(const FileState& state, CfgStripper& stripper) {
        // Predicates are compared by their text alone, so the warning points at the first place
        // where one turns up, whichever file that is.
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

    void module_edit(const FileState& state, const SourceItem& item, const ModuleDeclaration& declaration,
                     const std::vector<std::string>& module, const ModuleFolders& folders, int depth) {
        const FileText& file = state.file;
        const LexedSource& source = state.source;
        std::string child_file;
        ModuleFolders child;
        std::vector<std::string> tried;
        // The depth is tested first, so no file is looked up past the limit. Neither failure
        // touches ok_: the declaration stays as written and the exit status is not affected.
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
        // For `mod b { mod c; }` in the file of module `a`, the child's path is `a`, `b`, `c`. The
        // inline parts are needed for items in the child to match an item path.
        std::vector<std::string> child_module = module;
        for (const std::string& part : declaration.inline_path) child_module.push_back(part);
        child_module.push_back(declaration.name);
        bool removed = false;
        // The contents come back finished, with their own modules nested inside, so each level
        // indents them once more.
        const std::string contents = file_text(child_file, child_module, child, depth + 1, removed);
        if (removed) {
            state.edits.push_back(removal(file, source, item));
            return;
        }
        // The edit starts at the `mod` keyword, not at the item, so attributes and a `pub` before
        // it remain.
        const size_t begin = file.offset(source.starts[declaration.keyword.value()]);
        const std::string indent = file.indentation(begin);
        const std::string name(source.arena.substr(source.tokens[declaration.keyword.value() + 1].text_offset,
                                                   source.tokens[declaration.keyword.value() + 1].text_len));
        // indented() ends every line with a newline, which puts the closing brace on a line of its
        // own at the declaration's indentation.
        state.edits.push_back({begin, file.offset(source.ends[declaration.semicolon.value()]),
                               "mod " + name + " {\n" + indented(contents, indent + "    ") + indent + "}"});
    }

    // The code that the item's own derives of this crate generate, one
    // derive after the other, for the item as the compiler hands it over.
    std::string generated_code(const FileState& state, const SourceItem& cut, const std::vector<CfgEdit>& edits,
                               const DeriveAliases& aliases) {
        // For each token of the stripped item, its index in the file's tokens. Parse errors speak
        // of stripped tokens and need it to point at the source.
        std::vector<uint32_t> origin;
        const LexedSource item = stripped_records(state.source, state.input, TokenIndex(cut.begin), TokenIndex(cut.end),
                                                  edits, origin);
        std::vector<size_t> derives;
        bool generic = false;
        // Malformed input costs this one item its generated code and sets the status to 1; the
        // other items are still expanded.
        try {
            const Input input(item.tokens.data(), item.tokens.size(), item.arena.data(), item.arena.size());
            const ParseOutcome parsed = parse_item(input);
            if (!parsed.ok()) {
                report_parse_failure(state, item, origin, parsed, aliases);
                return std::string();
            }
            derives = declared_derives(input, parsed.item, aliases, &options_.cfg);
            // Generic when a `<` follows the name, as in `struct Wrapper<T>`. The bound is checked
            // first because the name may be the last token.
            generic = parsed.item.name + 1 < TokenIndex(static_cast<uint32_t>(item.tokens.size())) &&
                      input.is_punct(parsed.item.name + 1, '<');
        } catch (const MalformedInput& malformed) {
            std::fprintf(stderr, "vexa-expand: internal error: %s\n", malformed.what());
            ok_ = false;
            return std::string();
        }
        std::string chunk;
        // Each derive runs on its own, so one that fails leaves the code of the others in the
        // chunk.
        for (size_t derive : derives) {
            vexa_result result;
            vexa_expand(derive, item.tokens.data(), item.tokens.size(), item.arena.data(), item.arena.size(), &result);
            if (result.status == VEXA_EXPANDED) {
                chunk += write_ops(result.ops, result.op_count, item, 0, options_.ugly ? Layout::Raw : Layout::Lines, false) +
                         "\n";
            } else {
                // Copied, because the result's message must not be used after vexa_release.
                const std::string message(result.message, result.message_len);
                std::vector<std::string> notes;
                if (result.status == VEXA_ABORTED)
                    notes.push_back(std::string("#[derive(") + kRegistry[derive].derive_name +
                                    ")] aborted; rustc reports this as `proc-macro derive panicked` with this message");
                // Points at the name in the file's own tokens, since `cut` indexes those and not
                // the stripped copy.
                state.reporter.error(result.status == VEXA_ABORTED ? message : "internal error of the engine: " + message,
                                     state.source.starts[cut.name], state.source.ends[cut.name], notes);
                ok_ = false;
            }
            // Reached for every status, so each result is released once, after its ops and message
            // have been used.
            vexa_release(&result);
        }
        // Added once per item, after the code of all its derives, and not when they generated
        // nothing.
        if (generic && !chunk.empty()) chunk += generic_item_note(item_name(state.source, cut));
        return chunk;
    }

    // Reported only for an item that names one of the derives: an item the
    // derives never see is the compiler's business.
    void report_parse_failure(const FileState& state, const LexedSource& item, const std::vector<uint32_t>& origin,
                              const ParseOutcome& parsed, const DeriveAliases& aliases) {
        // The item did not parse, so declared_derives cannot be asked; instead each identifier is
        // compared with the registry and the file's aliases. A position of kDeriveCount or more
        // means the word is no derive.
        bool names_a_derive = false;
        for (size_t i = 0; i < item.tokens.size() && !names_a_derive; ++i) {
            if (item.tokens[i].kind != VEXA_TOKEN_IDENT) continue;
            const std::string_view word = std::string_view(item.arena).substr(item.tokens[i].text_offset, item.tokens[i].text_len);
            names_a_derive = derive_position(word) < kDeriveCount;
            for (const auto& alias : aliases) names_a_derive = names_a_derive || alias.first == word;
        }
        if (!names_a_derive) return;
        if (parsed.error) {
            const ParseMessage& message = *parsed.error;
            // Where the message has no position of its own, it is shown at the end of the item's
            // last token.
            SourceLocation from = item.ends.back(), to = from;
            if (message.start != kCallSite) {
                from = state.source.starts[origin[message.start.token().value()]];
                // A message with a start but no end covers just its start token. `origin` leads
                // from the stripped token back to the one in the file.
                to = state.source.ends[origin[(message.end != kCallSite ? message.end : message.start).token().value()]];
            }
            state.reporter.error(std_string(message.text), from, to, {"the derives return this message as a `compile_error!`"});
        }
        ok_ = false;
    }

    const CrateOptions& options_;
    // Without `crate::`; empty means that the whole crate is printed.
    std::string item_path_;
    // Shared by all files: it takes in each item's chunk when its placeholder is made, and run()
    // exchanges them all at the end.
    GeneratedCode generated_;
    // Still holds placeholders, which run() replaces.
    std::string item_text_;
    bool found_item_ = false;
    std::string wrong_kind_;  // what the item path names instead, when it names no struct, enum, union or module
    std::vector<std::string> reported_predicates_;
    MacroNotes macro_notes_;
    // Only ever goes from true to false, so an error in one file survives the files after it.
    bool ok_ = true;
};

}  // namespace

// A new expander for each call, so nothing carries over from one crate to the next.
int expand_crate(const CrateOptions& options) { return CrateExpander(options).run(); }

}  // namespace vexa::tools

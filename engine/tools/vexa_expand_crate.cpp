// The crate's files are read in module order; each one's text is kept as
// written, with edits: after an item that derives this crate's derives, a
// placeholder line for its generated code (vexa_expand_placeholders.h); a
// `mod name;` replaced by `mod name { ... }` holding its file, indented.
#include "vexa_expand_crate.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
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
#include "vexa_expand_declared.h"
#include "vexa_expand_layout.h"
#include "vexa_expand_modules.h"
#include "vexa_expand_placeholders.h"
#include "vexa_expand_report.h"

namespace vexa::tools {

namespace {

constexpr int kMaxFileDepth = 64;

struct Edit {
    size_t begin;
    size_t end;
    std::string text;
};

// The text as the lexer reads it (no BOM, LF line ends), with byte offsets of lines.
struct FileText {
    explicit FileText(const std::string& raw) {
        std::string_view s = raw;
        if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
        for (size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) text += s[i];
        line_starts.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') line_starts.push_back(i + 1);
    }

    size_t offset(SourceLocation at) const {
        if (at.line == 0 || at.line > line_starts.size()) return text.size();
        size_t i = line_starts[at.line - 1];
        for (uint32_t column = 1; i < text.size() && column < at.column; ++column) {
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
        return i;
    }

    std::string text;
    std::vector<size_t> line_starts;
};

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

class CrateExpander {
public:
    explicit CrateExpander(const CrateOptions& options) : options_(options) {
        item_path_ = options.item_path.rfind("crate::", 0) == 0 ? options.item_path.substr(7) : options.item_path;
    }

    int run() {
        const ModuleFolders root{directory_of(options_.root_file), directory_of(options_.root_file)};
        std::string crate = file_text(options_.root_file, {}, root, 0);
        if (!item_path_.empty()) {
            if (item_text_.empty()) {
                std::fprintf(stderr, "error: the crate has no struct, enum or union `%s`\n", options_.item_path.c_str());
                return 1;
            }
            crate = item_text_;
        }
        std::string out = generated_.substituted(crate, options_.use_rustfmt);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return ok_ ? 0 : 1;
    }

private:
    // The file's text, its items' generated code and its modules' files in place.
    std::string file_text(const std::string& path, const std::vector<std::string>& module,
                          const ModuleFolders& folders, int depth) {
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
        for (const SourceItem& cut : cut_items(source)) {
            if (cut.kind == SourceItemKind::Unknown) continue;
            const std::string name(source.arena.substr(source.tokens[cut.name].text_offset, source.tokens[cut.name].text_len));
            const bool chosen = item_path_ == item_path(module, cut.module, name);
            if (!item_path_.empty() && !chosen) continue;  // only the item's own messages
            const std::string chunk = generated_code(source, cut, aliases, reporter);
            const std::string line = chunk.empty() ? std::string() : generated_.placeholder(chunk);
            if (chosen) item_text_ += item_as_written(file, source, cut) + line;
            if (!line.empty()) edits.push_back(insertion_after(file, source, cut, line));
        }
        const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
        for (const ModuleDeclaration& declaration : module_declarations(input, options_.cfg))
            if (declaration.cfg != Truth::False) module_edit(file, source, reporter, declaration, module, folders, depth, edits);
        return applied(file.text, edits);
    }

    static std::string item_path(std::vector<std::string> module, const std::string& inline_path, const std::string& name) {
        std::string path;
        for (const std::string& part : module) path += part + "::";
        if (!inline_path.empty()) path += inline_path + "::";
        return path + (name.rfind("r#", 0) == 0 ? name.substr(2) : name);
    }

    // The item's text, its lines moved left by the indentation of its first
    // (those inside a literal as they are).
    static std::string item_as_written(const FileText& file, const LexedSource& source, const SourceItem& cut) {
        const SourceLocation first = source.starts[cut.begin];
        const size_t indent = file.offset(first) - file.line_starts[first.line - 1];
        std::vector<bool> inside_literal(source.ends[cut.end - 1].line + 1, false);
        for (uint32_t i = cut.begin; i < cut.end; ++i)
            if (source.tokens[i].kind == VEXA_TOKEN_LITERAL)
                for (uint32_t line = source.starts[i].line + 1; line <= source.ends[i].line; ++line) inside_literal[line] = true;
        std::string text;
        for (uint32_t line = first.line; line <= source.ends[cut.end - 1].line; ++line) {
            size_t begin = line == first.line ? file.offset(first) : file.line_starts[line - 1];
            const size_t end = line == source.ends[cut.end - 1].line ? file.offset(source.ends[cut.end - 1])
                                                                     : file.line_starts[line] - 1;
            for (size_t k = 0; line != first.line && !inside_literal[line] && k < indent && begin < end &&
                               (file.text[begin] == ' ' || file.text[begin] == '\t');
                 ++k)
                ++begin;
            text.append(file.text, begin, end - begin);
            text += '\n';
        }
        return text;
    }

    // Lines that begin inside a literal keep their text exactly: no indentation.
    static std::vector<Edit> kept_lines(const FileText& file, const LexedSource& source) {
        std::vector<Edit> edits;
        for (size_t i = 0; i < source.tokens.size(); ++i) {
            if (source.tokens[i].kind != VEXA_TOKEN_LITERAL) continue;
            for (uint32_t line = source.starts[i].line + 1; line <= source.ends[i].line; ++line)
                edits.push_back({file.line_starts[line - 1], file.line_starts[line - 1], std::string(1, GeneratedCode::kKeepLine)});
        }
        return edits;
    }

    // After the item's line, or right after the item when a token or a
    // block comment follows it on that line (the next line might be inside them).
    static Edit insertion_after(const FileText& file, const LexedSource& source, const SourceItem& cut,
                                const std::string& placeholder_line) {
        const size_t end = file.offset(source.ends[cut.end - 1]);
        const bool alone = cut.end >= source.tokens.size() || source.starts[cut.end].line > source.ends[cut.end - 1].line;
        const size_t line_start = file.line_starts[source.starts[cut.begin].line - 1];
        std::string indent;
        for (size_t i = line_start; i < file.text.size() && (file.text[i] == ' ' || file.text[i] == '\t'); ++i)
            indent += file.text[i];
        size_t newline = file.text.find('\n', end);
        if (!alone) return {end, end, "\n" + indent + placeholder_line};
        if (newline != std::string::npos && file.text.substr(end, newline - end).find("/*") == std::string::npos)
            return {newline + 1, newline + 1, indent + placeholder_line};
        if (newline == std::string::npos && file.text.substr(end).find("/*") == std::string::npos)
            return {file.text.size(), file.text.size(), "\n" + indent + placeholder_line};
        return {end, end, "\n" + indent + placeholder_line};
    }

    void module_edit(const FileText& file, const LexedSource& source, const Reporter& reporter,
                     const ModuleDeclaration& declaration, const std::vector<std::string>& module,
                     const ModuleFolders& folders, int depth, std::vector<Edit>& edits) {
        std::string child_file;
        ModuleFolders child;
        std::vector<std::string> tried;
        if (depth >= kMaxFileDepth || !module_file(folders, declaration, child_file, child, tried)) {
            std::string looked;
            for (const std::string& t : tried) looked += (looked.empty() ? "" : ", ") + shown_path(t);
            reporter.report("warning",
                            depth >= kMaxFileDepth ? "modules nested too deeply; `mod " + declaration.name + ";` is shown as written"
                                                   : "file not found for module `" + declaration.name + "`; it is shown as written",
                            source.starts[declaration.keyword.value()], source.ends[declaration.semicolon.value()],
                            {"looked for " + looked});
            return;
        }
        std::vector<std::string> child_module = module;
        for (const std::string& part : declaration.inline_path) child_module.push_back(part);
        child_module.push_back(declaration.name);
        const std::string contents = file_text(child_file, child_module, child, depth + 1);
        const size_t begin = file.offset(source.starts[declaration.keyword.value()]);
        std::string indent;
        for (size_t i = file.line_starts[source.starts[declaration.keyword.value()].line - 1];
             i < begin && (file.text[i] == ' ' || file.text[i] == '\t'); ++i)
            indent += file.text[i];
        const std::string name(source.arena.substr(source.tokens[declaration.keyword.value() + 1].text_offset,
                                                   source.tokens[declaration.keyword.value() + 1].text_len));
        edits.push_back({begin, file.offset(source.ends[declaration.semicolon.value()]),
                         "mod " + name + " {\n" + indented(contents, indent + "    ") + indent + "}"});
    }

    static std::string applied(const std::string& text, std::vector<Edit>& edits) {
        std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        std::string out;
        size_t at = 0;
        for (const Edit& edit : edits) {
            if (edit.begin < at) continue;
            out.append(text, at, edit.begin - at);
            out += edit.text;
            at = edit.end;
        }
        out.append(text, at, std::string::npos);
        return out;
    }

    // The code that the item's own derives of this crate generate, one derive after the other.
    std::string generated_code(const LexedSource& source, const SourceItem& cut, const DeriveAliases& aliases,
                               const Reporter& reporter) {
        const vexa_token* tokens = source.tokens.data() + cut.begin;
        const size_t count = cut.end - cut.begin;
        std::vector<size_t> derives;
        std::vector<UndecidedCfgAttr> undecided;
        try {
            const Input input(tokens, count, source.arena.data(), source.arena.size());
            const ParseOutcome parsed = parse_item(input);
            if (!parsed.ok()) {
                report_parse_failure(source, cut, parsed, aliases, reporter);
                return std::string();
            }
            derives = declared_derives(input, parsed.item, aliases, &options_.cfg, &undecided);
        } catch (const MalformedInput& malformed) {
            std::fprintf(stderr, "vexa-expand: internal error: %s\n", malformed.what());
            ok_ = false;
            return std::string();
        }
        for (const UndecidedCfgAttr& u : undecided)
            reporter.report("warning", "cannot decide whether `" + u.unknown + "` holds; this cfg_attr's derives are not expanded",
                            source.starts[cut.begin + u.pound.value()], source.ends[cut.begin + u.close.value()],
                            {"give it with `--cfg`, or a feature with `--features`, to expand them"});
        std::string chunk;
        for (size_t derive : derives) {
            vexa_result result;
            vexa_expand(derive, tokens, count, source.arena.data(), source.arena.size(), &result);
            if (result.status == VEXA_EXPANDED) {
                chunk += write_ops(result.ops, result.op_count, source, cut.begin, Layout::Lines, false) + "\n";
            } else {
                const std::string message(result.message, result.message_len);
                std::vector<std::string> notes;
                if (result.status == VEXA_ABORTED)
                    notes.push_back(std::string("#[derive(") + kRegistry[derive].derive_name +
                                    ")] aborted; rustc reports this as `proc-macro derive panicked` with this message");
                reporter.error(result.status == VEXA_ABORTED ? message : "internal error of the engine: " + message,
                               source.starts[cut.name], source.ends[cut.name], notes);
                ok_ = false;
            }
            vexa_release(&result);
        }
        return chunk;
    }

    // Reported only for an item that names one of the derives: an item the
    // derives never see is the compiler's business.
    void report_parse_failure(const LexedSource& source, const SourceItem& cut, const ParseOutcome& parsed,
                              const DeriveAliases& aliases, const Reporter& reporter) {
        bool names_a_derive = false;
        for (uint32_t i = cut.begin; i < cut.name && !names_a_derive; ++i) {
            if (source.tokens[i].kind != VEXA_TOKEN_IDENT) continue;
            const std::string_view word = std::string_view(source.arena).substr(source.tokens[i].text_offset, source.tokens[i].text_len);
            names_a_derive = derive_position(word) < kDeriveCount;
            for (const auto& alias : aliases) names_a_derive = names_a_derive || alias.first == word;
        }
        if (!names_a_derive) return;
        if (parsed.error) {
            const ParseMessage& message = *parsed.error;
            SourceLocation from = source.ends[cut.end - 1], to = from;
            if (message.start != kCallSite) {
                from = source.starts[cut.begin + message.start.token().value()];
                to = source.ends[cut.begin + (message.end != kCallSite ? message.end : message.start).token().value()];
            }
            reporter.error(std_string(message.text), from, to, {"the derives return this message as a `compile_error!`"});
        }
        ok_ = false;
    }

    const CrateOptions& options_;
    std::string item_path_;
    GeneratedCode generated_;
    std::string item_text_;
    bool ok_ = true;
};

}  // namespace

int expand_crate(const CrateOptions& options) { return CrateExpander(options).run(); }

}  // namespace vexa::tools

// real-world-items: runs every derive on every struct, enum and union of
// real crates' sources and counts what happens.
//
// Each argument is a crate's source directory. Every .rs file under it is
// lexed (text/lexer.h) and cut into items (text/items.h): at the top level
// and in inline modules, and in every brace group outside macro calls
// (items local to a function, a block or a const). Items inside the
// arguments of macro calls (`s! { pub struct stat { .. } }`) are counted on
// their own: many macros take item-like text that is not Rust. The bodies
// of macro_rules definitions are templates and are skipped. Each item goes
// to the parser once, to tell a parse failure, and then to each derive
// through the C ABI, both entry points, as the shim and the tools call them.
//
// Outcomes of one derive run: expanded, aborted (the derive's own refusal of
// the item's shape, the normal answer for most items), a compile error (the
// item did not parse: a parser fault, since the sources compile), or an
// internal error (an internal-error status, output that does not hold
// together, or the two entry points disagreeing). Top-level cuts that begin
// no struct, enum or union (text the cutter could not place) and files that
// do not lex (macro fragments, syntax of another edition) are counted too.
//
// Exit status: 0 when no item outside macro calls failed to parse and
// nothing failed inside the engine, 1 otherwise, 2 on a usage error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/input.h"
#include "parser/parser.h"
#include "text/items.h"
#include "text/lexer.h"
#include "text/std_strings.h"
#include "vexa/engine.h"

namespace vexa::tools {
namespace {

namespace fs = std::filesystem;

const char kUsage[] = "usage: real-world-items [--verbose] CRATE_DIR...\n";

struct Counts {
    size_t files = 0;
    size_t unlexed_files = 0;
    size_t other_cuts = 0;
    size_t items = 0;
    size_t parse_failures = 0;  // items
    size_t expanded = 0;        // derive runs, from here on
    size_t aborted = 0;
    size_t compile_errors = 0;
    size_t internal_errors = 0;
    size_t macro_items = 0;           // items in macro calls, which have
    size_t macro_parse_failures = 0;  // no derive runs counted above

    void add(const Counts& other) {
        files += other.files;
        unlexed_files += other.unlexed_files;
        other_cuts += other.other_cuts;
        items += other.items;
        parse_failures += other.parse_failures;
        expanded += other.expanded;
        aborted += other.aborted;
        compile_errors += other.compile_errors;
        internal_errors += other.internal_errors;
        macro_items += other.macro_items;
        macro_parse_failures += other.macro_parse_failures;
    }
};

// `serde-1.0.152` for `/usr/share/cargo/registry/serde-1.0.152/`.
std::string crate_name(const fs::path& crate) {
    fs::path normal = crate.lexically_normal();
    if (normal.filename().empty()) normal = normal.parent_path();
    return normal.filename().string();
}

bool read_file(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<fs::path> rust_files(const fs::path& crate) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(crate, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".rs") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Whether the ops of an expanded result form token trees that refer only to
// the item's records: groups balanced, copies and spans inside the item.
bool ops_hold_together(const vexa_result& result, size_t record_count) {
    long depth = 0;
    for (size_t i = 0; i < result.op_count; ++i) {
        const vexa_op& op = result.ops[i];
        if (op.text_len > 0 && op.text == nullptr) return false;
        if (op.span != VEXA_CALL_SITE && op.span >= record_count) return false;
        if (op.kind == VEXA_OP_OPEN) ++depth;
        if (op.kind == VEXA_OP_CLOSE && --depth < 0) return false;
        if (op.kind == VEXA_OP_COPY && op.copy >= record_count) return false;
        if (op.kind > VEXA_OP_TEXT) return false;
    }
    return depth == 0;
}

// A compile error starts `::core::compile_error!`.
bool is_compile_error(const vexa_result& result) {
    if (result.op_count < 3) return false;
    const vexa_op& third = result.ops[2];
    return result.ops[0].kind == VEXA_OP_PUNCT && third.kind == VEXA_OP_IDENT &&
           std::string(third.text, third.text_len) == "core";
}

// A brace group where items may stand, or the arguments of a macro call.
struct NestedGroup {
    uint32_t open = 0;
    uint32_t close = 0;
    bool in_macro_call = false;
};

bool is_punct(const LexedSource& s, uint32_t i, char c) {
    const vexa_token& t = s.tokens[i];
    return t.kind == VEXA_TOKEN_PUNCT && t.text_len == 1 && s.arena[t.text_offset] == c;
}

bool is_ident(const LexedSource& s, uint32_t i, const char* word = nullptr) {
    const vexa_token& t = s.tokens[i];
    return t.kind == VEXA_TOKEN_IDENT && (!word || s.arena.compare(t.text_offset, t.text_len, word) == 0);
}

// The groups below the top level that may hold items: brace groups outside
// macro calls, and every group of a macro call's arguments. Groups of
// macro_rules definitions are left out.
std::vector<NestedGroup> nested_groups(const LexedSource& s) {
    enum class Context : uint8_t { Code, MacroCall, Template };
    struct Open {
        uint32_t record;
        Context context;
    };
    std::vector<NestedGroup> groups;
    std::vector<Open> open;
    for (uint32_t i = 0; i < s.tokens.size(); ++i) {
        const vexa_token& t = s.tokens[i];
        if (t.kind == VEXA_TOKEN_GROUP_OPEN) {
            Context context = open.empty() ? Context::Code : open.back().context;
            const bool after_bang = i >= 1 && is_punct(s, i - 1, '!');
            const bool named_after_bang = i >= 2 && is_ident(s, i - 1) && is_punct(s, i - 2, '!');
            if (named_after_bang && i >= 3 && is_ident(s, i - 3, "macro_rules")) context = Context::Template;
            if (context == Context::Code && (after_bang || named_after_bang)) context = Context::MacroCall;
            open.push_back({i, context});
        } else if (t.kind == VEXA_TOKEN_GROUP_CLOSE && !open.empty()) {
            const Open group = open.back();
            open.pop_back();
            const bool brace = t.flag == VEXA_DELIM_BRACE;
            if (group.context == Context::MacroCall || (group.context == Context::Code && brace))
                groups.push_back({group.record, i, group.context == Context::MacroCall});
        }
    }
    return groups;
}

// The records strictly inside a group, as a source of their own.
LexedSource contents_of(const LexedSource& s, const NestedGroup& group) {
    LexedSource out;
    for (uint32_t i = group.open + 1; i < group.close; ++i) {
        vexa_token t = s.tokens[i];
        const uint32_t offset = static_cast<uint32_t>(out.arena.size());
        out.arena.append(s.arena, t.text_offset, t.text_len);
        t.text_offset = offset;
        out.tokens.push_back(t);
        out.starts.push_back(s.starts[i]);
        out.ends.push_back(s.ends[i]);
    }
    return out;
}

class CrateRun {
public:
    explicit CrateRun(bool verbose) : verbose_(verbose) {}

    void file(const fs::path& path) {
        ++counts_.files;
        std::string text;
        LexedSource source;
        LexError error;
        if (!read_file(path, text)) {
            ++counts_.unlexed_files;
            std::printf("  unreadable file %s\n", path.c_str());
            return;
        }
        if (!lex(text, source, error)) {
            ++counts_.unlexed_files;
            std::printf("  does not lex: %s:%u:%u: %s\n", path.c_str(), error.location.line, error.location.column,
                        error.message.c_str());
            return;
        }
        std::vector<bool> seen(source.tokens.size(), false);
        for (const SourceItem& cut : cut_items(source)) {
            if (cut.kind == SourceItemKind::Unknown) {
                ++counts_.other_cuts;
                if (verbose_) std::printf("  not an item: %s\n", where(path, source, cut.begin).c_str());
                continue;
            }
            seen[cut.begin] = true;
            item(path, source, cut, false);
        }
        for (const NestedGroup& group : nested_groups(source)) {
            const LexedSource contents = contents_of(source, group);
            for (const SourceItem& cut : cut_items(contents)) {
                const uint32_t begin = group.open + 1 + cut.begin;
                if (cut.kind == SourceItemKind::Unknown || seen[begin]) continue;
                seen[begin] = true;
                item(path, contents, cut, group.in_macro_call);
            }
        }
    }

    const Counts& counts() const { return counts_; }

private:
    static std::string where(const fs::path& path, const LexedSource& source, uint32_t record) {
        const SourceLocation& at = source.starts[record];
        return path.string() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    }

    // An item of a macro call's arguments counts apart, and its parse
    // failures are shown with --verbose only: the macro may take text that
    // is not Rust. The engine must not fail inside on it all the same.
    void parser_threw(const fs::path& path, const LexedSource& source, const SourceItem& cut, const char* what) {
        ++counts_.internal_errors;
        std::printf("  internal error: %s: the parser threw: %s\n", where(path, source, cut.begin).c_str(), what);
    }

    void item(const fs::path& path, const LexedSource& source, const SourceItem& cut, bool in_macro_call) {
        ++(in_macro_call ? counts_.macro_items : counts_.items);
        const vexa_token* tokens = source.tokens.data() + cut.begin;
        const size_t count = cut.end - cut.begin;
        bool parsed_ok = false;
        try {
            Input input(tokens, count, source.arena.data(), source.arena.size());
            ParseOutcome parsed = parse_item(input);
            parsed_ok = parsed.ok();
            if (!parsed.ok()) {
                ++(in_macro_call ? counts_.macro_parse_failures : counts_.parse_failures);
                if (parsed.error) {
                    const ParseMessage& message = *parsed.error;
                    const uint32_t at = message.start != kCallSite ? cut.begin + message.start.token().value() : cut.begin;
                    if (!in_macro_call || verbose_)
                        std::printf("  parse failure%s: %s: %s\n", in_macro_call ? " in a macro call" : "",
                                    where(path, source, at).c_str(), message.text.data());
                }
            }
        } catch (const InternalError& fault) {
            return parser_threw(path, source, cut, fault.what());
        } catch (const std::exception& fault) {
            return parser_threw(path, source, cut, fault.what());
        }
        for (size_t derive = 0; derive < vexa_derive_count(); ++derive)
            run_derive(derive, tokens, count, source, parsed_ok, in_macro_call, where(path, source, cut.name));
    }

    void run_derive(size_t derive, const vexa_token* tokens, size_t count, const LexedSource& source,
                    bool parsed_ok, bool in_macro_call, const std::string& location) {
        vexa_result ops, text;
        vexa_expand(derive, tokens, count, source.arena.data(), source.arena.size(), &ops);
        vexa_expand_text(derive, tokens, count, source.arena.data(), source.arena.size(), nullptr, &text);
        const char* fault = nullptr;
        if (ops.status == VEXA_INTERNAL_ERROR || text.status == VEXA_INTERNAL_ERROR) {
            fault = "an internal-error status";
        } else if (ops.status != text.status) {
            fault = "vexa_expand and vexa_expand_text disagreeing";
        } else if (ops.status == VEXA_EXPANDED &&
                   (!ops_hold_together(ops, count) || !ops_hold_together(text, count))) {
            fault = "output that does not hold together";
        } else if (ops.status == VEXA_EXPANDED && is_compile_error(ops) == parsed_ok) {
            fault = "a compile error that the parser does not explain";
        }
        if (fault) {
            ++counts_.internal_errors;
            const vexa_result& shown = ops.status == VEXA_INTERNAL_ERROR ? ops : text;
            std::printf("  internal error: %s: %s gave %s: %.*s\n", location.c_str(), vexa_derive_name(derive),
                        fault, static_cast<int>(shown.message_len), shown.message ? shown.message : "");
        } else if (!in_macro_call) {
            ++(ops.status == VEXA_ABORTED ? counts_.aborted : parsed_ok ? counts_.expanded : counts_.compile_errors);
        }
        vexa_release(&ops);
        vexa_release(&text);
    }

    bool verbose_;
    Counts counts_;
};

void print_header() {
    std::printf("%-30s %6s %7s %5s %6s %6s %8s %8s %7s %8s %7s %6s\n", "crate", "files", "unlexed", "other",
                "items", "failed", "expanded", "aborted", "compile", "internal", "macro", "failed");
}

void print_row(const std::string& name, const Counts& c) {
    std::printf("%-30s %6zu %7zu %5zu %6zu %6zu %8zu %8zu %7zu %8zu %7zu %6zu\n", name.c_str(), c.files,
                c.unlexed_files, c.other_cuts, c.items, c.parse_failures, c.expanded, c.aborted, c.compile_errors,
                c.internal_errors, c.macro_items, c.macro_parse_failures);
}

const char kLegend[] =
    "\n"
    "files: .rs files; unlexed: files that do not lex; other: top-level cuts\n"
    "that begin no struct, enum or union; items: structs, enums and unions\n"
    "outside macro calls; failed: items that do not parse. Derive runs (items x\n"
    "%zu derives): expanded, aborted (the derive's own refusal), compile (a\n"
    "compile error: the item did not parse), internal (an internal error of the\n"
    "engine, items in macro calls included). macro: items in the arguments of\n"
    "macro calls, and those of them that do not parse (not all such text is\n"
    "Rust; --verbose lists them).\n";

int run(int argc, char** argv) {
    bool verbose = false;
    std::vector<fs::path> crates;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (argv[i][0] == '-') {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            crates.emplace_back(argv[i]);
        }
    }
    if (crates.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<std::pair<std::string, Counts>> rows;
    Counts total;
    size_t crates_run = 0;
    for (const fs::path& crate : crates) {
        const std::string name = crate_name(crate);
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
        CrateRun run(verbose);
        for (const fs::path& file : rust_files(crate)) run.file(file);
        rows.emplace_back(name, run.counts());
        total.add(run.counts());
        ++crates_run;
    }
    std::printf("\n");
    print_header();
    for (const auto& [name, counts] : rows) print_row(name, counts);
    print_row("total (" + std::to_string(crates_run) + " crates)", total);
    std::printf(kLegend, vexa_derive_count());
    return total.parse_failures == 0 && total.internal_errors == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vexa::tools

int main(int argc, char** argv) { return vexa::tools::run(argc, argv); }

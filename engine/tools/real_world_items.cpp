// real-world-items: runs every derive on every struct, enum and union of
// real crates' sources and counts what happens.
//
// Each argument is a crate's source directory. Every .rs file under it is
// lexed (text/lexer.h) and cut into items (text/items.h); each item goes to
// the parser once, to tell a parse failure, and then to each of the derives
// through the C ABI, both entry points, as the shim and the tools call them.
//
// Outcomes of one derive run: expanded, aborted (the derive's own refusal of
// the item's shape, the normal answer for most items), a compile error (the
// item did not parse: a parser fault, since the sources compile), or an
// internal error (an internal-error status, output that does not hold
// together, or the two entry points disagreeing). Cuts that begin no struct,
// enum or union (text the cutter could not place) and files that do not lex
// (macro fragments, syntax of another edition) are counted on their own.
//
// Exit status: 0 when no item failed to parse and nothing failed inside the
// engine, 1 otherwise, 2 on a usage error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input.h"
#include "parser.h"
#include "text/items.h"
#include "text/lexer.h"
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
    }
};

// Crates of the num family hold numeric-trait code this project keeps away from.
bool is_excluded(const std::string& name) {
    return name.rfind("num-", 0) == 0 || name.rfind("num_", 0) == 0;
}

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
        for (const SourceItem& cut : cut_items(source)) {
            if (cut.kind == SourceItemKind::Unknown) {
                ++counts_.other_cuts;
                if (verbose_) std::printf("  not an item: %s\n", where(path, source, cut.begin).c_str());
                continue;
            }
            item(path, source, cut);
        }
    }

    const Counts& counts() const { return counts_; }

private:
    static std::string where(const fs::path& path, const LexedSource& source, uint32_t record) {
        const SourceLocation& at = source.starts[record];
        return path.string() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    }

    void item(const fs::path& path, const LexedSource& source, const SourceItem& cut) {
        ++counts_.items;
        const vexa_token* tokens = source.tokens.data() + cut.begin;
        const size_t count = cut.end - cut.begin;
        bool parsed_ok = false;
        try {
            Input input(tokens, count, source.arena.data(), source.arena.size());
            ParseOutcome parsed = parse_item(input);
            parsed_ok = parsed.ok;
            if (!parsed.ok) {
                ++counts_.parse_failures;
                for (const ParseMessage& message : parsed.errors) {
                    const uint32_t at = message.start != kCallSite ? cut.begin + message.start : cut.begin;
                    std::printf("  parse failure: %s: %s\n", where(path, source, at).c_str(), message.text.c_str());
                }
            }
        } catch (const std::exception& fault) {
            ++counts_.internal_errors;
            std::printf("  internal error: %s: the parser threw: %s\n", where(path, source, cut.begin).c_str(),
                        fault.what());
            return;
        }
        for (size_t derive = 0; derive < vexa_derive_count(); ++derive)
            run_derive(derive, tokens, count, source, parsed_ok, where(path, source, cut.name));
    }

    void run_derive(size_t derive, const vexa_token* tokens, size_t count, const LexedSource& source,
                    bool parsed_ok, const std::string& location) {
        vexa_result ops, text;
        vexa_expand(derive, tokens, count, source.arena.data(), source.arena.size(), &ops);
        vexa_expand_text(derive, tokens, count, source.arena.data(), source.arena.size(), &text);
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
        } else if (ops.status == VEXA_ABORTED) {
            ++counts_.aborted;
        } else if (!parsed_ok) {
            ++counts_.compile_errors;
        } else {
            ++counts_.expanded;
        }
        vexa_release(&ops);
        vexa_release(&text);
    }

    bool verbose_;
    Counts counts_;
};

void print_header() {
    std::printf("%-34s %6s %8s %6s %7s %7s %9s %9s %8s %8s\n", "crate", "files", "unlexed", "other", "items",
                "failed", "expanded", "aborted", "compile", "internal");
}

void print_row(const std::string& name, const Counts& c) {
    std::printf("%-34s %6zu %8zu %6zu %7zu %7zu %9zu %9zu %8zu %8zu\n", name.c_str(), c.files, c.unlexed_files,
                c.other_cuts, c.items, c.parse_failures, c.expanded, c.aborted, c.compile_errors, c.internal_errors);
}

const char kLegend[] =
    "\n"
    "files: .rs files; unlexed: files that do not lex; other: cuts that begin no\n"
    "struct, enum or union; items: structs, enums and unions; failed: items that\n"
    "do not parse. Derive runs (items x %zu derives): expanded, aborted (the\n"
    "derive's own refusal), compile (a compile error: the item did not parse),\n"
    "internal (an internal error of the engine).\n";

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
        if (is_excluded(name)) {
            std::printf("skipped %s\n", name.c_str());
            continue;
        }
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

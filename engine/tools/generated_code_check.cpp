// check-generated-code: the code that the documentation shows as what the
// derives generate is what they generate, token for token.
//
// A shown expansion is marked in the file by a line naming the item and its
// derives, in Markdown before the ```rust fence of the block:
//
//     <!-- expansion of: #[derive(Zero)] #[vexa_traits = "vexa_traits"] struct Meters(f64); -->
//
// and in Rust source around the code, which ends at `// end of expansion`:
//
//     // expansion of: #[derive(Zero)] struct Meters(f64);
//
// The block holds the output of those derives, in the order of the
// attribute, on that item; lines that rustdoc hides (`# ...`) do not count.
// `excerpt of the expansion of:` marks a shortened block: its text up to the
// first `{` opens the expansion, and each piece after it (split before each
// `#` at the level of that brace) is a run of the expansion, in order.
//
// Usage: check-generated-code FILE...; exit status 1 and a message per
// stale block when one differs, 2 when a file or a marked item is unusable.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "derives/registry.h"
#include "parser/parser.h"
#include "text/items.h"
#include "text/lexer.h"
#include "text/render.h"
#include "vexa_expand_declared.h"

namespace vexa::tools {
namespace {

constexpr std::string_view kMarker = "expansion of:";
constexpr std::string_view kExcerpt = "excerpt of the expansion of:";
constexpr std::string_view kEnd = "// end of expansion";

struct Block {
    size_t marker_line;  // 1-based
    std::string item;    // the marked item's source
    bool excerpt = false;
    std::string code;    // the shown code, hidden lines blanked so lines keep their numbers
    size_t first_line;   // the line of code's first line
};

struct Failure {};  // the file or a marked item is unusable; already reported

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// rustdoc leaves out `# text` and a lone `#` in Rust blocks.
bool is_hidden(std::string_view line) {
    line = trimmed(line);
    return line == "#" || (line.size() > 1 && line[0] == '#' && line[1] == ' ');
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The marked item of a marker line, or false. `<!-- ... -->` or `// ...`.
bool read_marker(std::string_view line, Block& block) {
    line = trimmed(line);
    if (starts_with(line, "<!--") && line.size() >= 7 && line.substr(line.size() - 3) == "-->")
        line = trimmed(line.substr(4, line.size() - 7));
    else if (starts_with(line, "//"))
        line = trimmed(line.substr(2));
    else
        return false;
    for (std::string_view marker : {kExcerpt, kMarker}) {
        if (starts_with(line, marker)) {
            block.item = std::string(trimmed(line.substr(marker.size())));
            block.excerpt = marker == kExcerpt;
            return true;
        }
    }
    return false;
}

std::vector<Block> marked_blocks(const std::string& path, const std::vector<std::string>& lines) {
    std::vector<Block> blocks;
    for (size_t i = 0; i < lines.size(); ++i) {
        Block block;
        if (!read_marker(lines[i], block)) continue;
        block.marker_line = i + 1;
        size_t k = i + 1;
        const bool markdown = k < lines.size() && starts_with(trimmed(lines[k]), "```");
        if (markdown) ++k;
        block.first_line = k + 1;
        for (; k < lines.size(); ++k) {
            std::string_view line = trimmed(lines[k]);
            if (markdown ? starts_with(line, "```") : line == kEnd) break;
            block.code += (markdown && is_hidden(lines[k]) ? std::string() : lines[k]) + "\n";
        }
        if (k == lines.size()) {
            std::fprintf(stderr, "%s:%zu: the marked block has no end\n", path.c_str(), block.marker_line);
            throw Failure{};
        }
        blocks.push_back(block);
        i = k;
    }
    return blocks;
}

LexedSource lexed(const std::string& text, const std::string& where) {
    LexedSource source;
    LexError error;
    if (!lex(text, source, error)) {
        std::fprintf(stderr, "%s: %s\n", where.c_str(), error.message.c_str());
        throw Failure{};
    }
    return source;
}

// The Rust text of the marked item's derives, in order.
std::string real_expansion(const Block& block, const std::string& where) {
    const LexedSource source = lexed(block.item, where);
    const std::vector<SourceItem> items = cut_items(source);
    Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
    const ParseOutcome parsed = parse_item(input);
    const std::vector<size_t> derives = parsed.ok() ? declared_derives(input, parsed.item, {}) : std::vector<size_t>();
    if (items.size() != 1 || derives.empty()) {
        std::fprintf(stderr, "%s: the marker names no item with derives of vexa_derive\n", where.c_str());
        throw Failure{};
    }
    std::string text;
    for (size_t derive : derives) {
        vexa_result result;
        vexa_expand(derive, source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size(),
                    &result);
        const bool expanded = result.status == VEXA_EXPANDED;
        if (expanded) append_source_text(text, result.ops, result.op_count, source);
        vexa_release(&result);
        if (!expanded) {
            std::fprintf(stderr, "%s: #[derive(%s)] refuses the item\n", where.c_str(), kRegistry[derive].derive_name);
            throw Failure{};
        }
    }
    return text;
}

// Two records are the same token: kind, delimiter, text. Spacing is layout.
bool same_token(const LexedSource& a, size_t i, const LexedSource& b, size_t k) {
    const vexa_token& x = a.tokens[i];
    const vexa_token& y = b.tokens[k];
    if (x.kind != y.kind) return false;
    if (x.kind == VEXA_TOKEN_GROUP_OPEN || x.kind == VEXA_TOKEN_GROUP_CLOSE) return x.flag == y.flag;
    if (x.kind == VEXA_TOKEN_IDENT && x.flag != y.flag) return false;
    return std::string_view(a.arena).substr(x.text_offset, x.text_len) ==
           std::string_view(b.arena).substr(y.text_offset, y.text_len);
}

// The records [begin, end) of `shown` appear in `real` from `at` on: the
// position after them, or npos.
size_t find_run(const LexedSource& shown, size_t begin, size_t end, const LexedSource& real, size_t at,
                bool anywhere_after) {
    for (size_t from = at; from + (end - begin) <= real.tokens.size(); ++from) {
        size_t n = 0;
        while (begin + n < end && same_token(shown, begin + n, real, from + n)) ++n;
        if (begin + n == end) return from + n;
        if (!anywhere_after) break;
    }
    return std::string::npos;
}

// The first record of `shown` that differs from `real`, or npos when equal.
size_t first_difference(const LexedSource& shown, const LexedSource& real) {
    size_t i = 0;
    while (i < shown.tokens.size() && i < real.tokens.size() && same_token(shown, i, real, i)) ++i;
    return i == shown.tokens.size() && i == real.tokens.size() ? std::string::npos : i;
}

// An excerpt: the opening up to the first `{`, then each item at that level
// as a run, in order; the position in `shown` that fails, or npos.
size_t excerpt_difference(const LexedSource& shown, const LexedSource& real) {
    const std::vector<vexa_token>& t = shown.tokens;
    size_t brace = 0;
    while (brace < t.size() && !(t[brace].kind == VEXA_TOKEN_GROUP_OPEN && t[brace].flag == VEXA_DELIM_BRACE))
        ++brace;
    if (brace == t.size() || find_run(shown, 0, brace + 1, real, 0, false) == std::string::npos) return 0;
    size_t at = brace + 1;
    size_t depth = 0;
    std::vector<size_t> starts = {brace + 1};
    for (size_t i = brace + 1; i + 1 < t.size(); ++i) {
        if (depth == 0 && t[i].kind == VEXA_TOKEN_PUNCT && shown.arena[t[i].text_offset] == '#') starts.push_back(i);
        if (t[i].kind == VEXA_TOKEN_GROUP_OPEN) ++depth;
        if (t[i].kind == VEXA_TOKEN_GROUP_CLOSE) --depth;
    }
    starts.push_back(t.size() - 1);  // the closing brace
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        at = find_run(shown, starts[k], starts[k + 1], real, at, true);
        if (at == std::string::npos) return starts[k];
    }
    return std::string::npos;
}

// True when the block shows the real expansion; else says where it differs.
bool check(const std::string& path, const Block& block) {
    const std::string where = path + ":" + std::to_string(block.marker_line);
    const LexedSource real = lexed(real_expansion(block, where), where + " (the engine's output)");
    const LexedSource shown = lexed(block.code, where);
    const size_t differs = block.excerpt ? excerpt_difference(shown, real) : first_difference(shown, real);
    if (differs == std::string::npos) return true;
    if (differs < shown.tokens.size()) {
        const SourceLocation& at = shown.starts[differs];
        std::fprintf(stderr, "%s:%zu:%u: this is not what the derives generate for `%s`\n", path.c_str(),
                     block.first_line + at.line - 1, at.column, block.item.c_str());
    } else {
        std::fprintf(stderr, "%s:%zu: the block ends before the expansion of `%s` does\n", path.c_str(),
                     block.marker_line, block.item.c_str());
    }
    std::fprintf(stderr, "  (vexa-expand on that item prints what they generate)\n");
    return false;
}

int run(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: check-generated-code FILE...\n", stderr);
        return 2;
    }
    bool all_current = true;
    try {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "check-generated-code: cannot read %s\n", argv[i]);
                return 2;
            }
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::vector<Block> blocks = marked_blocks(argv[i], lines_of(text));
            if (blocks.empty()) {
                std::fprintf(stderr, "%s: no marked expansion\n", argv[i]);
                return 2;
            }
            for (const Block& block : blocks) all_current = check(argv[i], block) && all_current;
        }
    } catch (const Failure&) {
        return 2;
    }
    return all_current ? 0 : 1;
}

}  // namespace
}  // namespace vexa::tools

int main(int argc, char** argv) { return vexa::tools::run(argc, argv); }

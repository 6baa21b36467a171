// The item cutter: a walk over the top-level token trees of a source file.
#include "text/items.h"

#include "model/input.h"
#include "text/std_strings.h"

#include <string_view>

namespace vexa {

namespace {

class Cutter {
public:
    // The lexer's records are balanced token trees, which Input checks and
    // matches up.
    Cutter(const LexedSource& source, bool every)
        : input_(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size()), every_(every) {}

    std::vector<SourceItem> run() {
        walk(0, size(), std::string(), 0);
        return std::move(items_);
    }

private:
    uint32_t size() const { return static_cast<uint32_t>(input_.size()); }
    std::string_view text(uint32_t i) const { return std_view(input_.text(TokenIndex(i))); }
    // Within the current level [.., end_): past the end counts as nothing.
    bool is_word(uint32_t i, std::string_view w) const { return i < end_ && input_.is_ident(TokenIndex(i), w); }
    bool is_ident(uint32_t i) const { return i < end_ && input_.kind(TokenIndex(i)) == TokenKind::Ident; }
    bool is_punct(uint32_t i, char c) const { return i < end_ && input_.is_punct(TokenIndex(i), c); }
    bool is_open(uint32_t i, Delimiter delimiter) const { return i < end_ && input_.is_open(TokenIndex(i), delimiter); }
    uint32_t next_tree(uint32_t i) const { return input_.next_tree(TokenIndex(i)).value(); }

    // Just past the first `;` or brace group from `i` on at this level; with
    // `angles`, those inside `<...>` do not count (`->` closes nothing); with
    // `braces` false, only a `;` ends it.
    uint32_t end_of_statement(uint32_t i, bool angles, bool braces = true) const {
        int depth = 0;
        while (i < end_) {
            if (angles && is_punct(i, '<')) {
                ++depth;
            } else if (angles && is_punct(i, '>') && depth > 0 &&
                       !(is_punct(i - 1, '-') && input_.is_joint(TokenIndex(i - 1)))) {
                --depth;
            } else if (depth == 0 && (is_punct(i, ';') || (braces && is_open(i, Delimiter::Brace)))) {
                return next_tree(i);
            }
            i = next_tree(i);
        }
        return end_;
    }

    // At the first token of a path followed by `!`: `m!(...);`, `a::m! {}`,
    // `macro_rules! m { ... }`. Just past the invocation, or 0 when none.
    uint32_t end_of_macro_call(uint32_t i) const {
        if (is_punct(i, ':') && is_punct(i + 1, ':')) i += 2;
        if (!is_ident(i)) return 0;
        ++i;
        while (is_punct(i, ':') && is_punct(i + 1, ':') && is_ident(i + 2)) i += 3;
        if (!is_punct(i, '!')) return 0;
        ++i;
        if (is_ident(i)) ++i;  // macro_rules! NAME
        if (is_open(i, Delimiter::Brace)) return next_tree(i);
        if (is_open(i, Delimiter::Parenthesis) || is_open(i, Delimiter::Bracket)) {
            i = next_tree(i);
            return is_punct(i, ';') ? i + 1 : i;
        }
        return 0;
    }

    // Items that end at their first `;`, braces and all (`const X: T = T { .. };`).
    bool ends_at_semicolon(uint32_t k) const {
        if (is_word(k, "use") || is_word(k, "static") || is_word(k, "type")) return true;
        if (is_word(k, "extern") && is_word(k + 1, "crate")) return true;
        return is_word(k, "const") && !is_word(k + 1, "fn") && !is_word(k + 1, "unsafe") &&
               !is_word(k + 1, "async") && !is_word(k + 1, "extern");
    }

    // Items that end at their body or their `;`: functions, impls, traits...
    bool ends_at_body(uint32_t k) const {
        for (const char* word : {"fn", "impl", "trait", "mod", "extern", "unsafe", "async", "const", "auto",
                                 "default", "safe", "macro"}) {
            if (is_word(k, word)) return true;
        }
        return false;
    }

    void walk(uint32_t begin, uint32_t end, const std::string& module, int depth) {
        const uint32_t saved_end = end_;
        end_ = end;
        uint32_t i = begin;
        while (i < end_) {
            // Inner attributes belong to the enclosing module, not to an item.
            if (is_punct(i, '#') && is_punct(i + 1, '!') && is_open(i + 2, Delimiter::Bracket)) {
                i = next_tree(i + 2);
                continue;
            }
            const uint32_t start = i;
            while (is_punct(i, '#') && is_open(i + 1, Delimiter::Bracket)) i = next_tree(i + 1);
            uint32_t k = i;
            if (is_word(k, "pub")) {
                ++k;
                if (is_open(k, Delimiter::Parenthesis)) k = next_tree(k);
            }
            keyword_ = k;
            i = cut_one(start, k, module, depth);
        }
        end_ = saved_end;
    }

    // The item whose keyword (after attributes and visibility) is at `k`;
    // returns where the next one starts.
    uint32_t cut_one(uint32_t start, uint32_t k, const std::string& module, int depth) {
        SourceItemKind kind = SourceItemKind::Unknown;
        if (is_word(k, "struct")) kind = SourceItemKind::Struct;
        if (is_word(k, "enum")) kind = SourceItemKind::Enum;
        // `union` is a keyword only where an item name follows it.
        if (is_word(k, "union") && is_ident(k + 1) &&
            (is_punct(k + 2, '<') || is_word(k + 2, "where") || is_open(k + 2, Delimiter::Brace)))
            kind = SourceItemKind::Union;
        if (kind != SourceItemKind::Unknown) {
            const uint32_t name = is_ident(k + 1) ? k + 1 : k;
            return add(kind, start, end_of_statement(name + 1, true), name, module);
        }
        if (is_word(k, "mod") && is_ident(k + 1) && is_open(k + 2, Delimiter::Brace) && depth < kMaxModuleDepth) {
            const uint32_t open = k + 2;
            std::string inner = module.empty() ? std::string(text(k + 1)) : module + "::" + std::string(text(k + 1));
            const int32_t saved_parent = parent_;
            if (every_) {
                add(SourceItemKind::Module, start, next_tree(open), k + 1, module);
                parent_ = static_cast<int32_t>(items_.size() - 1);
            }
            walk(open + 1, input_.close_of(TokenIndex(open)).value(), inner, depth + 1);
            parent_ = saved_parent;
            return next_tree(open);
        }
        if (ends_at_semicolon(k)) return other(start, end_of_statement(k, false, false), k, module);
        if (ends_at_body(k)) return other(start, end_of_statement(k, true), k, module);
        if (uint32_t after = end_of_macro_call(k)) {
            if (!every_) return after;
            uint32_t name = k;
            while (!is_punct(name + 1, '!')) ++name;
            const bool definition = is_word(k, "macro_rules") && name == k;
            return add(definition ? SourceItemKind::Other : SourceItemKind::MacroCall, start, after,
                       definition && is_ident(name + 2) ? name + 2 : name, module);
        }
        if (every_) return end_of_statement(k, false);
        return add(SourceItemKind::Unknown, start, end_of_statement(k, false), start, module);
    }

    // An item that cut_items skips: every_item tells its kind and name.
    uint32_t other(uint32_t start, uint32_t end, uint32_t k, const std::string& module) {
        if (!every_) return end;
        SourceItemKind kind = SourceItemKind::Other;
        uint32_t name = k;
        // The keyword stands among the first few words, before any group (`impl A { fn f() {} }` is no fn).
        for (uint32_t i = k, words = 0; i < end && words < 4 && input_.kind(TokenIndex(i)) != TokenKind::Open;
             i = next_tree(i), ++words) {
            if (is_word(i, "fn")) kind = SourceItemKind::Function;
            if (is_word(i, "mod") && is_punct(i + 2, ';')) kind = SourceItemKind::ModuleFile;
            if (is_word(i, "fn") || is_word(i, "mod") || is_word(i, "trait") || is_word(i, "type") ||
                is_word(i, "static") || (is_word(i, "const") && ends_at_semicolon(i))) {
                if (is_word(i + 1, "mut")) ++i;
                if (is_ident(i + 1)) name = i + 1;
                break;
            }
        }
        return add(kind, start, end, name, module);
    }

    uint32_t add(SourceItemKind kind, uint32_t begin, uint32_t end, uint32_t name, const std::string& module) {
        if (end <= begin) end = begin + 1 <= end_ ? begin + 1 : end_;
        SourceItem item;
        item.kind = kind;
        item.begin = begin;
        item.end = end;
        item.name = name;
        item.module = module;
        item.keyword = keyword_;
        item.parent = parent_;
        items_.push_back(std::move(item));
        return end;
    }

    const Input input_;
    const bool every_;
    uint32_t end_ = 0;
    uint32_t keyword_ = 0;
    int32_t parent_ = -1;
    std::vector<SourceItem> items_;
};

}  // namespace

std::vector<SourceItem> cut_items(const LexedSource& source) { return Cutter(source, false).run(); }

std::vector<SourceItem> every_item(const LexedSource& source) { return Cutter(source, true).run(); }

}  // namespace vexa

/*
 * Finds which of this crate's derives an item asks for, as positions in the registry.
 * derive_aliases first scans a whole file's tokens for renaming imports; declared_derives then
 * reads a parsed item's attributes with those aliases, following `cfg_attr` lists where a
 * configuration is given. Attributes behind an undecidable condition are returned separately, so
 * the caller can warn about them. Names that match neither an alias nor the registry are passed
 * over silently, since they may belong to other crates.
 */
#include "vexa_expand_declared.h"

#include <string_view>

#include "derives/registry.h"
#include "text/std_strings.h"

namespace vexa::tools {

namespace {

constexpr std::string_view kCrate = "vexa_derive";

// Reads the records of a lexed file by index.
class Records {
public:
    explicit Records(const LexedSource& source) : source_(source) {}

    size_t size() const { return source_.tokens.size(); }
    // The tests check the index themselves, so looking ahead past the last record simply gives
    // false. text() has no such check and needs a valid index.
    bool is_ident(size_t i) const { return i < size() && source_.tokens[i].kind == VEXA_TOKEN_IDENT; }
    bool is_word(size_t i, std::string_view word) const { return is_ident(i) && text(i) == word; }
    bool is_punct(size_t i, char c) const {
        return i < size() && source_.tokens[i].kind == VEXA_TOKEN_PUNCT && text(i) == std::string_view(&c, 1);
    }
    // A `::` is two punctuation records, so callers step over it by adding 2.
    bool is_path_separator(size_t i) const { return is_punct(i, ':') && is_punct(i + 1, ':'); }
    bool is_open_brace(size_t i) const {
        return i < size() && source_.tokens[i].kind == VEXA_TOKEN_GROUP_OPEN && source_.tokens[i].flag == VEXA_DELIM_BRACE;
    }
    bool is_close(size_t i) const { return i < size() && source_.tokens[i].kind == VEXA_TOKEN_GROUP_CLOSE; }
    std::string_view text(size_t i) const {
        const vexa_token& t = source_.tokens[i];
        return std::string_view(source_.arena).substr(t.text_offset, t.text_len);
    }

private:
    const LexedSource& source_;
};

// `NAME as ALIAS` at `i`, a derive renamed; returns the record after it.
size_t read_rename(const Records& r, size_t i, DeriveAliases& aliases) {
    // Each way out advances by at least one record, which keeps the loops in derive_aliases
    // moving.
    if (!r.is_ident(i)) return i + 1;
    const size_t derive = derive_position(r.text(i));
    if (r.is_word(i + 1, "as") && r.is_ident(i + 2)) {
        // `NAME as _` binds no usable name, so it is stepped over without adding an alias.
        if (derive < kDeriveCount && r.text(i + 2) != "_") aliases.emplace_back(std::string(r.text(i + 2)), derive);
        return i + 3;
    }
    return i + 1;
}

// Keeps the order of first mention, which is the order the code is generated in. A derive named
// twice is expanded once.
void add_unique(std::vector<size_t>& derives, size_t derive) {
    for (size_t d : derives)
        if (d == derive) return;
    derives.push_back(derive);
}

// The derive that the path [begin, end) of a derive attribute names, or kDeriveCount.
size_t derive_named(const Input& input, TokenIndex begin, TokenIndex end, const DeriveAliases& aliases) {
    auto is_separator = [&](TokenIndex i) { return i + 1 < end && input.is_punct(i, ':') && input.is_punct(i + 1, ':'); };
    if (is_separator(begin)) begin += 2;
    // Four records after an optional leading `::`: the crate's name, two colons and the derive.
    if (end == begin + 4 && input.is_ident(begin, kCrate) && is_separator(begin + 1) &&
        input.kind(begin + 3) == TokenKind::Ident)
        return derive_position(input.text(begin + 3));
    // A longer path that was not matched above belongs to another crate, even if its last name
    // equals one of the derives.
    if (end != begin + 1 || input.kind(begin) != TokenKind::Ident) return kDeriveCount;
    const std::string_view name = std_view(input.text(begin));
    // Aliases are tried before the registry, so an import that gives one derive another's name
    // decides what that name means.
    for (const auto& alias : aliases)
        if (alias.first == name) return alias.second;
    return derive_position(name);
}

}  // namespace

DeriveAliases derive_aliases(const LexedSource& source) {
    const Records r(source);
    DeriveAliases aliases;
    // Works on bare tokens without regard to scopes: an alias from any `use` applies to the whole
    // file.
    for (size_t i = 0; i < r.size(); ++i) {
        if (!r.is_word(i, "use")) continue;
        size_t at = i + 1;
        if (r.is_path_separator(at)) at += 2;
        if (!r.is_word(at, kCrate) || !r.is_path_separator(at + 1)) continue;
        // Steps over the crate's name and the two colons, to either a single name or an opening
        // brace.
        at += 3;
        if (!r.is_open_brace(at)) {
            read_rename(r, at, aliases);
            continue;
        }
        // For `{A as B, C}` the first turn records B when A is a derive and the second finds no
        // rename. An import without `as` needs no entry, since derive_named looks up the plain
        // name itself.
        for (++at; at < r.size() && !r.is_close(at);) {
            at = read_rename(r, at, aliases);
            while (at < r.size() && !r.is_punct(at, ',') && !r.is_close(at)) ++at;  // nested lists are left out
            if (r.is_punct(at, ',')) ++at;
        }
    }
    return aliases;
}

namespace {

// Bounds the recursion through nested `cfg_attr` lists; one nested deeper is ignored.
constexpr int kMaxCfgAttrDepth = 64;

// Reads the attributes (`derive(...)`, `cfg_attr(...)`; others are no
// derives) that one attribute, or a `cfg_attr`'s list, holds.
class DeclaredReader {
public:
    DeclaredReader(const Input& input, const DeriveAliases& aliases, const CfgSet* cfg)
        : input_(input), aliases_(aliases), cfg_(cfg) {}

    // The attribute whose path starts at `begin`, up to `end`.
    void attribute(TokenIndex begin, TokenIndex end, TokenIndex pound, int depth) {
        // Accepts a one-word path and a group that reaches exactly to `end`. Bare words, `name =
        // value` and empty pieces leave here.
        if (begin + 1 >= end || input_.kind(begin + 1) != TokenKind::Open || input_.next_tree(begin + 1) != end) return;
        const TokenRange list = input_.contents(begin + 1);
        if (input_.is_ident(begin, "derive")) {
            derive_list(list);
        } else if (input_.is_ident(begin, "cfg_attr") && cfg_ && depth < kMaxCfgAttrDepth) {
            cfg_attr(list, pound, depth);
        }
    }

    std::vector<size_t> derives;
    std::vector<UndecidedCfgAttr> undecided;

private:
    void derive_list(TokenRange list) {
        for (const TokenRange& path : comma_pieces(input_, list)) {
            const size_t derive = derive_named(input_, path.begin, path.end, aliases_);
            if (derive < kDeriveCount) add_unique(derives, derive);
        }
    }

    void cfg_attr(TokenRange list, TokenIndex pound, int depth) {
        const std::vector<TokenRange> pieces = comma_pieces(input_, list);
        if (pieces.empty()) return;
        std::string unknown;
        // The first piece is the condition; the pieces after it are the attributes it guards.
        const Truth holds = cfg_->evaluate(input_, pieces[0], unknown);
        if (holds == Truth::False) return;
        if (holds == Truth::Unknown) {
            // A separate reader finds out whether the guarded attributes matter, and its derives
            // are not taken over. With `unix` undecided, `cfg_attr(unix, derive(X))` is recorded
            // if X is one of the derives, while `cfg_attr(unix, repr(C))` is not.
            DeclaredReader inner(input_, aliases_, cfg_);
            for (size_t p = 1; p < pieces.size(); ++p) inner.attribute(pieces[p].begin, pieces[p].end, pound, depth + 1);
            // `pound` is handed down unchanged, so a nested `cfg_attr` is reported with the span
            // of the whole outer attribute, up to the bracket that closes it.
            if (!inner.derives.empty() || !inner.undecided.empty()) undecided.push_back({pound, input_.close_of(pound + 1), unknown});
            return;
        }
        for (size_t p = 1; p < pieces.size(); ++p) attribute(pieces[p].begin, pieces[p].end, pound, depth + 1);
    }

    const Input& input_;
    const DeriveAliases& aliases_;
    const CfgSet* cfg_;
};

}  // namespace

std::vector<size_t> declared_derives(const Input& input, const Item& item, const DeriveAliases& aliases,
                                     const CfgSet* cfg, std::vector<UndecidedCfgAttr>* undecided) {
    DeclaredReader reader(input, aliases, cfg);
    for (const Attribute& attribute : item.attributes) {
        // Paths of several segments and attributes without a list are skipped; `derive` and
        // `cfg_attr` are recognized as single words.
        if (attribute.form != AttributeForm::List || attribute.path.end != attribute.path.begin + 1) continue;
        reader.attribute(attribute.path.begin, input.next_tree(attribute.value.begin), attribute.pound, 0);
    }
    // The caller may pass null when it has no use for the undecided attributes.
    if (undecided) *undecided = std::move(reader.undecided);
    // A member of a local object is not moved implicitly on return, so the move is spelled out to
    // avoid a copy.
    return std::move(reader.derives);
}

}  // namespace vexa::tools

/*
 * Decides which records of an item survive its cfg and cfg_attr attributes, and notes the outcome
 * as edits instead of changing the tokens. attributes(), inner_attributes() and body() add to one
 * shared list of edits, while predicate() gathers the undecided conditions beside it.
 * stripped_records() then copies what lies between the edits into a new source. It passes over the
 * edits once, front to back, so they have to be in source order.
 */
#include "vexa_expand_strip.h"

namespace vexa::tools {

namespace {

constexpr int kMaxCfgAttrDepth = 64;

// The "and" of three values: False outweighs Unknown, and Unknown outweighs True, so both(Unknown,
// False) is False and both(True, Unknown) is Unknown.
Truth both(Truth a, Truth b) {
    if (a == Truth::False || b == Truth::False) return Truth::False;
    return a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::True;
}

}  // namespace

Truth CfgStripper::predicate(TokenRange range, TokenIndex pound, bool in_cfg_attr) {
    std::string unknown;
    const Truth t = cfg_.evaluate(input_, range, unknown);
    if (t == Truth::Unknown) undecided_.push_back({unknown, pound, in_cfg_attr});
    return t;
}

Truth CfgStripper::attribute(TokenIndex pound, TokenIndex open, TokenRange inner, std::vector<KeptAttribute>& kept,
                             int depth) {
    const TokenIndex b = inner.begin;
    // The parenthesis must close at the end of the attribute, so a `cfg` followed by anything more
    // is treated as an ordinary attribute.
    const bool call = b + 1 < inner.end && input_.kind(b) == TokenKind::Ident &&
                      input_.is_open(b + 1, Delimiter::Parenthesis) && input_.next_tree(b + 1) == inner.end;
    if (call && input_.is_ident(b, "cfg")) {
        const Truth t = predicate(input_.contents(b + 1), pound, false);
        // A decided cfg adds nothing to `kept` and so disappears; when it is False, the returned
        // value is what tells the caller to drop the item.
        if (t == Truth::Unknown) kept.push_back({pound, open, inner});
        return t;
    }
    if (call && input_.is_ident(b, "cfg_attr") && depth < kMaxCfgAttrDepth) {
        const std::vector<TokenRange> pieces = comma_pieces(input_, input_.contents(b + 1));
        if (pieces.empty()) return Truth::True;
        const Truth holds = predicate(pieces[0], pound, true);
        // True here means that the item stays: a cfg_attr that does not hold removes itself, not
        // what it is on.
        if (holds == Truth::False) return Truth::True;
        if (holds == Truth::Unknown) {
            kept.push_back({pound, open, inner});
            return Truth::True;
        }
        Truth all = Truth::True;
        // Each piece is handled as an attribute of its own. With `a` true, `cfg_attr(a, cfg(b),
        // derive(X))` leaves `#[derive(X)]` if `b` holds, and returns False if it does not.
        for (size_t p = 1; p < pieces.size(); ++p) all = both(all, attribute(pound, open, pieces[p], kept, depth + 1));
        return all;
    }
    kept.push_back({pound, open, inner});
    return Truth::True;
}

Truth CfgStripper::edited_attribute(TokenIndex pound, TokenIndex open) {
    const TokenIndex after = input_.next_tree(open);
    std::vector<KeptAttribute> kept;
    const Truth holds = attribute(pound, open, input_.contents(open), kept, 0);
    // No edit is needed when the one kept range is the whole content. With `[` at 11 and `]` at
    // 16, the content is [12, 16) and `after` is 17, so both comparisons hold.
    const bool unchanged = kept.size() == 1 && kept[0].inner.begin == open + 1 && kept[0].inner.end + 1 == after;
    if (!unchanged) edits_.push_back({pound, after, std::move(kept)});
    return holds;
}

Truth CfgStripper::attributes(TokenIndex begin, TokenIndex end) {
    Truth all = Truth::True;
    for (TokenIndex i = begin; i + 1 < end && input_.is_punct(i, '#') && input_.is_open(i + 1, Delimiter::Bracket);
         i = input_.next_tree(i + 1))
        all = both(all, edited_attribute(i, i + 1));
    return all;
}

Truth CfgStripper::inner_attributes(TokenIndex first) {
    Truth all = Truth::True;
    // The caller gives only a start, so the end of the input is the bound; the loop stops at the
    // first record that opens no inner attribute.
    const TokenIndex end(static_cast<uint32_t>(input_.size()));
    for (TokenIndex i = first; i + 2 < end && input_.is_punct(i, '#') && input_.is_punct(i + 1, '!') &&
                          input_.is_open(i + 2, Delimiter::Bracket);
         i = input_.next_tree(i + 2)) {
        const Truth holds = edited_attribute(i, i + 2);
        // Once `all` is False it stays False, so this index is set for the first false attribute
        // only.
        if (holds == Truth::False && all != Truth::False) false_inner_attribute_ = i;
        all = both(all, holds);
    }
    return all;
}

void CfgStripper::pieces(TokenIndex open, bool variants) {
    const TokenIndex close = input_.close_of(open);
    for (const TokenRange& piece : comma_pieces(input_, input_.contents(open))) {
        TokenIndex i = piece.begin;
        while (i + 1 < piece.end && input_.is_punct(i, '#') && input_.is_open(i + 1, Delimiter::Bracket))
            i = input_.next_tree(i + 1);
        const size_t edits_before = edits_.size();
        if (attributes(piece.begin, i) == Truth::False) {
            // The edits just made to the piece's own attributes are taken back, so that a single
            // edit covers the whole piece.
            edits_.resize(edits_before);
            // Dropping `b` from `a, b, c` takes its comma along and leaves `a, c`. A last piece
            // without a comma has none to take; the one before it stays as a trailing comma, which
            // Rust allows.
            const TokenIndex end = piece.end < close ? piece.end + 1 : piece.end;  // with its comma
            edits_.push_back({piece.begin, end, {}});
            continue;
        }
        if (!variants) continue;
        for (; i < piece.end; i = input_.next_tree(i)) {
            if (input_.is_open(i, Delimiter::Parenthesis) || input_.is_open(i, Delimiter::Brace)) {
                // The fields of a variant are pieces too, but have no variants inside, so this
                // recursion goes one level deep.
                pieces(i, false);
                break;
            }
            // After `=` comes the discriminant, whose parentheses or braces hold an expression and
            // not fields.
            if (input_.is_punct(i, '=')) break;
        }
    }
}

void CfgStripper::body(TokenIndex keyword, TokenIndex name, TokenIndex end) {
    const bool is_struct = input_.is_ident(keyword, "struct");
    const bool is_enum = input_.is_ident(keyword, "enum");
    int angles = 0;
    bool where_clause = false;
    for (TokenIndex i = name + 1; i < end; i = input_.next_tree(i)) {
        if (input_.is_punct(i, '<')) ++angles;
        // The `>` of an arrow closes nothing: in `struct S<F: Fn() -> T>(F)` only the last `>`
        // brings the count back to 0. Until then groups are skipped, so the `()` of `Fn()` is not
        // taken for the fields.
        if (input_.is_punct(i, '>') && angles > 0 && !(input_.is_punct(i - 1, '-') && input_.is_joint(i - 1))) --angles;
        if (angles > 0) continue;
        if (input_.is_ident(i, "where")) where_clause = true;
        // A tuple struct has its fields before `where`, so parentheses after it belong to a bound
        // such as `F: Fn(A)`.
        const bool tuple = is_struct && !where_clause && input_.is_open(i, Delimiter::Parenthesis);
        if (tuple || input_.is_open(i, Delimiter::Brace)) {
            pieces(i, is_enum);
            return;
        }
    }
}

LexedSource stripped_records(const LexedSource& source, const Input& input, TokenIndex begin, TokenIndex end,
                             const std::vector<CfgEdit>& edits, std::vector<uint32_t>& origin) {
    LexedSource out;
    out.arena = source.arena;
    origin.clear();
    // The four lists grow together, so one index means the same record in each of them.
    auto copy = [&](TokenIndex from, TokenIndex to) {
        for (TokenIndex i = from; i < to; ++i) {
            out.tokens.push_back(source.tokens[i.value()]);
            out.starts.push_back(source.starts[i.value()]);
            out.ends.push_back(source.ends[i.value()]);
            origin.push_back(i.value());
        }
    };
    TokenIndex at = begin;
    for (const CfgEdit& edit : edits) {
        // An edit that begins inside a stretch already replaced, or before `begin`, is passed
        // over, so no record is copied twice.
        if (edit.begin < at) continue;
        copy(at, edit.begin);
        for (const KeptAttribute& kept : edit.attributes) {
            // Copies from the `#` through the `[`, which for an inner attribute includes its `!`.
            // Several attributes left by one cfg_attr each repeat these records.
            copy(kept.pound, kept.open + 1);
            copy(kept.inner.begin, kept.inner.end);
            const TokenIndex close = input.close_of(kept.open);
            copy(close, close + 1);
        }
        at = edit.end;
    }
    copy(at, end);
    return out;
}

}  // namespace vexa::tools

// The writer of output ops as Rust text: ops and copied input trees become a
// flat list of tokens, the tokens become units (operators, lifetimes), and the
// units are written with rustfmt-like spacing, blocks broken and indented.
#include "vexa_expand_layout.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "text/render.h"

namespace vexa::tools {

namespace {

// One token of the output, copies expanded, with its `/* ... */` mark.
struct Piece : OutputToken {
    std::string mark;  // to write after it, with --spans
};

std::string location_of(const LexedSource& source, uint32_t record) {
    const SourceLocation& at = source.starts.at(record);
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Created tokens with an input span are marked with it; copies of adjacent
// trees (the tokens of one type) share one mark after their last token.
std::vector<Piece> pieces_of(const vexa_op* ops, size_t count, const LexedSource& source, uint32_t offset,
                             bool spans) {
    const OutputTokens output(ops, count, source, offset);
    const std::vector<OutputToken>& tokens = output.tokens();
    std::vector<Piece> out;
    uint32_t run_start = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const OutputToken& t = tokens[k];
        // Every token gets a piece, even without `spans`; the marks then stay empty, and the later
        // steps need no case of their own.
        out.push_back({t, {}});
        if (!spans) continue;
        if (!t.copied()) {
            // The closing delimiter is left out so that a created group is marked once, at its
            // opening. `t.span` counts from the item's first record, hence the added `offset`;
            // `copied_from` below is used as an index into `source` as it is.
            if (t.span != VEXA_CALL_SITE && t.kind != VEXA_TOKEN_GROUP_CLOSE)
                out.back().mark = "/* span of " + location_of(source, offset + t.span) + " */";
            continue;
        }
        // Tests whether two neighbouring output tokens also follow each other in the input. Copies
        // of records 12, 13 and 14 form one run: the mark is written after 14 and gives the
        // location of 12.
        auto adjacent = [&](size_t a, size_t b) { return tokens[b].copied() && tokens[a].copied_from + 1 == tokens[b].copied_from; };
        if (k == 0 || !adjacent(k - 1, k)) run_start = t.copied_from;
        if (k + 1 == tokens.size() || !adjacent(k, k + 1))
            out.back().mark = "/* from " + location_of(source, run_start) + " */";
    }
    return out;
}

// --raw: one space between tokens, none after a joint punctuation;
// None-delimited groups are invisible.
std::string write_raw(const std::vector<Piece>& pieces) {
    std::string out;
    // Starts true so that the first token has no space before it.
    bool glue = true;
    for (const Piece& p : pieces) {
        const bool group = p.kind == VEXA_TOKEN_GROUP_OPEN || p.kind == VEXA_TOKEN_GROUP_CLOSE;
        if (group && p.flag == VEXA_DELIM_NONE) continue;
        const std::string text = token_text(p);
        if (!glue) out += ' ';
        out += text;
        // A marked token never glues, because its comment stands between it and the next token and
        // needs a space after it.
        glue = p.kind == VEXA_TOKEN_PUNCT && (p.flag & VEXA_FLAG_JOINT) && p.mark.empty();
        if (!p.mark.empty()) out += ' ' + p.mark;
    }
    return out;
}

// A unit of layout: a word (identifier, keyword, literal, lifetime), an
// operator (joint punctuation run), or a group delimiter.
struct Unit {
    enum Kind : uint8_t { Word, Operator, Open, Close } kind;
    std::string text;
    char delimiter = 0;        // Open / Close
    bool copied = false;       // inside a copied input tree
    bool empty = false;        // Open: nothing inside
    bool opens_closure = false;   // `|` opening closure parameters
    bool closes_closure = false;  // `|` closing them
    std::string mark;
};

bool is_operator(const std::string& text) {
    // `units_of` grows an operator one punctuation at a time, so each longer operator needs its
    // prefix here too: `..=` is reached through `..`. `>>` and `>=` are absent, which leaves each
    // `>` a unit of its own for the angle count in `write_units`.
    static const char* const kOperators[] = {"::", "->", "=>", "==", "!=", "<=", "&&", "||", "..", "...", "..=",
                                             "+=", "-=", "*=", "/="};
    for (const char* op : kOperators)
        if (text == op) return true;
    return false;
}

// Turns pieces into units, merging what must be written without a gap and dropping None-delimited
// groups. A merged unit carries the distinct marks of its pieces, placed after the whole unit, so
// that a comment never splits an operator or a lifetime.
std::vector<Unit> units_of(const std::vector<Piece>& pieces) {
    std::vector<Unit> units;
    // A stack with one flag per open group, so a `|` inside parentheses does not pair with one
    // outside them. The bottom entry is never popped, which keeps `back()` valid even when a
    // closing delimiter has no partner.
    std::vector<char> pipe_open(1, 0);  // per group level: inside `| ... |`
    auto add_mark = [](Unit& u, const std::string& mark) {
        if (mark.empty() || u.mark.find(mark) != std::string::npos) return;
        u.mark += u.mark.empty() ? mark : " " + mark;
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if ((p.kind == VEXA_TOKEN_GROUP_OPEN || p.kind == VEXA_TOKEN_GROUP_CLOSE) && p.flag == VEXA_DELIM_NONE)
            continue;
        Unit u{Unit::Word, {}, 0, p.copied(), false, false, false, {}};
        if (p.kind == VEXA_TOKEN_GROUP_OPEN) {
            u.kind = Unit::Open;
            u.delimiter = open_delimiter(p.flag)[0];
            u.text = std::string(1, u.delimiter);
            u.empty = i + 1 < pieces.size() && pieces[i + 1].kind == VEXA_TOKEN_GROUP_CLOSE;
            pipe_open.push_back(0);
        } else if (p.kind == VEXA_TOKEN_GROUP_CLOSE) {
            u.kind = Unit::Close;
            u.delimiter = close_delimiter(p.flag)[0];
            u.text = std::string(1, u.delimiter);
            if (pipe_open.size() > 1) pipe_open.pop_back();
        } else if (p.kind == VEXA_TOKEN_PUNCT && p.text == "'" && i + 1 < pieces.size() &&
                   pieces[i + 1].kind == VEXA_TOKEN_IDENT) {
            // A lifetime arrives as a `'` punctuation followed by an identifier; as one word it is
            // written without a space inside, and the extra `++i` skips the identifier.
            u.text = "'" + token_text(pieces[i + 1]);  // a lifetime
            add_mark(u, p.mark);
            ++i;
            add_mark(u, pieces[i].mark);
            units.push_back(std::move(u));
            continue;
        } else if (p.kind == VEXA_TOKEN_PUNCT) {
            u.kind = Unit::Operator;
            u.text = std::string(p.text);
            add_mark(u, p.mark);
            // Joint runs join only into operators that derive output can
            // hold (`>>` in `Vec<Vec<u8>>` stays two closing angles).
            while ((pieces[i].flag & VEXA_FLAG_JOINT) && i + 1 < pieces.size() &&
                   pieces[i + 1].kind == VEXA_TOKEN_PUNCT && is_operator(u.text + std::string(pieces[i + 1].text))) {
                // Advancing `i` makes the loop condition look at the joint flag of the punctuation
                // just taken, so the run ends at the first one that is not joint.
                ++i;
                u.text += pieces[i].text;
                add_mark(u, pieces[i].mark);
            }
            if (u.text == "|") {
                // The first `|` of a level opens closure parameters and the next closes them, so
                // in `|a, b|` both bars hug the names. A joined `||` does not come here and leaves
                // the flag unchanged.
                char& open = pipe_open.back();
                (open ? u.closes_closure : u.opens_closure) = true;
                open = !open;
            }
            units.push_back(std::move(u));
            continue;
        } else {
            u.text = token_text(p);
        }
        add_mark(u, p.mark);
        units.push_back(std::move(u));
    }
    return units;
}

// A word that `b` (`::`, `<`, `(`, `[`, `!`, `?`) touches: a name, or one of
// the keywords listed for it (`self::`, `impl<T>`, `fn(u8)`, `pub(crate)`).
bool touches_word(const Unit& a, std::initializer_list<const char*> keywords) {
    // Names, literals and lifetimes always pass, while a keyword passes only if the caller lists
    // it. `return (x)` thus keeps its space and `pub(crate)` has none.
    if (a.kind != Unit::Word) return false;
    if (a.text[0] == '\'' || !is_keyword(a.text)) return true;
    for (const char* k : keywords)
        if (a.text == k) return true;
    return false;
}

bool is_op(const Unit& u, const char* text) { return u.kind == Unit::Operator && u.text == text; }
bool is_closing_angles(const Unit& u) { return u.kind == Unit::Operator && u.text.find_first_not_of('>') == std::string::npos; }

// The rules are tried in order and the first that applies decides, so moving one can change the
// result of pairs that two rules cover. Whatever no rule claims gets a space.
bool space_between(const Unit& a, const Unit& b) {
    if (!a.mark.empty()) return true;
    // Braces have a space inside and other delimiters do not: `{ x }`, `(x)`. An empty pair closes
    // up as `{}`.
    if (a.kind == Unit::Open) return a.delimiter == '{' && !(b.kind == Unit::Close);
    if (b.kind == Unit::Close) return b.delimiter == '}' && !(a.kind == Unit::Open);
    if (a.kind == Unit::Operator) {
        if (a.opens_closure) return false;
        // These attach to what follows, as in `&self`, `*const T` or `<T`; `&` and `*` are treated
        // as prefixes wherever they stand.
        if (a.text == "::" || a.text == "." || a.text == "<" || a.text == "#" || a.text == "#!" ||
            a.text == "&" || a.text == "&&" || a.text == "*" || a.text == "$")
            return false;
        if (a.text == "?" && b.kind == Unit::Word) return false;
        if (a.text == "!" && b.kind == Unit::Open && b.delimiter != '{') return false;
    }
    if (b.kind == Unit::Operator) {
        if (b.closes_closure) return false;
        if (b.text == "," || b.text == ";" || b.text == ":" || b.text == "." || is_closing_angles(b)) return false;
        // A path goes on after a name or `>`, as in `Vec::new`, but after another keyword it
        // begins with `::` and needs the space, as in `impl ::core::clone::Clone`.
        if (b.text == "::") return !(touches_word(a, {"self", "Self", "super", "crate"}) || is_closing_angles(a));
        if (b.text == "<") return !(touches_word(a, {"impl", "for", "Self"}) || is_op(a, "::"));
        if (b.text == "!") return !touches_word(a, {});
        if (b.text == "?") return !(touches_word(a, {"self"}) || a.kind == Unit::Close);
    }
    if (b.kind == Unit::Open && b.delimiter == '(')
        return !(touches_word(a, {"self", "Self", "super", "crate", "fn", "pub"}) || is_closing_angles(a) ||
                 is_op(a, "!") || a.kind == Unit::Close);
    // Unlike `(`, a `[` keeps its space after a closing delimiter, and after keywords such as
    // `mut` in `&mut [u8]`.
    if (b.kind == Unit::Open && b.delimiter == '[')
        return !(touches_word(a, {"self", "Self"}) || is_op(a, "!"));
    return true;
}

// Builds the text unit by unit. A line break is only remembered by `newline` and written by the
// next `put`, so repeated requests make one break, an `indent` in between still counts for the new
// line, and the text does not end with a break.
class Writer {
public:
    explicit Writer(bool lines) : lines_(lines) {}

    void put(const Unit& u, const Unit* previous) {
        if (at_line_start_) {
            if (!out_.empty()) out_ += '\n';
            out_.append(4 * static_cast<size_t>(indent_), ' ');
            at_line_start_ = false;
        } else if (previous && space_between(*previous, u)) {
            out_ += ' ';
        }
        out_ += u.text;
        if (!u.mark.empty()) out_ += ' ' + u.mark;
    }
    void newline() {
        // Without `lines_` a request is ignored, which is all that keeps one-line output on one
        // line.
        if (lines_ && !out_.empty()) at_line_start_ = true;
    }
    void indent(int by) { indent_ += by; }
    std::string take() { return std::move(out_); }

private:
    bool lines_;
    std::string out_;
    int indent_ = 0;
    bool at_line_start_ = true;
};

struct OpenGroup {
    bool block;      // a brace group written over several lines
    bool attribute;  // the `[...]` of an attribute at statement level
    int angles = 0;  // `<` not yet closed by `>` inside it (all are angle brackets in derive output)
};

// Writes the units in one pass, with a stack of open groups that tells where a line may break.
// Breaks come after the braces of blocks, after attributes, and after `;` or `,` at statement
// level.
std::string write_units(const std::vector<Unit>& units, bool lines) {
    Writer w(lines);
    std::vector<OpenGroup> open;
    int top_angles = 0;
    // Counts belong to the innermost open group, so the reference must be fetched anew after each
    // push or pop on `open`.
    auto angles = [&]() -> int& { return open.empty() ? top_angles : open.back().angles; };
    // The angle count keeps the comma of `Map<K, V>` from ending a line, and inside `(...)` or
    // `[...]` nothing breaks because those groups are not blocks.
    auto statement_level = [&] { return (open.empty() || open.back().block) && angles() == 0; };
    bool attribute_next = false;
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        const Unit* previous = i > 0 ? &units[i - 1] : nullptr;
        const Unit* next = i + 1 < units.size() ? &units[i + 1] : nullptr;
        switch (u.kind) {
        case Unit::Open: {
            const bool macro_body = previous && is_op(*previous, "!");
            // Empty braces, braces copied from the input and macro bodies stay on their line.
            const bool block = lines && u.delimiter == '{' && !u.empty && !u.copied && !macro_body;
            w.put(u, previous);
            open.push_back({block, attribute_next && u.delimiter == '['});
            attribute_next = false;
            if (block) {
                w.indent(1);
                w.newline();
            }
            break;
        }
        case Unit::Close: {
            // A closing delimiter without a partner is treated as that of a plain group, so the
            // stack is never read when empty.
            const OpenGroup group = open.empty() ? OpenGroup{false, false} : open.back();
            if (!open.empty()) open.pop_back();
            if (group.block) {
                // The indent goes down before the brace is put, so that `}` lines up with the line
                // that opened the block.
                w.indent(-1);
                w.newline();
                w.put(u, previous);
                // `};`, `},`, `})` and `} else` stay on the line.
                const bool stays = next && (is_op(*next, ";") || is_op(*next, ",") || next->kind == Unit::Close ||
                                            (next->kind == Unit::Word && next->text == "else"));
                if (!stays) w.newline();
            } else {
                w.put(u, previous);
                // The group is already popped, so this asks about the level around the attribute:
                // `#[inline]` before a function gets a line of its own.
                if (group.attribute && statement_level()) w.newline();
            }
            break;
        }
        case Unit::Operator:
            w.put(u, previous);
            if (u.text == "<") ++angles();
            // `->` and `=>` are single units and do not count as closing. The floor of 0 stops a
            // stray `>` from driving the count negative and blocking later breaks.
            if (is_closing_angles(u)) angles() = std::max(0, angles() - static_cast<int>(u.text.size()));
            // The flag stays set until the next opening delimiter, so it also survives a `!`
            // between `#` and `[`.
            if ((u.text == "#" || u.text == "#!") && statement_level()) attribute_next = true;
            // Copied separators never break, so a type or expression taken from the input stays in
            // one piece.
            if ((u.text == ";" || u.text == ",") && statement_level() && !u.copied) w.newline();
            break;
        case Unit::Word:
            w.put(u, previous);
            break;
        }
    }
    return w.take();
}

}  // namespace

std::string generic_item_note(const std::string& name) {
    return "// `" + name + "` is generic: the impls above name the bare type, which the compiler rejects\n";
}

bool is_keyword(std::string_view w) {
    // `touches_word` relies on this list, so adding a word changes spacing: a listed word gets a
    // space before `(` unless the caller names it.
    static const char* const kWords[] = {
        "as",    "async", "await", "box",   "break",  "const", "continue", "crate", "dyn",    "else",
        "enum",  "extern", "false", "fn",   "for",    "if",    "impl",     "in",    "let",    "loop",
        "match", "mod",   "move",  "mut",   "pub",    "ref",   "return",   "self",  "Self",   "static",
        "struct", "super", "trait", "true", "type",   "union", "unsafe",   "use",   "where",  "while",
        "yield"};
    for (const char* k : kWords)
        if (w == k) return true;
    return false;
}

std::string write_ops(const vexa_op* ops, size_t count, const LexedSource& source, uint32_t offset, Layout layout,
                      bool spans) {
    std::vector<Piece> pieces = pieces_of(ops, count, source, offset, spans);
    // Raw output skips `units_of`, since it needs joint flags rather than merged operators. The
    // other two layouts differ only in whether breaks are allowed.
    if (layout == Layout::Raw) return write_raw(pieces);
    return write_units(units_of(pieces), layout == Layout::Lines);
}

}  // namespace vexa::tools

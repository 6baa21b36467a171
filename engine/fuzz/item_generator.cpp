/*
 * Turns fuzzer bytes into the text of one random Rust struct, enum or union, together with a
 * record of its name, kind, field types, attribute count and helper state. The generic parameter
 * list is written before the body and leaves its names in shared lists, from which later types,
 * array lengths and predicates choose. Types, bounds, expressions and token runs recurse into one
 * another and share a depth and a node counter, so generation ends whatever the bytes are. The
 * record is filled while the text is written, so a change to one must be matched in the other.
 */
#include "item_generator.h"

#include <algorithm>
#include <iterator>

namespace vexa::fuzzing {

namespace {

// Nesting of types and expressions, and nodes in all, past which only
// leaves are chosen.
constexpr int kMaxDepth = 6;
constexpr int kMaxNodes = 160;

// Contextual keywords such as `union` and `auto` may be used bare as names, while reserved words
// such as `match` need the `r#` prefix to lex as identifiers.
const char* const kItemNames[] = {"S",       "Foo",     "Größe", "r#match", "r#type", "_Private",
                                  "union",   "default", "auto",  "r#async", "r#dyn",  "Ω"};
const char* const kVariantNames[] = {"A", "B", "Cc", "r#Dd", "Été", "None", "r#loop", "V_1"};
const char* const kFieldNames[] = {"x", "value", "r#type", "_0", "ñ", "union", "r#fn", "inner"};
const char* const kTypeParams[] = {"T", "U", "Item_", "Ü"};
const char* const kConstParams[] = {"N", "M", "LEN"};
const char* const kLifetimes[] = {"'a", "'b", "'life", "'r#z"};

const char* const kPrimitives[] = {"u8", "i64", "f64", "bool", "char", "String", "usize", "Self", "u128"};
const char* const kGenericPaths[] = {"Vec",          "Option",       "Box",
                                     "::std::vec::Vec", "core::option::Option", "crate::Wrapper",
                                     "self::W",      "super::W",     "std::collections::HashMap",
                                     "Vec::",        "r#try::Cell"};
const char* const kTraitPaths[] = {"Clone",   "Copy",  "core::fmt::Debug", "::std::hash::Hash",
                                   "Default", "Send",  "Sync",             "r#Trait",
                                   "self::Tr", "Sized"};
// Each entry that writes something ends in a space, because callers put the item keyword or field
// name directly behind it. The `$() ` entry is an empty fragment, as a macro passes on when no
// visibility was given.
const char* const kVisibilities[] = {"",           "pub ",          "pub(crate) ",    "pub(self) ",
                                     "pub(super) ", "pub(in crate::a) ", "pub(in self) ", "pub ( crate ) ",
                                     "$(pub) ",     "$() ",          "$(pub(crate)) ", "pub(in $(crate::a)) "};
const char* const kDocTexts[] = {"doc", "A *doc* with `code`", "", " leading", "quote \" and \\ backslash",
                                 "unicode é ∑"};
const char* const kIntegers[] = {"0", "1", "42", "0x1F", "0o17", "0b1010", "1_000", "7u8", "255_i64"};
const char* const kBinaryOps[] = {"+",  "-",  "*",  "/",  "%", "<<", ">>", "&", "|",
                                  "^",  "==", "!=", "<",  ">", "<=", ">=", "&&", "||"};
const char* const kPatterns[] = {"0", "1 | 2", "3..=5", "x @ 6", "(a, _)", "Some(_)", "P { x, .. }", "-1"};
// No brackets belong here: token_soup writes those in matched pairs, and a lone one from this
// table would unbalance the whole item.
const char* const kTokenSoup[] = {"a", "r#b", "::", "=", "2", "\"s\"", "-", "=>", ",", "#", "$", "@",
                                  "1.5e3", "b'x'", "'c'", "r#\"raw\"#", "br\"x\"", "c\"x\"", "?", "~", ";",
                                  "'lt", "self", "..="};

// The helper attribute's path as written, raw, or from `$path` fragments.
const char* const kHelperPaths[] = {"vexa_traits", "r#vexa_traits", "$(vexa_traits)", "$($(r#vexa_traits))"};
// item_attribute writes the ` = ` in front of these, so an entry is the bare literal and can be
// wrapped as a fragment by itself.
const char* const kValidHelpers[] = {"\"numeric\"",      "r\"numeric\"",    "r#\"numeric\"#", "\"v\\u{61}lue\"",
                                     "\"\\x76alue\"",  "\"_x\"",      "\"Größe\"",  "\"self\""};
// These bring their own `=`, since some forms have none: `(numeric)` yields `#[vexa_traits
// (numeric)]`, and the empty entry leaves the path alone.
const char* const kInvalidHelpers[] = {"",       "(numeric)",     "= 1",     "= \"a::b\"", "= \"\"",
                                       "= b\"numeric\"", "= \"9x\"", "= 'c'",   "= \"a b\"",  "= c\"numeric\"",
                                       "[numeric]",  "= numeric"};

// One instance writes one item. The name lists and counters are never reset, so a second call of
// item() on it would see the first item's parameters and spent node budget.
class Generator {
public:
    // Keeps a reference, so the provider must outlive the generator, and the bytes consumed here
    // are gone for the caller too.
    explicit Generator(FuzzedDataProvider& data) : data_(data) {}

    GeneratedItem item() {
        GeneratedItem out;
        std::string s;
        size_t attributes = pick(4);
        for (size_t i = 0; i < attributes; ++i) s += item_attribute(out.helper);
        out.attributes = attributes;
        s += one_of(kVisibilities);
        out.name = one_of(kItemNames);
        switch (pick(3)) {
        case 0:
            out.kind = DataKind::Struct;
            // The parameter list gets a statement of its own ahead of struct_body, so the names it
            // declares are already in the lists when field types and the where clause are chosen.
            s += "struct " + out.name + generics();
            s += struct_body(out.fields);
            break;
        case 1:
            out.kind = DataKind::Enum;
            s += "enum " + out.name + generics() + where_clause() + " {\n";
            s += variants(out.variants);
            s += "}";
            break;
        default:
            out.kind = DataKind::Union;
            s += "union " + out.name + generics() + where_clause() + " {\n";
            // Asks for at least one field, because Rust rejects a union without any; structs and
            // enum variants pass 0.
            s += named_fields(out.fields, 1, true);
            s += "}";
            break;
        }
        out.source = s + "\n";
        return out;
    }

private:
    // ---- choices ---------------------------------------------------------
    size_t pick(size_t n) { return data_.ConsumeIntegralInRange<size_t>(0, n - 1); }
    // Once the input runs out this returns false and pick returns 0, the low end of its range.
    // Case 0 in type, bound and expression is a choice without further nesting, so a short input
    // soon stops growing the item.
    bool chance() { return data_.ConsumeBool(); }
    template <size_t N>
    std::string one_of(const char* const (&options)[N]) {
        // N is deduced from the table, so entries can be added without touching callers. Where a
        // table is indexed with a literal count instead, as in type_param, that count must be
        // changed along with it.
        return options[pick(N)];
    }
    // Tested before a Nested is created, so neither counter passes its limit. Depth falls again on
    // the way out, but once the node count reaches 160 all later types and expressions of the item
    // are leaves.
    bool exhausted() const { return depth_ >= kMaxDepth || nodes_ >= kMaxNodes; }
    // Written `$( ... )`, which fuzz_items makes the invisible group of a
    // macro fragment.
    static std::string fragment(const std::string& text) { return "$(" + text + ")"; }
    // Wraps about one text in six. The text must be complete by itself, such as a whole type, path
    // or literal, since the group is seen as one unit.
    std::string maybe_fragment(const std::string& text) { return pick(6) == 0 ? fragment(text) : text; }

    // Scope guard for one level of recursion. It has to be a named local: a temporary would be
    // destroyed at the end of its statement, and the depth would drop before the nested calls run.
    struct Nested {
        explicit Nested(Generator& g) : g_(g) {
            ++g_.depth_;
            ++g_.nodes_;
        }
        // Restores the depth on every return path but leaves the node count, which measures the
        // whole item and not the current branch.
        ~Nested() { --g_.depth_; }
        Generator& g_;
    };

    // A repeated name gets the current list size as suffix: with `x` and `value` in use, another
    // `x` becomes `x2`. The list grows by one on each call, so a third `x` cannot receive the same
    // number.
    static std::string unique(std::vector<std::string>& used, std::string name) {
        if (std::find(used.begin(), used.end(), name) != used.end()) name += std::to_string(used.size());
        used.push_back(name);
        return name;
    }

    // ---- attributes ------------------------------------------------------
    std::string item_attribute(Helper& helper) {
        // Cases 1 and 2 write the helper attribute, and the other two values give an ordinary one.
        switch (pick(4)) {
        case 1: {
            // The first helper attribute on the item decides the recorded state, and later ones
            // leave it alone. An invalid one followed by a valid one is thus still recorded as
            // Invalid.
            if (helper == Helper::None) helper = Helper::Valid;
            std::string meta = one_of(kHelperPaths) + " = " + maybe_fragment(one_of(kValidHelpers));
            // Fragments can nest here: the value may be wrapped inside a wrapped `path = value`,
            // as in `#[$(vexa_traits = $("numeric"))]`.
            return "#[" + maybe_fragment(meta) + "]\n";
        }
        case 2:
            if (helper == Helper::None) helper = Helper::Invalid;
            return "#[" + one_of(kHelperPaths) + " " + one_of(kInvalidHelpers) + "]\n";
        default:
            return attribute();
        }
    }

    std::string attribute() {
        // Case numbers absent from the switch, here 10, go to the default, and the same holds in
        // the larger switches below. A new case at the end needs a higher argument to pick, or it
        // is never reached.
        switch (pick(13)) {
        case 0: return "#[allow(dead_code)]\n";
        // The newline ends the comment. Without it the field or item that follows would become
        // part of the doc text.
        case 1: return "/// " + one_of(kDocTexts) + "\n";
        case 2: return "/** " + one_of(kDocTexts) + " */\n";
        // The text goes into a string literal unescaped. Four bytes stop short of the quote, the
        // backslash and the non-ASCII letters in the table, so `quote " and` contributes just
        // `quot` and the literal stays closed.
        case 3: return "#[doc = \"" + one_of(kDocTexts).substr(0, 4) + "\"]\n";
        case 4: return chance() ? "#[repr(C)]\n" : "#[repr(u8, align(4))]\n";
        case 5: return "#[path::to::attr(" + token_soup() + ")]\n";
        case 6: return "#[attr[" + token_soup() + "]]\n";
        case 7: return "#[attr{" + token_soup() + "}]\n";
        case 8: return chance() ? "#[attr = 1]\n" : "#[doc = include_str!(\"x\")]\n";
        case 9: return "#[unsafe(no_mangle)]\n";
        case 11: return "#[" + fragment("path::to::attr") + "(" + token_soup() + ")]\n";
        case 12: return "#[" + fragment("doc") + " = " + fragment("\"x\"") + "]\n";
        default: return "#[cfg_attr(all(), derive(Clone), allow(unused))]\n";
        }
    }

    std::string token_soup() {
        std::string s;
        size_t n = pick(5);
        for (size_t i = 0; i < n; ++i) {
            if (!exhausted() && pick(6) == 0) {
                Nested nested(*this);
                const char* open[] = {"(", "[", "{"};
                const char* close[] = {")", "]", "}"};
                size_t d = pick(3);
                // The same index picks both brackets, so groups always match, and the recursive
                // call stands between them.
                s += std::string(open[d]) + " " + token_soup() + " " + close[d] + " ";
            } else {
                // The trailing space keeps neighbours from merging: `=` and `=>` stay two tokens,
                // and `$` before a group gives `$ (` and not the `$(` that marks a fragment.
                s += one_of(kTokenSoup) + " ";
            }
        }
        return s;
    }

    // ---- lifetimes -------------------------------------------------------
    std::string lifetime() {
        // The emptiness test must come first. It sends items without lifetimes to `'static` and
        // keeps pick from being called with 0, where n - 1 would wrap around to the largest
        // size_t.
        if (lifetimes_.empty() || pick(4) == 0) return maybe_fragment("'static");
        return maybe_fragment(lifetimes_[pick(lifetimes_.size())]);
    }

    // ---- generics and where clauses --------------------------------------
    std::string generics() {
        if (!chance()) return "";
        // An empty `<>` is legal Rust and declares nothing, so the lists stay empty as if there
        // were no parameters.
        if (pick(8) == 0) return "<>";
        std::vector<std::string> params;
        size_t lifetimes = pick(3);
        for (size_t i = 0; i < lifetimes; ++i) {
            std::string p = maybe_fragment(kLifetimes[i]);
            if (i > 0 && chance()) {
                // Safe to index because i > 0 means the first lifetime has already been stored.
                p += ": " + maybe_fragment(lifetimes_[0]);
                if (i > 1 && chance()) p += " + " + lifetimes_[1];
            }
            // Stores the bare name even if the declaration was wrapped as a fragment, so each
            // later use makes its own choice of form.
            lifetimes_.push_back(kLifetimes[i]);
            params.push_back(param_attribute() + p);
        }
        size_t others = pick(4);
        bool defaults = false;
        for (size_t i = 0; i < others; ++i) {
            // Stays true once set, because Rust allows no parameter without a default after one
            // that has it. With draws of 1, 0 and 2 the first parameter has none, and the second
            // and third both do.
            defaults = defaults || pick(3) == 0;
            // Types and constants may be mixed freely, but they are added after the loop over
            // lifetimes, which Rust requires to come first.
            params.push_back(param_attribute() + (chance() ? type_param(defaults) : const_param(defaults)));
        }
        if (params.empty()) return "<>";
        std::string s = "<";
        for (size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + params[i];
        if (chance()) s += ",";
        return s + ">";
    }

    std::string param_attribute() { return pick(8) == 0 ? "#[cfg(all())] " : ""; }

    std::string type_param(bool with_default) {
        // Type and constant parameters share one namespace in Rust, so both check the same list of
        // used names.
        std::string name = unique(generic_names_, kTypeParams[pick(4)]);
        std::string s = name;
        if (chance()) s += ": " + bounds(true);
        // Registered after the bounds and before the default: the bounds can name earlier
        // parameters, while the default may also name this one, which still parses.
        type_params_.push_back(name);
        if (with_default) s += " = " + maybe_fragment(type(true));
        return s;
    }

    std::string const_param(bool with_default) {
        std::string name = unique(generic_names_, kConstParams[pick(3)]);
        const char* const types[] = {"usize", "u8", "i32", "bool", "char"};
        size_t t = pick(5);
        std::string s = "const " + name + ": " + types[t];
        const_params_.push_back(name);
        if (!with_default) return s;
        // The case numbers are positions in the `types` array above, so reordering it would give a
        // `bool` a character as default. A bare default has to be a literal, with or without a
        // minus; longer expressions stand in braces.
        switch (t) {
        case 3: return s + " = " + (chance() ? "true" : "{ !false }");
        case 4: return s + " = 'x'";
        case 2: return s + (chance() ? " = -1" : " = { 1 + 2 }");
        default: return s + " = " + (chance() ? maybe_fragment(one_of(kIntegers)) : "{ " + expression() + " }");
        }
    }

    std::string bounds(bool allow_plus) {
        std::string s = bound();
        if (!allow_plus) return s;
        // Begins with a trait bound and adds up to two more parts. Lifetimes appear just among the
        // additions, so a trait object built from this list names a trait.
        for (size_t n = pick(3); n > 0; --n) s += " + " + (chance() ? bound() : lifetime());
        if (pick(4) == 0) s += " + ?Sized";
        return s;
    }

    std::string bound() {
        if (exhausted()) return one_of(kTraitPaths);
        Nested nested(*this);
        switch (pick(9)) {
        case 0: return one_of(kTraitPaths);
        case 1: return "Iterator<Item = " + type(true) + ">";
        case 2: return "AsRef<" + type(true) + ">";
        case 3: return fn_sugar();
        case 4: return "for<'h" + std::to_string(nodes_) + "> " + fn_sugar();
        case 5: return "(" + one_of(kTraitPaths) + ")";
        case 7: return chance() ? fragment(one_of(kTraitPaths)) : "?" + fragment("Sized");
        case 8: return "for<" + fragment("'h" + std::to_string(nodes_)) + "> " + fn_sugar();
        default: return "Into<" + type(true) + ">";
        }
    }

    std::string fn_sugar() {
        const char* const traits[] = {"Fn", "FnMut", "FnOnce", "::core::ops::Fn"};
        std::string s = std::string(traits[pick(4)]) + "(";
        for (size_t n = pick(3), i = 0; i < n; ++i) s += (i ? ", " : "") + type(true);
        s += ")";
        // The return type is the tail of the bound, and the caller may append ` + ` and another
        // bound, hence the type without a top-level `+` and the call to before_plus.
        if (chance()) s += " -> " + before_plus(type(false));
        return s;
    }

    // A type that a `+` may follow in a list of bounds: a `dyn` at its tail
    // would take that `+` as its own, so such a type is parenthesized.
    static std::string before_plus(std::string type) {
        // Looks for `dyn ` anywhere, not just at the tail. `Box<dyn Send>` therefore becomes
        // `(Box<dyn Send>)`, which is the same type, so the wider test costs nothing.
        return type.find("dyn ") == std::string::npos ? type : "(" + type + ")";
    }

    // The bounded type of a where predicate: right after `where`, `<` would
    // open generic parameters, and before its `:` a function pointer type
    // with no return type reads as one written with `:`.
    static std::string before_colon(std::string type) {
        // `<u8 as Copy>::Assoc` is wrapped for its first character and `*const fn(u8)` for the
        // `fn(` inside it. The type must not be empty, as its first character is read.
        bool plain = type[0] != '<' && type.find("fn(") == std::string::npos;
        return plain ? type : "(" + type + ")";
    }

    std::string where_clause() {
        if (!chance()) return "";
        std::string s = " where ";
        size_t n = pick(4);
        for (size_t i = 0; i < n; ++i) s += (i ? ", " : "") + predicate();
        // A `where` with no predicates is legal, but a comma directly behind it is not.
        if (n > 0 && chance()) s += ",";
        return s;
    }

    std::string predicate() {
        switch (pick(5)) {
        case 0:
            // If no lifetime was declared, control falls on to type parameters, and without those
            // to an arbitrary type, so each draw yields a predicate.
            if (!lifetimes_.empty()) return maybe_fragment(lifetimes_.back()) + ": " + lifetime();
            [[fallthrough]];
        case 1:
            if (!type_params_.empty()) return type_params_[pick(type_params_.size())] + ": " + bounds(true);
            [[fallthrough]];
        case 2: return before_colon(type(false)) + ": " + bounds(true);
        case 3: return "for<'w> &'w " + before_colon(type(false)) + ": " + bounds(true);
        // A predicate with an empty list of bounds, such as `u8:`, is legal Rust.
        default: return before_colon(type(false)) + ":";
        }
    }

    // ---- types -----------------------------------------------------------
    // `allow_plus`: whether `dyn A + B` may stand here unparenthesized.
    std::string type(bool allow_plus) {
        if (exhausted()) return leaf_type();
        Nested nested(*this);
        switch (pick(19)) {
        case 0: return leaf_type();
        case 1: return generic_path();
        case 2: {
            // Built first because its first character decides the spacing. For an inner `& u8`, a
            // bare `&` can give `&& u8`, where one `&&` token has to be read as two references.
            std::string inner = type(false);
            std::string amp = inner[0] == '&' && chance() ? "&" : "& ";
            return amp + (chance() ? lifetime() + " " : "") + (chance() ? "mut " : "") + inner;
        }
        case 3: return (chance() ? "*const " : "*mut ") + type(false);
        case 4: return "[" + type(true) + "; " + array_length() + "]";
        case 5: return "[" + type(true) + "]";
        case 6: return tuple_type();
        case 7: return "(" + type(true) + ")";
        case 8: return fn_pointer();
        case 9: return "dyn " + one_of(kTraitPaths) + (allow_plus ? " + " + bounds(true) : "");
        case 10: return "<" + type(true) + " as " + one_of(kTraitPaths) + ">::Assoc";
        case 11: return "<" + type(true) + ">::Assoc";
        case 12: return chance() ? "m!(" + token_soup() + ")" : "path::m![" + token_soup() + "]";
        case 14: return fragment(type(true));
        case 15: return "<" + type(true) + " as " + fragment(one_of(kTraitPaths)) + ">::Assoc";
        case 16: return fragment(chance() ? "m" : "path::m") + "!(" + token_soup() + ")";
        // Trait objects without `dyn` that begin with a lifetime or a `$path`.
        case 17:
            // A lifetime alone is not a type, so this form needs the `+`. Where none may stand, a
            // leaf is used instead.
            if (allow_plus) return lifetime() + " + " + bounds(true);
            return leaf_type();
        case 18:
            if (allow_plus) return fragment(one_of(kTraitPaths)) + " + " + bounds(true);
            return fragment(one_of(kTraitPaths));
        default: return "Box<dyn " + bounds(true) + ">";
        }
    }

    std::string leaf_type() {
        size_t params = type_params_.size();
        // One draw covers both lists. With the nine primitives and two declared parameters it
        // ranges over 0 to 10, and 9 and 10 select the first and second parameter.
        size_t n = pick(std::size(kPrimitives) + params);
        return n < std::size(kPrimitives) ? kPrimitives[n] : type_params_[n - std::size(kPrimitives)];
    }

    std::string generic_path() {
        std::string s = one_of(kGenericPaths) + "<";
        std::vector<std::string> args;
        for (size_t n = 1 + pick(3); n > 0; --n) args.push_back(generic_argument());
        // Added last, since Rust wants associated item constraints after the generic arguments.
        if (pick(4) == 0) args.push_back(chance() ? "Item = " + type(true) : "Item: " + bounds(true));
        for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
        return s + ">";
    }

    std::string generic_argument() {
        switch (pick(6)) {
        case 0: return lifetime();
        case 1: return one_of(kIntegers);
        // As a generic argument an expression longer than a literal must be in braces, or a `>`
        // inside it would close the argument list.
        case 2: return "{ " + expression() + " }";
        case 3:
            if (!const_params_.empty()) return const_params_[pick(const_params_.size())];
            [[fallthrough]];
        default: return type(true);
        }
    }

    std::string tuple_type() {
        switch (pick(4)) {
        case 0: return "()";
        // The comma makes this a tuple; `(T)` would be a parenthesized type, which type() produces
        // separately.
        case 1: return "(" + type(true) + ",)";
        case 2: return "(" + type(true) + ", " + type(true) + ")";
        default: return "(" + type(true) + ", " + type(true) + ",)";
        }
    }

    std::string fn_pointer() {
        std::string s = chance() ? "for<'f> " : "";
        // Drawn ahead of its place in the text, because it also decides at the end whether `...`
        // may be written: a variadic list is tried just for `extern` pointers with at least one
        // ordinary argument.
        bool is_extern = chance();
        if (chance()) s += "unsafe ";
        if (is_extern) s += chance() ? "extern " + maybe_fragment("\"C\"") + " " : "extern ";
        s += "fn(";
        size_t n = pick(3);
        for (size_t i = 0; i < n; ++i) {
            s += i ? ", " : "";
            switch (pick(3)) {
            case 0: s += type(true); break;
            case 1: s += maybe_fragment("arg" + std::to_string(i)) + ": " + type(true); break;
            default: s += "_: " + type(true); break;
            }
        }
        if (is_extern && n > 0 && chance()) s += chance() ? ", ..." : ", args: ...";
        s += ")";
        switch (pick(3)) {
        case 0: return s;
        case 1: return s + " -> " + type(false);
        default: return s + " -> !";
        }
    }

    std::string array_length() {
        if (!const_params_.empty() && chance()) return const_params_[pick(const_params_.size())];
        return chance() ? one_of(kIntegers) : expression();
    }

    // ---- expressions ------------------------------------------------------
    // Binary operations and casts are parenthesized: comparisons do not
    // chain, and `x as T < y` reads `<` as generic arguments.
    std::string expression() {
        // From here on leaf_expression is used, which calls neither type nor expression and so
        // ends the recursion.
        if (exhausted()) return leaf_expression();
        Nested nested(*this);
        switch (pick(28)) {
        case 0: return leaf_expression();
        case 1: return "(" + expression() + " " + one_of(kBinaryOps) + " " + expression() + ")";
        case 2: return std::string(chance() ? "- " : "! ") + expression();
        case 3: return "(" + expression() + " as " + one_of(kPrimitives) + ")";
        case 4: return "{ " + expression() + " }";
        case 5: return "{ const C: i64 = " + expression() + "; C }";
        case 6: return "{ let x = " + expression() + "; x }";
        case 7: return "f(" + expression() + ", " + expression() + ")";
        case 8: return "core::mem::size_of::<" + type(true) + ">()";
        // `1.max` lexes as the integer 1, a dot and a name, not as a float, because a letter
        // follows the dot.
        case 9: return chance() ? "1.max(" + expression() + ")" : "(" + expression() + ").max(2)";
        case 10: return "[" + expression() + ", " + expression() + "][0]";
        case 11: return "(" + expression() + ", 2).0";
        case 12:
            // The condition is parenthesized because it may be the struct literal `P { x: 1, y: 2
            // }`, whose brace Rust would otherwise take as the start of the block. The `if let`
            // and `match` forms do the same.
            return "if (" + expression() + ") { " + expression() + " } else { " + expression() + " }";
        case 13: return "if let Some(x) = (" + expression() + ") { x } else { 0 }";
        case 14: return match_expression();
        case 15: return "(|x: i64| (x + " + expression() + "))(1)";
        case 16: return chance() ? "loop { break " + expression() + "; }" : "('l: loop { break 'l 1; })";
        case 17: return "[" + expression() + "; 3][0]";
        case 18: return chance() ? "m!(" + token_soup() + ")" : "m! { " + token_soup() + " }";
        case 19: return "P { x: " + expression() + ", y: 2 }";
        case 20: return chance() ? "const { " + expression() + " }" : "unsafe { " + expression() + " }";
        case 22: return fragment(expression());
        case 23: return chance() ? "-" + fragment(one_of(kIntegers)) : fragment("f") + "(" + expression() + ")";
        case 24:
            return "if (" + expression() + ") " + fragment("{ " + expression() + " }") + " else " + fragment("{ 0 }");
        case 25: return (chance() ? "unsafe " : "const ") + fragment("{ " + expression() + " }");
        case 26: return "(" + fragment("'l") + ": loop { break " + fragment("'l") + " " + expression() + "; })";
        case 27:
            return chance() ? "if let " + fragment("Some") + "(x) = (" + expression() + ") { x } else { 0 }"
                            : "if let " + fragment("Some(x)") + " = (" + expression() + ") { x } else { 0 }";
        default: return chance() ? "\"ab\".len()" : "(0.." + expression() + ")";
        }
    }

    std::string leaf_expression() {
        switch (pick(5)) {
        case 0: return one_of(kIntegers);
        case 1: return chance() ? "i64::MAX" : "<u8>::MAX";
        case 2: return chance() ? "X" : "core::u8::MAX";
        case 3: return "true";
        default: return chance() ? "b'a'" : "'a'";
        }
    }

    std::string match_expression() {
        std::string s = "match (" + expression() + ") { ";
        // Writes one to three arms, each ending in a comma, so the closing `_ => 0` can follow
        // directly and also covers values the other patterns miss.
        for (size_t n = 1 + pick(3); n > 0; --n) {
            s += one_of(kPatterns);
            if (pick(4) == 0) s += " if (" + expression() + ")";
            s += " => " + expression() + ", ";
        }
        return s + "_ => 0 }";
    }

    // ---- fields and variants ---------------------------------------------
    std::string struct_body(GeneratedFields& fields) {
        // Rust puts the where clause in different places: before the `;` or brace of unit and
        // named structs, but after the parentheses of a tuple struct.
        switch (pick(3)) {
        case 0: {
            fields.kind = FieldsKind::Unit;
            return where_clause() + ";";
        }
        case 1: {
            std::string s = "(" + tuple_fields(fields, true) + ")";
            return s + where_clause() + ";";
        }
        default:
            return where_clause() + " {\n" + named_fields(fields, 0, true) + "}";
        }
    }

    // Attributes must precede the visibility. Enum variants and their fields pass false, as Rust
    // gives them no visibility of their own.
    std::string field_prefix(bool with_visibility) {
        std::string s;
        if (pick(4) == 0) s += attribute();
        if (with_visibility) s += one_of(kVisibilities);
        return s;
    }

    std::string tuple_fields(GeneratedFields& fields, bool with_visibility) {
        fields.kind = FieldsKind::Unnamed;
        std::string s;
        for (size_t n = pick(4), i = 0; i < n; ++i) {
            std::string t = type(true);
            s += (i ? ", " : "") + field_prefix(with_visibility) + t;
            // Records the type exactly as spliced into the source, fragment marks included but
            // without attribute or visibility, and in field order. An empty list still counts as
            // Unnamed, written `()`.
            fields.types.push_back(t);
        }
        if (!fields.types.empty() && chance()) s += ",";
        return s;
    }

    std::string named_fields(GeneratedFields& fields, size_t at_least, bool with_visibility) {
        fields.kind = FieldsKind::Named;
        std::vector<std::string> used;
        std::string s;
        // Gives at_least to at_least + 3 fields, so a union has one to four and other bodies none
        // to three.
        for (size_t n = at_least + pick(4), i = 0; i < n; ++i) {
            std::string name = unique(used, kFieldNames[pick(std::size(kFieldNames))]);
            std::string t = type(true);
            s += (i ? ",\n" : "") + field_prefix(with_visibility) + name + ": " + t;
            fields.types.push_back(t);
        }
        if (!fields.types.empty() && chance()) s += ",";
        return s + "\n";
    }

    std::string variants(std::vector<GeneratedFields>& out) {
        std::vector<std::string> used;
        std::string s;
        for (size_t n = pick(5), i = 0; i < n; ++i) {
            GeneratedFields fields;
            std::string v = field_prefix(false) + unique(used, kVariantNames[pick(std::size(kVariantNames))]);
            switch (pick(3)) {
            case 1: v += "(" + tuple_fields(fields, false) + ")"; break;
            case 2: v += " {\n" + named_fields(fields, 0, false) + "}"; break;
            default: break;
            }
            // A discriminant may follow any of the three shapes, not just a variant without
            // fields.
            if (chance()) v += " = " + expression();
            s += (i ? ",\n" : "") + v;
            // Pushed for every variant, so the list follows source order. One without a body is
            // stored as default-constructed, since neither field function ran to set its kind.
            out.push_back(fields);
        }
        if (!out.empty() && chance()) s += ",";
        return s + "\n";
    }

    // Shared with the caller, not owned.
    FuzzedDataProvider& data_;
    int depth_ = 0;
    // Counts guarded calls over the whole item and never goes down.
    int nodes_ = 0;
    std::vector<std::string> lifetimes_;
    // Holds the names of type and constant parameters together for the duplicate check; the two
    // lists below hold them apart, so a type is not offered where a constant is needed.
    std::vector<std::string> generic_names_;
    std::vector<std::string> type_params_;
    std::vector<std::string> const_params_;
};

}  // namespace

// A fresh Generator per call starts with empty lists and a full budget, while the provider moves
// on, so repeated calls on one input give independent items.
GeneratedItem generate_item(FuzzedDataProvider& data) { return Generator(data).item(); }

}  // namespace vexa::fuzzing

/*
 * Decides `cfg` predicates in three values: true, false and unknown. A CfgSet is first filled with
 * features, `--cfg` options and the target's printed cfgs; evaluate then takes `all`, `any` and
 * `not` apart recursively and leaves single names and key-value pairs to leaf. Once the target's
 * cfgs are in, known_key turns many unknown answers into false, so they have to be added before
 * evaluating. The token helpers cut predicates at commas and write undecided ones back as text.
 */
#include "vexa_expand_cfg.h"

#include "text/std_strings.h"

namespace vexa::tools {

namespace {

// Bounds the recursion of evaluate, so deeply nested input cannot exhaust the stack; a call nested
// deeper comes out as Unknown.
constexpr int kMaxPredicateDepth = 64;

bool contains(const std::vector<std::string>& list, std::string_view word) {
    for (const std::string& s : list)
        if (s == word) return true;
    return false;
}

// The cfgs that rustc knows of itself, set or not (those it sets for a
// target are printed by `rustc --print cfg`; these too are decided by it),
// and `docsrs`, which cargo expects and only docs.rs sets.
constexpr std::string_view kWellKnown[] = {
    "clippy", "contract_checks", "debug_assertions", "doc", "docsrs", "doctest", "fmt_debug", "miri", "overflow_checks",
    "panic", "proc_macro", "relocation_model", "rustfmt", "sanitize", "sanitizer_cfi_generalize_pointers",
    "sanitizer_cfi_normalize_integers", "target_abi", "target_arch", "target_endian", "target_env",
    "target_family", "target_feature", "target_has_atomic", "target_has_atomic_equal_alignment",
    "target_has_atomic_load_store", "target_os", "target_pointer_width", "target_thread_local", "target_vendor",
    "test", "ub_checks", "unix", "windows"};

}  // namespace

bool plain_string_value(std::string_view literal, std::string& value) {
    size_t hashes = 0;
    if (!literal.empty() && literal[0] == 'r') {
        literal.remove_prefix(1);
        while (hashes < literal.size() && literal[hashes] == '#') ++hashes;
        // After the `r`, `#"a"#` has one hash and needs at least 2 * 1 + 2 = 4 characters: a hash
        // at each end and two quotes. The check also keeps the subtraction below from wrapping
        // around.
        if (literal.size() < 2 * hashes + 2) return false;
        literal = literal.substr(hashes, literal.size() - 2 * hashes);
    } else if (literal.find('\\') != std::string_view::npos) {
        // Escapes are not decoded, so an ordinary literal with a backslash is refused; a raw one
        // may contain it, as it stands for itself there.
        return false;
    }
    // Also turns away numbers, characters and prefixed literals such as `b"a"`, which do not begin
    // with a quote.
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return false;
    value = std::string(literal.substr(1, literal.size() - 2));
    return true;
}

std::string tokens_text(const Input& input, TokenRange range) {
    std::string text;
    bool space = false;  // whether a space goes before the next token
    for (TokenIndex i = range.begin; i < range.end; ++i) {
        const TokenKind kind = input.kind(i);
        // No space goes before a closing delimiter, a comma or a group right after a name, so
        // `all(unix, feature = "a")` comes out in just that form.
        const bool tight = kind == TokenKind::Close || input.is_punct(i, ',') ||
                           (kind == TokenKind::Open && i > range.begin && input.kind(i - 1) == TokenKind::Ident);
        if (space && !tight) text += ' ';
        if (kind == TokenKind::Open || kind == TokenKind::Close) {
            const char* const delimiters[] = {"()", "{}", "[]"};  // by Delimiter
            const size_t d = static_cast<size_t>(input.delimiter(i));
            // A delimiter outside the table has no characters of its own and adds nothing.
            if (d < 3) text += delimiters[d][kind == TokenKind::Close ? 1 : 0];
        } else {
            text += std_view(input.text(i));
        }
        space = !(kind == TokenKind::Open || (kind == TokenKind::Punct && input.is_joint(i)));
    }
    return text;
}

std::vector<TokenRange> comma_pieces(const Input& input, TokenRange range) {
    std::vector<TokenRange> pieces;
    TokenIndex start = range.begin;
    // next_tree steps over a whole group, so the comma inside `any(a, b)` does not split it.
    for (TokenIndex i = range.begin; i < range.end; i = input.next_tree(i)) {
        if (!input.is_punct(i, ',')) continue;
        pieces.push_back({start, i});
        start = i + 1;
    }
    // A trailing comma leaves `start` at the end and adds no empty piece, and an empty range gives
    // no pieces at all.
    if (start < range.end) pieces.push_back({start, range.end});
    return pieces;
}

bool CfgSet::add_option(const std::string& option) {
    const size_t equals = option.find('=');
    auto is_name = [](std::string_view s) {
        if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
        for (char c : s)
            if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        return true;
    };
    if (equals == std::string::npos) {
        if (!is_name(option)) return false;
        names_.push_back(option);
        return true;
    }
    const std::string key = option.substr(0, equals);
    std::string value;
    // The value needs its quotes: `os="x"` is accepted, `os=x` is not.
    if (!is_name(key) || !plain_string_value(option.substr(equals + 1), value)) return false;
    // Features live in their own list because leaf answers `feature = "x"` from there, whether or
    // not the target is known.
    if (key == "feature") {
        features_.push_back(value);
    } else {
        // A key may be given several times with different values, as `target_feature` is; each
        // pair is kept.
        values_.emplace_back(key, value);
    }
    return true;
}

void CfgSet::add_target_cfgs(const std::string& printed) {
    size_t start = 0;
    while (start < printed.size()) {
        size_t end = printed.find('\n', start);
        if (end == std::string::npos) end = printed.size();
        const std::string line = printed.substr(start, end - start);
        // Printed features are skipped so that they come only from the request and the package. A
        // line that add_option refuses is dropped silently.
        if (!line.empty() && line.rfind("feature=", 0) != 0) add_option(line);
        start = end + 1;
    }
    target_known_ = true;
}

bool CfgSet::known_key(std::string_view key) const {
    // Until the target's cfgs are in, an absent `windows` may only mean that nobody asked the
    // compiler, so it has to stay undecided.
    if (!target_known_) return false;
    for (std::string_view name : kWellKnown)
        if (name == key) return true;
    for (const auto& given : values_)
        if (given.first == key) return true;
    return contains(names_, key);
}

Truth CfgSet::evaluate(const Input& input, TokenRange range, std::string& unknown) const {
    return evaluate(input, range, unknown, 0);
}

// Decides one name or one `KEY = "VALUE"`; any other shape, including a literal that
// plain_string_value refuses, falls through to Unknown.
Truth CfgSet::leaf(const Input& input, TokenRange range, std::string& unknown) const {
    const TokenIndex b = range.begin;
    if (range.end == b + 1 && input.kind(b) == TokenKind::Ident) {
        const std::string_view name = std_view(input.text(b));
        if (name == "true" || name == "false") return name == "true" ? Truth::True : Truth::False;
        if (contains(names_, name)) return Truth::True;
        // Checked after the given names, so `--cfg test` or set_test wins; these are false even
        // when the target is not known.
        for (const char* off : {"test", "doc", "doctest", "miri"})
            if (name == off) return Truth::False;
        if (known_key(name)) return Truth::False;
    } else if (range.end == b + 3 && input.kind(b) == TokenKind::Ident && input.is_punct(b + 1, '=') &&
               input.kind(b + 2) == TokenKind::Literal) {
        std::string value;
        if (plain_string_value(std_view(input.text(b + 2)), value)) {
            const std::string_view key = std_view(input.text(b));
            if (key == "feature") return contains(features_, value) ? Truth::True : Truth::False;
            for (const auto& given : values_)
                if (given.first == key && given.second == value) return Truth::True;
            // With `target_os="linux"` printed, `target_os = "windows"` matches no pair, but its
            // key is known, so it is false rather than unknown.
            if (known_key(key)) return Truth::False;
        }
    }
    // Keeps the first undecided piece only; later ones leave the text alone.
    if (unknown.empty()) unknown = tokens_text(input, range);
    return Truth::Unknown;
}

Truth CfgSet::evaluate(const Input& input, TokenRange range, std::string& unknown, int depth) const {
    const TokenIndex b = range.begin;
    // The group has to reach the end of the range: `all(a)` is a call, `all(a) b` is not and goes
    // to leaf.
    const bool call = b + 1 < range.end && input.kind(b) == TokenKind::Ident &&
                      input.is_open(b + 1, Delimiter::Parenthesis) && input.next_tree(b + 1) == range.end;
    if (!call || depth > kMaxPredicateDepth) return leaf(input, range, unknown);
    const std::string_view op = std_view(input.text(b));
    const std::vector<TokenRange> members = comma_pieces(input, input.contents(b + 1));
    if (op == "not") {
        // `not()` and `not(a, b)` have no meaning here; leaf reports them whole as unknown.
        if (members.size() != 1) return leaf(input, range, unknown);
        const Truth t = evaluate(input, members[0], unknown, depth + 1);
        return t == Truth::Unknown ? t : t == Truth::True ? Truth::False : Truth::True;
    }
    if (op != "all" && op != "any") return leaf(input, range, unknown);
    // One false member settles `all` and one true member settles `any`, even after an unknown one.
    // With no members the loop settles nothing, so `all()` is true and `any()` false.
    const Truth decisive = op == "all" ? Truth::False : Truth::True;
    bool undecided = false;
    // Collected apart from `unknown`, so that a piece overruled by a decisive member is never
    // reported: `any(foo, true)` is true and leaves `unknown` as it was.
    std::string first_unknown;
    for (const TokenRange& member : members) {
        const Truth t = evaluate(input, member, first_unknown, depth + 1);
        if (t == decisive) return t;
        undecided = undecided || t == Truth::Unknown;
    }
    if (undecided) {
        if (unknown.empty()) unknown = first_unknown;
        return Truth::Unknown;
    }
    return op == "all" ? Truth::True : Truth::False;
}

}  // namespace vexa::tools

// Valid items from the grammar of item_generator.h: each must lex and parse
// into the structure it was generated with, and every derive must treat it
// consistently: it expands or refuses exactly as the item's shape and helper
// attribute say, a newtype's INNER comes back as copies of the field's type
// records, and `Unsigned` never fails on it. The same holds when parts of
// the item arrive as macro fragments, in invisible groups: the generator
// writes them `$( ... )` in every position macro_rules can fill, and all of
// a field type, all of each attribute, or the whole item may come as one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "answer_check.h"
#include "derives/registry.h"
#include "item_generator.h"
#include "parser/parser.h"
#include "text/fragments.h"
#include "text/lexer.h"
#include "text/std_strings.h"

namespace vexa::fuzzing {
namespace {

const std::string* current_source = nullptr;

[[noreturn]] void item_finding(const std::string& what) {
    finding(what + "\n--- item ---\n" + (current_source ? *current_source : std::string()));
}

LexedSource lexed(const std::string& source) {
    LexedSource out;
    LexError error;
    if (!lex(source, out, error))
        item_finding("does not lex (" + std::to_string(error.location.line) + ":" +
                     std::to_string(error.location.column) + "): " + error.message + "\n--- text ---\n" + source);
    make_fragments_invisible(out);
    return out;
}

bool same_record(const LexedSource& a, size_t i, const LexedSource& b, size_t k, bool last) {
    const vexa_token& x = a.tokens[i];
    const vexa_token& y = b.tokens[k];
    if (x.kind != y.kind) return false;
    // Whether the last punctuation is joint depends on what follows it.
    bool flags_matter = !(last && x.kind == VEXA_TOKEN_PUNCT);
    if (flags_matter && x.flag != y.flag) return false;
    return a.arena.compare(x.text_offset, x.text_len, b.arena, y.text_offset, y.text_len) == 0;
}

// The records of `range` in the item are those of `type` lexed on its own.
void check_type(const LexedSource& item, TokenRange range, const std::string& type) {
    LexedSource alone = lexed(type);
    bool same = range.end - range.begin == alone.tokens.size();
    for (size_t k = 0; same && k < alone.tokens.size(); ++k)
        same = same_record(item, (range.begin + static_cast<uint32_t>(k)).value(), alone, k, k + 1 == alone.tokens.size());
    if (!same) item_finding("field type parsed as other records than `" + type + "`");
}

void check_fields(const LexedSource& source, const Item& item, const Fields& fields,
                  const GeneratedFields& expected) {
    if (fields.kind != expected.kind || fields.count != expected.types.size())
        item_finding("fields parsed as another kind or count");
    for (uint32_t k = 0; k < fields.count; ++k) check_type(source, item.field(fields, k).type, expected.types[k]);
}

void check_structure(const GeneratedItem& expected, const Input& input, const LexedSource& source,
                     const Item& item) {
    if (item.kind != expected.kind) item_finding("parsed as another kind of item");
    if (input.display(item.name) != expected.name) item_finding("parsed another name: " + std_string(input.display(item.name)));
    if (item.attributes.size() != expected.attributes)
        item_finding("parsed " + std::to_string(item.attributes.size()) + " attributes, not " +
                     std::to_string(expected.attributes));
    if (item.kind == DataKind::Enum) {
        if (item.variants.size() != expected.variants.size()) item_finding("parsed another number of variants");
        for (size_t v = 0; v < item.variants.size(); ++v)
            check_fields(source, item, item.variants[v].fields, expected.variants[v]);
    } else {
        check_fields(source, item, item.fields, expected.fields);
    }
}

// ---- what each derive must answer -----------------------------------------

// A derive that registers the helper attribute reads it, and a malformed one
// refuses the item whatever its shape; the parsed item's shape is the
// generated one's, as check_structure has seen.
bool expands(size_t derive, const GeneratedItem& expected, const Item& item) {
    const DeriveEntry& entry = kRegistry[derive];
    const bool helper_ok = !entry.helper_attribute || expected.helper != Helper::Invalid;
    return helper_ok && accepts_shape(entry.accepts, shape_of(item).kind);
}

// A derive that accepts any item does not look at its shape: it copies no INNER.
bool copies_inner(size_t derive) { return kRegistry[derive].accepts != kAnyItem; }

// Each `<$INNER as` of a newtype template: a new `<`, then copies, then a
// new `as`. The copies must be the field type's trees, in order.
void check_inner_copies(const vexa_result& answer, const Input& input, TokenRange inner, const char* derive) {
    size_t found = 0;
    for (size_t i = 0; i + 1 < answer.op_count; ++i) {
        const vexa_op& op = answer.ops[i];
        if (op.kind != VEXA_OP_PUNCT || op.text[0] != '<' || answer.ops[i + 1].kind != VEXA_OP_COPY) continue;
        size_t k = i + 1;
        for (TokenIndex tree = inner.begin; tree < inner.end; tree = input.next_tree(tree), ++k) {
            if (k >= answer.op_count || answer.ops[k].kind != VEXA_OP_COPY || answer.ops[k].copy != tree.value())
                item_finding(std::string(derive) + ": INNER is not the field type's trees");
        }
        if (k >= answer.op_count || answer.ops[k].kind != VEXA_OP_IDENT ||
            std::string(answer.ops[k].text, answer.ops[k].text_len) != "as")
            item_finding(std::string(derive) + ": INNER followed by more than the field type");
        ++found;
    }
    if (found == 0) item_finding(std::string(derive) + ": no INNER in the expansion");
}

// Every derive on the records: each expands or refuses as the item's shape
// and helper attribute say, and a newtype's INNER is its field's type.
void check_derives(const GeneratedItem& expected, const Request& records, const Input& input, const Item& item) {
    Request request = records;
    for (size_t derive = 0; derive < vexa_derive_count(); ++derive) {
        request.derive = derive;
        bool newtype_expansion = expected.is_newtype() && copies_inner(derive);
        // The other entry is compared with this one by the other targets.
        int status = expand_checked(
            request,
            [&](const vexa_result& answer) {
                if (answer.status == VEXA_EXPANDED && newtype_expansion)
                    check_inner_copies(answer, input, item.fields_storage.front().type, vexa_derive_name(derive));
            },
            true);
        bool should_expand = expands(derive, expected, item);
        if (status != (should_expand ? VEXA_EXPANDED : VEXA_ABORTED))
            item_finding(std::string(vexa_derive_name(derive)) + " answered status " + std::to_string(status) +
                         (should_expand ? ", not an expansion" : ", not a refusal"));
    }
}

// ---- macro fragments --------------------------------------------------------

// The item's records as a macro hands them over when parts of it came
// through fragments, each in an invisible group: chosen field types
// (`$t:ty`), the contents of every attribute (`#[$m:meta]`), or the whole
// item (`$i:item`).
struct Fragmented {
    std::vector<vexa_token> tokens;
    std::vector<std::optional<TokenIndex>> origin;  // per record: its plain index, none when inserted
    std::vector<bool> wrapped_field;  // per entry of Item::fields_storage
};

enum FragmentBit : uint32_t { kWholeItem = 1, kAttributeContents = 2, kFirstField = 2 };

Fragmented with_fragments(const Input& input, const LexedSource& source, const Item& item, uint32_t mask) {
    size_t n = source.tokens.size();
    std::vector<int> opens_before(n + 1, 0), closes_after(n, 0);
    auto wrap = [&](TokenIndex begin, TokenIndex end) {
        ++opens_before[begin.value()];
        ++closes_after[(end - 1).value()];
    };
    Fragmented out;
    for (size_t k = 0; k < item.fields_storage.size(); ++k) {
        bool chosen = mask & (1u << (kFirstField + k % 30));
        out.wrapped_field.push_back(chosen);
        if (chosen) wrap(item.fields_storage[k].type.begin, item.fields_storage[k].type.end);
    }
    if (mask & kAttributeContents)
        for (const Attribute& a : item.attributes) wrap(a.brackets + 1, input.close_of(a.brackets));
    vexa_token open{}, close{};
    open.kind = VEXA_TOKEN_GROUP_OPEN;
    close.kind = VEXA_TOKEN_GROUP_CLOSE;
    open.flag = close.flag = VEXA_DELIM_NONE;
    auto insert = [&](const vexa_token& t, int times) {
        for (; times > 0; --times) {
            out.tokens.push_back(t);
            out.origin.push_back(std::nullopt);
        }
    };
    bool whole = mask & kWholeItem;
    if (whole) insert(open, 1);
    for (size_t i = 0; i < n; ++i) {
        insert(open, opens_before[i]);
        out.tokens.push_back(source.tokens[i]);
        out.origin.push_back(TokenIndex(static_cast<uint32_t>(i)));
        insert(close, closes_after[i]);
    }
    if (whole) insert(close, 1);
    return out;
}

// The fragmented item parses as the plain one did, each field type taking
// its invisible group along.
void check_fragmented_structure(const Fragmented& f, const Input& input, const Item& plain, const Item& item) {
    if (item.kind != plain.kind || f.origin[item.name.value()] != plain.name) item_finding("fragments: another item");
    if (item.attributes.size() != plain.attributes.size()) item_finding("fragments: other attributes");
    if (item.variants.size() != plain.variants.size() || item.fields_storage.size() != plain.fields_storage.size())
        item_finding("fragments: other variants or fields");
    for (size_t k = 0; k < item.fields_storage.size(); ++k) {
        TokenRange range = item.fields_storage[k].type;
        TokenRange want = plain.fields_storage[k].type;
        TokenIndex at = want.begin;
        for (TokenIndex i = range.begin; i < range.end; ++i)
            if (f.origin[i.value()] && f.origin[i.value()] != at++) item_finding("fragments: another field type");
        if (at != want.end) item_finding("fragments: a shorter field type");
        bool one_group = !f.origin[range.begin.value()] && input.next_tree(range.begin) == range.end;
        if (f.wrapped_field[k] && !one_group) item_finding("fragments: a field type outside its group");
    }
}

void check_fragments(const GeneratedItem& expected, const Input& input, const LexedSource& source, const Item& plain,
                     uint32_t mask) {
    Fragmented f = with_fragments(input, source, plain, mask);
    Input fragmented(f.tokens.data(), f.tokens.size(), source.arena.data(), source.arena.size());
    ParseOutcome parsed = parse_item(fragmented);
    if (parsed.error) item_finding("fragments: does not parse: " + std_string(parsed.error->text));
    check_fragmented_structure(f, fragmented, plain, parsed.item);
    check_derives(expected, request_for(f.tokens, source.arena), fragmented, parsed.item);
}

}  // namespace
}  // namespace vexa::fuzzing

using namespace vexa;
using namespace vexa::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    GeneratedItem expected = generate_item(provider);
    uint32_t fragments = provider.ConsumeIntegral<uint32_t>();
    current_source = &expected.source;
    // Shows the item an input makes, e.g. `VEXA_SHOW_ITEM=1 fuzz_items FILE`.
    static const bool show = std::getenv("VEXA_SHOW_ITEM") != nullptr;
    if (show) std::fprintf(stderr, "%s(fragments %#x)\n", expected.source.c_str(), fragments);
    LexedSource source = lexed(expected.source);
    Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
    ParseOutcome parsed = parse_item(input);
    if (parsed.error) item_finding("valid item does not parse: " + std_string(parsed.error->text));
    check_structure(expected, input, source, parsed.item);

    check_derives(expected, request_for(source.tokens, source.arena), input, parsed.item);
    if (fragments != 0) check_fragments(expected, input, source, parsed.item, fragments);
    current_source = nullptr;
    return 0;
}

/*
 * Maps derive names to expansion functions and runs the chosen one on a parsed item. A derive is
 * known by its position in the table: find_derive turns a name into that position, and run_derive
 * indexes with it. The result goes into the Outcome, as tokens or as an abort message.
 */
#include "derives/registry.h"

#include "derives/expansions.h"
#include "model/abort.h"
#include "lexical/literal.h"
#include "parser/parser.h"

namespace vexa {

// Row order is the numbering that callers pass in, so moving a row renumbers derives. VexaOps has
// no helper attribute because its output names only `::core::ops`.
const DeriveEntry kRegistry[] = {
    {"FromPrimitive", "vexa_traits", "from_primitive", expand_from_primitive},
    {"ToPrimitive", "vexa_traits", "to_primitive", expand_to_primitive},
    {"VexaOps", nullptr, "vexa_ops", expand_vexa_ops},
    {"VexaCast", "vexa_traits", "vexa_cast", expand_vexa_cast},
    {"Zero", "vexa_traits", "zero", expand_zero},
    {"One", "vexa_traits", "one", expand_one},
    {"Vexa", "vexa_traits", "vexa", expand_vexa},
    {"Float", "vexa_traits", "float", expand_float},
    {"Signed", "vexa_traits", "signed", expand_signed},
    {"Unsigned", "vexa_traits", "unsigned", expand_unsigned},
};
const size_t kRegistrySize = sizeof(kRegistry) / sizeof(kRegistry[0]);

// The match is exact: `Zero` gives 4. An unknown name gives kRegistrySize, which callers must rule
// out before indexing.
size_t find_derive(std::string_view derive_name) {
    size_t i = 0;
    while (i < kRegistrySize && derive_name != kRegistry[i].derive_name) ++i;
    return i;
}

namespace {

// `::core::compile_error! { "message" }`, the path and `!` at START, the
// braces and the string at END.
void append_compile_error(TokenStream& out, const ParseMessage& message, TextStore& texts) {
    TokenIndex start = message.start;
    TokenIndex end = message.end;
    out.operator2("::", start);
    out.ident("core", start);
    out.operator2("::", start);
    out.ident("compile_error", start);
    out.punct('!', Spacing::Alone, start);
    out.open(Delimiter::Brace, end);
    out.literal(texts.keep(string_literal_source(message.text)), end);
    out.close(Delimiter::Brace);
}

}  // namespace

// Requires derive to be below kRegistrySize; the index is not checked here.
void run_derive(size_t derive, const Input& input, const vexa_identifier_rules* identifier_rules,
                Outcome& outcome) {
    ParseOutcome parsed = parse_item(input);
    if (!parsed.ok) {
        // Each parse message becomes its own compile_error call, and the status is left alone, so
        // the caller receives them as ordinary output.
        for (const ParseMessage& message : parsed.errors)
            append_compile_error(outcome.output, message, outcome.texts);
        return;
    }
    try {
        DeriveInput derive_input{input, parsed.item, outcome.texts, identifier_rules};
        outcome.output = kRegistry[derive].expand(derive_input);
    } catch (Abort& abort) {
        outcome.status = VEXA_ABORTED;
        outcome.output = TokenStream();
        outcome.message = std::move(abort.message);
    }
}

}  // namespace vexa

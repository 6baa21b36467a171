#include "derives/run_derive.h"

#include "derives/registry.h"
#include "model/abort.h"
#include "lexical/literal.h"
#include "parser/parser.h"

namespace vexa {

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

void run_derive(size_t derive, const Input& input, GroupOutput groups,
                const vexa_identifier_rules* identifier_rules, Outcome& outcome) {
    ParseOutcome parsed = parse_item(input);
    if (!parsed.ok) {
        for (const ParseMessage& message : parsed.errors)
            append_compile_error(outcome.output, message, outcome.texts);
        return;
    }
    try {
        DeriveInput derive_input{input, parsed.item, outcome.texts, groups, identifier_rules};
        outcome.output = kRegistry[derive].expand(derive_input);
    } catch (Abort& abort) {
        outcome.status = VEXA_ABORTED;
        outcome.output = TokenStream();
        outcome.message = std::move(abort.message);
    }
}

}  // namespace vexa

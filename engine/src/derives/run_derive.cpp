/*
 * Takes one derive from input tokens to an outcome: parse the item, work out its shape, run the
 * row's checks, then call its expansion function. A syntax error still counts as expanded, with a
 * compile error as the output, while a refusal by a check sets the aborted status and a message.
 */
#include "derives/run_derive.h"

#include "derives/import_path.h"
#include "derives/registry.h"
#include "derives/shape_refusal.h"
#include "model/abort.h"
#include "lexical/literal.h"
#include "parser/parser.h"
#include "support/maybe.h"

namespace vexa {

namespace {

// `::core::compile_error! { "message" }`, the path and `!` at START, the
// braces and the string at END.
void append_compile_error(OpBuffer& out, const ParseMessage& message, TextStore& texts) {
    Span start = message.start;
    Span end = message.end;
    out.operator2("::", start);
    out.ident("core", start);
    out.operator2("::", start);
    out.ident("compile_error", start);
    out.punct('!', Spacing::Alone, start);
    out.open(Delimiter::Brace, end);
    // The literal's source is kept in the outcome's text store, which the output points into after
    // this function returns.
    out.literal(texts.keep(string_literal_source(message.text)), end);
    out.close(Delimiter::Brace);
}

// The checks of the row, in its order, then its expansion function.
void expand_by_row(const DeriveEntry& row, DeriveInput& input, OpBuffer& out) {
    // Lives in this frame, and the input only points to it, so that pointer must not be used once
    // the expansion has returned. It stays empty for a kNoHelper row.
    Maybe<VexaTraits> traits;
    if (row.helper_read == kHelperFirst) traits.emplace(input, row.helper_attribute);
    refuse_unaccepted_shape(row, input.tokens, input.shape);
    if (row.helper_read == kShapeFirst) traits.emplace(input, row.helper_attribute);
    if (traits) input.traits = &*traits;
    row.expand(input, out);
}

}  // namespace

void run_derive(const DeriveEntry& row, const Input& input, const vexa_identifier_rules* identifier_rules,
                Outcome& outcome) {
    ParseOutcome parsed = parse_item(input);
    if (parsed.error) return append_compile_error(outcome.output, *parsed.error, outcome.texts);
    try {
        const ItemShape shape = shape_of(parsed.item);
        DeriveInput derive_input{input, parsed.item, shape, outcome.texts, identifier_rules};
        expand_by_row(row, derive_input, outcome.output);
    } catch (Abort& abort) {
        // The expansion may have written part of its output before it aborted, so that is dropped.
        // Exceptions of other types pass through to the caller.
        outcome.status = VEXA_ABORTED;
        outcome.output.clear();
        outcome.message = static_cast<Text&&>(abort.message);
    }
}

void run_derive(size_t derive, const Input& input, const vexa_identifier_rules* identifier_rules,
                Outcome& outcome) {
    // `derive` must be below kDeriveCount; the index is not checked here.
    run_derive(kRegistry[derive], input, identifier_rules, outcome);
}

}  // namespace vexa

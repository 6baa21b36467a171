// The registry of the ten derives and the entry sequence each one runs:
// parse, expand, and hand back tokens or a failure.
#pragma once

#include <string>

#include "derives/derive_input.h"

namespace vexa {

using ExpandFn = TokenStream (*)(const DeriveInput&);

struct DeriveEntry {
    const char* derive_name;      // as written in #[derive(...)]
    const char* helper_attribute; // nullptr when the derive registers none
    const char* function_name;    // the shim's entry function
    ExpandFn expand;
};

extern const DeriveEntry kRegistry[];
extern const size_t kRegistrySize;

// The registry position of a derive name, or kRegistrySize.
size_t find_derive(std::string_view derive_name);

struct Outcome {
    vexa_status status = VEXA_EXPANDED;
    TokenStream output;   // when expanded: the derive's tokens or the compile error
    std::string message;  // when aborted
    TextStore texts;      // texts the output points into
};

// Parses the input as one item and runs derive number `derive` on it. A
// parse failure becomes compile-error tokens; a derive's refusal an abort.
// `identifier_rules` may be null (see vexa_expand_text).
void run_derive(size_t derive, const Input& input, const vexa_identifier_rules* identifier_rules,
                Outcome& outcome);

}  // namespace vexa

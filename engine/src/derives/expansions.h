// The ten expansion functions, one per derive. Each reads a parsed item and
// returns the tokens to add after it, or aborts with a message.
#pragma once

#include "derives/derive_input.h"

namespace vexa {

TokenStream expand_from_primitive(const DeriveInput& input);
TokenStream expand_to_primitive(const DeriveInput& input);
TokenStream expand_vexa_ops(const DeriveInput& input);
TokenStream expand_vexa_cast(const DeriveInput& input);
TokenStream expand_zero(const DeriveInput& input);
TokenStream expand_one(const DeriveInput& input);
TokenStream expand_vexa(const DeriveInput& input);
TokenStream expand_float(const DeriveInput& input);
TokenStream expand_signed(const DeriveInput& input);
TokenStream expand_unsigned(const DeriveInput& input);

}  // namespace vexa

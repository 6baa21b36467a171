// The C boundary: nothing thrown inside the engine passes through here.
#include "vexa/engine.h"

#include <new>
#include <stdexcept>
#include <string>

#include "entry.h"

using vexa::kRegistry;
using vexa::kRegistrySize;

namespace {

const char kOutOfMemory[] = "vexa_derive ran out of memory while expanding the derive";
const char kUnknownDerive[] = "vexa_derive was asked for a derive it does not have";

// Allocates nothing, so it still works when memory has run out. The message must be a string that
// is never freed. The owner is left as it was, so an Outcome already attached is still released.
void fail_statically(vexa_result* result, const char* message) {
    result->status = VEXA_INTERNAL_ERROR;
    result->message = message;
    result->message_len = std::char_traits<char>::length(message);
}

void fail_internally(vexa_result* result, vexa::Outcome* outcome, size_t derive,
                     const char* what) noexcept {
    *result = vexa_result{};
    // Set again because the reset above cleared it; without it vexa_release could not free the
    // outcome.
    result->owner = outcome;
    try {
        outcome->status = VEXA_INTERNAL_ERROR;
        outcome->output = vexa::TokenStream();
        // Building this text can itself throw; the handler below then falls back to the static
        // message, which keeps the noexcept promise.
        outcome->message = std::string("internal error in the `") + kRegistry[derive].derive_name +
                           "` derive of vexa_derive: " + what;
        result->status = VEXA_INTERNAL_ERROR;
        result->message = outcome->message.data();
        result->message_len = outcome->message.size();
    } catch (...) {
        fail_statically(result, kOutOfMemory);
    }
}

// The result borrows its pointers from the outcome, so they hold until vexa_release and the
// outcome must not change after this.
void publish(vexa_result* result, vexa::Outcome* outcome) {
    result->status = outcome->status;
    if (outcome->status == VEXA_EXPANDED) {
        result->ops = outcome->output.ops().data();
        result->op_count = outcome->output.ops().size();
    } else {
        result->message = outcome->message.data();
        result->message_len = outcome->message.size();
    }
}

}  // namespace

extern "C" size_t vexa_derive_count(void) { return kRegistrySize; }

extern "C" const char* vexa_derive_name(size_t derive) {
    return derive < kRegistrySize ? kRegistry[derive].derive_name : nullptr;
}

// Overwrites the result without freeing what it held, so a used one has to go through vexa_release
// first.
extern "C" void vexa_expand(size_t derive, const vexa_token* tokens, size_t token_count,
                            const char* arena, size_t arena_len, vexa_result* result) {
    if (!result) return;
    *result = vexa_result{};
    // Checked before anything else uses the number, since run_derive and fail_internally both
    // index the table with it.
    if (derive >= kRegistrySize) return fail_statically(result, kUnknownDerive);
    vexa::Outcome* outcome = new (std::nothrow) vexa::Outcome;
    if (!outcome) return fail_statically(result, kOutOfMemory);
    // Attached before the work starts, so the outcome can be released whichever way the expansion
    // ends.
    result->owner = outcome;
    try {
        vexa::Input input(tokens, token_count, arena, arena_len);
        vexa::run_derive(derive, input, *outcome);
        publish(result, outcome);
    } catch (const std::bad_alloc&) {
        outcome->output = vexa::TokenStream();
        fail_statically(result, kOutOfMemory);
    } catch (const std::exception& e) {
        fail_internally(result, outcome, derive, e.what());
    } catch (...) {
        fail_internally(result, outcome, derive, "unknown failure");
    }
}

// Clearing the result afterwards makes a second call harmless, since deleting a null owner does
// nothing.
extern "C" void vexa_release(vexa_result* result) {
    if (!result) return;
    delete static_cast<vexa::Outcome*>(result->owner);
    *result = vexa_result{};
}

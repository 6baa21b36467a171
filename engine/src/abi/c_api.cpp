// The C boundary: nothing thrown inside the engine passes through here.
#include "vexa/engine.h"

#include <new>

#include "abi/assembly.h"
#include "derives/registry.h"
#include "derives/run_derive.h"
#include "support/internal_error.h"

using vexa::GroupOutput;
using vexa::kDeriveCount;
using vexa::kRegistry;
using vexa::Str;
using vexa::Text;

namespace {

// What `owner` holds: the derive's outcome and, for vexa_expand_text, the
// same output arranged for the shim.
struct Answer {
    vexa::Outcome outcome;
    vexa::Assembly assembly;
};

const char kUnknownDerive[] = "vexa_derive was asked for a derive it does not have";

// The out-of-memory message of every derive, composed once into fixed
// storage, so that reporting an allocation failure allocates nothing.
class OutOfMemoryMessages {
public:
    OutOfMemoryMessages() {
        for (size_t derive = 0; derive < kCapacity; ++derive) {
            const char* name = derive < kDeriveCount ? kRegistry[derive].derive_name : nullptr;
            compose(derive, name);
        }
    }

    Str of(size_t derive) const {
        return derive < kCapacity ? Str(text_[derive], length_[derive]) : kFallback;
    }

private:
    static constexpr size_t kCapacity = 32;
    static constexpr size_t kLength = 128;
    static constexpr Str kFallback = "internal error in vexa_derive: out of memory";

    void compose(size_t derive, const char* name) {
        size_t n = 0;
        auto put = [&](Str piece) {
            for (char c : piece)
                if (n + 1 < kLength) text_[derive][n++] = c;
        };
        if (name) {
            put("internal error in the `");
            put(name);
            put("` derive of vexa_derive: out of memory");
        } else {
            put(kFallback);
        }
        text_[derive][n] = '\0';
        length_[derive] = n;
    }

    char text_[kCapacity][kLength];
    size_t length_[kCapacity];
};

Str out_of_memory_message(size_t derive) {
    static const OutOfMemoryMessages messages;
    return messages.of(derive);
}

// A failure with a message that lives elsewhere; `owner`, if any, is still
// released with the result.
void fail_with(vexa_result* result, Answer* owner, Str message) noexcept {
    *result = vexa_result{};
    result->status = VEXA_INTERNAL_ERROR;
    result->message = message.data();
    result->message_len = message.size();
    result->owner = owner;
}

void fail_out_of_memory(vexa_result* result, Answer* answer, size_t derive) noexcept {
    if (answer) {  // give back what can be given back now
        answer->outcome.output = vexa::OpBuffer();
        answer->assembly = vexa::Assembly();
    }
    fail_with(result, answer, out_of_memory_message(derive));
}

void fail_internally(vexa_result* result, Answer* answer, size_t derive, const char* what) noexcept {
    if (!answer) return fail_out_of_memory(result, answer, derive);
    try {
        vexa::Outcome& outcome = answer->outcome;
        outcome.status = VEXA_INTERNAL_ERROR;
        outcome.output = vexa::OpBuffer();
        answer->assembly = vexa::Assembly();
        outcome.message = Text("internal error in the `") + kRegistry[derive].derive_name +
                          "` derive of vexa_derive: " + what;
        fail_with(result, answer, outcome.message);
    } catch (...) {
        fail_out_of_memory(result, answer, derive);
    }
}

void publish(vexa_result* result, const Answer& answer, GroupOutput groups) noexcept {
    const vexa::Outcome& outcome = answer.outcome;
    result->status = outcome.status;
    if (outcome.status == VEXA_EXPANDED) {
        result->ops = outcome.output.ops().data();
        result->op_count = outcome.output.ops().size();
        if (groups == GroupOutput::Text) result->assembly = answer.assembly.view();
    } else {
        result->message = outcome.message.data();
        result->message_len = outcome.message.size();
    }
}

// The one choice of how groups are handed over: vexa_expand answers in
// tokens, for the tests and tools; vexa_expand_text, for the shim, with each
// fixed group as text and the whole answer assembled. The derive writes
// into an output that holds its choice.
//
// Should anything still escape the handlers below, noexcept turns it into a
// clean termination instead of an unwind into the caller's frames.
void expand_guarded(size_t derive, const vexa_token* tokens, size_t token_count, const char* arena,
                    size_t arena_len, const vexa_identifier_rules* rules, vexa_result* result,
                    GroupOutput groups) noexcept {
    *result = vexa_result{};
    if (derive >= kDeriveCount) return fail_with(result, nullptr, kUnknownDerive);
    Answer* answer = nullptr;
    try {
        answer = new Answer;
        result->owner = answer;
        vexa::Outcome& outcome = answer->outcome;
        outcome.output = vexa::OpBuffer(groups);
        vexa::Input input(tokens, token_count, arena, arena_len);
        vexa::run_derive(derive, input, rules, outcome);
        if (groups == GroupOutput::Text && outcome.status == VEXA_EXPANDED)
            vexa::assemble(outcome.output.ops(), answer->assembly);
        publish(result, *answer, groups);
    } catch (const std::bad_alloc&) {
        fail_out_of_memory(result, answer, derive);
    } catch (const vexa::InternalError& e) {
        fail_internally(result, answer, derive, e.what());
    } catch (...) {
        fail_internally(result, answer, derive, "unknown failure");
    }
}

}  // namespace

extern "C" size_t vexa_derive_count(void) { return kDeriveCount; }

extern "C" const char* vexa_derive_name(size_t derive) {
    return derive < kDeriveCount ? kRegistry[derive].derive_name : nullptr;
}

extern "C" void vexa_expand(size_t derive, const vexa_token* tokens, size_t token_count,
                            const char* arena, size_t arena_len, vexa_result* result) {
    if (result)
        expand_guarded(derive, tokens, token_count, arena, arena_len, nullptr, result, GroupOutput::Tokens);
}

extern "C" void vexa_expand_text(size_t derive, const vexa_token* tokens, size_t token_count,
                                 const char* arena, size_t arena_len,
                                 const vexa_identifier_rules* rules, vexa_result* result) {
    if (result) expand_guarded(derive, tokens, token_count, arena, arena_len, rules, result, GroupOutput::Text);
}

extern "C" void vexa_release(vexa_result* result) {
    if (!result) return;
    delete static_cast<Answer*>(result->owner);
    *result = vexa_result{};
}

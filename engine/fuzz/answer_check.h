// What every fuzz target asks of an engine answer, whatever the input: only
// answers the shim can decode, and clean failures.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "vexa/engine.h"

namespace vexa::fuzzing {

// The records and arena of one call to vexa_expand.
struct Request {
    size_t derive = 0;
    const vexa_token* tokens = nullptr;
    size_t count = 0;
    const char* arena = nullptr;
    size_t arena_len = 0;
};

// A request over records and the arena they point into.
inline Request request_for(const std::vector<vexa_token>& tokens, const std::string& arena) {
    Request request;
    request.tokens = tokens.data();
    request.count = tokens.size();
    request.arena = arena.data();
    request.arena_len = arena.size();
    return request;
}

// Prints what went wrong and aborts, which the fuzzer records as a finding.
[[noreturn]] void finding(const std::string& what);

// True when the records form token trees whose texts lie in the arena and
// are valid UTF-8: the least the engine must see before it accepts them.
bool is_well_formed(const Request& request);

// Which entry answered: vexa_expand, or vexa_expand_text with its TEXT ops.
enum class Entry { Ops, Text };

// Finds a fault unless the answer is: a known status; for an expansion, ops
// that form balanced groups, copy and point at records that exist, and whose
// new tokens are identifiers, single punctuation characters and single
// literals, and whose TEXT ops each lex as one group; for a failure, no ops
// and a non-empty UTF-8 message, naming the derive when the derive exists.
// A text answer's assembly, which is what the shim reads, must stand for
// exactly its ops. Reads every text, so the sanitizer sees a dangling one.
void check_answer(const Request& request, const vexa_result& answer, Entry entry);

// Runs the request through both entries, checks each answer, and that the
// text entry says the same as the other: the same status and message, and
// each TEXT op lexes as exactly the tokens of the group it stands for. Lets
// `inspect` read the text entry's answer, releases both, and returns the
// status. With `only_text`, runs the text entry alone, the one the shim calls.
using Inspect = std::function<void(const vexa_result&)>;
int expand_checked(const Request& request, const Inspect& inspect = {}, bool only_text = false);

}  // namespace vexa::fuzzing

// The C entry fed arbitrary record buffers (see entry_input.h): whatever the
// records, the answer is an expansion, an abort or an internal error that
// the shim can decode, and nothing is read out of bounds or leaked.
#include <cstdint>

#include "answer_check.h"
#include "entry_input.h"

using namespace vexa::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EntryInput in = decode_entry_input(data, size);
    Request request;
    request.derive = in.derive;
    request.tokens = (in.flags & kNullRecords) ? nullptr : in.tokens.data();
    request.count = in.tokens.size();
    request.arena = (in.flags & kNullArena) ? nullptr : in.arena.data();
    request.arena_len = in.arena.size();
    if (in.flags & kHugeCount) request.count = (in.flags & kWidestCount) ? SIZE_MAX : VEXA_CALL_SITE;

    // expand_checked finds malformed records that were accepted.
    int status = expand_checked(request);
    if (request.derive >= vexa_derive_count() && status != VEXA_INTERNAL_ERROR) finding("unknown derive accepted");
    return 0;
}

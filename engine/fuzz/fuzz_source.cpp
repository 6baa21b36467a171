// Rust source text through the engine's lexer, then through the parser and
// every derive. Text the lexer accepts makes well-formed records, so no
// derive may answer it with an internal error.
#include <cstdint>
#include <string_view>

#include "answer_check.h"
#include "text/lexer.h"

using namespace vexa::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    vexa::LexedSource lexed;
    vexa::LexError error;
    if (!vexa::lex(source, lexed, error)) {
        if (error.message.empty()) finding("lex failure without a message");
        return 0;
    }
    if (lexed.starts.size() != lexed.tokens.size() || lexed.ends.size() != lexed.tokens.size())
        finding("lexer locations do not match its records");
    Request request = request_for(lexed.tokens, lexed.arena);
    if (!is_well_formed(request)) finding("the lexer made malformed records");
    for (size_t derive = 0; derive < vexa_derive_count(); ++derive) {
        request.derive = derive;
        if (expand_checked(request) == VEXA_INTERNAL_ERROR) finding("internal error on lexed source");
    }
    return 0;
}

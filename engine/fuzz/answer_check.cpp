#include "answer_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "ident.h"
#include "text/lexer.h"

namespace vexa::fuzzing {

namespace {

// The characters proc_macro::Punct::new accepts.
constexpr std::string_view kPunctuation = "=<>!~+-*/%^&|@.,;:#$?'";

std::string_view text_of(const vexa_op& op) {
    if (op.text_len == 0) return {};
    if (!op.text) finding("op with a length and no text");
    return {op.text, op.text_len};
}

bool is_reserved_raw(std::string_view text) {
    return text == "_" || text == "crate" || text == "self" || text == "super" || text == "Self";
}

// What proc_macro's Literal::from_str accepts: exactly one literal token.
bool is_one_literal(std::string_view text) {
    LexedSource lexed;
    LexError error;
    return lex(text, lexed, error) && lexed.tokens.size() == 1 && lexed.tokens[0].kind == VEXA_TOKEN_LITERAL;
}

void check_index(const Request& request, uint32_t index, const char* what) {
    if (index != VEXA_CALL_SITE && index >= request.count) finding(std::string(what) + " past the records");
}

void check_new_token(const vexa_op& op) {
    std::string_view text = text_of(op);
    if (!is_valid_utf8(text)) finding("op text is not UTF-8");
    switch (op.kind) {
    case VEXA_OP_IDENT:
        if (!is_identifier(text)) finding("identifier op `" + std::string(text) + "` is no identifier");
        if ((op.flag & VEXA_FLAG_RAW) && is_reserved_raw(text)) finding("raw identifier op `" + std::string(text) + "`");
        break;
    case VEXA_OP_PUNCT:
        if (text.size() != 1 || kPunctuation.find(text[0]) == std::string_view::npos)
            finding("punctuation op `" + std::string(text) + "`");
        break;
    case VEXA_OP_LITERAL:
        if (!is_one_literal(text)) finding("literal op `" + std::string(text) + "` is not one literal");
        break;
    default:
        break;
    }
}

void check_ops(const Request& request, const vexa_result& answer) {
    if (answer.op_count > 0 && !answer.ops) finding("op count without ops");
    std::vector<uint8_t> open;
    for (size_t i = 0; i < answer.op_count; ++i) {
        const vexa_op& op = answer.ops[i];
        check_index(request, op.span, "span");
        switch (op.kind) {
        case VEXA_OP_IDENT:
        case VEXA_OP_PUNCT:
        case VEXA_OP_LITERAL:
            check_new_token(op);
            break;
        case VEXA_OP_OPEN:
            if (op.flag > VEXA_DELIM_NONE) finding("group op with an unknown delimiter");
            open.push_back(op.flag);
            break;
        case VEXA_OP_CLOSE:
            if (open.empty()) finding("close op without an open one");
            if (open.back() != op.flag) finding("close op with another delimiter");
            open.pop_back();
            break;
        case VEXA_OP_COPY:
            if (op.copy >= request.count) finding("copy op past the records");
            if (request.tokens[op.copy].kind == VEXA_TOKEN_GROUP_CLOSE) finding("copy op of a close record");
            break;
        default:
            finding("unknown op kind " + std::to_string(op.kind));
        }
    }
    if (!open.empty()) finding("open op never closed");
}

void check_message(const Request& request, const vexa_result& answer) {
    if (answer.op_count != 0) finding("failure with ops");
    if (answer.message_len == 0 || !answer.message) finding("failure without a message");
    std::string_view message(answer.message, answer.message_len);
    if (!is_valid_utf8(message)) finding("message is not UTF-8");
    if (answer.status != VEXA_INTERNAL_ERROR || request.derive >= vexa_derive_count()) return;
    std::string name = std::string("`") + vexa_derive_name(request.derive) + "`";
    if (message.find(name) == std::string_view::npos)
        finding("internal error not naming the derive: " + std::string(message));
}

}  // namespace

void finding(const std::string& what) {
    std::fprintf(stderr, "\n*** finding: %s\n", what.c_str());
    std::abort();
}

bool is_well_formed(const Request& request) {
    if (request.count > 0 && !request.tokens) return false;
    if (request.arena_len > 0 && !request.arena) return false;
    if (request.count >= VEXA_CALL_SITE) return false;
    std::vector<uint8_t> open;
    for (size_t i = 0; i < request.count; ++i) {
        const vexa_token& t = request.tokens[i];
        switch (t.kind) {
        case VEXA_TOKEN_GROUP_OPEN:
            open.push_back(t.flag);
            break;
        case VEXA_TOKEN_GROUP_CLOSE:
            if (open.empty() || open.back() != t.flag) return false;
            open.pop_back();
            break;
        case VEXA_TOKEN_IDENT:
        case VEXA_TOKEN_PUNCT:
        case VEXA_TOKEN_LITERAL:
            if (t.text_len == 0 || t.text_offset > request.arena_len ||
                t.text_len > request.arena_len - t.text_offset)
                return false;
            if (!is_valid_utf8(std::string_view(request.arena + t.text_offset, t.text_len))) return false;
            break;
        default:
            return false;
        }
    }
    return open.empty();
}

void check_answer(const Request& request, const vexa_result& answer) {
    switch (answer.status) {
    case VEXA_EXPANDED:
        if (request.derive >= vexa_derive_count()) finding("expanded an unknown derive");
        check_ops(request, answer);
        break;
    case VEXA_ABORTED:
    case VEXA_INTERNAL_ERROR:
        check_message(request, answer);
        break;
    default:
        finding("unknown status " + std::to_string(answer.status));
    }
    if (answer.status != VEXA_INTERNAL_ERROR && !is_well_formed(request))
        finding("malformed records accepted");
}

int expand_checked(const Request& request, const std::function<void(const vexa_result&)>& inspect) {
    vexa_result answer;
    std::memset(&answer, 0xA5, sizeof answer);  // vexa_expand must fill every field
    vexa_expand(request.derive, request.tokens, request.count, request.arena, request.arena_len, &answer);
    check_answer(request, answer);
    if (inspect) inspect(answer);
    int status = answer.status;
    vexa_release(&answer);
    if (answer.owner || answer.ops || answer.message) finding("release left the result filled");
    return status;
}

}  // namespace vexa::fuzzing

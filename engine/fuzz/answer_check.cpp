/*
 * Judges engine answers and aborts the process at the first broken rule. expand_checked drives the
 * work: it calls an entry, has check_answer examine the result by its status, compares the two
 * entries' answers, and releases each. The text entry's assembly is also rebuilt into ops and held
 * against the ops it came with. Since finding never returns, the code after each check relies on
 * what was checked, such as a pointer not being null. The engine's own lexer and identifier rules
 * serve as the measure for the tokens it makes.
 */
#include "answer_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "lexical/ident.h"
#include "text/assembly_ops.h"
#include "text/lexer.h"

namespace vexa::fuzzing {

namespace {

// The characters proc_macro::Punct::new accepts.
constexpr std::string_view kPunctuation = "=<>!~+-*/%^&|@.,;:#$?'";

// With a length of zero the pointer is not looked at, so an op without text may leave it null.
std::string_view text_of(const vexa_op& op) {
    if (op.text_len == 0) return {};
    if (!op.text) finding("op with a length and no text");
    return {op.text, op.text_len};
}

// Rust has no raw form of these words: `r#type` is an identifier, `r#self` is not.
bool is_reserved_raw(std::string_view text) {
    return text == "_" || text == "crate" || text == "self" || text == "super" || text == "Self";
}

// What proc_macro's Literal::from_str accepts: exactly one literal token.
bool is_one_literal(std::string_view text) {
    LexedSource lexed;
    LexError error;
    return lex(text, lexed, error) && lexed.tokens.size() == 1 && lexed.tokens[0].kind == VEXA_TOKEN_LITERAL;
}

// The records of a TEXT op, which must be exactly one group.
LexedSource lex_text_op(const vexa_op& op) {
    LexedSource lexed;
    LexError error;
    if (!lex(text_of(op), lexed, error)) finding("TEXT op does not lex: " + error.message);
    // The depth may return to zero only at the last record. For `{ a } b` it runs 1, 1, 0 with a
    // record left over, which is a finding. A lone `a` never raises it and is caught by the test
    // on the first record.
    size_t depth = 0;
    for (size_t i = 0; i < lexed.tokens.size(); ++i) {
        uint8_t kind = lexed.tokens[i].kind;
        if (kind == VEXA_TOKEN_GROUP_OPEN) ++depth;
        if (kind == VEXA_TOKEN_GROUP_CLOSE) --depth;
        if (depth == 0 && i + 1 < lexed.tokens.size()) finding("TEXT op is more than one group");
        if (i == 0 && kind != VEXA_TOKEN_GROUP_OPEN) finding("TEXT op is no group");
    }
    // The loop makes no pass over an empty text, so that case needs its own test.
    if (lexed.tokens.empty()) finding("empty TEXT op");
    return lexed;
}

// VEXA_CALL_SITE is the one value allowed outside the records: it stands for the call site and not
// for a record.
void check_index(const Request& request, uint32_t index, const char* what) {
    if (index != VEXA_CALL_SITE && index >= request.count) finding(std::string(what) + " past the records");
}

void check_new_token(const vexa_op& op) {
    std::string_view text = text_of(op);
    if (!is_valid_utf8(text)) finding("op text is not UTF-8");
    switch (op.kind) {
    case VEXA_OP_IDENT:
        // Rawness is carried by the flag and not by an `r#` in the text, so the word is checked as
        // a plain identifier first and then against the words that cannot be raw.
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

// Walks the ops once, keeping the delimiters of the groups still open on a stack. Spans are
// checked for each op, whatever its kind.
void check_ops(const Request& request, const vexa_result& answer, Entry entry) {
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
            // The comparison takes VEXA_DELIM_NONE as the highest delimiter number.
            if (op.flag > VEXA_DELIM_NONE) finding("group op with an unknown delimiter");
            open.push_back(op.flag);
            break;
        case VEXA_OP_CLOSE:
            if (open.empty()) finding("close op without an open one");
            // Groups must nest: after opening `(` and then `[`, a close of `(` meets `[` on top of
            // the stack and is a finding.
            if (open.back() != op.flag) finding("close op with another delimiter");
            open.pop_back();
            break;
        case VEXA_OP_COPY:
            if (op.copy >= request.count) finding("copy op past the records");
            // A copy names the first record of a token tree, and an open record stands for its
            // whole group, so a close record is no valid start.
            if (request.tokens[op.copy].kind == VEXA_TOKEN_GROUP_CLOSE) finding("copy op of a close record");
            break;
        case VEXA_OP_TEXT:
            if (entry != Entry::Text) finding("TEXT op from vexa_expand");
            if (!is_valid_utf8(text_of(op))) finding("TEXT op is not UTF-8");
            lex_text_op(op);
            break;
        default:
            finding("unknown op kind " + std::to_string(op.kind));
        }
    }
    if (!open.empty()) finding("open op never closed");
}

// Whether `assembled`, an op the shim makes of the assembly, is `op` as far
// as the shim reads it (a text piece may carry the flag that keeps it).
bool same_for_the_shim(const vexa_op& assembled, const vexa_op& op) {
    // Compares only the fields that count for each kind. A close op's span and a text op's flag
    // may differ without a finding.
    if (assembled.kind != op.kind) return false;
    switch (op.kind) {
    case VEXA_OP_OPEN:
        return assembled.flag == op.flag && assembled.span == op.span;
    case VEXA_OP_CLOSE:
        return assembled.flag == op.flag;
    case VEXA_OP_COPY:
        return assembled.copy == op.copy;
    case VEXA_OP_TEXT:
        return text_of(assembled) == text_of(op);
    default:
        return assembled.flag == op.flag && assembled.span == op.span && text_of(assembled) == text_of(op);
    }
}

// The shim reads a text answer's assembly, not its ops: it must stand for
// exactly those ops, and a failure has none.
void check_assembly(const vexa_result& answer) {
    const vexa_assembly& assembly = answer.assembly;
    // A failure must come with an empty assembly, so there is nothing to rebuild.
    if (answer.status != VEXA_EXPANDED) {
        if (assembly.piece_count != 0 || assembly.step_count != 0) finding("an assembly beside a failure");
        return;
    }
    std::vector<vexa_op> assembled;
    try {
        // A malformed assembly makes this throw, and the handler turns the exception into a
        // finding so that it is reported like the others.
        assembled = ops_of_assembly(assembly);
    } catch (const std::exception& e) {
        finding(std::string("a malformed assembly: ") + e.what());
    }
    if (!texts_are_joined(assembly)) finding("an assembly's text is not its text pieces joined");
    // Equal lengths have to be settled first, because the loop below indexes the answer's ops by
    // position in the assembled ones.
    if (assembled.size() != answer.op_count)
        finding("an assembly of " + std::to_string(assembled.size()) + " ops for " + std::to_string(answer.op_count));
    for (size_t i = 0; i < assembled.size(); ++i)
        if (!same_for_the_shim(assembled[i], answer.ops[i])) finding("assembly differs at op " + std::to_string(i));
}

void check_message(const Request& request, const vexa_result& answer) {
    if (answer.op_count != 0) finding("failure with ops");
    if (answer.message_len == 0 || !answer.message) finding("failure without a message");
    std::string_view message(answer.message, answer.message_len);
    if (!is_valid_utf8(message)) finding("message is not UTF-8");
    // Only an internal error has to name the derive, and only when the number is a registered one,
    // as an unknown number has no name to look for.
    if (answer.status != VEXA_INTERNAL_ERROR || request.derive >= vexa_derive_count()) return;
    // The backquotes keep the name from matching inside a longer word.
    std::string name = std::string("`") + vexa_derive_name(request.derive) + "`";
    if (message.find(name) == std::string_view::npos)
        finding("internal error not naming the derive: " + std::string(message));
}

// A record of a TEXT op against the op it replaced.
bool same_token(const LexedSource& lexed, size_t i, const vexa_op& op) {
    const vexa_token& t = lexed.tokens[i];
    std::string_view text(lexed.arena.data() + t.text_offset, t.text_len);
    // Text carries no spans, so only tokens placed at the call site can be replaced by it.
    if (op.span != VEXA_CALL_SITE) return false;
    switch (t.kind) {
    case VEXA_TOKEN_GROUP_OPEN: return op.kind == VEXA_OP_OPEN && op.flag == t.flag;
    case VEXA_TOKEN_GROUP_CLOSE: return op.kind == VEXA_OP_CLOSE && op.flag == t.flag;
    // The op's flag is masked to the one bit the lexer's record can show for this kind; other bits
    // are not compared.
    case VEXA_TOKEN_IDENT: return op.kind == VEXA_OP_IDENT && (op.flag & VEXA_FLAG_RAW) == t.flag && text == text_of(op);
    case VEXA_TOKEN_PUNCT: return op.kind == VEXA_OP_PUNCT && (op.flag & VEXA_FLAG_JOINT) == t.flag && text == text_of(op);
    case VEXA_TOKEN_LITERAL: return op.kind == VEXA_OP_LITERAL && text == text_of(op);
    }
    return false;
}

// The texts are compared by content, since the two answers hold them in buffers of their own.
bool same_op(const vexa_op& a, const vexa_op& b) {
    return a.kind == b.kind && a.flag == b.flag && a.span == b.span && a.copy == b.copy && text_of(a) == text_of(b);
}

void check_same_answer(const vexa_result& ops, const vexa_result& text) {
    if (ops.status != text.status) finding("the two entries answered different statuses");
    if (std::string_view(ops.message ? ops.message : "", ops.message_len) !=
        std::string_view(text.message ? text.message : "", text.message_len))
        finding("the two entries answered different messages");
    // The cursor `p` walks the plain ops while the loop walks the text entry's. For an identifier,
    // the text `{ a }` and a punctuation, it goes 0, 1, 4, 5: the text op takes three steps, one
    // for each record it lexes to. Both the range test and the final comparison are needed, as
    // either answer could be the longer one.
    size_t p = 0;
    for (size_t i = 0; i < text.op_count; ++i) {
        const vexa_op& op = text.ops[i];
        if (op.kind != VEXA_OP_TEXT) {
            if (p >= ops.op_count || !same_op(op, ops.ops[p])) finding("text entry op " + std::to_string(i) + " differs");
            ++p;
            continue;
        }
        LexedSource lexed = lex_text_op(op);
        for (size_t k = 0; k < lexed.tokens.size(); ++k, ++p)
            if (p >= ops.op_count || !same_token(lexed, k, ops.ops[p]))
                finding("TEXT op " + std::to_string(i) + " reads back other tokens: " + std::string(text_of(op)));
    }
    if (p != ops.op_count) finding("text entry answered fewer ops");
}

// Release must also clear the pointers, so a caller cannot go on using freed memory through the
// struct.
void release_checked(vexa_result& answer) {
    vexa_release(&answer);
    if (answer.owner || answer.ops || answer.message) finding("release left the result filled");
}

}  // namespace

void finding(const std::string& what) {
    std::fprintf(stderr, "\n*** finding: %s\n", what.c_str());
    std::abort();
}

bool is_well_formed(const Request& request) {
    // These three tests come before the loop because it reads through the pointers up to the
    // count. A count of VEXA_CALL_SITE or more is refused since a record index could then equal
    // the call-site value.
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
            // The length is compared with the room left after the offset, because adding the two
            // could overflow. The offset test comes first so the subtraction cannot wrap. With an
            // arena of 10 bytes, offset 8 and length 3, 3 > 2 refuses the record.
            if (t.text_len == 0 || t.text_offset > request.arena_len ||
                t.text_len > request.arena_len - t.text_offset)
                return false;
            if (!is_valid_utf8(std::string_view(request.arena + t.text_offset, t.text_len))) return false;
            break;
        default:
            return false;
        }
    }
    // A group still open at the end makes the records malformed.
    return open.empty();
}

void check_answer(const Request& request, const vexa_result& answer, Entry entry) {
    switch (answer.status) {
    case VEXA_EXPANDED:
        if (request.derive >= vexa_derive_count()) finding("expanded an unknown derive");
        check_ops(request, answer, entry);
        break;
    case VEXA_ABORTED:
    case VEXA_INTERNAL_ERROR:
        check_message(request, answer);
        break;
    default:
        finding("unknown status " + std::to_string(answer.status));
    }
    // Run for failures too, where the assembly has to be empty.
    if (entry == Entry::Text) check_assembly(answer);
    // This works one way only: malformed records must end in an internal error, and even an abort
    // counts as accepting them. Well-formed records may still be refused.
    if (answer.status != VEXA_INTERNAL_ERROR && !is_well_formed(request))
        finding("malformed records accepted");
}

namespace {

// The engine's own identifier rules handed to it as a caller's: the answer
// must be the one vexa_expand gives without them, so the path through the
// callbacks (the second, larger buffer of a debug form included) is fuzzed.
int tables_is_identifier(const char* text, size_t len) { return is_identifier({text, len}); }

// Returns the full size even when nothing was copied, so the caller learns how large a buffer to
// come back with. A form of 40 bytes and a capacity of 32 writes nothing and returns 40.
size_t tables_debug_form(const char* text, size_t len, char* out, size_t capacity) {
    const Text form = debug_string({text, len});
    if (form.size() <= capacity) std::memcpy(out, form.data(), form.size());
    return form.size();
}

const vexa_identifier_rules kTablesAsRules{tables_is_identifier, tables_debug_form};

}  // namespace

// Runs the text entry first and keeps its answer until the end, as both the comparison and
// `inspect` read it.
int expand_checked(const Request& request, const Inspect& inspect, bool only_text) {
    vexa_result text;
    std::memset(&text, 0xA5, sizeof text);  // each entry must fill every field
    vexa_expand_text(request.derive, request.tokens, request.count, request.arena, request.arena_len,
                     &kTablesAsRules, &text);
    check_answer(request, text, Entry::Text);
    if (!only_text) {
        vexa_result ops;
        std::memset(&ops, 0xA5, sizeof ops);
        vexa_expand(request.derive, request.tokens, request.count, request.arena, request.arena_len, &ops);
        check_answer(request, ops, Entry::Ops);
        // Both answers must still be unreleased here, since the comparison reads their ops, texts
        // and messages.
        check_same_answer(ops, text);
        release_checked(ops);
    }
    // The callback runs after the checks, so it can rely on a valid answer, and before the
    // release, so the pointers still hold. It must not keep them.
    if (inspect) inspect(text);
    int status = text.status;
    release_checked(text);
    return status;
}

}  // namespace vexa::fuzzing

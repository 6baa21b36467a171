/*
 * Runs one derive on source text and turns the resulting ops into strings that tests can compare.
 * `expand` lexes, calls the C ABI, renders the ops with and without spans, and then has
 * `check_text_form` repeat the run through the text entry point and overwrite the tokens on a
 * mismatch. `canonical` sends the expected Rust through the same `Writer`, so both sides of a
 * comparison share one spacing. Ops are rendered against the very `LexedSource` they came from,
 * because their spans are indices into it.
 */
#include "expand_support.h"

#include <stdexcept>

#include "derives/registry.h"
#include "parser_test_support.h"
#include "text/assembly_ops.h"
#include "text/render.h"

namespace vexa::testing {

namespace {

// An invisible group shows as ⟦ ⟧.
std::string group_text(const OutputToken& t) {
    const std::string text = token_text(t);
    if (!text.empty()) return text;
    return t.kind == VEXA_TOKEN_GROUP_OPEN ? "⟦" : "⟧";
}

// Puts one space between words unless the previous word was joint: `:` joint, `:`, `core` gives
// `:: core`. The flag of a call affects only the gap after its word.
class Writer {
public:
    void word(std::string_view text, bool joint = false) {
        if (!out_.empty() && !glue_) out_ += ' ';
        out_ += text;
        glue_ = joint;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    bool glue_ = false;
};

std::string location(const LexedSource& input, uint32_t index) {
    // `at` throws on an index outside the input, so a bad span fails the test instead of reading
    // past the table.
    const SourceLocation& at = input.starts.at(index);
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

bool is_group(uint8_t kind) { return kind == VEXA_TOKEN_GROUP_OPEN || kind == VEXA_TOKEN_GROUP_CLOSE; }

// `joint`: a joint punctuation touches the next token.
void write_token(Writer& w, const OutputToken& t, const std::string& mark, bool joint) {
    w.word((is_group(t.kind) ? group_text(t) : token_text(t)) + mark,
           joint && t.kind == VEXA_TOKEN_PUNCT && (t.flag & VEXA_FLAG_JOINT));
}

std::string write_ops(const std::vector<vexa_op>& ops, const LexedSource& input, bool spans) {
    Writer w;
    const OutputTokens output(ops.data(), ops.size(), input);
    const std::vector<OutputToken>& tokens = output.tokens();
    for (size_t i = 0; i < tokens.size(); ++i) {
        const OutputToken& t = tokens[i];
        // A copy runs until a created token or the start of another copy, so two adjacent copies
        // stay two `{copy of ...}` entries. The first token has `starts_copy` set itself, hence
        // the do-while.
        if (spans && t.starts_copy) {
            Writer copy;
            size_t k = i;
            do write_token(copy, tokens[k++], "", true);
            while (k < tokens.size() && tokens[k].copied() && !tokens[k].starts_copy);
            w.word("{copy of " + copy.take() + "@" + location(input, t.copied_from) + "}");
            // The loop's `++i` then lands on `k`, the first token after the copy.
            i = k - 1;
            continue;
        }
        const bool marked = spans && !t.copied() && t.span != VEXA_CALL_SITE;
        // With spans shown, created punctuation is never glued, since each character carries its
        // own location: `:@1:10 :@1:10` rather than `::`.
        write_token(w, t, marked ? "@" + location(input, t.span) : std::string(), !spans || t.copied());
    }
    return w.take();
}

bool is_template_pair(char a, char b) {
    return (a == ':' && b == ':') || (a == '-' && b == '>') || (a == '=' && b == '>') || (a == '=' && b == '=');
}

}  // namespace

std::string render(const std::vector<vexa_op>& ops, const LexedSource& input) {
    return write_ops(ops, input, false);
}

std::string render_spans(const std::vector<vexa_op>& ops, const LexedSource& input) {
    return write_ops(ops, input, true);
}

std::string canonical(std::string_view rust) {
    LexedSource lexed;
    LexError error;
    if (!lex(rust, lexed, error)) throw std::runtime_error("expected text does not lex: " + error.message);
    Writer w;
    for (uint32_t i = 0; i < lexed.tokens.size(); ++i) {
        const OutputToken t = input_token(lexed, i);
        // Narrows the lexer's joint flag, which `write_token` still requires: `::` stays together,
        // while `&&` is written `& &`.
        const bool joint = t.kind == VEXA_TOKEN_PUNCT && i + 1 < lexed.tokens.size() &&
                           lexed.tokens[i + 1].kind == VEXA_TOKEN_PUNCT &&
                           is_template_pair(t.text[0], input_token(lexed, i + 1).text[0]);
        write_token(w, t, "", joint);
    }
    return w.take();
}

namespace {

// The shim reads vexa_expand_text's answer, as its assembly: both forms must
// carry the same tokens with the same spans. A difference replaces the
// rendered tokens, so the test comparing them fails and shows both forms.
void check_text_form(size_t derive, const LexedSource& lexed, Expansion& plain) {
    vexa_result answer;
    vexa_expand_text(derive, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(),
                     nullptr, &answer);
    std::string tokens;
    std::string assembled;
    std::string assembled_spans;
    bool joined = true;
    if (answer.status == VEXA_EXPANDED) {
        tokens = render(std::vector<vexa_op>(answer.ops, answer.ops + answer.op_count), lexed);
        // A malformed assembly becomes comparable text, so the test fails with both forms shown
        // instead of ending in an exception.
        try {
            const std::vector<vexa_op> ops = ops_of_assembly(answer.assembly);
            assembled = render(ops, lexed);
            assembled_spans = render_spans(ops, lexed);
        } catch (const std::exception& e) {
            assembled = std::string("a malformed assembly: ") + e.what();
        }
        joined = texts_are_joined(answer.assembly);
    } else if (answer.assembly.piece_count != 0 || answer.assembly.step_count != 0) {
        assembled = "an assembly beside a failure";
    }
    // For two failures both token strings are empty, so the statuses decide.
    bool same = answer.status == plain.status && tokens == plain.tokens;
    vexa_release(&answer);
    if (!same) plain.tokens = "vexa_expand_text answered otherwise: `" + tokens + "` for `" + plain.tokens + "`";
    if (plain.status == VEXA_EXPANDED && (assembled != plain.tokens || assembled_spans != plain.spans || !joined))
        plain.tokens = "its assembly answered otherwise: `" + assembled + "` for `" + plain.tokens + "`";
}

}  // namespace

Expansion expand(std::string_view derive, std::string_view source, Fragments fragments) {
    Expansion result;
    LexedSource lexed;
    LexError error;
    if (!lex(source, lexed, error)) {
        // The status stays -1 here, which tells a lexing failure from an answer of the engine.
        result.message = error.message;
        return result;
    }
    if (fragments == Fragments::Invisible) make_fragments_invisible(lexed);
    const size_t index = derive_position(derive);
    // `kDeriveCount` stands for an unknown name; throwing keeps it from being used as an index.
    if (index == kDeriveCount) throw std::runtime_error("no such derive");
    vexa_result answer;
    vexa_expand(index, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(),
                &answer);
    result.status = answer.status;
    if (answer.status == VEXA_EXPANDED) {
        // This copies the op records but not the text they point to, so rendering has to finish
        // before `vexa_release`.
        std::vector<vexa_op> ops(answer.ops, answer.ops + answer.op_count);
        result.op_count = ops.size();
        result.tokens = render(ops, lexed);
        result.spans = render_spans(ops, lexed);
    } else {
        result.message.assign(answer.message, answer.message_len);
    }
    vexa_release(&answer);
    check_text_form(index, lexed, result);
    return result;
}

}  // namespace vexa::testing

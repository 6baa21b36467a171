#include "expand_support.h"

#include <stdexcept>

#include "derives/registry.h"
#include "parser_test_support.h"
#include "text/render.h"

namespace vexa::testing {

namespace {

// An invisible group shows as ⟦ ⟧.
std::string group_text(const OutputToken& t) {
    const std::string text = token_text(t);
    if (!text.empty()) return text;
    return t.kind == VEXA_TOKEN_GROUP_OPEN ? "⟦" : "⟧";
}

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
        if (spans && t.starts_copy) {
            Writer copy;
            size_t k = i;
            do write_token(copy, tokens[k++], "", true);
            while (k < tokens.size() && tokens[k].copied() && !tokens[k].starts_copy);
            w.word("{copy of " + copy.take() + "@" + location(input, t.copied_from) + "}");
            i = k - 1;
            continue;
        }
        const bool marked = spans && !t.copied() && t.span != VEXA_CALL_SITE;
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
        const bool joint = t.kind == VEXA_TOKEN_PUNCT && i + 1 < lexed.tokens.size() &&
                           lexed.tokens[i + 1].kind == VEXA_TOKEN_PUNCT &&
                           is_template_pair(t.text[0], input_token(lexed, i + 1).text[0]);
        write_token(w, t, "", joint);
    }
    return w.take();
}

namespace {

// The ops that the shim makes of an assembly, in the order of the answer's
// ops: each step a group of its pieces (the last one the top level), a
// group piece the group made most recently and not yet taken, a name piece
// its entry of `names`, a repeated text the text piece kept as its number.
std::vector<vexa_op> ops_of_assembly(const vexa_assembly& assembly) {
    std::vector<std::vector<vexa_op>> made;
    std::vector<vexa_op> kept;
    size_t piece = 0;
    for (size_t s = 0; s < assembly.step_count; ++s) {
        const vexa_group_step& step = assembly.steps[s];
        std::vector<vexa_op> group;
        if (s + 1 < assembly.step_count) {
            vexa_op open{};
            open.kind = VEXA_OP_OPEN;
            open.flag = step.delimiter;
            open.span = step.span;
            open.copy = VEXA_CALL_SITE;
            group.push_back(open);
        }
        size_t taken = 0;
        for (uint32_t k = 0; k < step.trees; ++k, ++piece) {
            if (piece >= assembly.piece_count) throw std::runtime_error("a step past the pieces");
            vexa_op op = assembly.pieces[piece];
            if (op.kind == VEXA_OP_GROUP) {
                if (made.empty()) throw std::runtime_error("a group piece with no group made for it");
                group.insert(group.end(), made.back().begin(), made.back().end());
                made.pop_back();
                ++taken;
                continue;
            }
            if (op.kind == VEXA_OP_NAME) {
                if (op.copy >= assembly.name_count) throw std::runtime_error("a name past the names");
                op = assembly.names[op.copy];
            }
            if (op.kind == VEXA_OP_TEXT && (op.flag & VEXA_FLAG_KEPT)) kept.push_back(op);
            if (op.kind == VEXA_OP_TEXT_AGAIN) {
                if (op.copy >= kept.size()) throw std::runtime_error("a repeat of no text kept before it");
                op = kept[op.copy];
            }
            group.push_back(op);
        }
        if (taken != step.groups) throw std::runtime_error("a step that takes other groups than it says");
        if (s + 1 == assembly.step_count) {
            if (piece != assembly.piece_count || !made.empty()) throw std::runtime_error("pieces no step takes");
            return group;
        }
        vexa_op close{};
        close.kind = VEXA_OP_CLOSE;
        close.flag = step.delimiter;
        close.span = VEXA_CALL_SITE;
        close.copy = VEXA_CALL_SITE;
        group.push_back(close);
        made.push_back(std::move(group));
    }
    throw std::runtime_error("an assembly without its top level");
}

// The texts of an assembly's text pieces, joined as the shim lexes them.
bool texts_are_joined(const vexa_assembly& assembly) {
    std::string joined;
    for (size_t i = 0; i < assembly.piece_count; ++i) {
        const vexa_op& op = assembly.pieces[i];
        if (op.kind == VEXA_OP_TEXT) joined.append(op.text, op.text_len).push_back(' ');
    }
    return joined == std::string_view(assembly.text, assembly.text_len);
}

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
        result.message = error.message;
        return result;
    }
    if (fragments == Fragments::Invisible) make_fragments_invisible(lexed);
    const size_t index = derive_position(derive);
    if (index == kDeriveCount) throw std::runtime_error("no such derive");
    vexa_result answer;
    vexa_expand(index, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(),
                &answer);
    result.status = answer.status;
    if (answer.status == VEXA_EXPANDED) {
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

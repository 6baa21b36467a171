#include "expand_support.h"

#include <stdexcept>

#include "parser_test_support.h"

namespace vexa::testing {

namespace {

char open_char(uint8_t d) { return d == VEXA_DELIM_PARENTHESIS ? '(' : d == VEXA_DELIM_BRACE ? '{' : d == VEXA_DELIM_BRACKET ? '[' : '\x01'; }
char close_char(uint8_t d) { return d == VEXA_DELIM_PARENTHESIS ? ')' : d == VEXA_DELIM_BRACE ? '}' : d == VEXA_DELIM_BRACKET ? ']' : '\x02'; }

std::string delimiter_text(char c) {
    if (c == '\x01') return "⟦";
    if (c == '\x02') return "⟧";
    return std::string(1, c);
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

std::string text_of(const LexedSource& input, size_t i) {
    const vexa_token& t = input.tokens[i];
    std::string text = input.arena.substr(t.text_offset, t.text_len);
    if (t.kind == VEXA_TOKEN_IDENT && (t.flag & VEXA_FLAG_RAW)) text = "r#" + text;
    return text;
}

// Writes the input tree starting at record `i`; returns the record after it.
size_t write_input_tree(Writer& w, const LexedSource& input, size_t i) {
    size_t depth = 0;
    do {
        const vexa_token& t = input.tokens.at(i);
        if (t.kind == VEXA_TOKEN_GROUP_OPEN) {
            w.word(delimiter_text(open_char(t.flag)));
            ++depth;
        } else if (t.kind == VEXA_TOKEN_GROUP_CLOSE) {
            w.word(delimiter_text(close_char(t.flag)));
            --depth;
        } else {
            w.word(text_of(input, i), t.kind == VEXA_TOKEN_PUNCT && (t.flag & VEXA_FLAG_JOINT));
        }
        ++i;
    } while (depth > 0);
    return i;
}

std::string write_ops(const std::vector<vexa_op>& ops, const LexedSource& input, bool spans) {
    Writer w;
    std::vector<uint32_t> group_spans;
    auto mark = [&](uint32_t span) {
        return spans && span != VEXA_CALL_SITE ? "@" + location(input, span) : std::string();
    };
    for (const vexa_op& op : ops) {
        std::string text(op.text, op.text_len);
        switch (op.kind) {
        case VEXA_OP_IDENT:
            w.word(((op.flag & VEXA_FLAG_RAW) ? "r#" : "") + text + mark(op.span));
            break;
        case VEXA_OP_PUNCT:
            w.word(text + mark(op.span), (op.flag & VEXA_FLAG_JOINT) && !spans);
            break;
        case VEXA_OP_LITERAL:
            w.word(text + mark(op.span));
            break;
        case VEXA_OP_OPEN:
            w.word(delimiter_text(open_char(op.flag)) + mark(op.span));
            group_spans.push_back(op.span);
            break;
        case VEXA_OP_CLOSE:
            w.word(delimiter_text(close_char(op.flag)) + mark(group_spans.back()));
            group_spans.pop_back();
            break;
        case VEXA_OP_COPY:
            if (spans) {
                Writer copy;
                write_input_tree(copy, input, op.copy);
                w.word("{copy of " + copy.take() + "@" + location(input, op.copy) + "}");
            } else {
                write_input_tree(w, input, op.copy);
            }
            break;
        case VEXA_OP_TEXT:
            // Already in this notation: one space between tokens, a joint
            // punctuation touching the next; every token at the call site.
            w.word(text);
            break;
        }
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
    for (size_t i = 0; i < lexed.tokens.size(); ++i) {
        const vexa_token& t = lexed.tokens[i];
        if (t.kind == VEXA_TOKEN_GROUP_OPEN) {
            w.word(delimiter_text(open_char(t.flag)));
        } else if (t.kind == VEXA_TOKEN_GROUP_CLOSE) {
            w.word(delimiter_text(close_char(t.flag)));
        } else if (t.kind == VEXA_TOKEN_PUNCT) {
            const vexa_token* next = i + 1 < lexed.tokens.size() ? &lexed.tokens[i + 1] : nullptr;
            bool joint = (t.flag & VEXA_FLAG_JOINT) && next && next->kind == VEXA_TOKEN_PUNCT &&
                         is_template_pair(lexed.arena[t.text_offset], lexed.arena[next->text_offset]);
            w.word(text_of(lexed, i), joint);
        } else {
            w.word(text_of(lexed, i));
        }
    }
    return w.take();
}

namespace {

// The shim reads vexa_expand_text's answer: it must carry the same tokens.
// A difference replaces the rendered tokens, so the test comparing them
// fails and shows both forms.
void check_text_form(size_t derive, const LexedSource& lexed, Expansion& plain) {
    vexa_result answer;
    vexa_expand_text(derive, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(),
                     nullptr, &answer);
    std::string tokens;
    if (answer.status == VEXA_EXPANDED)
        tokens = render(std::vector<vexa_op>(answer.ops, answer.ops + answer.op_count), lexed);
    bool same = answer.status == plain.status && tokens == plain.tokens;
    vexa_release(&answer);
    if (!same) plain.tokens = "vexa_expand_text answered otherwise: `" + tokens + "` for `" + plain.tokens + "`";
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
    size_t index = 0;
    while (index < vexa_derive_count() && derive != vexa_derive_name(index)) ++index;
    if (index == vexa_derive_count()) throw std::runtime_error("no such derive");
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

/*
 * Replays an assembly, a list of steps that each build one group out of pieces, into the flat op
 * list it stands for. ops_of_assembly moves one cursor through the pieces across all steps and
 * keeps finished groups on a stack until a later step takes them; the last step is the top level
 * and gives the result. Counts or indexes that do not fit together throw. texts_are_joined is a
 * separate check that answers with a bool.
 */
#include "text/assembly_ops.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace vexa {

namespace {

// The op a piece of a leaf kind reads as (an identifier, punctuation,
// literal, copy or text piece; a text piece keeps its flag).
vexa_op op_of(const vexa_piece& piece) {
    vexa_op op{};
    // The kind is taken over as it stands, so leaf pieces and ops must share their numbering.
    op.kind = piece.kind;
    op.flag = piece.flag;
    op.span = piece.span;
    // `of` is read as a tree only for a copy piece, since other kinds use it for a name or a kept
    // number.
    op.copy = piece.kind == VEXA_PIECE_COPY ? piece.of.tree : VEXA_CALL_SITE;
    op.text_len = piece.text_len;
    op.text = piece.text;
    return op;
}

}  // namespace

std::vector<vexa_op> ops_of_assembly(const vexa_assembly& assembly) {
    std::vector<std::vector<vexa_op>> made;
    std::vector<vexa_op> kept;
    size_t piece = 0;
    for (size_t s = 0; s < assembly.step_count; ++s) {
        const vexa_group_step& step = assembly.steps[s];
        std::vector<vexa_op> group;
        // Every step but the last gets delimiters; the top level has none.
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
            const vexa_piece& next = assembly.pieces[piece];
            if (next.kind == VEXA_PIECE_GROUP) {
                if (made.empty()) throw std::runtime_error("a group piece with no group made for it");
                // Last made, first taken: if A and then B were made, the first group piece gets B
                // and the second A. Groups that stand side by side are therefore made from right
                // to left.
                group.insert(group.end(), made.back().begin(), made.back().end());
                made.pop_back();
                ++taken;
                continue;
            }
            vexa_op op;
            switch (next.kind) {
            case VEXA_PIECE_NAME:
                if (next.of.name >= assembly.name_count) throw std::runtime_error("a name past the names");
                op = op_of(assembly.names[next.of.name]);
                break;
            case VEXA_PIECE_TEXT_AGAIN:
                if (next.of.kept >= kept.size()) throw std::runtime_error("a repeat of no text kept before it");
                // A repeat is not kept again, so the numbers count only the pieces flagged as
                // kept, from 0 in order of appearance.
                op = kept[next.of.kept];
                break;
            case VEXA_PIECE_IDENT:
            case VEXA_PIECE_PUNCT:
            case VEXA_PIECE_LITERAL:
            case VEXA_PIECE_COPY:
            case VEXA_PIECE_TEXT:
                op = op_of(next);
                if (op.kind == VEXA_OP_TEXT && (op.flag & VEXA_FLAG_KEPT)) kept.push_back(op);
                break;
            default:
                throw std::runtime_error("a piece of an unknown kind");
            }
            group.push_back(op);
        }
        if (taken != step.groups) throw std::runtime_error("a step that takes other groups than it says");
        if (s + 1 == assembly.step_count) {
            // Leftover pieces or untaken groups would otherwise vanish from the result unnoticed.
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
    // Reached only with no steps at all, since the last step either returns or throws.
    throw std::runtime_error("an assembly without its top level");
}

bool texts_are_joined(const vexa_assembly& assembly) {
    std::string joined;
    for (size_t i = 0; i < assembly.piece_count; ++i) {
        const vexa_piece& piece = assembly.pieces[i];
        // Repeats add nothing here. Texts `a` and `b c` must give `a b c ` with the trailing
        // space.
        if (piece.kind == VEXA_PIECE_TEXT) joined.append(piece.text, piece.text_len).push_back(' ');
    }
    return joined == std::string_view(assembly.text, assembly.text_len);
}

}  // namespace vexa

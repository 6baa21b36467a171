#include "model/assembly.h"

#include <cstring>
#include <stdexcept>

namespace vexa {

namespace {

// A group whose contents are still being gathered at the end of `pending`.
struct Gathering {
    size_t first;  // its first piece in `pending`
    uint32_t groups;
    uint32_t span;
    uint8_t delimiter;
};

Op group_piece() {
    Op piece{};
    piece.kind = VEXA_OP_GROUP;
    piece.span = kCallSite;
    piece.copy = kCallSite;
    return piece;
}

// The group's pieces move out of `pending` as one run, after the runs of
// every group inside it.
void finish(const Gathering& group, std::vector<Op>& pending, Assembly& out) {
    vexa_group_step step{};
    step.trees = static_cast<uint32_t>(pending.size() - group.first);
    step.groups = group.groups;
    step.span = group.span;
    step.delimiter = group.delimiter;
    out.steps.push_back(step);
    out.pieces.insert(out.pieces.end(), pending.begin() + static_cast<std::ptrdiff_t>(group.first), pending.end());
    pending.resize(group.first);
}

// All text pieces' texts in piece order, one space after each.
void gather_text(Assembly& out) {
    size_t size = 0;
    for (const Op& piece : out.pieces)
        if (piece.kind == VEXA_OP_TEXT) size += piece.text_len + 1;
    out.text.assign(size, ' ');  // sized once: the pieces point into it
    char* at = out.text.data();
    for (Op& piece : out.pieces) {
        if (piece.kind != VEXA_OP_TEXT) continue;
        if (piece.text_len > 0) std::memcpy(at, piece.text, piece.text_len);
        piece.text = at;
        at += piece.text_len + 1;
    }
}

}  // namespace

vexa_assembly Assembly::view() const {
    vexa_assembly view{};
    view.pieces = pieces.data();
    view.piece_count = pieces.size();
    view.steps = steps.data();
    view.step_count = steps.size();
    view.text = text.data();
    view.text_len = text.size();
    return view;
}

void assemble(const std::vector<Op>& ops, Assembly& out) {
    out.pieces.reserve(ops.size());
    std::vector<Op> pending;
    pending.reserve(ops.size());
    std::vector<Gathering> open;  // an explicit stack: no depth limit
    open.push_back({0, 0, kCallSite, VEXA_DELIM_NONE});
    for (const Op& op : ops) {
        if (op.kind == VEXA_OP_OPEN) {
            ++open.back().groups;
            pending.push_back(group_piece());
            open.push_back({pending.size(), 0, op.span, op.flag});
        } else if (op.kind == VEXA_OP_CLOSE) {
            if (open.size() < 2 || open.back().delimiter != op.flag)
                throw std::logic_error("output closes a group it did not open");
            finish(open.back(), pending, out);
            open.pop_back();
        } else {
            pending.push_back(op);
        }
    }
    if (open.size() != 1) throw std::logic_error("output leaves a group open");
    finish(open.back(), pending, out);
    gather_text(out);
}

}  // namespace vexa

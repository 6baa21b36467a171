#include "abi/assembly.h"

#include <cstddef>
#include <cstring>

#include "support/internal_error.h"

namespace vexa {

namespace {

// A group whose contents are still being gathered at the end of `pending`.
struct Gathering {
    size_t end;  // where its pieces end in the buffer (they are gathered downwards)
    uint32_t groups;
    uint32_t span;
    uint8_t delimiter;
};

Piece group_piece() {
    Piece piece{};
    piece.kind = VEXA_PIECE_GROUP;
    piece.span = VEXA_CALL_SITE;
    return piece;
}

// A piece is laid out as an op, its kinds numbered as the op kinds and `of`
// where an op has `copy`, so the piece of an identifier, punctuation,
// literal, copy or text op is the op's bytes, copied in the gathering loop
// itself: a copy's input tree lands in `of.tree`. (A copy field by field
// costs the loop a fifth more, a function for it more again at -Og.)
static_assert(sizeof(Piece) == sizeof(Op) && offsetof(Piece, kind) == offsetof(Op, kind) &&
                  offsetof(Piece, flag) == offsetof(Op, flag) && offsetof(Piece, span) == offsetof(Op, span) &&
                  offsetof(Piece, of) == offsetof(Op, copy) && offsetof(Piece, text_len) == offsetof(Op, text_len) &&
                  offsetof(Piece, text) == offsetof(Op, text),
              "a piece is laid out as an op");

// A zeroed slot array for an open-addressing table: a power of two of
// slots, at least `minimum` and 16, and the mask that wraps an index into it.
Uninitialized<uint32_t> zeroed_slots(size_t minimum, size_t& mask) {
    size_t size = 16;
    while (size < minimum) size *= 2;
    Uninitialized<uint32_t> slots(size);
    std::memset(slots.get(), 0, size * sizeof(uint32_t));
    mask = size - 1;
    return slots;
}

// Gives each call-site identifier piece its entry in `out.names`, the same
// for the same text at the same address and rawness (a template's tokens
// point into its one source, so that is what repeats; comparing the texts
// themselves was measured to cost more than it saves): an open-addressing
// table of entry + 1, hashed by the address alone.
class NameTable {
public:
    // `bound` is at least the number of identifiers to come, so that a
    // free slot is always left (they are a third of the ops or fewer in
    // what the derives write, so the table stays mostly free).
    explicit NameTable(size_t bound) : slots_(zeroed_slots(bound, mask_)) {}

    uint32_t entry(const Piece& ident, Array<Piece>& names) {
        size_t at = (reinterpret_cast<uintptr_t>(ident.text) >> 3) * 2654435761u;
        for (;; ++at) {
            at &= mask_;
            const uint32_t slot = slots_[at];
            if (slot == 0) break;
            const Piece& name = names[slot - 1];
            if (name.text == ident.text && name.text_len == ident.text_len && name.flag == ident.flag) return slot - 1;
        }
        names.push_back(ident);
        slots_[at] = static_cast<uint32_t>(names.size());
        return static_cast<uint32_t>(names.size() - 1);
    }

private:
    size_t mask_;  // before slots_, which sets it
    Uninitialized<uint32_t> slots_;
};

// A text piece, by its number among the text pieces (in piece order from 0).
struct TextPiece {
    uint32_t at;     // its place among the pieces
    uint32_t first;  // the number of the first text piece with its text
    uint32_t kept;   // when it is that first one and kept: its kept number
};

// The text pieces with one text, found by its bytes: an open-addressing
// table of the first such piece's number + 1. `texts` is the number of text
// pieces to come, so that the table stays at most half full.
class TextTable {
public:
    explicit TextTable(size_t texts) : slots_(zeroed_slots(2 * texts, mask_)) {}

    // The number of the first text piece with the text of `piece`, number
    // `number`: `number` itself when no piece before it has that text.
    // `texts` are the text pieces numbered before it.
    uint32_t first(const Piece* pieces, const TextPiece* texts, const Piece& piece, uint32_t number) {
        for (size_t i = hash(piece);; ++i) {
            i &= mask_;
            const uint32_t slot = slots_[i];
            if (slot == 0) {
                slots_[i] = number + 1;
                return number;
            }
            const Piece& seen = pieces[texts[slot - 1].at];
            if (seen.text_len == piece.text_len && std::memcmp(seen.text, piece.text, piece.text_len) == 0)
                return slot - 1;
        }
    }

private:
    // The length and the first and last eight bytes, two loads rather than a
    // loop over every byte (texts that differ only in between still differ
    // for the comparison).
    static size_t hash(const Piece& piece) {
        const size_t length = piece.text_len;
        uint64_t head = length;
        uint64_t tail = 0;
        if (length >= 8) {
            std::memcpy(&head, piece.text, 8);
            std::memcpy(&tail, piece.text + length - 8, 8);
        } else {
            for (size_t i = 0; i < length; ++i) tail = tail << 8 | static_cast<unsigned char>(piece.text[i]);
        }
        const uint64_t h = (head * 0x9E3779B97F4A7C15u) ^ ((tail + length) * 0xC2B2AE3D27D4EB4Fu);
        return static_cast<size_t>(h ^ (h >> 32));
    }

    size_t mask_;  // before slots_, which sets it
    Uninitialized<uint32_t> slots_;
};

// The distinct texts of the text pieces into one buffer, in piece order with
// one space after each; a text piece whose text an earlier one has becomes a
// repeat of that one's group (a clone for the shim, where lexing the same
// text again would cost the compiler more; in what the derives write three
// text pieces in four repeat an earlier one). The loops walk plain pointers
// (the code shape at -Og: build/toolchain.rs).
void gather_texts(Assembly& out, size_t text_size, size_t text_count) {
    if (text_count == 0) return;
    out.text.assign(text_size, ' ');  // sized once: the pieces point into it
    char* const base = out.text.data();
    char* at = base;
    Piece* const pieces = out.pieces.get();
    Uninitialized<TextPiece> texts(text_count);
    uint32_t count = 0;
    TextTable table(text_count);
    for (uint32_t i = 0, end = static_cast<uint32_t>(out.piece_count); i != end; ++i) {
        Piece& piece = pieces[i];
        if (piece.kind != VEXA_PIECE_TEXT) continue;
        const uint32_t number = count++;
        TextPiece& text = texts[number];
        text.at = i;
        text.first = table.first(pieces, texts.get(), piece, number);
        if (text.first != number) {
            Piece& kept = pieces[texts[text.first].at];
            kept.flag |= VEXA_FLAG_KEPT;
            piece.kind = VEXA_PIECE_TEXT_AGAIN;
            piece.text = kept.text;
            continue;
        }
        if (piece.text_len > 0) std::memcpy(at, piece.text, piece.text_len);
        piece.text = at;
        at += piece.text_len + 1;
    }
    out.text.resize(static_cast<size_t>(at - base));
    // The kept pieces numbered in piece order, and each repeat given the
    // number of the piece it repeats, which comes before it.
    uint32_t kept = 0;
    for (uint32_t k = 0; k < count; ++k) {
        TextPiece& text = texts[k];
        Piece& piece = pieces[text.at];
        if (piece.kind == VEXA_PIECE_TEXT_AGAIN)
            piece.of.kept = texts[text.first].kept;
        else if (piece.flag & VEXA_FLAG_KEPT)
            text.kept = kept++;
    }
}

// The ops walked last to first, each group's pieces gathered while it is
// open (from its close op back to its open op), innermost last. A group is
// complete at its open op: its run moves out whole, in order, after the runs
// of every group inside it; and the groups inside one group complete last to
// first, so that the caller's made groups form a stack that each group piece
// pops in order.
//
// One buffer holds both: finished runs from its start up, pieces still
// gathered from its end down, so that a run gathered last to first already
// lies first to last. An op makes at most one piece (a close op none), so
// the two never meet.
class Gatherer {
public:
    Gatherer(Piece* buffer, size_t ops) : buffer_(buffer), top_(ops), names_(ops) {
        open_.push_back({ops, 0, VEXA_CALL_SITE, VEXA_DELIM_NONE});
    }

    // A token's work is done in the loop itself, with no call per op (the
    // code shape at -Og: build/toolchain.rs): a call-site identifier becomes
    // a name piece, a text piece's text is counted, to be gathered once every
    // piece has its place.
    void gather(const Op* const first, const Op* op, Assembly& out) {
        while (op != first) {
            --op;
            switch (op->kind) {
            case VEXA_OP_CLOSE:
                open_.push_back({top_, 0, VEXA_CALL_SITE, op->flag});
                break;
            case VEXA_OP_OPEN:
                complete(*op, out);
                break;
            default: {
                Piece& piece = buffer_[--top_];
                std::memcpy(&piece, op, sizeof piece);
                if (op->kind == VEXA_OP_IDENT && op->span == VEXA_CALL_SITE) {
                    piece.of.name = names_.entry(piece, out.names);
                    piece.kind = VEXA_PIECE_NAME;
                } else if (op->kind == VEXA_OP_TEXT) {
                    text_size_ += op->text_len + 1;
                    ++text_count_;
                }
            }
            }
        }
    }

    // Returns the number of pieces.
    size_t finish_top(Assembly& out) {
        if (open_.size() != 1) throw InternalError("output closes a group it did not open");
        finish(out);
        return finished_;
    }

    size_t text_size() const { return text_size_; }
    size_t text_count() const { return text_count_; }

private:
    void complete(const Op& open, Assembly& out) {
        if (open_.size() < 2 || open_.back().delimiter != open.flag)
            throw InternalError("output leaves a group open");
        open_.back().span = open.span;
        finish(out);
        open_.pop_back();
        ++open_.back().groups;
        buffer_[--top_] = group_piece();
    }

    void finish(Assembly& out) {
        const Gathering& group = open_.back();
        vexa_group_step step{};
        step.trees = static_cast<uint32_t>(group.end - top_);
        step.groups = group.groups;
        step.span = group.span;
        step.delimiter = group.delimiter;
        out.steps.push_back(step);
        if (step.trees > 0) std::memmove(buffer_ + finished_, buffer_ + top_, step.trees * sizeof(Piece));
        finished_ += step.trees;
        top_ = group.end;
    }

    Piece* const buffer_;
    size_t finished_ = 0;
    size_t top_;
    NameTable names_;
    size_t text_size_ = 0;
    size_t text_count_ = 0;
    Array<Gathering> open_;  // an explicit stack: no depth limit
};

}  // namespace

vexa_assembly Assembly::view() const {
    vexa_assembly view{};
    view.pieces = pieces.get();
    view.piece_count = piece_count;
    view.steps = steps.data();
    view.step_count = steps.size();
    view.text = text.data();
    view.text_len = text.size();
    view.names = names.data();
    view.name_count = names.size();
    return view;
}

void assemble(const Array<Op>& ops, Assembly& out) {
    out.pieces = Uninitialized<Piece>(ops.size());  // at most a piece per op
    // What the derives write has some 17 ops per group and 10 per distinct
    // name: an eighth of the ops spares both arrays their regrowing (the
    // code shape at -Og: build/toolchain.rs).
    out.steps.reserve(ops.size() / 8 + 1);
    out.names.reserve(ops.size() / 8 + 1);
    Gatherer gatherer(out.pieces.get(), ops.size());
    gatherer.gather(ops.data(), ops.data() + ops.size(), out);  // last to first
    out.piece_count = gatherer.finish_top(out);
    gather_texts(out, gatherer.text_size(), gatherer.text_count());
}

}  // namespace vexa

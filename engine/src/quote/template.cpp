/*
 * Reads template text into ops once, on first use, and then writes those ops with bound values put
 * in at the placeholders. The reading cuts the ops into runs around the placeholders, always one
 * run more than there are slots, so run i is followed by the value of slot i. Every emit, whole or
 * half, is a range of runs handed to `emit_runs`. Bindings belong to the caller and change between
 * emits, while the prepared template is shared by all threads and constant once published. A
 * malformed template, an unknown name or an unbound slot throws InternalError.
 */
#include "quote/template.h"

#include <cstring>

#include "quote/text_groups.h"
#include "support/internal_error.h"

namespace vexa {

namespace {

// Marks an op as a placeholder while a template is read. It must differ from every real op kind,
// or the runs would be cut in the wrong places.
constexpr uint8_t kPlaceholder = 0xff;

// Generated from the same list as Slot, so a slot's number is the index of its name here.
#define VEXA_SLOT_PLACEHOLDER(slot, placeholder) #placeholder,
constexpr const char* kPlaceholders[] = {VEXA_SLOTS(VEXA_SLOT_PLACEHOLDER)};
#undef VEXA_SLOT_PLACEHOLDER
static_assert(sizeof(kPlaceholders) / sizeof(kPlaceholders[0]) == static_cast<size_t>(Slot::Count));

bool is_word_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word(char c) { return is_word_start(c) || is_digit(c); }

bool is_joint_pair(const char* p) {
    return (p[0] == ':' && p[1] == ':') || (p[0] == '-' && p[1] == '>') ||
           (p[0] == '=' && p[1] == '>') || (p[0] == '=' && p[1] == '=');
}

// A `$` with no word after it gives an empty name, which matches no slot and throws like any
// unknown one.
Slot slot_named(Str name, const char* source) {
    for (size_t i = 0; i < static_cast<size_t>(Slot::Count); ++i)
        if (name == kPlaceholders[i]) return static_cast<Slot>(i);
    throw InternalError(Text("unknown placeholder $") + name + " in template: " + source);
}

}  // namespace

const char* placeholder_name(Slot slot) { return kPlaceholders[static_cast<size_t>(slot)]; }

Bindings& Bindings::set(Slot slot, OpsView value) {
    const size_t i = static_cast<size_t>(slot);
    values_[i] = value;
    bound_[i] = true;
    single_[i] = false;
    return *this;
}

// The op is copied, so a temporary may be passed; `single_` makes `get` prefer it to a view set
// earlier.
Bindings& Bindings::set(Slot slot, const Op& single) {
    const size_t i = static_cast<size_t>(slot);
    singles_[i] = single;
    bound_[i] = true;
    single_[i] = true;
    return *this;
}

// For a single op the view points into this object, so it must not outlive the Bindings.
OpsView Bindings::get(Slot slot) const {
    const size_t i = static_cast<size_t>(slot);
    return single_[i] ? OpsView{&singles_[i], 1} : values_[i];
}

Template::Prepared::Prepared(const char* source) {
    OpBuffer out;
    Array<Delimiter> open;
    const char* p = source;
    while (*p) {
        char c = *p;
        if (c == ' ' || c == '\n' || c == '\t') {
            ++p;
        } else if (c == '$') {
            const char* start = ++p;
            while (is_word(*p)) ++p;
            // Repeated names are kept, one entry for each occurrence. The placeholder op itself
            // does not say which slot it is; only its position does.
            slots.push_back(slot_named(Str(start, p - start), source));  // in order
            Op op{};
            op.kind = kPlaceholder;
            op.span = VEXA_CALL_SITE;
            op.copy = VEXA_CALL_SITE;
            out.push(op);
        } else if (is_word_start(c)) {
            const char* start = p;
            while (is_word(*p)) ++p;
            out.ident(Str(start, p - start));
        } else if (is_digit(c)) {
            const char* start = p;
            while (is_digit(*p)) ++p;
            out.literal(Str(start, p - start));
        } else if (c == '(' || c == '[' || c == '{') {
            open.push_back(delimiter_of(c));
            out.open(open.back());
            ++p;
        } else if (c == ')' || c == ']' || c == '}') {
            // Catches both a closer with nothing open and a mismatch such as `(]`.
            if (open.empty() || open.back() != delimiter_of(c))
                throw InternalError(Text("unbalanced template: ") + source);
            out.close(open.back());
            open.pop_back();
            ++p;
        } else if (is_joint_pair(p)) {
            // Tested before single characters, or `::` would come out as two separate tokens.
            out.operator2(Str(p, 2));
            p += 2;
        } else if (std::strchr("&:,.=<>#;*|!+-/%^@?~", c)) {
            // `strchr` would also find the terminating zero, but the loop ends before `c` can be
            // zero. Quotes are not in the set, so a template with a string or a lifetime throws.
            out.punct(c);
            ++p;
        } else {
            throw InternalError(Text("unexpected character in template: ") + source);
        }
    }
    if (!open.empty()) throw InternalError(Text("unbalanced template: ") + source);
    tokens = static_cast<Array<Op>&&>(out.ops());
    fold_call_site_groups(tokens, text, texts);
    // The placeholders split both spellings into the same runs.
    const Op* token_run = tokens.begin();
    const Op* text_run = text.begin();
    const Op* token_op = token_run;
    // Walks both spellings in step. The inner loop has no end test: it relies on folding having
    // kept every placeholder. `$NAME $ARG` gives an empty run between the two. Runs are views into
    // `tokens` and `text`, which must not change afterwards.
    for (const Op* text_op = text_run; text_op != text.end(); ++text_op) {
        if (text_op->kind != kPlaceholder) continue;
        while (token_op->kind != kPlaceholder) ++token_op;
        runs.push_back({{token_run, size_t(token_op - token_run)}, {text_run, size_t(text_op - text_run)}});
        token_run = ++token_op;
        text_run = text_op + 1;
    }
    runs.push_back({{token_run, size_t(tokens.end() - token_run)}, {text_run, size_t(text.end() - text_run)}});
}

// Threads that race to the first use each read the template; the first to
// publish its reading wins and the others drop theirs.
const Template::Prepared& Template::prepared() const {
    if (const Prepared* ready = prepared_.load_acquire()) return *ready;
    // If the constructor throws, nothing is published, and the next use reads the template again
    // and throws again.
    const Prepared* made = new const Prepared(source_);
    const Prepared* published = prepared_.publish(made);
    if (!published) return *made;
    delete made;
    return *published;
}

// The runs of created ops between placeholders go in whole, one copy each.
void Template::emit_runs(OpBuffer& out, const Bindings& bindings, size_t first, size_t last) const {
    // Writes runs `first` to `last` inclusive and the values between them, so `first` must not
    // exceed `last`. Equal bounds write one run and no value. An unbound slot throws after earlier
    // runs have already gone into `out`.
    const Prepared& p = prepared();
    for (size_t run = first;; ++run) {
        out.append(p.runs[run]);
        if (run == last) return;
        const Slot slot = p.slots[run];
        if (!bindings.is_bound(slot))
            throw InternalError(Text("placeholder $") + placeholder_name(slot) + " left unbound in template: " +
                                source_);
        out.append(bindings.get(slot));
    }
}

size_t Template::placeholder_of(Slot hole) const {
    const Array<Slot>& slots = prepared().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == hole) return i;
    throw InternalError(Text("no placeholder $") + placeholder_name(hole) + " in template: " + source_);
}

void Template::emit(OpBuffer& out, const Bindings& bindings) const {
    emit_runs(out, bindings, 0, prepared().slots.size());
}

void Template::emit_before(OpBuffer& out, const Bindings& bindings, Slot hole) const {
    // Stops before the hole's value, so the hole need not be bound. With three placeholders and
    // the hole at index 1, this writes runs 0 and 1 with value 0, and `emit_after` writes runs 2
    // and 3 with value 2.
    emit_runs(out, bindings, 0, placeholder_of(hole));
}

void Template::emit_after(OpBuffer& out, const Bindings& bindings, Slot hole) const {
    emit_runs(out, bindings, placeholder_of(hole) + 1, prepared().slots.size());
}

}  // namespace vexa

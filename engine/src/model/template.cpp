/*
 * Reads template text into ops once and replays them with the placeholders filled in. The first
 * use builds two forms from the source: the plain ops, and a copy whose groups without
 * placeholders are folded to text. Bindings says which form an emit takes and what each slot
 * holds. Emitting the whole or either half comes down to emit_range over positions, which count
 * only in the form they were found in.
 */
#include "model/template.h"

#include <cstring>

#include "support/internal_error.h"

namespace vexa {

namespace {

constexpr uint8_t kPlaceholder = 0xff;

#define VEXA_SLOT_PLACEHOLDER(slot, placeholder) #placeholder,
// Spelled from the same list as the Slot enum, so a name's index is its slot's value: "INNER" is
// at 1, as Slot::Inner is.
constexpr const char* kPlaceholders[] = {VEXA_SLOTS(VEXA_SLOT_PLACEHOLDER)};
#undef VEXA_SLOT_PLACEHOLDER
static_assert(sizeof(kPlaceholders) / sizeof(kPlaceholders[0]) == static_cast<size_t>(Slot::Count));

bool is_word_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word(char c) { return is_word_start(c) || is_digit(c); }

// Asked before the single characters, which include `:`, `-` and `=`; the other way round `::`
// would lose its joint flag. Three in a row, `===`, read as `==` and then `=`.
bool is_joint_pair(const char* p) {
    return (p[0] == ':' && p[1] == ':') || (p[0] == '-' && p[1] == '>') ||
           (p[0] == '=' && p[1] == '>') || (p[0] == '=' && p[1] == '=');
}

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

Bindings& Bindings::set(Slot slot, const Op& single) {
    const size_t i = static_cast<size_t>(slot);
    singles_[i] = single;
    bound_[i] = true;
    single_[i] = true;
    return *this;
}

// The view of a single op is made here and not in set, so it points into this object even after a
// copy. It holds until the Bindings dies or the slot is set again.
OpsView Bindings::get(Slot slot) const {
    const size_t i = static_cast<size_t>(slot);
    return single_[i] ? OpsView{&singles_[i], 1} : values_[i];
}

Template::Forms::Forms(const char* source) {
    OpBuffer out;
    Array<Delimiter> open;
    const char* p = source;
    while (*p) {
        char c = *p;
        if (c == ' ' || c == '\n' || c == '\t') {
            ++p;
        } else if (c == '$') {
            // The longest word counts, so `$NAME_x` looks for NAME_x and throws instead of taking
            // NAME.
            const char* start = ++p;
            while (is_word(*p)) ++p;
            Op op{};
            op.kind = kPlaceholder;
            op.copy = static_cast<uint32_t>(slot_named(Str(start, p - start), source));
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
            if (open.empty() || open.back() != delimiter_of(c))
                throw InternalError(Text("unbalanced template: ") + source);
            out.close(open.back());
            open.pop_back();
            ++p;
        } else if (is_joint_pair(p)) {
            out.operator2(Str(p, 2));
            p += 2;
        } else if (std::strchr("&:,.=<>#;*|!+-/%^@?~", c)) {
            out.punct(c);
            ++p;
        } else {
            throw InternalError(Text("unexpected character in template: ") + source);
        }
    }
    if (!open.empty()) throw InternalError(Text("unbalanced template: ") + source);
    tokens.ops = static_cast<Array<Op>&&>(out.ops());
    tokens.find_placeholders();
    // Folding rewrites the ops in place, so it works on a copy whose placeholders are then
    // searched anew. `impl $NAME { x }` is five ops as tokens but three with its group as text.
    text_groups.ops = tokens.ops;
    fold_call_site_groups(text_groups.ops, texts);
    text_groups.find_placeholders();
}

// Threads that race to the first use each read the template; the first to
// publish its reading wins and the others drop theirs.
const Template::Forms& Template::forms() const {
    if (const Forms* ready = forms_.load_acquire()) return *ready;
    const Forms* made = new const Forms(source_);
    const Forms* published = forms_.publish(made);
    // publish gives null to the thread whose reading went in, and the earlier reading to one that
    // came late. A constructor that throws publishes nothing, so the next use reads the source
    // again.
    if (!published) return *made;
    delete made;
    return *published;
}

void Template::Prepared::find_placeholders() {
    for (uint32_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == kPlaceholder) placeholders.push_back(i);
}

const Template::Prepared& Template::prepared(GroupOutput groups) const {
    const Forms& f = forms();
    return groups == GroupOutput::Text ? f.text_groups : f.tokens;
}

// The runs of created ops between placeholders go in whole, one copy each.
void Template::emit_range(OpBuffer& out, const Bindings& bindings, size_t begin, size_t end) const {
    const Prepared& f = prepared(bindings.groups());
    // The first op not yet written. Over all five ops of `impl $NAME { x }`, op 0 goes out, then
    // the bound value, then ops 2 to 4. Beside a placeholder at either edge the run is empty.
    size_t run = begin;
    for (uint32_t at : f.placeholders) {
        // Skipped before the bound check, so the hole between two halves needs no binding unless
        // it occurs again in the later half.
        if (at < begin || at >= end) continue;
        const Slot slot = static_cast<Slot>(f.ops[at].copy);
        if (!bindings.is_bound(slot))
            throw InternalError(Text("placeholder $") + placeholder_name(slot) + " left unbound in template: " +
                                source_);
        out.append(OpsView{f.ops.data() + run, at - run});
        out.append(bindings.get(slot));
        run = at + 1;
    }
    out.append(OpsView{f.ops.data() + run, end - run});
}

size_t Template::position_of(const Prepared& f, Slot hole) const {
    for (uint32_t at : f.placeholders)
        if (f.ops[at].copy == static_cast<uint32_t>(hole)) return at;
    throw InternalError(Text("no placeholder $") + placeholder_name(hole) + " in template: " + source_);
}

void Template::emit(OpBuffer& out, const Bindings& bindings) const {
    emit_range(out, bindings, 0, prepared(bindings.groups()).ops.size());
}

void Template::emit_before(OpBuffer& out, const Bindings& bindings, Slot hole) const {
    emit_range(out, bindings, 0, position_of(prepared(bindings.groups()), hole));
}

void Template::emit_after(OpBuffer& out, const Bindings& bindings, Slot hole) const {
    const Prepared& f = prepared(bindings.groups());
    emit_range(out, bindings, position_of(f, hole) + 1, f.ops.size());
}

}  // namespace vexa

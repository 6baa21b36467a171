// The quasi-quote's notation: spacing, groups, literals and placeholders.
#include <gtest/gtest.h>

#include "quote/template.h"

namespace vexa {
namespace {

// Writes each op as one word, so that a whole buffer compares as a single string. A span is added
// only where it differs from the call site, which keeps the expected strings short and makes an
// unexpected span show up.
std::string describe(const OpBuffer& s) {
    std::string out;
    for (const Op& op : s.ops()) {
        if (!out.empty()) out += ' ';
        // Built from pointer and length, so the op's text needs no terminator.
        std::string text(op.text, op.text_len);
        switch (op.kind) {
        case VEXA_OP_IDENT: out += "id:" + text; break;
        case VEXA_OP_PUNCT: out += std::string(op.flag & VEXA_FLAG_JOINT ? "j:" : "a:") + text; break;
        case VEXA_OP_LITERAL: out += "lit:" + text; break;
        // The number is the delimiter: in the expectations below 0 is a parenthesis, 1 a brace and
        // 2 a bracket.
        case VEXA_OP_OPEN: out += "open" + std::to_string(op.flag); break;
        case VEXA_OP_CLOSE: out += "close" + std::to_string(op.flag); break;
        case VEXA_OP_COPY: out += "copy" + std::to_string(op.copy); break;
        case VEXA_OP_TEXT: out += "text:" + text; break;
        }
        if (op.kind != VEXA_OP_COPY && op.span != VEXA_CALL_SITE) out += "@" + std::to_string(op.span);
    }
    return out;
}

// Templates live at namespace scope, as the engine's do: what one reads is
// kept for the process.
const Template kPairs{"a::b -> => == <> :: &&self.0 |x| #[i]"};
const Template kMethod{"fn $METHOD($ARG: u8) { $BODY }"};
const Template kInline{"#[inline] fn $METHOD(self) {}"};

TEST(Template, OnlyFourPairsAreJoint) {
    const Template& t = kPairs;
    OpBuffer out;
    t.emit(out, Bindings());
    // `::`, `->`, `=>` and `==` give a joint first half and an alone second one. Other neighbours
    // stay apart even when written together: `<>` becomes `a:< a:>` and `&&` becomes `a:& a:&`.
    EXPECT_EQ(describe(out),
              "id:a j:: a:: id:b j:- a:> j:= a:> j:= a:= a:< a:> j:: a:: a:& a:& id:self a:. lit:0 "
              "a:| id:x a:| a:# open2 id:i close2");
}

TEST(Template, PlaceholdersAreReplacedByTheirOps) {
    const Template& t = kMethod;
    // Bound as a view below, so this buffer has to outlive the emit that reads it.
    OpBuffer body;
    body.copy_tree(TokenIndex(7));
    body.copy_tree(TokenIndex(9));
    Bindings b;
    // Single ops are kept by value: the temporaries are gone before the emit.
    b.set(Slot::Method, ident_op("m")).set(Slot::Arg, copy_op(TokenIndex(3))).set(Slot::Body, body);
    OpBuffer out;
    t.emit(out, b);
    EXPECT_EQ(describe(out), "id:fn id:m open0 copy3 a:: id:u8 close0 open1 copy7 copy9 close1");
    // A slot bound again takes the new value, a single op replacing a view.
    out = OpBuffer();
    t.emit(out, b.set(Slot::Body, ident_op("x")));
    EXPECT_EQ(describe(out), "id:fn id:m open0 copy3 a:: id:u8 close0 open1 id:x close1");
}

TEST(Template, TheOutputChoosesHowFixedGroupsAreWritten) {
    const Template& t = kInline;
    OpBuffer tokens(GroupOutput::Tokens);
    t.emit(tokens, Bindings().set(Slot::Method, ident_op("m")));
    // As tokens, a group is an open op, its contents and a close op. As text, a group without
    // placeholders collapses into one op, so `(self)` becomes `text:( self )`.
    EXPECT_EQ(describe(tokens), "a:# open2 id:inline close2 id:fn id:m open0 id:self close0 open1 close1");
    OpBuffer text(GroupOutput::Text);
    t.emit(text, Bindings().set(Slot::Method, ident_op("m")));
    EXPECT_EQ(describe(text), "a:# text:[ inline ] id:fn id:m text:( self ) text:{ }");
    // Both halves around a hole, in each output.
    OpBuffer halves(GroupOutput::Text);
    // Splits the template at `$METHOD`, which needs no binding here because the caller writes that
    // part itself between the two calls.
    t.emit_before(halves, Bindings(), Slot::Method);
    halves.ident("between");
    t.emit_after(halves, Bindings(), Slot::Method);
    EXPECT_EQ(describe(halves), "a:# text:[ inline ] id:fn id:between text:( self ) text:{ }");
    // A buffer made without an argument writes groups as tokens.
    OpBuffer token_halves;
    t.emit_before(token_halves, Bindings(), Slot::Method);
    t.emit_after(token_halves, Bindings(), Slot::Method);
    EXPECT_EQ(describe(token_halves), "a:# open2 id:inline close2 id:fn open0 id:self close0 open1 close1");
}

// A template is read on its first emit, which reports the mistakes, naming
// the slot and the template.
std::string mistake_of(const Template& t, const Bindings& b, Slot hole = Slot::Count) {
    // Slot::Count stands for no hole and asks for a full emit; another slot tries the half before
    // it. An empty result means that nothing was thrown, and exceptions other than InternalError
    // pass through to the test.
    OpBuffer out;
    try {
        if (hole == Slot::Count)
            t.emit(out, b);
        else
            t.emit_before(out, b, hole);
    } catch (const InternalError& e) {
        return e.what();
    }
    return "";
}

const Template kUnbalanced{"fn ( }"};
const Template kUnknown{"$NOSUCH"};
const Template kString{"\"string\""};
const Template kName{"impl X for $NAME {}"};

TEST(Template, MistakesInTemplatesAreCaught) {
    const Bindings none;
    const Template& unbalanced = kUnbalanced;
    EXPECT_EQ(mistake_of(unbalanced, none), "unbalanced template: fn ( }");
    EXPECT_EQ(mistake_of(kUnknown, none), "unknown placeholder $NOSUCH in template: $NOSUCH");
    EXPECT_EQ(mistake_of(kString, none), "unexpected character in template: \"string\"");
    const Template& name = kName;
    EXPECT_EQ(mistake_of(name, none), "placeholder $NAME left unbound in template: impl X for $NAME {}");
    Bindings named;
    // Bound so that the unbound `$NAME` cannot be the mistake reported, which leaves the missing
    // `$BODY` hole.
    named.set(Slot::Name, ident_op("n"));
    EXPECT_EQ(mistake_of(name, named, Slot::Body), "no placeholder $BODY in template: impl X for $NAME {}");
    // A mistake is reported again on every emit, none hidden by the first.
    EXPECT_EQ(mistake_of(unbalanced, none), "unbalanced template: fn ( }");
}

// Turns each entry of VEXA_SLOTS into a template holding just that placeholder, in the order of
// the list. The test below indexes the array by slot number, so list and enum must agree in order.
#define VEXA_SLOT_TEMPLATE(slot, placeholder) Template{"$" #placeholder},
const Template kEveryPlaceholder[] = {VEXA_SLOTS(VEXA_SLOT_TEMPLATE)};
#undef VEXA_SLOT_TEMPLATE

TEST(Template, EveryPlaceholderNameReadsBackAsItsSlot) {
    for (size_t i = 0; i < static_cast<size_t>(Slot::Count); ++i) {
        const Slot slot = static_cast<Slot>(i);
        OpBuffer out;
        // Only the slot under test is bound, and its copy index is its own number. A placeholder
        // that read as another slot would be found unbound and throw.
        kEveryPlaceholder[i].emit(out, Bindings().set(slot, copy_op(TokenIndex(static_cast<uint32_t>(i)))));
        // Stops the test before ops()[0] is read from an empty buffer.
        ASSERT_EQ(out.ops().size(), 1u) << placeholder_name(slot);
        EXPECT_EQ(out.ops()[0].copy, i) << placeholder_name(slot);
    }
}

}  // namespace
}  // namespace vexa

// The quasi-quote's notation: spacing, groups, literals and placeholders.
#include <gtest/gtest.h>

#include "model/template.h"

namespace vexa {
namespace {

std::string describe(const OpBuffer& s) {
    std::string out;
    for (const Op& op : s.ops()) {
        if (!out.empty()) out += ' ';
        std::string text(op.text, op.text_len);
        switch (op.kind) {
        case VEXA_OP_IDENT: out += "id:" + text; break;
        case VEXA_OP_PUNCT: out += std::string(op.flag & VEXA_FLAG_JOINT ? "j:" : "a:") + text; break;
        case VEXA_OP_LITERAL: out += "lit:" + text; break;
        case VEXA_OP_OPEN: out += "open" + std::to_string(op.flag); break;
        case VEXA_OP_CLOSE: out += "close" + std::to_string(op.flag); break;
        case VEXA_OP_COPY: out += "copy" + std::to_string(op.copy); break;
        case VEXA_OP_TEXT: out += "text:" + text; break;
        }
        if (op.kind != VEXA_OP_COPY && op.span != kCallSite) out += "@" + std::to_string(op.span);
    }
    return out;
}

TEST(Template, OnlyFourPairsAreJoint) {
    Template t{"a::b -> => == <> :: &&self.0 |x| #[i]"};
    OpBuffer out;
    t.emit(out, Bindings(GroupOutput::Tokens));
    EXPECT_EQ(describe(out),
              "id:a j:: a:: id:b j:- a:> j:= a:> j:= a:= a:< a:> j:: a:: a:& a:& id:self a:. lit:0 "
              "a:| id:x a:| a:# open2 id:i close2");
}

TEST(Template, PlaceholdersAreReplacedByTheirOps) {
    Template t{"fn $METHOD($ARG: u8) { $BODY }"};
    OpBuffer body;
    body.copy_tree(7);
    body.copy_tree(9);
    Bindings b(GroupOutput::Tokens);
    // Single ops are kept by value: the temporaries are gone before the emit.
    b.set(Slot::Method, ident_op("m")).set(Slot::Arg, copy_op(3)).set(Slot::Body, body);
    OpBuffer out;
    t.emit(out, b);
    EXPECT_EQ(describe(out), "id:fn id:m open0 copy3 a:: id:u8 close0 open1 copy7 copy9 close1");
    // A slot bound again takes the new value, a single op replacing a view.
    out = OpBuffer();
    t.emit(out, b.set(Slot::Body, ident_op("x")));
    EXPECT_EQ(describe(out), "id:fn id:m open0 copy3 a:: id:u8 close0 open1 id:x close1");
}

TEST(Template, TheBindingsChooseHowFixedGroupsAreWritten) {
    Template t{"#[inline] fn $METHOD(self) {}"};
    OpBuffer tokens;
    t.emit(tokens, Bindings(GroupOutput::Tokens).set(Slot::Method, ident_op("m")));
    EXPECT_EQ(describe(tokens), "a:# open2 id:inline close2 id:fn id:m open0 id:self close0 open1 close1");
    OpBuffer text;
    t.emit(text, Bindings(GroupOutput::Text).set(Slot::Method, ident_op("m")));
    EXPECT_EQ(describe(text), "a:# text:[ inline ] id:fn id:m text:( self ) text:{ }");
}

TEST(Template, MistakesInTemplatesAreCaught) {
    EXPECT_THROW(Template{"fn ( }"}, std::logic_error);
    EXPECT_THROW(Template{"$NOSUCH"}, std::logic_error);
    EXPECT_THROW(Template{"\"string\""}, std::logic_error);
    Template t{"$NAME"};
    OpBuffer out;
    EXPECT_THROW(t.emit(out, Bindings(GroupOutput::Tokens)), std::logic_error);
}

}  // namespace
}  // namespace vexa

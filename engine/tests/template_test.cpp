// The quasi-quote's notation: spacing, groups, literals and placeholders.
#include <gtest/gtest.h>

#include "model/template.h"

namespace vexa {
namespace {

std::string describe(const TokenStream& s) {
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
        }
        if (op.kind != VEXA_OP_COPY && op.span != kCallSite) out += "@" + std::to_string(op.span);
    }
    return out;
}

TEST(Template, OnlyFourPairsAreJoint) {
    Template t{"a::b -> => == <> :: &&self.0 |x| #[i]"};
    TokenStream out;
    t.emit(out, Bindings());
    EXPECT_EQ(describe(out),
              "id:a j:: a:: id:b j:- a:> j:= a:> j:= a:= a:< a:> j:: a:: a:& a:& id:self a:. lit:0 "
              "a:| id:x a:| a:# open2 id:i close2");
}

TEST(Template, PlaceholdersAreReplacedByTheirOps) {
    Template t{"fn $METHOD($ARG: u8) { $BODY }"};
    Op method = ident_op("m");
    TokenStream body;
    body.copy_tree(7);
    body.copy_tree(9);
    TokenStream out;
    t.emit(out, Bindings().set(Slot::Method, method).set(Slot::Arg, copy_op(3)).set(Slot::Body, body));
    EXPECT_EQ(describe(out), "id:fn id:m open0 copy3 a:: id:u8 close0 open1 copy7 copy9 close1");
}

TEST(Template, MistakesInTemplatesAreCaught) {
    EXPECT_THROW(Template{"fn ( }"}, std::logic_error);
    EXPECT_THROW(Template{"$NOSUCH"}, std::logic_error);
    EXPECT_THROW(Template{"\"string\""}, std::logic_error);
    Template t{"$NAME"};
    TokenStream out;
    EXPECT_THROW(t.emit(out, Bindings()), std::logic_error);
}

}  // namespace
}  // namespace vexa

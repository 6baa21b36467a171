// The entry sequence: the registry, parse failures as compile errors, and
// the boundary's answers to malformed input.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "derives/registry.h"
#include "expand_support.h"

namespace vexa::testing {
namespace {

TEST(Registry, TheTenDerivesInRegistryOrderAnsweredByTheAbi) {
    const char* ten[] = {"FromPrimitive", "ToPrimitive", "VexaOps", "VexaCast", "Zero",
                         "One",           "Vexa",        "Float",   "Signed",   "Unsigned"};
    ASSERT_GE(kDeriveCount, std::size(ten));
    for (size_t i = 0; i < std::size(ten); ++i) EXPECT_STREQ(kRegistry[i].derive_name, ten[i]);
    ASSERT_EQ(vexa_derive_count(), kDeriveCount);
    for (size_t i = 0; i < kDeriveCount; ++i) EXPECT_STREQ(vexa_derive_name(i), kRegistry[i].derive_name);
    EXPECT_EQ(vexa_derive_name(kDeriveCount), nullptr);
}

TEST(Entry, EveryDeriveAnswersAParseFailureWithACompileErrorAndNoCheck) {
    // Not an item, with a malformed helper attribute that would abort.
    for (size_t i = 0; i < vexa_derive_count(); ++i) {
        Expansion e = expand(vexa_derive_name(i), "#[vexa_traits] fn f() {}");
        ASSERT_EQ(e.status, VEXA_EXPANDED) << vexa_derive_name(i) << ": " << e.message;
        EXPECT_EQ(e.tokens.rfind(":: core :: compile_error ! { \"", 0), 0u) << e.tokens;
        EXPECT_EQ(e.op_count, 10u) << e.tokens;
    }
}

TEST(Entry, CompileErrorHasStartOnThePathAndEndOnTheBraces) {
    Expansion e = expand("Zero", "struct S(u8) junk here");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    // The message's tokens: `::core::compile_error!` at START, `{ "..." }` at END.
    const std::string& s = e.spans;
    size_t brace = s.find(" {@");
    ASSERT_NE(brace, std::string::npos) << s;
    std::string head = s.substr(0, brace);
    std::string start = head.substr(head.find('@'));
    std::string start_loc = start.substr(0, start.find(' '));
    for (const char* piece : {":", "core", "compile_error", "!"}) {
        std::string marked = std::string(piece) + start_loc;
        EXPECT_NE(head.find(marked), std::string::npos) << piece << " in " << s;
    }
    std::string tail = s.substr(brace + 2);
    std::string end_loc = tail.substr(1, tail.find(' ') - 1);
    EXPECT_EQ(tail.substr(tail.size() - end_loc.size() - 2), "}@" + end_loc) << s;
    EXPECT_NE(tail.find("\"@" + end_loc), std::string::npos) << s;
}

TEST(Entry, AbortLeavesNoTokens) {
    Expansion e = expand("Zero", "enum E { A }");
    EXPECT_EQ(e.status, VEXA_ABORTED);
    EXPECT_EQ(e.op_count, 0u);
    EXPECT_EQ(e.tokens, "");
}

TEST(Entry, TwoInvocationsOnOneItemAreIndependent) {
    Expansion first = expand("Zero", "struct W(u8);");
    Expansion second = expand("Zero", "struct W(u8);");
    EXPECT_EQ(first.tokens, second.tokens);
    EXPECT_EQ(first.spans, second.spans);
}

struct Records {
    std::vector<vexa_token> tokens;
    std::string arena;

    Records& add(uint8_t kind, uint8_t flag, const std::string& text) {
        tokens.push_back({kind, flag, 0, static_cast<uint32_t>(arena.size()), static_cast<uint32_t>(text.size())});
        arena += text;
        return *this;
    }
};

std::string internal_error(const Records& r, size_t derive = 4) {
    vexa_result result;
    vexa_expand(derive, r.tokens.data(), r.tokens.size(), r.arena.data(), r.arena.size(), &result);
    std::string message = result.status == VEXA_INTERNAL_ERROR ? std::string(result.message, result.message_len)
                                                               : "status " + std::to_string(result.status);
    vexa_release(&result);
    return message;
}

TEST(Boundary, MalformedRecordsAreInternalErrorsNamingTheDerive) {
    Records unclosed;
    unclosed.add(VEXA_TOKEN_IDENT, 0, "struct").add(VEXA_TOKEN_GROUP_OPEN, VEXA_DELIM_PARENTHESIS, "");
    Records mismatched;
    mismatched.add(VEXA_TOKEN_GROUP_OPEN, VEXA_DELIM_PARENTHESIS, "").add(VEXA_TOKEN_GROUP_CLOSE, VEXA_DELIM_BRACE, "");
    Records stray_close;
    stray_close.add(VEXA_TOKEN_GROUP_CLOSE, VEXA_DELIM_BRACE, "");
    Records bad_utf8;
    bad_utf8.add(VEXA_TOKEN_IDENT, 0, "\xff");
    Records outside;
    outside.add(VEXA_TOKEN_IDENT, 0, "abc");
    outside.tokens[0].text_len = 1000;
    Records two_char_punct;
    two_char_punct.add(VEXA_TOKEN_PUNCT, 0, "::");
    Records unknown_kind;
    unknown_kind.add(9, 0, "x");
    for (const Records* r : {&unclosed, &mismatched, &stray_close, &bad_utf8, &outside, &two_char_punct, &unknown_kind}) {
        std::string message = internal_error(*r);
        EXPECT_EQ(message.rfind("internal error in the `Zero` derive of vexa_derive: input record ", 0), 0u)
            << message;
    }
}

TEST(Boundary, UnknownDeriveAndMissingBuffers) {
    Records empty;
    EXPECT_EQ(internal_error(empty, kDeriveCount), "vexa_derive was asked for a derive it does not have");
    vexa_result result;
    vexa_expand(0, nullptr, 3, nullptr, 0, &result);
    EXPECT_EQ(result.status, VEXA_INTERNAL_ERROR);
    vexa_release(&result);
    EXPECT_EQ(result.owner, nullptr);
}

}  // namespace
}  // namespace vexa::testing

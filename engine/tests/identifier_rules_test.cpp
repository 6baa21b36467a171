// The identifier rules that the shim hands to vexa_expand_text: which texts
// they are asked about, and what the message of a refused one shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expand_support.h"

namespace vexa::testing {
namespace {

// A pretend compiler: it takes exactly the texts that begin with `é`, and
// writes a refused text in a form longer than the engine's first buffer.
std::vector<std::string> asked;

int pretend_is_identifier(const char* text, size_t len) {
    asked.emplace_back(text, len);
    return std::string(text, len).rfind("\xC3\xA9", 0) == 0;
}

size_t pretend_debug_form(const char* text, size_t len, char* out, size_t capacity) {
    std::string form = "<<" + std::string(text, len) + ">> as the pretend compiler writes it";
    if (form.size() <= capacity) form.copy(out, form.size());
    return form.size();
}

const vexa_identifier_rules kPretendRules{pretend_is_identifier, pretend_debug_form};

struct Answer {
    int status;
    std::string tokens_or_message;
};

Answer unsigned_with_helper(const std::string& text, const vexa_identifier_rules* rules) {
    LexedSource lexed;
    LexError error;
    const std::string source = "#[vexa_traits = \"" + text + "\"] struct S;";
    if (!lex(source, lexed, error)) throw std::runtime_error(error.message);
    vexa_result result;
    vexa_expand_text(9, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(), rules,
                     &result);
    Answer answer{result.status, ""};
    if (result.status == VEXA_EXPANDED)
        answer.tokens_or_message = render(std::vector<vexa_op>(result.ops, result.ops + result.op_count), lexed);
    else
        answer.tokens_or_message.assign(result.message, result.message_len);
    vexa_release(&result);
    return answer;
}

TEST(IdentifierRules, DecideEveryTextThatIsNotAllAscii) {
    struct Case {
        const char* text;
        bool asked;
        const char* import_or_message;
    };
    const Case cases[] = {
        {"plain", false, "plain"},
        {"a b", false, "`\"a b\"` is not a valid identifier"},
        {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9"},  // été: both take it
        {"\xC3\xA9\xE2\x82\xAC", true, "\xC3\xA9\xE2\x82\xAC"},  // é€: only the rules take it
        {"a\xC3\xA9",  // aé: only the tables take it
         true, "`<<a\xC3\xA9>> as the pretend compiler writes it` is not a valid identifier"},
    };
    for (const Case& c : cases) {
        asked.clear();
        Answer answer = unsigned_with_helper(c.text, &kPretendRules);
        EXPECT_EQ(asked, c.asked ? std::vector<std::string>{c.text} : std::vector<std::string>{}) << c.text;
        if (answer.status == VEXA_EXPANDED) {
            std::string expected = canonical("impl IMPORT::Unsigned for S {}");
            expected.replace(expected.find("IMPORT"), 6, c.import_or_message);
            EXPECT_EQ(answer.tokens_or_message, expected) << c.text;
        } else {
            EXPECT_EQ(answer.status, VEXA_ABORTED) << c.text;
            EXPECT_EQ(answer.tokens_or_message, c.import_or_message) << c.text;
        }
    }
}

TEST(IdentifierRules, WithoutThemTheEngineTablesDecide) {
    asked.clear();
    EXPECT_EQ(unsigned_with_helper("a\xC3\xA9", nullptr).status, VEXA_EXPANDED);
    Answer refused = unsigned_with_helper("\xC3\xA9\xE2\x82\xAC", nullptr);
    EXPECT_EQ(refused.status, VEXA_ABORTED);
    EXPECT_EQ(refused.tokens_or_message, "`\"\xC3\xA9\xE2\x82\xAC\"` is not a valid identifier");
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace vexa::testing

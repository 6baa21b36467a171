// The one list of the Rust registrations, src/registrations.rs, says what
// the engine's table says: the same names, helper attributes and entry
// functions at the same positions, each with its page in src/docs/; and the
// proc-macro and the bench crates register that list, not one of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "derives/registry.h"

namespace vexa {
namespace {

struct Registration {
    std::string position;
    std::string derive_name;
    std::string function;  // the entry function's name
    std::string helper;    // the helper attribute, or empty
    std::string page;      // the documentation page, relative to src/
};

std::string read_repository_file(const std::string& path) {
    std::ifstream in(std::string(VEXA_REPOSITORY) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each row `N Name entry [helper] "page";` of the list, in order.
std::vector<Registration> registrations(const std::string& list) {
    static const std::regex row(R"re((\d+)\s+(\w+)\s+(\w+)\s+\[\s*(\w*)\s*\]\s+"([^"]*)"\s*;)re");
    std::vector<Registration> found;
    for (std::sregex_iterator it(list.begin(), list.end(), row), end; it != end; ++it) {
        const std::smatch& m = *it;
        found.push_back({m[1], m[2], m[3], m[4], m[5]});
    }
    return found;
}

TEST(Registrations, TheListIsTheTable) {
    const std::vector<Registration> found = registrations(read_repository_file("src/registrations.rs"));
    ASSERT_EQ(found.size(), kDeriveCount);
    for (size_t i = 0; i < kDeriveCount; ++i) {
        const DeriveEntry& derive = kRegistry[i];
        const Registration& r = found[i];
        const std::string where = "src/registrations.rs, row " + std::to_string(i);
        EXPECT_EQ(r.position, std::to_string(i)) << where;
        EXPECT_EQ(r.derive_name, derive.derive_name) << where;
        EXPECT_EQ(r.function, derive.function_name) << where;
        EXPECT_EQ(r.helper, derive.helper_attribute ? derive.helper_attribute : "") << where;
        EXPECT_EQ(r.page, std::string("docs/") + derive.function_name + ".md") << where;
        EXPECT_FALSE(read_repository_file("src/" + r.page).empty()) << where << ": no page " << r.page;
    }
}

// Each crate includes the list from where it stands and registers its rows
// with a macro of its own; none spells an entry out.
TEST(Registrations, EveryCrateRegistersTheList) {
    const struct {
        const char* path;
        const char* include;
    } crates[] = {
        {"src/lib.rs", "include!(\"registrations.rs\");"},
        {"bench/noop_derive/src/lib.rs", "include!(\"../../../src/registrations.rs\");"},
        {"bench/replay_derive/src/lib.rs", "include!(\"../../../src/registrations.rs\");"},
    };
    static const std::regex invocation(R"(\nvexa_registrations!\(\w+\);)");
    static const std::regex entry(R"(#\[proc_macro_derive\((\w+))");
    for (const auto& c : crates) {
        const std::string source = read_repository_file(c.path);
        EXPECT_NE(source.find(c.include), std::string::npos) << c.path;
        EXPECT_TRUE(std::regex_search(source, invocation)) << c.path;
        EXPECT_FALSE(std::regex_search(source, entry)) << c.path << " spells an entry out";
    }
}

TEST(Registrations, TheReaderSeesASwap) {
    const std::vector<Registration> found = registrations(
        "        $register! {\n"
        "            5 One zero [vexa_traits] \"docs/zero.md\";\n"
        "            2 VexaOps vexa_ops [] \"docs/vexa_ops.md\";\n"
        "        }\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].position, "5");
    EXPECT_EQ(found[0].derive_name, "One");
    EXPECT_EQ(found[0].function, "zero");
    EXPECT_EQ(found[0].helper, "vexa_traits");
    EXPECT_EQ(found[0].page, "docs/zero.md");
    EXPECT_EQ(found[1].derive_name, "VexaOps");
    EXPECT_EQ(found[1].helper, "");
}

}  // namespace
}  // namespace vexa

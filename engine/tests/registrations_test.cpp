// The Rust registrations of the derives, in src/lib.rs and the bench crates,
// say what the engine's table says: the same names, helper attributes and
// entry functions at the same positions, and in src/lib.rs each entry hands
// the bridge its own position.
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
    std::string derive_name;
    std::string helpers;   // the names inside attributes(...), or empty
    std::string function;  // the entry function's name
    std::string position;  // the literal index the entry passes on, or empty
};

std::string read_repository_file(const std::string& path) {
    std::ifstream in(std::string(VEXA_REPOSITORY) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each `#[proc_macro_derive(Name, attributes(a))] pub fn name(...) { body }`,
// with the first `(N, ` in its body as the position it passes on.
std::vector<Registration> registrations(const std::string& source) {
    static const std::regex entry(
        R"(#\[proc_macro_derive\(\s*(\w+)\s*(?:,\s*attributes\(([^)]*)\)\s*)?\)\]\s*pub fn (\w+)\([^)]*\)[^{]*\{([^}]*)\})");
    static const std::regex position(R"(\((\d+)\s*,)");
    std::vector<Registration> found;
    for (std::sregex_iterator it(source.begin(), source.end(), entry), end; it != end; ++it) {
        const std::smatch& m = *it;
        Registration r{m[1], m[2], m[3], ""};
        const std::string body = m[4];
        std::smatch index;
        if (std::regex_search(body, index, position)) r.position = index[1];
        found.push_back(r);
    }
    return found;
}

void expect_the_table(const char* path, bool passes_positions) {
    const std::vector<Registration> found = registrations(read_repository_file(path));
    ASSERT_EQ(found.size(), kDeriveCount) << path;
    for (size_t i = 0; i < kDeriveCount; ++i) {
        const DeriveEntry& derive = kRegistry[i];
        const Registration& r = found[i];
        const std::string where = std::string(path) + ", registration " + std::to_string(i);
        EXPECT_EQ(r.derive_name, derive.derive_name) << where;
        EXPECT_EQ(r.helpers, derive.helper_attribute ? derive.helper_attribute : "") << where;
        EXPECT_EQ(r.function, derive.function_name) << where;
        if (passes_positions) {
            EXPECT_EQ(r.position, std::to_string(i)) << where;
        }
    }
}

TEST(Registrations, TheProcMacroRegistersTheTable) { expect_the_table("src/lib.rs", true); }

TEST(Registrations, TheBenchCratesRegisterTheTable) {
    expect_the_table("bench/noop_derive/src/lib.rs", false);
    expect_the_table("bench/replay_derive/src/lib.rs", true);
}

TEST(Registrations, TheReaderSeesASwap) {
    const std::vector<Registration> found = registrations(
        "#[proc_macro_derive(One, attributes(vexa_traits))]\npub fn zero(input: TokenStream) -> TokenStream {\n"
        "    bridge::expand(5, input)\n}\n#[proc_macro_derive(VexaOps)]\npub fn vexa_ops(i: TokenStream) -> "
        "TokenStream { drop(i); TokenStream::new() }\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].derive_name, "One");
    EXPECT_EQ(found[0].helpers, "vexa_traits");
    EXPECT_EQ(found[0].function, "zero");
    EXPECT_EQ(found[0].position, "5");
    EXPECT_EQ(found[1].helpers, "");
    EXPECT_EQ(found[1].position, "");
}

}  // namespace
}  // namespace vexa

// vexa-expand's readers of what it does not get from the engine: JSON, the
// crate root and features from `cargo metadata`, and cfg predicates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/lexer.h"
#include "vexa_expand_cargo.h"
#include "vexa_expand_cfg.h"
#include "vexa_expand_json.h"

namespace vexa::tools {
namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed parse
// the test goes on with whatever `value` holds.
JsonValue parsed(const std::string& text) {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(parse_json(text, value, error)) << text << ": " << error;
    return value;
}

TEST(Json, ReadsValuesEscapesAndNesting) {
    const JsonValue v = parsed(R"( {"a": [1, -2.5e3, true, false, null], "s": "q\"\\\/\n\u00e9\ud83d\ude00", "o": {}} )");
    ASSERT_EQ(v.kind, JsonValue::Kind::Object);
    const JsonValue* a = v.find("a");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->elements.size(), 5u);
    // Numbers are checked as their source text, not as a converted value.
    EXPECT_EQ(a->elements[1].text, "-2.5e3");
    EXPECT_TRUE(a->elements[2].boolean);
    EXPECT_EQ(a->elements[4].kind, JsonValue::Kind::Null);
    EXPECT_EQ(v.string_at("s"), "q\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(v.find("o")->kind, JsonValue::Kind::Object);
    // An absent key reads as an empty string.
    EXPECT_EQ(v.string_at("missing"), "");
}

TEST(Json, RefusesMalformedText) {
    // Among these are a lone high surrogate, a raw newline in a string, a number with a leading
    // zero and text after the value. The last one is well formed but nested 300 deep, so it pins
    // that the parser limits nesting.
    const std::vector<std::string> texts = {"", "{", "[1,]", "{\"a\" 1}", "\"\\ud800\"", "\"a\nb\"", "01x", "[1] 2",
                                            "tru", std::string(300, '[') + std::string(300, ']')};
    for (const std::string& text : texts) {
        JsonValue value;
        std::string error;
        EXPECT_FALSE(parse_json(text, value, error)) << text;
        // The message must also say where the text went wrong.
        EXPECT_NE(error.find("at byte"), std::string::npos) << text;
    }
}

// A package as `cargo metadata --no-deps` lists it.
std::string metadata(const std::string& targets, const std::string& features = "{}") {
    // The package `other` comes first and has no targets, so a lookup that just took the first
    // package would fail the tests.
    return R"({"packages": [{"name": "other", "manifest_path": "/w/other/Cargo.toml", "targets": [], "features": {}},
                           {"name": "app", "manifest_path": "/w/app/Cargo.toml", "targets": [)" + targets +
           R"(], "features": )" + features + "}]}";
}

const char kLib[] = R"({"name": "app", "kind": ["lib"], "src_path": "/w/app/src/lib.rs"})";
const char kMain[] = R"({"name": "app", "kind": ["bin"], "src_path": "/w/app/src/main.rs"})";
const char kTool[] = R"({"name": "tool", "kind": ["bin"], "src_path": "/w/app/src/bin/tool.rs"})";
const char kTest[] = R"({"name": "it", "kind": ["test"], "src_path": "/w/app/tests/it.rs"})";

// `root_or_error` is the expected root file when the lookup succeeds and the expected message when
// it fails, so one table covers both.
struct RootCase {
    std::string targets;
    CrateRequest request;
    std::string root_or_error;
};

TEST(CrateRoot, ChoosesTheTargetAsAsked) {
    CrateRequest bin_tool;
    bin_tool.bin = "tool";
    CrateRequest lib;
    lib.lib = true;
    CrateRequest bin_nope;
    bin_nope.bin = "nope";
    CrateRequest by_name;
    by_name.package = "app";
    const std::string lib_main_tool = std::string(kLib) + "," + kMain + "," + kTool;
    // With nothing asked for, the library wins over binaries, a lone binary is taken when there is
    // no library, and several binaries are an error that lists them. Test targets do not count as
    // candidates.
    const std::vector<RootCase> cases = {
        {lib_main_tool, {}, "/w/app/src/lib.rs"},
        {std::string(kTest) + "," + kMain, {}, "/w/app/src/main.rs"},
        {lib_main_tool, bin_tool, "/w/app/src/bin/tool.rs"},
        {lib_main_tool, lib, "/w/app/src/lib.rs"},
        {lib_main_tool, by_name, "/w/app/src/lib.rs"},
        {std::string(kMain) + "," + kTool, {}, "package `app` has several binaries; choose one with --bin NAME: app tool"},
        {kMain, lib, "package `app` has no library"},
        {kLib, bin_nope, "package `app` has no binary `nope`"},
        {kTest, {}, "package `app` has no library or binary"},
    };
    for (const RootCase& c : cases) {
        CrateRoot root;
        std::string error;
        // The manifest path selects `app` here, except in the case that names the package itself.
        const bool found = crate_root_from_metadata(parsed(metadata(c.targets)), "/w/app/Cargo.toml", c.request, root, error);
        EXPECT_EQ(found ? root.root_file : error, c.root_or_error) << c.targets;
    }
}

// `/w/Cargo.toml` is the manifest of neither listed package, so the package can be found just by
// its name.
TEST(CrateRoot, AVirtualManifestOrAnUnknownPackageIsNamed) {
    CrateRoot root;
    std::string error;
    EXPECT_FALSE(crate_root_from_metadata(parsed(metadata(kLib)), "/w/Cargo.toml", {}, root, error));
    EXPECT_EQ(error, "/w/Cargo.toml is a workspace without a package of its own; name one with -p NAME");
    CrateRequest request;
    request.package = "nope";
    EXPECT_FALSE(crate_root_from_metadata(parsed(metadata(kLib)), "/w/Cargo.toml", request, root, error));
    EXPECT_EQ(error, "no package `nope` in the workspace of /w/Cargo.toml");
}

// `dep:libm` and `serde?/std` stand in the list of `std` but are not features of the table, so
// they must not show up among the enabled ones.
TEST(CrateRoot, FeaturesFollowDefaultsAndWhatTheyEnable) {
    const JsonValue table = parsed(R"({"default": ["std"], "std": ["alloc", "dep:libm", "serde?/std"], "alloc": [],
                                        "fast": ["simd"], "simd": [], "extra": []})");
    struct Case {
        std::vector<std::string> features;
        bool all, no_default;
        std::vector<std::string> on;
    };
    // Order is compared too: a feature is followed by what it enables before the next requested
    // one. So `fast` and `nope` with defaults give `default`, `std`, `alloc`, then `fast`, `simd`,
    // and the unknown `nope` is left out.
    const std::vector<Case> cases = {
        {{}, false, false, {"default", "std", "alloc"}},
        {{"fast"}, false, true, {"fast", "simd"}},
        {{"fast", "nope"}, false, false, {"default", "std", "alloc", "fast", "simd"}},
        {{}, true, false, {"default", "std", "alloc", "fast", "simd", "extra"}},
    };
    for (const Case& c : cases) {
        CrateRequest request;
        request.features = c.features;
        request.all_features = c.all;
        request.no_default_features = c.no_default;
        EXPECT_EQ(enabled_features(&table, request), c.on);
    }
    CrateRoot root;
    std::string error;
    CrateRequest unknown;
    unknown.features = {"nope"};
    // The lookup of the crate root reports an unknown feature that `enabled_features` drops
    // without a word.
    EXPECT_FALSE(crate_root_from_metadata(parsed(metadata(kLib, "{}")), "/w/app/Cargo.toml", unknown, root, error));
    EXPECT_EQ(error, "package `app` has no feature `nope`");
}

// `predicate` decided by features `std` and `x`, `--cfg flag` and `--cfg key="v"`.
Truth decided(const std::string& predicate, std::string& unknown) {
    LexedSource source;
    LexError error;
    EXPECT_TRUE(lex(predicate, source, error)) << predicate;
    // `Input` gets pointers to the tokens and the arena of `source`, which stays alive until the
    // evaluation is done.
    const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
    CfgSet cfg;
    cfg.add_feature("std");
    EXPECT_TRUE(cfg.add_option("feature=\"x\""));
    EXPECT_TRUE(cfg.add_option("flag"));
    EXPECT_TRUE(cfg.add_option("key=\"v\""));
    return cfg.evaluate(input, input.all(), unknown);
}

// An absent feature, `test` and `doc` count as False, while other names that were not given, such
// as `unix`, are Unknown because the options do not settle them. `unknown` then receives the text
// of the undecided predicate.
TEST(Cfg, DecidesWhatTheCommandLineGivesInThreeValues) {
    struct Case {
        const char* predicate;
        Truth truth;
        const char* unknown;
    };
    // One False settles `all` and one True settles `any`, even beside an Unknown, and `unknown`
    // then stays empty. `key = "w"` is Unknown although `key` has the value `v`, since a cfg key
    // may have several values. A `not` with two arguments or an unfamiliar operator is Unknown as
    // a whole.
    const Case cases[] = {
        {"feature = \"std\"", Truth::True, ""},
        {"feature = \"x\"", Truth::True, ""},
        {"feature = \"serde\"", Truth::False, ""},
        {"flag", Truth::True, ""},
        {"key = \"v\"", Truth::True, ""},
        {"test", Truth::False, ""},
        {"true", Truth::True, ""},
        {"not(doc)", Truth::True, ""},
        {"unix", Truth::Unknown, "unix"},
        {"key = \"w\"", Truth::Unknown, "key = \"w\""},
        {"not(target_os = \"linux\")", Truth::Unknown, "target_os = \"linux\""},
        {"all(feature = \"serde\", unix)", Truth::False, ""},
        {"all(feature = \"std\", unix)", Truth::Unknown, "unix"},
        {"any(unix, flag)", Truth::True, ""},
        {"any(unix, test)", Truth::Unknown, "unix"},
        {"all()", Truth::True, ""},
        {"any()", Truth::False, ""},
        {"not(flag, test)", Truth::Unknown, "not(flag, test)"},
        {"frob(flag)", Truth::Unknown, "frob(flag)"},
    };
    for (const Case& c : cases) {
        std::string unknown;
        // `decided` fills `unknown`, so this check must run before the one on the text.
        EXPECT_EQ(decided(c.predicate, unknown), c.truth) << c.predicate;
        EXPECT_EQ(unknown, c.unknown) << c.predicate;
    }
}

TEST(Cfg, TakesRustcsOptionForms) {
    CfgSet cfg;
    EXPECT_TRUE(cfg.add_option("name"));
    EXPECT_TRUE(cfg.add_option("key=\"value\""));
    EXPECT_TRUE(cfg.add_option("key=r\"value\""));
    // In turn: nothing, two words, a value without quotes, an unclosed string, a name starting
    // with a digit, and a value without a key.
    for (const char* bad : {"", "a b", "key=value", "key=\"v", "1x", "=\"v\""}) EXPECT_FALSE(cfg.add_option(bad)) << bad;
}

}  // namespace
}  // namespace vexa::tools

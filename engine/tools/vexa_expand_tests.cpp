// vexa-expand's readers of what it does not get from the engine: JSON, the
// crate root and features from `cargo metadata`, and cfg predicates.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "text/lexer.h"
#include "vexa_expand_cargo.h"
#include "vexa_expand_cargo_config.h"
#include "vexa_expand_cfg.h"
#include "vexa_expand_json.h"
#include "vexa_expand_strip.h"
#include "vexa_expand_target.h"
#include "vexa_expand_toml.h"

namespace vexa::tools {
namespace {

// EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failed parse the test goes on with whatever parse_json left
// in `value`.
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
    // An ASSERT, since the lines below dereference `a`.
    ASSERT_TRUE(a);
    ASSERT_EQ(a->elements.size(), 5u);
    EXPECT_EQ(a->elements[1].text, "-2.5e3");
    EXPECT_TRUE(a->elements[2].boolean);
    EXPECT_EQ(a->elements[4].kind, JsonValue::Kind::Null);
    EXPECT_EQ(v.string_at("s"), "q\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(v.find("o")->kind, JsonValue::Kind::Object);
    // string_at answers "" for an absent key, so a caller that must tell absent from empty needs
    // find().
    EXPECT_EQ(v.string_at("missing"), "");
}

TEST(Json, RefusesMalformedText) {
    // Among these are a high surrogate without its partner, a raw newline inside a string and a
    // second value after the first. The 300 nested arrays are balanced, so only a limit on depth
    // can refuse them; raising that limit to 300 or more breaks this case.
    const std::vector<std::string> texts = {"", "{", "[1,]", "{\"a\" 1}", "\"\\ud800\"", "\"a\nb\"", "01x", "[1] 2",
                                            "tru", std::string(300, '[') + std::string(300, ']')};
    for (const std::string& text : texts) {
        JsonValue value;
        std::string error;
        EXPECT_FALSE(parse_json(text, value, error)) << text;
        // Whatever the reason for the refusal, the message has to give the position.
        EXPECT_NE(error.find("at byte"), std::string::npos) << text;
    }
}

// A package as `cargo metadata --no-deps` lists it.
std::string metadata(const std::string& targets, const std::string& features = "{}") {
    // `other` comes first, so code that simply took the first package would fail. `targets` is
    // spliced inside the brackets, as objects joined by commas, while `features` is a whole JSON
    // object.
    return R"({"packages": [{"name": "other", "manifest_path": "/w/other/Cargo.toml", "targets": [], "features": {}},
                           {"name": "app", "manifest_path": "/w/app/Cargo.toml", "targets": [)" + targets +
           R"(], "features": )" + features + "}]}";
}

// Each target has its own src_path, so the root file that comes back tells which target was
// chosen.
const char kLib[] = R"({"name": "app", "kind": ["lib"], "src_path": "/w/app/src/lib.rs"})";
const char kMain[] = R"({"name": "app", "kind": ["bin"], "src_path": "/w/app/src/main.rs"})";
const char kTool[] = R"({"name": "tool", "kind": ["bin"], "src_path": "/w/app/src/bin/tool.rs"})";
const char kTest[] = R"({"name": "it", "kind": ["test"], "src_path": "/w/app/tests/it.rs"})";

// One string serves both outcomes: the root file when a target is found, else the exact error.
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
    // With nothing asked, a library wins over binaries, and a lone binary is taken when there is
    // no library; a test target is never a candidate. Two binaries without a library are an error
    // that lists their names in metadata order.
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
    // `root` and `error` are made afresh for each case, so nothing left by one case can satisfy
    // the next.
    for (const RootCase& c : cases) {
        CrateRoot root;
        std::string error;
        const bool found = crate_root_from_metadata(parsed(metadata(c.targets)), "/w/app/Cargo.toml", c.request, root, error);
        EXPECT_EQ(found ? root.root_file : error, c.root_or_error) << c.targets;
    }
}

TEST(CrateRoot, AVirtualManifestOrAnUnknownPackageIsNamed) {
    CrateRoot root;
    std::string error;
    // No package has /w/Cargo.toml as its manifest_path, and the request names none, so there is
    // nothing to choose by. With a name given, as below, the lookup goes by name and fails with a
    // different message.
    EXPECT_FALSE(crate_root_from_metadata(parsed(metadata(kLib)), "/w/Cargo.toml", {}, root, error));
    EXPECT_EQ(error, "/w/Cargo.toml is a workspace without a package of its own; name one with -p NAME");
    CrateRequest request;
    request.package = "nope";
    EXPECT_FALSE(crate_root_from_metadata(parsed(metadata(kLib)), "/w/Cargo.toml", request, root, error));
    EXPECT_EQ(error, "no package `nope` in the workspace of /w/Cargo.toml");
}

TEST(CrateRoot, FeaturesFollowDefaultsAndWhatTheyEnable) {
    // `std` also lists `dep:libm` and `serde?/std`, which concern dependencies. They must not show
    // up among the enabled features, so `default` yields just default, std and alloc.
    const JsonValue table = parsed(R"({"default": ["std"], "std": ["alloc", "dep:libm", "serde?/std"], "alloc": [],
                                        "fast": ["simd"], "simd": [], "extra": []})");
    struct Case {
        std::vector<std::string> features;
        bool all, no_default;
        std::vector<std::string> on;
    };
    // The vectors are compared in order: `default` and what it enables come first, then the
    // requested features, each followed by what it enables in turn. `fast` without defaults gives
    // fast, simd. The unknown `nope` is passed over here without an error.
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
    // Refusing an unknown feature is the work of crate_root_from_metadata, which has the package's
    // name for the message; enabled_features has no way to report one.
    CrateRequest unknown;
    unknown.features = {"nope"};
    EXPECT_FALSE(crate_root_from_metadata(parsed(metadata(kLib, "{}")), "/w/app/Cargo.toml", unknown, root, error));
    EXPECT_EQ(error, "package `app` has no feature `nope`");
}

// `unknown` is "" when the predicate is decided, even if a part of it could not be.
struct Decision {
    const char* predicate;
    Truth truth;
    const char* unknown;  // the first piece that `cfg` cannot decide
};

void expect_decisions(const CfgSet& cfg, const std::vector<Decision>& cases) {
    for (const Decision& c : cases) {
        // `source` owns the tokens and the arena that `input` points into, so it has to live until
        // the evaluation is done.
        LexedSource source;
        LexError error;
        // A failed ASSERT leaves this helper only; the calling test carries on after it.
        ASSERT_TRUE(lex(c.predicate, source, error)) << c.predicate;
        const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
        std::string unknown;
        EXPECT_EQ(cfg.evaluate(input, input.all(), unknown), c.truth) << c.predicate;
        EXPECT_EQ(unknown, c.unknown) << c.predicate;
    }
}

// Decided by features `std` and `x`, `--cfg flag` and `--cfg key="v"`.
TEST(Cfg, DecidesWhatTheCommandLineGivesInThreeValues) {
    CfgSet cfg;
    cfg.add_feature("std");
    EXPECT_TRUE(cfg.add_option("feature=\"x\""));
    EXPECT_TRUE(cfg.add_option("flag"));
    EXPECT_TRUE(cfg.add_option("key=\"v\""));
    // Without the target's cfgs, a name that was not given is mostly Unknown and not False. `key =
    // "w"` stays Unknown though `key = "v"` is set, since a cfg key can hold several values.
    // Features, `test` and `doc` are the exceptions: what was not given is False. One False
    // settles all(), one True settles any(), whatever the other parts are. A malformed `not(flag,
    // test)` is Unknown as a whole.
    expect_decisions(cfg, {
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
    });
}

TEST(Cfg, TakesRustcsOptionForms) {
    CfgSet cfg;
    EXPECT_TRUE(cfg.add_option("name"));
    EXPECT_TRUE(cfg.add_option("key=\"value\""));
    EXPECT_TRUE(cfg.add_option("key=r\"value\""));
    // Refused in turn: nothing at all, two words, a value without quotes, an unclosed quote, a
    // name that starts with a digit, and a value without a name.
    for (const char* bad : {"", "a b", "key=value", "key=\"v", "1x", "=\"v\""}) EXPECT_FALSE(cfg.add_option(bad)) << bad;
}

// Decided with the cfgs that rustc prints for x86_64 Linux.
TEST(Cfg, WithTheTargetsCfgsWhatTheCompilerKnowsIsDecided) {
    CfgSet cfg;
    cfg.add_feature("std");
    // The list has the form of rustc's output, one cfg to a line. Once it is added, a cfg that the
    // compiler itself defines is False when it is not listed, so `windows` turns from Unknown to
    // False.
    cfg.add_target_cfgs("debug_assertions\npanic=\"unwind\"\ntarget_arch=\"x86_64\"\ntarget_os=\"linux\"\nunix\n");
    // Names the compiler does not define stay Unknown, so the misspelt `targte_os` is reported and
    // not quietly taken as False. In `any(windows, linx)` the first part is False and the second
    // open, so the piece to report is `linx`.
    expect_decisions(cfg, {
        {"unix", Truth::True, ""},
        {"windows", Truth::False, ""},
        {"target_os = \"linux\"", Truth::True, ""},
        {"target_os = \"macos\"", Truth::False, ""},
        {"target_has_atomic = \"64\"", Truth::False, ""},  // not printed: not set
        {"all(unix, debug_assertions, not(miri))", Truth::True, ""},
        {"test", Truth::False, ""},
        {"docsrs", Truth::False, ""},
        {"feature = \"std\"", Truth::True, ""},
        {"has_miles", Truth::Unknown, "has_miles"},
        {"targte_os = \"linux\"", Truth::Unknown, "targte_os = \"linux\""},
        {"any(windows, linx)", Truth::Unknown, "linx"},
    });
}

TEST(Toml, ReadsAKeyOfATableInEachForm) {
    // The text mixes the forms that the reader has to treat alike: a dotted key ahead of any table
    // header, an array over two lines with a comment in it, both kinds of quotes, and a quoted
    // part in a table name.
    const std::string text = "# a config\n"
                             "build.jobs = 4\n"
                             "[build]\n"
                             "rustflags = [\"--cfg\", 'x', # a flag\n"
                             "  \"-C\", \"opt-level=1\"]\n"
                             "[target.\"x86_64-unknown-linux-gnu\"]\n"
                             "rustflags = \"--cfg linux_only\"\n"
                             "[profile.checked]\n"
                             "inherits = \"release\"\n"
                             "debug-assertions = true\n";
    std::vector<std::string> values;
    ASSERT_TRUE(toml_value(text, "build", "rustflags", values));
    EXPECT_EQ(values, (std::vector<std::string>{"--cfg", "x", "-C", "opt-level=1"}));
    // `values` still holds the four flags from the call before; the check that only "4" is left
    // shows that each successful call replaces the contents.
    ASSERT_TRUE(toml_value(text, "build", "jobs", values));
    EXPECT_EQ(values, (std::vector<std::string>{"4"}));
    ASSERT_TRUE(toml_value(text, "target.x86_64-unknown-linux-gnu", "rustflags", values));
    EXPECT_EQ(values, (std::vector<std::string>{"--cfg linux_only"}));
    ASSERT_TRUE(toml_value(text, "profile.checked", "debug-assertions", values));
    EXPECT_EQ(values, (std::vector<std::string>{"true"}));
    // toml_value does not follow `inherits`, and no table sets this key for `release`, so it
    // reports nothing found. Inheritance is resolved by the profile functions tested next.
    EXPECT_FALSE(toml_value(text, "profile.release", "debug-assertions", values));
}

TEST(Profiles, DebugAssertionsAndPanicFollowInherits) {
    // `lean` reaches `release` through `checked`: its debug assertions come from `checked`, its
    // panic strategy from its own table. `checked` sets no panic and neither does `release`, so it
    // gets the default, unwind.
    const std::string manifest = "[profile.checked]\ninherits = \"release\"\ndebug-assertions = true\n"
                                 "[profile.lean]\ninherits = \"checked\"\npanic = \"abort\"\n"
                                 "[profile.dev]\npanic = 'abort'\n";
    struct Case {
        const char* profile;
        bool debug_assertions;
        const char* panic;
    };
    // `test` has no table here and follows `dev`, so it takes over dev's abort; `bench` follows
    // `release` in the same way.
    const Case cases[] = {{"dev", true, "abort"},     {"release", false, "unwind"}, {"test", true, "abort"},
                          {"bench", false, "unwind"}, {"checked", true, "unwind"},  {"lean", true, "abort"}};
    for (const Case& c : cases) {
        EXPECT_EQ(profile_debug_assertions(manifest, c.profile), c.debug_assertions) << c.profile;
        EXPECT_EQ(profile_panic(manifest, c.profile), c.panic) << c.profile;
    }
}

// The item as the derive receives it: its records after the cfg edits, in
// tokens_text's spacing, with the undecided predicates.
std::string stripped(const std::string& item, std::string* undecided = nullptr) {
    // `source` backs `input`, and both are needed to the end: the stripper only gathers edits,
    // which stripped_records then applies to the original tokens.
    LexedSource source;
    LexError error;
    EXPECT_TRUE(lex(item, source, error)) << item;
    const Input input(source.tokens.data(), source.tokens.size(), source.arena.data(), source.arena.size());
    CfgSet cfg;
    cfg.add_feature("std");
    cfg.add_target_cfgs("unix\ntarget_os=\"linux\"\n");
    CfgStripper stripper(input, cfg);
    // Walks to `struct` or `enum`. next_tree steps over a bracketed group as one, so words inside
    // an attribute or in `pub(crate)` are not mistaken for the keyword.
    TokenIndex keyword(0);
    while (input.kind(keyword) != TokenKind::Ident || input.is_ident(keyword, "pub")) keyword = input.next_tree(keyword);
    // The item's own attributes come first: when they decide False the whole item is gone, and its
    // body need not be looked at.
    if (stripper.attributes(TokenIndex(0), keyword) == Truth::False) return "(removed)";
    // keyword + 1 is the item's name; the last argument is one past the final token.
    stripper.body(keyword, keyword + 1, TokenIndex(static_cast<uint32_t>(source.tokens.size())));
    for (const UndecidedPredicate& u : stripper.take_undecided())
        if (undecided) *undecided += u.text + (u.in_cfg_attr ? " (cfg_attr)\n" : " (cfg)\n");
    std::vector<uint32_t> origin;
    const LexedSource out = stripped_records(source, input, TokenIndex(0), TokenIndex(static_cast<uint32_t>(source.tokens.size())),
                                             stripper.edits(), origin);
    const Input result(out.tokens.data(), out.tokens.size(), out.arena.data(), out.arena.size());
    return tokens_text(result, result.all());
}

TEST(Strip, DecidesCfgAndCfgAttrOnTheItemItsFieldsAndVariants) {
    struct Case {
        const char* item;
        const char* derive_sees;
    };
    // A cfg_attr that holds is replaced by its attributes, one `#[...]` for each, and nested ones
    // are opened as well. A `cfg` that comes out of a cfg_attr counts like a written one and can
    // remove the item. The parentheses of `Fn(u8)` in generics and where clauses must not be taken
    // for a tuple struct's fields. A removed field or variant takes its comma along.
    const Case cases[] = {
        {"#[cfg(unix)] #[derive(Zero)] struct A(f64);", "# [derive(Zero)] struct A(f64) ;"},
        {"#[cfg(windows)] struct A(f64);", "(removed)"},
        {"#[cfg_attr(all(), cfg_attr(unix, derive(Zero), allow(dead_code)))] struct A(f64);",
         "# [derive(Zero)] # [allow(dead_code)] struct A(f64) ;"},
        {"#[cfg_attr(windows, derive(One))] struct A(f64);", "struct A(f64) ;"},
        {"#[cfg_attr(unix, cfg(windows))] struct A(f64);", "(removed)"},
        {"struct A(#[cfg(windows)] u8, #[cfg(unix)] f64);", "struct A(f64) ;"},
        {"struct A<T: Fn(u8)>(T) where T: Copy;", "struct A < T : Fn(u8) > (T) where T : Copy ;"},
        {"struct N where T: Fn(u8) { #[cfg(windows)] a: u8, b: f64 }", "struct N where T : Fn(u8) {b : f64}"},
        {"enum E { #[cfg(windows)] A, B(#[cfg(windows)] u8, u16), #[cfg_attr(unix, doc = \"c\")] C = 3 }",
         "enum E{B(u16), # [doc = \"c\"] C = 3}"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripped(c.item), c.derive_sees) << c.item;
}

TEST(Strip, AnUndecidedPredicateLeavesItsAttributeAsWritten) {
    std::string undecided;
    EXPECT_EQ(stripped("#[cfg(has_x)] #[cfg_attr(has_y, derive(Zero))] struct A(#[cfg(has_z)] u8);", &undecided),
              "# [cfg(has_x)] # [cfg_attr(has_y, derive(Zero))] struct A(# [cfg(has_z)] u8) ;");
    // Predicates come in source order, the item's before its fields'. Only the predicate of the
    // cfg_attr is reported, without the attributes it would add.
    EXPECT_EQ(undecided, "has_x (cfg)\nhas_y (cfg_attr)\nhas_z (cfg)\n");
}

// Writes `text` to `path` under the scratch directory, making its folders; returns the path.
std::string scratch_file(const std::string& path, const char* text) {
    // The path is cut at its last slash to get the folder, and `mkdir -p` succeeds when that
    // folder is already there, so several files can share one.
    const std::string full = ::testing::TempDir() + "/" + path;
    EXPECT_EQ(system(("mkdir -p " + full.substr(0, full.rfind('/'))).c_str()), 0);
    FILE* file = std::fopen(full.c_str(), "w");
    EXPECT_TRUE(file);
    // EXPECT_TRUE does not stop the function, so the null check is still needed before writing.
    if (file) {
        std::fputs(text, file);
        std::fclose(file);
    }
    return full;
}

// A scratch directory whose .cargo/config.toml holds `config`.
std::string directory_with_config(const std::string& name, const char* config) {
    // The directory returned is the one that holds .cargo, as the config functions take a
    // directory to start from and not a file.
    scratch_file(name + "/.cargo/config.toml", config);
    return ::testing::TempDir() + "/" + name;
}

// The rustflags from the config files alone, with CARGO_HOME's config as `home_config`.
class Rustflags : public ::testing::Test {
protected:
    void SetUp() override {
        // Each of these can override or add to what the config files say, so a value inherited
        // from the shell would change the results. It also clears what an earlier test in the same
        // process has set.
        for (const char* name : {"CARGO_ENCODED_RUSTFLAGS", "RUSTFLAGS", "CARGO_BUILD_RUSTFLAGS", "CARGO_BUILD_TARGET",
                                 "CARGO_TARGET_WASM32_UNKNOWN_UNKNOWN_RUSTFLAGS"})
            unsetenv(name);
        const char* home = std::getenv("CARGO_HOME");
        // The value is copied at once, because a later setenv may invalidate the pointer from
        // getenv.
        if (home) saved_home_ = home;
        // An empty config takes the place of the user's own, whose flags would otherwise be merged
        // in.
        set_home_config("");
    }
    void TearDown() override {
        // An empty saved_home_ stands for a variable that was not set, so it is removed again and
        // not set to "".
        if (saved_home_.empty()) unsetenv("CARGO_HOME");
        else setenv("CARGO_HOME", saved_home_.c_str(), 1);
    }
    // Each test its own CARGO_HOME: the tests run in parallel processes.
    void set_home_config(const char* text) {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string config = scratch_file("cargo_home_" + test + "/config.toml", text);
        // CARGO_HOME names the folder, so the file name is cut off.
        setenv("CARGO_HOME", config.substr(0, config.rfind('/')).c_str(), 1);
    }
    static std::vector<std::string> flags(const std::string& target, const std::string& host, const std::string& dir,
                                          const CfgSet* built_in = nullptr) {
        std::vector<std::string> flags;
        std::string error;
        EXPECT_TRUE(cargo_rustflags(target, host, dir, built_in, flags, error)) << error;
        return flags;
    }

    // CARGO_HOME as it was before the test; empty when there was none.
    std::string saved_home_;
};

using Flags = std::vector<std::string>;

// Sources are added from the weakest to the strongest and none is taken away, so each check shows
// the new one overriding all those before it.
TEST_F(Rustflags, TheFirstSourceThatCargoReadsWins) {
    const std::string dir = directory_with_config(
        "rustflags_config",
        "[build]\nrustflags = \"--cfg from_build\"\n"
        "[target.wasm32-unknown-unknown]\nrustflags = [\"--cfg\", \"from_target\", \"-C link-arg=a b\"]\n");
    // With no target the host's triple is looked up; it has no table here, so build.rustflags
    // applies. A string is split at spaces, while an array's element stays whole, as "-C
    // link-arg=a b" does on the next line.
    EXPECT_EQ(flags("", "x86_64-unknown-linux-gnu", dir), (Flags{"--cfg", "from_build"}));
    EXPECT_EQ(flags("wasm32-unknown-unknown", "", dir), (Flags{"--cfg", "from_target", "-C link-arg=a b"}));
    setenv("CARGO_TARGET_WASM32_UNKNOWN_UNKNOWN_RUSTFLAGS", "--cfg from_variable", 1);
    EXPECT_EQ(flags("wasm32-unknown-unknown", "", dir), (Flags{"--cfg", "from_variable"}));
    // The two spaces after `--cfg` must not produce an empty flag.
    setenv("RUSTFLAGS", "--cfg  a --cfg b", 1);
    EXPECT_EQ(flags("wasm32-unknown-unknown", "", dir), (Flags{"--cfg", "a", "--cfg", "b"}));
    // The encoded form separates flags by the byte 0x1f, so "a b" stays one flag. The literal is
    // in two parts because `\x1fa` would be read as one longer hex escape.
    setenv("CARGO_ENCODED_RUSTFLAGS", "--cfg\x1f" "a b", 1);
    EXPECT_EQ(flags("", "", dir), (Flags{"--cfg", "a b"}));
}

TEST_F(Rustflags, TheTablesOfATargetsCfgsAreJoinedWithItsTriples) {
    const std::string dir = directory_with_config(
        "rustflags_cfg_tables",
        "[build]\nrustflags = [\"--cfg\", \"from_build\"]\n"
        "[target.'cfg(unix)']\nrustflags = [\"--cfg\", \"from_unix\"]\n"
        "[target.'cfg(windows)']\nrustflags = [\"--cfg\", \"from_windows\"]\n"
        "[target.x86_64-unknown-linux-gnu]\nrustflags = [\"--cfg\", \"from_triple\"]\n");
    EXPECT_TRUE(configs_have_cfg_targets(dir));
    CfgSet linux_cfgs;
    linux_cfgs.add_target_cfgs("unix\ntarget_os=\"linux\"\n");
    // The triple's flags come before those of the cfg tables, although the file lists them last.
    // `cfg(windows)` is False and adds nothing, and build.rustflags is left out because a target
    // table has supplied flags.
    EXPECT_EQ(flags("x86_64-unknown-linux-gnu", "", dir, &linux_cfgs),
              (Flags{"--cfg", "from_triple", "--cfg", "from_unix"}));
    CfgSet wasm_cfgs;
    wasm_cfgs.add_target_cfgs("target_os=\"unknown\"\n");
    // Neither cfg table holds for these cfgs and the triple has no table, so build.rustflags is
    // used after all.
    EXPECT_EQ(flags("wasm32-unknown-unknown", "", dir, &wasm_cfgs), (Flags{"--cfg", "from_build"}));
}

// CARGO_HOME's config under a project's outer and inner configs: a string
// from the nearest file that sets it, arrays joined the farthest first.
TEST_F(Rustflags, ConfigFilesMergeAsCargoMergesThem) {
    // This config uses an array for build.rustflags but a string for the triple's, so both ways of
    // merging are seen in one set of files.
    set_home_config("[build]\nrustflags = [\"--cfg\", \"home\"]\ntarget = \"wasm32-unknown-unknown\"\n"
                    "[target.x86_64-unknown-linux-gnu]\nrustflags = \"--cfg home_triple\"\n");
    const std::string outer = directory_with_config(
        "merged", "[build]\nrustflags = [\"--cfg\", \"outer\"]\n"
                  "[target.x86_64-unknown-linux-gnu]\nrustflags = \"--cfg outer_triple\"\n"
                  "[target.'cfg(unix)']\nrustflags = [\"--cfg\", \"outer_unix\"]\n");
    const std::string inner = directory_with_config(
        "merged/inner", "[build]\nrustflags = [\"--cfg\", \"inner\"]\ntarget = \"x86_64-unknown-linux-gnu\"\n"
                        "[target.'cfg(unix)']\nrustflags = [\"--cfg\", \"inner_unix\"]\n");
    CfgSet linux_cfgs;
    linux_cfgs.add_target_cfgs("unix\n");
    EXPECT_EQ(flags("wasm32-unknown-unknown", "", inner), (Flags{"--cfg", "home", "--cfg", "outer", "--cfg", "inner"}));
    // The triple's strings do not add up: outer_triple hides home_triple. The arrays under
    // `cfg(unix)` are joined, outer before inner.
    EXPECT_EQ(flags("x86_64-unknown-linux-gnu", "", inner, &linux_cfgs),
              (Flags{"--cfg", "outer_triple", "--cfg", "outer_unix", "--cfg", "inner_unix"}));
    // No built-in cfgs are passed here, so the `cfg(unix)` table of the outer config contributes
    // nothing.
    EXPECT_EQ(flags("", "x86_64-unknown-linux-gnu", outer), (Flags{"--cfg", "outer_triple"}));
    std::string target, error;
    // build.target is a string, so the nearest file wins: the inner config's from `inner`. From
    // `outer` the inner file is not on the way up, and the home config's value is found.
    ASSERT_TRUE(configured_target(inner, target, error)) << error;
    EXPECT_EQ(target, "x86_64-unknown-linux-gnu");
    ASSERT_TRUE(configured_target(outer, target, error)) << error;
    EXPECT_EQ(target, "wasm32-unknown-unknown");
}

// Where .cargo/config and .cargo/config.toml both stand, cargo reads the first;
// an array that meets a string is refused, naming both files.
TEST_F(Rustflags, ConfigWithoutExtensionFirstAndNoMergingOfAnArrayWithAString) {
    const std::string dir = directory_with_config("extensionless", "[build]\nrustflags = [\"--cfg\", \"toml\"]\n");
    scratch_file("extensionless/.cargo/config", "[build]\nrustflags = \"--cfg plain\"\n");
    EXPECT_EQ(flags("", "", dir), (Flags{"--cfg", "plain"}));
    // The inner array now meets the string in the outer .cargo/config, which gives the two
    // different kinds for one key.
    const std::string inner = directory_with_config("extensionless/inner", "[build]\nrustflags = [\"--cfg\", \"a\"]\n");
    std::vector<std::string> merged;
    std::string error;
    EXPECT_FALSE(cargo_rustflags("", "", inner, nullptr, merged, error));
    EXPECT_NE(error.find("`build.rustflags`"), std::string::npos) << error;
    // The space after `config` matters: without it, the path of config.toml in the same folder
    // would match too.
    EXPECT_NE(error.find(dir + "/.cargo/config "), std::string::npos) << error;
    EXPECT_NE(error.find(inner + "/.cargo/config.toml"), std::string::npos) << error;
}

}  // namespace
}  // namespace vexa::tools

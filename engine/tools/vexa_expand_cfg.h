// The configuration that vexa-expand decides `cfg` predicates by: the
// features and `--cfg` options given on its command line and, for a crate,
// the target's own cfgs as rustc prints them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/input.h"

namespace vexa::tools {

enum class Truth { False, True, Unknown };

class CfgSet {
public:
    void add_feature(std::string feature) { features_.push_back(std::move(feature)); }
    // `NAME` or `KEY="VALUE"`, as rustc's --cfg takes it; false when malformed.
    bool add_option(const std::string& option);
    // The lines of `rustc --print cfg`: from then on, a cfg that rustc
    // knows (one it printed, or a well-known one such as `windows` or
    // `target_os`) and that is not set is false, as the compiler decides it.
    void add_target_cfgs(const std::string& printed);
    // `cfg(test)`, on for the targets that cargo compiles with `--test`.
    void set_test() { names_.push_back("test"); }

    // The predicate in `range` (`unix`, `feature = "std"`, `all(...)`,
    // `any(...)`, `not(...)`, `true`, `false`): `feature = "x"` holds when
    // x is on; a name or `KEY = "VALUE"` given with --cfg holds; `test`,
    // `doc`, `doctest` and `miri` are off unless given, as in a plain build;
    // anything else cannot be decided here (a target's cfg, a build
    // script's) and `unknown` gets the first such piece. `all` is false when
    // one member is false, `any` true when one is true, whatever the rest.
    Truth evaluate(const Input& input, TokenRange range, std::string& unknown) const;

private:
    Truth leaf(const Input& input, TokenRange range, std::string& unknown) const;
    bool known_key(std::string_view key) const;
    Truth evaluate(const Input& input, TokenRange range, std::string& unknown, int depth) const;

    std::vector<std::string> features_;
    std::vector<std::string> names_;
    std::vector<std::pair<std::string, std::string>> values_;
    bool target_known_ = false;  // whether the target's cfgs are in
};

// The source text of the records in `range`, tokens separated by a space
// except after a joint punctuation and inside groups' delimiters.
std::string tokens_text(const Input& input, TokenRange range);

// The comma-separated pieces of `range`, at its top level.
std::vector<TokenRange> comma_pieces(const Input& input, TokenRange range);

// The value of a string literal record (`"a"`, `r"a"`, `r#"a"#`), without
// escapes; false for any other literal.
bool plain_string_value(std::string_view literal, std::string& value);

}  // namespace vexa::tools

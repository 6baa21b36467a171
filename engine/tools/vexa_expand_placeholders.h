// Generated code kept aside while a crate's text is put together: a
// placeholder line stands for each piece, and at the end every piece,
// formatted, replaces its line, indented as the line is.
#pragma once

#include <string>
#include <vector>

namespace vexa::tools {

class GeneratedCode {
public:
    // Starts a line of the text that must keep its text exactly (a line
    // inside a literal): `indented` leaves it alone, `substituted` drops the mark.
    static constexpr char kKeepLine = '\x02';

    // The line (with its `\n`) that stands for `code` in the text.
    std::string placeholder(std::string code);

    // `text` with its placeholder lines replaced, the code formatted in one
    // rustfmt run when `use_rustfmt` (in vexa-expand's own layout when
    // rustfmt is missing or fails, which is said on standard error).
    std::string substituted(const std::string& text, bool use_rustfmt) const;

private:
    std::vector<std::string> formatted() const;

    std::vector<std::string> pieces_;
};

// Each line of `text` after `indent`, but empty lines and kept ones.
std::string indented(const std::string& text, const std::string& indent);

}  // namespace vexa::tools

// Generated code kept aside while a crate's text is put together: a
// placeholder line stands for each piece, and at the end every piece,
// formatted, replaces its line, indented as the line is.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vexa::tools {

class GeneratedCode {
public:
    // The line (with its `\n`) that stands for `code` in the text.
    std::string placeholder(std::string code);

    // `text` with its placeholder lines replaced, the code formatted in one
    // rustfmt run when `use_rustfmt` (in vexa-expand's own layout when
    // rustfmt is missing or fails, which is said on standard error), and
    // the marks of kept lines (kKeepLine) dropped. `generated`, when given,
    // gets the byte ranges of the code in the result.
    std::string substituted(const std::string& text, bool use_rustfmt,
                            std::vector<std::pair<size_t, size_t>>* generated = nullptr) const;

private:
    std::vector<std::string> formatted() const;

    std::vector<std::string> pieces_;
};

}  // namespace vexa::tools

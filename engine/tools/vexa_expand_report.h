// vexa-expand's reading of source files and its messages in rustc's form.
#pragma once

#include <string>
#include <vector>

#include "text/lexer.h"

namespace vexa::tools {

// The whole file, or standard input for "" and "-"; false when unreadable (errno tells why).
bool read_input(const std::string& file, std::string& text);

// The source as the lexer counts lines: without BOM, line ends as `\n`.
std::vector<std::string> source_lines(const std::string& text);

class Reporter {
public:
    Reporter(std::string file, std::vector<std::string> lines) : file_(std::move(file)), lines_(std::move(lines)) {}

    // `LEVEL: MESSAGE` (LEVEL `error` or `warning`), the location, the source
    // line with carets under [from, to) (a single caret when `to` is on
    // another line), and notes.
    void error(const std::string& message, SourceLocation from, SourceLocation to,
               const std::vector<std::string>& notes) const {
        report("error", message, from, to, notes);
    }
    void report(const char* level, const std::string& message, SourceLocation from, SourceLocation to,
                const std::vector<std::string>& notes) const;

    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<std::string> lines_;
};

}  // namespace vexa::tools

// The notes on what cannot be read from the source: the items that a macro
// invocation makes, and what an attribute macro makes of an item.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/input.h"
#include "text/items.h"
#include "text/lexer.h"
#include "vexa_expand_file_text.h"

namespace vexa::tools {

class MacroNotes {
public:
    // Notes on `item` of `file` on standard error, once per invocation; the
    // crate's own `macro_rules!` are remembered on the way, so that an
    // invocation of one whose rules name no derive goes without a note.
    void note(const Input& input, const LexedSource& source, const FileText& text, const std::string& file,
              const SourceItem& item);

private:
    std::vector<std::pair<std::string, bool>> macros_;  // the crate's macro_rules! so far, and whether they derive
};

}  // namespace vexa::tools

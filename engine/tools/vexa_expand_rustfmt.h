// vexa-expand's use of rustfmt, when it is on PATH.
#pragma once

#include <string>

namespace vexa::tools {

// Formats Rust source text with `rustfmt --edition 2021`, found on PATH.
// False (and `out` untouched) when there is no rustfmt or it fails.
bool rustfmt(const std::string& source, std::string& out);

bool rustfmt_on_path();

}  // namespace vexa::tools

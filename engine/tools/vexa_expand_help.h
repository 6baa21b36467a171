// vexa-expand's help, its lists of derives made from the registry.
#pragma once

#include <cstdint>
#include <string>

namespace vexa::tools {

// The names of the derives that accept one of the `accepts` shapes (Accepts
// bits), in registry order: `A, B` and, before the last, `last_separator`.
std::string derive_list(uint8_t accepts, const char* last_separator);

// Everything `--help` prints after the usage line.
std::string help_text();

}  // namespace vexa::tools

// A reader of the few values that cargo's files give vexa-expand: the
// rustflags of a cargo config and a manifest's profile settings. It reads a
// key's value in one table, `[table] key = ...` or `table.key = ...` at the
// top, as strings: a string, each string of an array, or a bare value
// (`true`) as written.
#pragma once

#include <string>
#include <vector>

namespace vexa::tools {

// The value of `key` in `table` ("build", "profile.release",
// "target.x86_64-unknown-linux-gnu"); false when the text does not set it.
// `array`, when given, tells an array from a single value.
bool toml_value(const std::string& text, const std::string& table, const std::string& key,
                std::vector<std::string>& values, bool* array = nullptr);

// The names of the tables that the text opens (`[target.'cfg(unix)']` is
// `target.cfg(unix)`), in order.
std::vector<std::string> toml_tables(const std::string& text);

}  // namespace vexa::tools

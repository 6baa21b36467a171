// A reader of JSON text, enough for `cargo metadata`'s output: objects keep
// their keys in order, numbers stay as their text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa::tools {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's value, a number's source text
    std::vector<JsonValue> elements;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member named `key` of an object, or nullptr (also for a non-object).
    const JsonValue* find(std::string_view key) const;
    // The member's string, or "" when there is none or it is no string.
    std::string string_at(std::string_view key) const;
    bool is_string() const { return kind == Kind::String; }
};

// Parses the whole text as one value; false with `error` naming the byte
// offset of the fault.
bool parse_json(std::string_view text, JsonValue& value, std::string& error);

}  // namespace vexa::tools

/*
 * Looks up single values and table names in TOML text by scanning it line by line, without
 * building a tree. toml_value joins the current table's name and the key on the line into one
 * dotted name, compares it with the one asked for, and hands the text after the equals sign to
 * read_value, which may run on over several lines. key_of takes the quotes off headers and keys
 * alike, so callers ask with plain names. Nothing is kept between calls; each scans from the
 * start.
 */
#include "vexa_expand_toml.h"

namespace vexa::tools {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A dotted key or table name with its quotes taken off: `target."x".rustflags`.
std::string key_of(const std::string& text) {
    std::string key;
    char quote = 0;
    for (char c : text) {
        // Inside quotes everything but the closing quote is kept, spaces and the other kind of
        // quote included: `target.'cfg(unix)'` becomes `target.cfg(unix)`.
        if (quote) {
            if (c == quote) quote = 0;
            else key += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (!is_space(c)) {
            key += c;
        }
    }
    return key;
}

// The strings and bare words of a value, from `at` on; `at` ends past it.
void read_value(const std::string& text, size_t& at, std::vector<std::string>& values) {
    int depth = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            std::string value;
            for (++at; at < text.size() && text[at] != c; ++at) {
                // In double quotes a backslash guards the next character, so `\"` does not end the
                // string; single quotes take it literally.
                if (c == '"' && text[at] == '\\' && at + 1 < text.size()) ++at;
                value += text[at];
            }
            ++at;
            values.push_back(value);
        } else if (c == '[') {
            ++depth;
            ++at;
        } else if (c == ']') {
            ++at;
            if (--depth <= 0) return;
        } else if (c == '#') {
            while (at < text.size() && text[at] != '\n') ++at;
        } else if (c == '\n' && depth == 0) {
            return;
        } else if (is_space(c) || c == ',') {
            ++at;
        } else {
            size_t end = at;
            while (end < text.size() && !is_space(text[end]) && text[end] != ',' && text[end] != ']' && text[end] != '#')
                ++end;
            values.push_back(text.substr(at, end - at));
            at = end;
        }
        // Outside an array the first value ends the reading. Within one, only the closing bracket
        // does, so an array may span lines and `[]` yields no values.
        if (depth == 0 && !values.empty()) return;
    }
}

}  // namespace

bool toml_value(const std::string& text, const std::string& table, const std::string& key,
                std::vector<std::string>& values, bool* array) {
    std::string current;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(at, end - at));
        if (line.empty() || line[0] == '#') {
            at = end + 1;
            continue;
        }
        if (line[0] == '[') {
            const size_t close = line.find(']');
            current = key_of(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            if (!current.empty() && current[0] == '[') current.erase(0, 1);  // [[array of tables]]
            at = end + 1;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string name = key_of(line.substr(0, equals));
            // Thus `build.jobs` before any header and `jobs` under `[build]` give the same name.
            const std::string full = current.empty() ? name : current + "." + name;
            if (full == table + "." + key) {
                // `equals` is an index into the trimmed line, so the sign is sought again in the
                // full text, from the line's start.
                size_t value_at = text.find('=', at) + 1;
                const size_t first = line.find_first_not_of(" \t", equals + 1);
                // Tells the caller an array of one string from a plain string, which look the same
                // in `values`.
                if (array) *array = first != std::string::npos && line[first] == '[';
                values.clear();
                read_value(text, value_at, values);
                return true;
            }
        }
        at = end + 1;
    }
    return false;
}

std::vector<std::string> toml_tables(const std::string& text) {
    std::vector<std::string> tables;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(at, end - at));
        const size_t close = line.rfind(']');
        // `[[...]]` headers are left out, and a table name comes back unquoted, in the form that
        // toml_value expects.
        if (line.size() > 2 && line[0] == '[' && line[1] != '[' && close != std::string::npos)
            tables.push_back(key_of(line.substr(1, close - 1)));
        at = end + 1;
    }
    return tables;
}

}  // namespace vexa::tools

// A recursive-descent JSON reader (RFC 8259), its depth bounded so that no
// input can overflow the stack.
#include "vexa_expand_json.h"

#include <cstdint>

#include "lexical/ident.h"
#include "text/std_strings.h"

namespace vexa::tools {

// Searches in source order, so the first of several equal keys wins. The pointer leads into
// `members` and holds only while this value lives and its members are unchanged.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& member : members)
        if (member.first == key) return &member.second;
    return nullptr;
}

std::string JsonValue::string_at(std::string_view key) const {
    const JsonValue* value = find(key);
    // The kind is tested because a number keeps its digits in `text` too: a member 12 gives "",
    // not "12". A caller that must tell a missing member from an empty string needs `find`.
    return value && value->is_string() ? value->text : std::string();
}

namespace {

// The outermost value has depth 0, so 257 nested brackets are accepted and the 258th is refused.
constexpr int kMaxDepth = 256;

// Reads forward only: `at_` is the next unread byte, and a failure ends the whole parse. One
// object serves one document, since position and error are not reset.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document(JsonValue& value, std::string& error) {
        // The comma expression skips trailing space only after a value was read. If text is left
        // then, no message is set yet: `1 2` gives "unexpected text at byte 2".
        if (!parse(value, 0) || (skip_space(), at_ < text_.size())) {
            if (error_.empty()) error_ = "unexpected text";
            error = error_ + " at byte " + std::to_string(at_);
            return false;
        }
        return true;
    }

private:
    bool fail(const char* message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // A mismatch is no error here, so callers can try another character; the space before it stays
    // consumed.
    bool take(char c) {
        skip_space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return fail("unknown word");
        at_ += w.size();
        return true;
    }

    // Expects a fresh `value`: `null` sets nothing and relies on the default kind, and strings are
    // appended to `text`.
    bool parse(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        skip_space();
        if (at_ >= text_.size()) return fail("unexpected end");
        const char c = text_[at_];
        if (c == '{') return object(value, depth);
        if (c == '[') return array(value, depth);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return string(value.text);
        }
        if (c == 't' || c == 'f') {
            value.kind = JsonValue::Kind::Bool;
            value.boolean = c == 't';
            return word(c == 't' ? "true" : "false");
        }
        if (c == 'n') return word("null");
        return number(value);
    }

    bool object(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Object;
        ++at_;
        // The empty object is settled before the loop, so that after a comma a key is required and
        // `{"a":1,}` fails.
        if (take('}')) return true;
        do {
            skip_space();
            std::pair<std::string, JsonValue> member;
            if (at_ >= text_.size() || text_[at_] != '"') return fail("expected a key");
            if (!string(member.first)) return false;
            if (!take(':')) return fail("expected `:`");
            if (!parse(member.second, depth + 1)) return false;
            value.members.push_back(std::move(member));
        } while (take(','));
        return take('}') || fail("expected `,` or `}`");
    }

    bool array(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Array;
        ++at_;
        if (take(']')) return true;
        do {
            // Appended first and then filled in place; the nested call touches only the element's
            // own vectors, so the reference stays valid.
            value.elements.emplace_back();
            if (!parse(value.elements.back(), depth + 1)) return false;
        } while (take(','));
        return take(']') || fail("expected `,` or `]`");
    }

    // Checks the form and keeps the source text, so no digits are lost to a conversion. `-1.5e+3`
    // passes as sign, digits, fraction and exponent; `1.` fails for want of digits.
    bool number(JsonValue& value) {
        const size_t start = at_;
        auto digits = [&] {
            const size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ > from;
        };
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (!digits()) return fail("expected a value");
        if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return fail("expected digits");
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!digits()) return fail("expected digits");
        }
        value.kind = JsonValue::Kind::Number;
        value.text = std::string(text_.substr(start, at_ - start));
        return true;
    }

    bool hex4(uint32_t& unit) {
        // Checking all four digits up front lets the loop read without further bounds tests.
        if (at_ + 4 > text_.size()) return fail("short \\u escape");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            unit <<= 4;
            if (h >= '0' && h <= '9') unit |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') unit |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') unit |= static_cast<uint32_t>(h - 'A' + 10);
            else return fail("bad \\u escape");
        }
        return true;
    }

    // A \u escape, with a surrogate pair read as one character.
    bool unicode_escape(std::string& out) {
        uint32_t unit;
        if (!hex4(unit)) return false;
        if (unit >= 0xD800 && unit < 0xDC00) {
            uint32_t low;
            if (text_.substr(at_, 2) != "\\u") return fail("lone surrogate");
            at_ += 2;
            if (!hex4(low) || low < 0xDC00 || low >= 0xE000) return fail("lone surrogate");
            // Each half carries 10 bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return fail("lone surrogate");
        }
        Text encoded;
        append_utf8(encoded, static_cast<char32_t>(unit));
        out += std_view(encoded);
        return true;
    }

    // Starts on the opening quote, which the callers have checked, and ends just past the closing
    // one.
    bool string(std::string& out) {
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // Without the cast, bytes of multi-byte UTF-8 characters would be negative where
            // `char` is signed, and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) break;
            const char e = text_[at_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                if (!unicode_escape(out)) return false;
                break;
            default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

bool parse_json(std::string_view text, JsonValue& value, std::string& error) {
    // Clears what an earlier parse left, since the reader appends to the value's containers. After
    // a failure it may hold the part read so far.
    value = JsonValue();
    return Reader(text).document(value, error);
}

}  // namespace vexa::tools

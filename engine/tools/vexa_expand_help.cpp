/*
 * Builds the text that `--help` prints from the derive registry and a fixed block of prose.
 * `derive_list` picks names out of `kRegistry` by the shapes they accept, `derive_table` writes a
 * row for each registry entry, and `help_text` puts the two together around a paragraph that
 * `wrapped` breaks into lines. The table and the three lists of shapes follow the registry by
 * themselves, while the prose in `kHelpRest` and its examples name options and derives by hand and
 * must be kept in step.
 */
#include "vexa_expand_help.h"

#include <vector>

#include "derives/registry.h"

namespace vexa::tools {

// `accepts` is a bit mask, and an entry is listed as soon as it shares one bit with it, so a mask
// of several shapes gives the union of their derives. The names are gathered before they are
// joined because the separator depends on how many there are.
std::string derive_list(uint8_t accepts, const char* last_separator) {
    std::vector<const char*> names;
    for (const DeriveEntry& d : kRegistry)
        if (d.accepts & accepts) names.push_back(d.derive_name);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        // With three names A, B, C and " and " as last separator, i = 1 adds ", " and i = 2 adds "
        // and ", giving "A, B and C". Two names get the last separator alone, one name gets none,
        // and no match leaves the list empty.
        if (i > 0) list += i + 1 == names.size() ? last_separator : ", ";
        list += names[i];
    }
    return list;
}

namespace {

// `text` broken into lines of at most 78 columns, each after `indent`
// spaces but the first, which continues the line it is put on.
std::string wrapped(const std::string& text, size_t indent) {
    std::string out;
    // Counting starts at `indent`, not 0, because the caller has already written that many columns
    // on the first line.
    size_t column = indent;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const size_t length = end - start;
        // `column > indent` means that the line already holds a word, so a word too long for any
        // line stands on its own instead of causing an empty line. At column 70 a word of 7 still
        // fits (70 + 1 + 7 = 78), and one of 8 moves to the next line.
        if (column > indent && column + 1 + length > 78) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out.append(text, start, length);
        column += length;
        // Steps over the space; after the last word this is one past the size, which ends the
        // loop.
        start = end + 1;
    }
    return out + "\n";
}

// This block does not go through `wrapped`, so its line breaks and column alignment are kept by
// hand.
const char kHelpRest[] =
    "FILE     Rust source holding one or more items; `-` or no FILE reads\n"
    "         standard input. Other items (fn, impl, use, ...) are skipped; the\n"
    "         items of an inline `mod m { ... }` are expanded too. Text that is\n"
    "         not an item is handed to the derives' parser, which says why.\n"
    "         Input without any struct, enum or union is an error.\n"
    "\n"
    "Options:\n"
    "  --cfg CFG     NAME or KEY=\"VALUE\" holds in #[cfg_attr(PRED, derive(...))]\n"
    "                (`feature=\"x\"` like --features x); `test`, `doc`, `doctest`\n"
    "                and `miri` are off unless given; a predicate on anything else\n"
    "                is reported on standard error and its derives not expanded\n"
    "  --features LIST  features that are on (comma or space separated)\n"
    "  --raw         print each expansion as the token stream it is, on one line\n"
    "                (tokens separated by a space, none after a joint punctuation)\n"
    "  --spans       mark each token copied from the input with `/* from L:C */`\n"
    "                (L:C = line and column of the copied input token) and each\n"
    "                created token that carries an input span `/* span of L:C */`;\n"
    "                every other token has the call-site span (implies the own\n"
    "                layout: rustfmt would drop some of the marks)\n"
    "  --no-rustfmt  use vexa-expand's own layout even when rustfmt is on PATH\n"
    "  --color WHEN  auto (on a terminal), always or never: keywords, literals and\n"
    "                comments in colors of their own\n"
    "  -h, --help    print this help\n"
    "  -V, --version print the version\n"
    "\n"
    "cargo vexa-expand: the crate of the nearest Cargo.toml, from its root file\n"
    "(the library, else the one binary) through its `mod name;` files, printed\n"
    "as the compiler would see it, with the code that each item's derives of\n"
    "vexa_derive generate after the item. `cargo vexa-expand --help` lists its\n"
    "options: the package, target, features and profile as cargo takes them.\n"
    "\n"
    "Output: for each item, in source order, and each derive, in the order named\n"
    "(`all` adds the rest in registry order), a `// #[derive(NAME)] on ...` line\n"
    "and the generated Rust, formatted with `rustfmt --edition 2021` when it is\n"
    "on PATH, otherwise with vexa-expand's own layout.\n"
    "\n"
    "Exit status: 0 when everything expanded. 1 when a derive aborted (its\n"
    "message on standard error), when the input does not lex or does not parse\n"
    "as items (the compile error that the derives return, with the line and\n"
    "column, on standard error), when it holds no struct, enum or union, or,\n"
    "without DERIVE, when no item names a derive of vexa_derive; the expansions\n"
    "that succeeded are still printed. 2 on a usage error or an unreadable file,\n"
    "and without arguments when standard input is a terminal (this help, then).\n"
    "\n"
    "Examples:\n"
    "  cargo vexa-expand\n"
    "  cargo vexa-expand --item units::Meters\n"
    "  vexa-expand src/units.rs\n"
    "  echo 'struct Meters(f64);' | vexa-expand Float\n"
    "  vexa-expand Zero,One src/units.rs\n"
    "  vexa-expand all --spans src/units.rs\n";

// One line per derive: its name and what it implements.
std::string derive_table() {
    std::string lines;
    for (const DeriveEntry& d : kRegistry) {
        std::string name = d.derive_name;
        // Pads the name to 15 columns, so `Zero` is followed by 11 spaces. A name of 15 or more
        // gets one space, which keeps it apart from the description and keeps the unsigned
        // subtraction from wrapping around.
        lines += "           " + name + std::string(name.size() < 15 ? 15 - name.size() : 1, ' ') + d.implements + "\n";
    }
    return lines;
}

}  // namespace

std::string help_text() {
    const std::string derive_paragraph =
        "or `all`: for each item, every derive that applies to its "
        "shape (a newtype, that is a tuple struct with one field: " + derive_list(kNewtypes, " and ") +
        "; an enum whose variants have no fields: " + derive_list(kUnitaryEnums, " and ") +
        "; any other struct, enum or union: " + derive_list(kOtherItems, " and ") +
        "). Without DERIVE, each item gets the derives of vexa_derive that its own #[derive(...)] attributes "
        "name, in the order written: `Zero`, `vexa_derive::Zero`, or a name given with "
        "`use vexa_derive::Zero as Z;`; and those of a #[cfg_attr(PRED, derive(...))] whose PRED holds (see --cfg).";
    // The 9 spaces written before `wrapped` must equal the indent passed to it, or the first line
    // of the paragraph would be out of line with the rest and its width miscounted.
    return std::string("\n"
                       "Shows the code that the derives of vexa_derive generate for each struct,\n"
                       "enum and union of a Rust source file, as the compiler would receive it.\n"
                       "\n"
                       "DERIVE   one or more of these, as separate arguments or a comma list:\n") +
           derive_table() + "         " + wrapped(derive_paragraph, 9) + kHelpRest;
}

}  // namespace vexa::tools

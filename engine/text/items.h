// The item cutter: finds the structs, enums and unions of a lexed Rust source
// file, so that tools can hand each one to the engine on its own. Used by the
// tools and the tests only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/lexer.h"

namespace vexa {

// Module, ModuleFile (`mod m;`), Function, MacroCall (an invocation at item
// position) and Other come only from every_item.
enum class SourceItemKind : uint8_t { Struct, Enum, Union, Unknown, Module, ModuleFile, Function, MacroCall, Other };

// One cut: the records [begin, end) of a LexedSource, whole token trees.
struct SourceItem {
    SourceItemKind kind = SourceItemKind::Unknown;
    uint32_t begin = 0;   // its first record: the first outer attribute, if any
    uint32_t end = 0;     // one past its last record
    uint32_t name = 0;    // the record after `struct`/`enum`/`union` (begin for Unknown)
    std::string module;   // `a::b` inside `mod a { mod b { ... } }`; empty at the top level
    uint32_t keyword = 0; // the record after its attributes and visibility
    int32_t parent = -1;  // every_item: the inline module it is in, by index; -1 at the top level
};

// The cuts of a source file, in source order:
//
// - a struct, enum or union: its outer attributes (doc comments included),
//   its visibility, the keyword and everything up to its end: the first `;`
//   or brace group that stands outside angle brackets after the name (so
//   `struct S<const N: usize = { 3 }>(T) where T: Fn() -> u8;` is one cut);
// - Unknown: a run of tokens that begins no item the cutter knows, up to and
//   including the next `;` or brace group at its level, so that the engine's
//   parser can say what is wrong with it.
//
// Skipped: inner attributes, and every other item with its attributes (`fn`,
// `impl`, `trait`, `use`, `const`, `static`, `type`, `extern`, `mod m;`,
// macro invocations and `macro_rules!`). The items of an inline
// `mod m { ... }` are cut too, with `module` naming the path; modules nested
// deeper than kMaxModuleDepth are skipped whole.
std::vector<SourceItem> cut_items(const LexedSource& source);

// Every item of the file, in source order, each inline module before its
// items: the cuts of cut_items but Unknown, and the other items too, `name`
// being the record of the name they declare (a macro invocation's: the
// macro's last path segment; `keyword` for an item without a name, such as
// an `impl`).
std::vector<SourceItem> every_item(const LexedSource& source);

constexpr int kMaxModuleDepth = 64;

}  // namespace vexa

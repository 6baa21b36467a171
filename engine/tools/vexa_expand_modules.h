// The `mod name;` declarations of a source file and the files they load,
// found as rustc finds them.
#pragma once

#include <string>
#include <vector>

#include "model/input.h"

namespace vexa::tools {

struct ModuleDeclaration {
    std::string name;                 // the module's name (`r#` left out)
    std::vector<std::string> inline_path;  // the inline `mod a { mod b { ... } }` it stands in
    TokenIndex keyword;               // the `mod`
    TokenIndex semicolon;             // its `;`
    std::string path_attribute;       // the value of `#[path = "..."]`, or empty
};

// Every `mod name;` at the file's top level and in its inline modules
// (whether its cfg holds is the caller's to decide).
std::vector<ModuleDeclaration> module_declarations(const Input& input);

// Where a file's modules live: `module_dir` is the directory of its
// `mod name;` files (the file's own directory for a crate root or a mod.rs
// or a file loaded by `#[path]`, `dir/name` for `dir/name.rs`), `file_dir`
// the directory the file is in.
struct ModuleFolders {
    std::string module_dir;
    std::string file_dir;
};

// The file that a declaration loads, and the folders of that file; the
// candidates looked for go to `tried` when there is none.
bool module_file(const ModuleFolders& folders, const ModuleDeclaration& declaration, std::string& file,
                 ModuleFolders& child, std::vector<std::string>& tried);

}  // namespace vexa::tools

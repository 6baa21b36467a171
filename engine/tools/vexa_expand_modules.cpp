/*
 * Walks a token stream for `mod name;` declarations and turns each of them into file paths to look
 * for. module_declarations runs a scanner over the whole input; it recurses into inline modules,
 * keeps their names on a stack while it is inside them, and copies that stack into each
 * declaration it finds. module_file then joins the caller's folders, the inline path and the name,
 * and checks the result on disk. On success the `child` folders are what a caller passes as
 * `folders` for the declarations of the loaded file.
 */
#include "vexa_expand_modules.h"

#include "vexa_expand_cfg.h"

#include "text/std_strings.h"

#include <unistd.h>

namespace vexa::tools {

namespace {

class DeclarationScanner {
public:
    explicit DeclarationScanner(const Input& input) : input_(input) {}

    std::vector<ModuleDeclaration> run() {
        walk(input_.all(), 0);
        // The list is moved out, so one scanner serves one run.
        return std::move(found_);
    }

private:
    // Bounds the recursion of walk: an inline module nested deeper is stepped over whole and its
    // declarations are not reported.
    static constexpr int kMaxDepth = 64;

    bool is_word(TokenIndex i, std::string_view word) const {
        // The test against end_ comes first, so looking ahead does not read past the range being
        // walked. A raw `r#mod` is a plain name, not the keyword.
        return i < end_ && input_.kind(i) == TokenKind::Ident && !input_.is_raw(i) && input_.text(i) == word;
    }
    bool is_name(TokenIndex i) const { return i < end_ && input_.kind(i) == TokenKind::Ident; }
    bool is_attribute(TokenIndex i) const {
        return i + 1 < end_ && input_.is_punct(i, '#') && input_.is_open(i + 1, Delimiter::Bracket);
    }

    // The `#[path = "..."]` among a declaration's attributes.
    void read_attributes(const std::vector<TokenIndex>& brackets, ModuleDeclaration& declaration) const {
        for (TokenIndex open : brackets) {
            // The brackets must hold exactly three records, `path`, `=` and a literal, so a path
            // inside a `cfg_attr(...)` is not read here.
            const TokenRange inside = input_.contents(open);
            const TokenIndex b = inside.begin;
            if (inside.end == b + 3 && input_.is_ident(b, "path") && input_.is_punct(b + 1, '=') &&
                input_.kind(b + 2) == TokenKind::Literal)
                plain_string_value(std_view(input_.text(b + 2)), declaration.path_attribute);
        }
    }

    void walk(TokenRange range, int depth) {
        // The look-ahead helpers compare with end_, so it is narrowed to this range and put back
        // at the end. Without that, the outer walk would stop where the inner module's brace
        // closes.
        const TokenIndex saved_end = end_;
        end_ = range.end;
        std::vector<TokenIndex> attributes;
        for (TokenIndex i = range.begin; i < end_;) {
            if (is_attribute(i)) {
                // Keeps the index of the `[`, which is what read_attributes opens. The attributes
                // gather until the item they stand on is reached.
                attributes.push_back(i + 1);
                i = input_.next_tree(i + 1);
                continue;
            }
            if (is_word(i, "pub")) {
                // Steps over `pub` as well as `pub(crate)` without clearing the attributes, so
                // they still reach the `mod` behind it.
                i = input_.is_open(i + 1, Delimiter::Parenthesis) ? input_.next_tree(i + 1) : i + 1;
                continue;
            }
            if (is_word(i, "mod") && is_name(i + 1) && i + 2 < end_) {
                std::string name = std_string(input_.text(i + 1));
                if (input_.is_punct(i + 2, ';')) {
                    ModuleDeclaration declaration;
                    declaration.name = name;
                    declaration.inline_path = path_;
                    declaration.keyword = i;
                    declaration.semicolon = i + 2;
                    read_attributes(attributes, declaration);
                    found_.push_back(std::move(declaration));
                } else if (input_.is_open(i + 2, Delimiter::Brace) && depth < kMaxDepth) {
                    // `#[path = "dir"] mod name { ... }` names the directory of its modules.
                    ModuleDeclaration inline_module;
                    read_attributes(attributes, inline_module);
                    // The stack holds directory names, so a path attribute takes the place of the
                    // module's name: in `mod a { #[path = "x"] mod b { mod c; } }` the inline path
                    // of `c` is a, x.
                    path_.push_back(inline_module.path_attribute.empty() ? name : inline_module.path_attribute);
                    walk(input_.contents(i + 2), depth + 1);
                    path_.pop_back();
                }
                attributes.clear();
                // The record at i + 2 is the `;` or the opening brace; next_tree passes either
                // one, the brace with its whole body.
                i = input_.next_tree(i + 2);
                continue;
            }
            attributes.clear();
            // Groups are stepped over whole, so a `mod` inside a function body or a macro's braces
            // is not taken for a declaration.
            i = input_.next_tree(i);
        }
        end_ = saved_end;
    }

    const Input& input_;
    TokenIndex end_;
    std::vector<std::string> path_;
    std::vector<ModuleDeclaration> found_;
};

std::string joined(std::string dir, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) dir += "/" + part;
    return dir;
}

std::string directory_of(const std::string& file) {
    const size_t slash = file.rfind('/');
    // "src/a.rs" gives "src", "a.rs" gives "." and "/a.rs" gives "/", so a caller can append "/"
    // and a name to the first two.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

bool readable(const std::string& file) { return access(file.c_str(), R_OK) == 0; }

// `r#type` becomes `type`, since the file on disk is type.rs.
std::string without_raw_prefix(const std::string& name) { return name.rfind("r#", 0) == 0 ? name.substr(2) : name; }

}  // namespace

std::vector<ModuleDeclaration> module_declarations(const Input& input) {
    std::vector<ModuleDeclaration> found = DeclarationScanner(input).run();
    for (ModuleDeclaration& declaration : found) {
        declaration.name = without_raw_prefix(declaration.name);
        for (std::string& part : declaration.inline_path) part = without_raw_prefix(part);
    }
    return found;
}

bool module_file(const ModuleFolders& folders, const ModuleDeclaration& declaration, std::string& file,
                 ModuleFolders& child, std::vector<std::string>& tried) {
    if (!declaration.path_attribute.empty()) {
        // Relative to the file's directory at its top level, to the
        // directory of the inline modules inside them.
        const std::string& p = declaration.path_attribute;
        // With file_dir "src" and module_dir "src/a", `#[path = "x.rs"]` at the top level gives
        // src/x.rs, and inside `mod c { ... }` it gives src/a/c/x.rs.
        file = p[0] == '/' ? p
               : declaration.inline_path.empty() ? folders.file_dir + "/" + p
                                                 : joined(folders.module_dir, declaration.inline_path) + "/" + p;
        tried.push_back(file);
        // `file` and `child` are filled in here even when the file turns out not to be readable;
        // in the search below they are written on success only.
        child.module_dir = child.file_dir = directory_of(file);
        return readable(file);
    }
    const std::string base = joined(folders.module_dir, declaration.inline_path) + "/" + declaration.name;
    // For module_dir "src", inline path a and name b the candidates are src/a/b.rs and then
    // src/a/b/mod.rs; the first readable one wins.
    for (const std::string& candidate : {base + ".rs", base + "/mod.rs"}) {
        tried.push_back(candidate);
        if (!readable(candidate)) continue;
        file = candidate;
        // Both forms keep their own modules under `base`: src/b.rs gets module_dir src/b and
        // file_dir src, while src/b/mod.rs gets src/b for both.
        child.module_dir = base;
        child.file_dir = directory_of(candidate);
        return true;
    }
    return false;
}

}  // namespace vexa::tools

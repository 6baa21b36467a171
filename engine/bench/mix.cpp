/*
 * Reads a text list of items into lexed records paired with registry positions. read_mix cuts the
 * file into blocks of a header, source lines and an `end` line, then passes the names to
 * derive_index and the source to lex_item. A fault in either leaves as an exception, so no partial
 * list is returned.
 */
#include "mix.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "derives/registry.h"
#include "vexa/engine.h"

namespace vexa::bench {

size_t derive_index(const std::string& name) {
    const size_t position = derive_position(name);
    // A position at or past kDeriveCount means the name was not found.
    if (position < kDeriveCount) return position;
    throw std::runtime_error("no derive named " + name);
}

LexedSource lex_item(const std::string& source) {
    LexedSource lexed;
    LexError error;
    if (!lex(source, lexed, error)) throw std::runtime_error("item does not lex: " + error.message + "\n" + source);
    return lexed;
}

std::vector<MixItem> read_mix(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<MixItem> items;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        std::istringstream header(line);
        std::string word, derives;
        MixItem item;
        // The derives are read as one word, so the list must hold no spaces: `item 3
        // Float,ToPrimitive` gives index 3 and two names.
        if (!(header >> word >> item.index >> derives) || word != "item")
            throw std::runtime_error("expected `item N derives` in " + path + ": " + line);
        std::istringstream names(derives);
        for (std::string name; std::getline(names, name, ',');) item.derives.push_back(derive_index(name));
        std::string source;
        while (std::getline(file, line) && line != "end") source += line + "\n";
        item.tokens = lex_item(source);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace vexa::bench

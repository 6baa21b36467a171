// Writes an input of the entry fuzz target (entry_input.h) from Rust source
// text: `vexa_fuzz_entry_seed DERIVE < item.rs > seed`, DERIVE a registry
// number. Seeds made this way start the fuzzer from well-formed records.
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "entry_input.h"
#include "text/lexer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " DERIVE < item.rs > seed\n";
        return 2;
    }
    std::string source((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    vexa::LexedSource lexed;
    vexa::LexError error;
    if (!vexa::lex(source, lexed, error)) {
        std::cerr << "does not lex: " << error.message << "\n";
        return 1;
    }
    if (lexed.tokens.size() > 0xffff) {
        std::cerr << "too many records for one seed\n";
        return 1;
    }
    std::cout << vexa::fuzzing::encode_entry_input(std::strtoul(argv[1], nullptr, 10), 0, lexed.tokens, lexed.arena);
    return 0;
}

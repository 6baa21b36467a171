// One of the engine's unity translation units (build/engine.rs): the
// sources below compile as one unit. Every .cpp file of engine/src is in
// one unit, so file-scope names must differ across engine/src.
#include "../src/lexical/literal.cpp"
#include "../src/lexical/unicode_tables.cpp"
#include "../src/parser/attributes.cpp"
#include "../src/parser/keywords.cpp"
#include "../src/parser/paths.cpp"
#include "../src/parser/patterns.cpp"

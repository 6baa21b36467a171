// One of the engine's unity translation units (build/engine.rs): the
// sources below compile as one unit. Every .cpp file of engine/src is in
// one unit, so file-scope names must differ across engine/src.
#include "../src/parser/expressions.cpp"
#include "../src/parser/parser.cpp"

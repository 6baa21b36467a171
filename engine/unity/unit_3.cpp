// One of the engine's unity translation units (build/engine.rs): the
// sources below compile as one unit. Every .cpp file of engine/src is in
// one unit, so file-scope names must differ across engine/src.
#include "../src/model/item_shape.cpp"
#include "../src/model/tokens.cpp"
#include "../src/quote/template.cpp"
#include "../src/quote/text_groups.cpp"
#include "../src/support/assert.cpp"
#include "../src/support/text.cpp"

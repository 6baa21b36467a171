// One of the engine's unity translation units (build/engine.rs): the
// sources below compile as one unit. Every .cpp file of engine/src is in
// one unit, so file-scope names must differ across engine/src.
#include "../src/abi/assembly.cpp"
#include "../src/abi/c_api.cpp"
#include "../src/abi/layout.cpp"
#include "../src/model/identifier.cpp"
#include "../src/model/input.cpp"

// One of the engine's unity translation units (build/engine.rs): the
// sources below compile as one unit. Every .cpp file of engine/src is in
// one unit, so file-scope names must differ across engine/src.
#include "../src/derives/enum_conversions.cpp"
#include "../src/derives/import_path.cpp"
#include "../src/derives/newtype_float.cpp"
#include "../src/derives/newtype_forwarding.cpp"
#include "../src/derives/run_derive.cpp"
#include "../src/derives/shape_refusal.cpp"
#include "../src/derives/unsigned.cpp"
#include "../src/lexical/ident.cpp"

// The entry of vexa-expand, called by its two mains: vexa_expand_cli.cpp for
// the CMake build and the Rust main of the cargo package (tools/vexa-expand).
#ifndef VEXA_EXPAND_MAIN_H
#define VEXA_EXPAND_MAIN_H

extern "C" int vexa_expand_main(int argc, char** argv);

#endif

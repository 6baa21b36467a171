// The main of the CMake build of vexa-expand.
#include "vexa_expand_main.h"

int main(int argc, char** argv) { return vexa_expand_main(argc, argv); }

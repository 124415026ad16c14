// The address sanitizer's defaults for every program of the sanitizer build.
// Undefined behaviour stops at a trap instruction (the build's
// -fsanitize-undefined-trap-on-error); handle_sigill makes the sanitizer
// report it with the stack and source line instead of a bare "Illegal
// instruction". Options in ASAN_OPTIONS still apply after these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "handle_sigill=1"; }

// The address sanitizer's defaults for every program of the sanitizer build.
// Undefined behaviour stops at a trap instruction (the build's
// -fsanitize-undefined-trap-on-error); handle_sigill makes the sanitizer
// report it with the stack and source line instead of a bare "Illegal
// instruction". Options in ASAN_OPTIONS still apply after these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "handle_sigill=1"; }

// Fontconfig's default configuration, which poppler's rasteriser loads the
// first time it looks up a font the file does not embed, is never freed and
// holds parts of itself in forms the leak checker cannot follow: what that
// load allocates is not reported. (Our own lookups load a configuration of
// their own, which is freed at exit.) The suppression is not listed at exit,
// where it would stand among a program's own output.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

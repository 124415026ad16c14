#pragma once
// Calls into an outside shared library that binds it on the first call
// instead of at every start: a program that never calls it never loads it
// (nor the libraries it needs).
//
// A library is declared once with LUMARO_LAZY_LIBRARY and each function of it
// that the program calls with LUMARO_LAZY_CALL, in a source of its own linked
// in place of the library. Every call is a function of the same name (hidden
// in the image that links it) that jumps through a slot; the slot first holds
// the binder, which loads the library, looks the function up, stores it in the
// slot and jumps to it with the caller's arguments untouched. The call's
// signature never matters, so variadic functions bind as well. A function the
// program calls and the list lacks leaves the program unlinked: the list
// cannot silently fall behind the code.
//
// Only functions bind this way, not variables, and only on x86-64.

namespace lumaro_lazy_link {

// What the binder needs of a library: its file name (the soname) and, once
// loaded, its handle.
struct Library {
  const char* file;
  void* handle;
};

}  // namespace lumaro_lazy_link

// Declares the library NAME, loaded from FILE on the first call of one of its
// functions.
#define LUMARO_LAZY_LIBRARY(name, file)                                            \
  extern "C" __attribute__((visibility("hidden"))) lumaro_lazy_link::Library name; \
  lumaro_lazy_link::Library name = {file, nullptr}

// The GNU assembler's macro that lays out one function's call and slot; each
// use of LUMARO_LAZY_CALL expands it.
#define LUMARO_LAZY_CALL_MACRO                                   \
  ".ifndef lumaro_lazy_call_defined\n"                           \
  ".set lumaro_lazy_call_defined, 1\n"                           \
  ".macro lumaro_lazy_call library, name\n"                      \
  "  .pushsection .data.lumaro_lazy.\\name, \"aw\", @progbits\n" \
  "  .balign 8\n"                                                \
  "  .Lslot_\\name: .quad .Lbind_\\name\n"                       \
  "  .quad \\library\n"                                          \
  "  .asciz \"\\name\"\n"                                        \
  "  .popsection\n"                                              \
  "  .pushsection .text.lumaro_lazy.\\name, \"ax\", @progbits\n" \
  "  .globl \\name\n"                                            \
  "  .hidden \\name\n"                                           \
  "  .type \\name, @function\n"                                  \
  "  \\name\\():\n"                                              \
  "  jmp *.Lslot_\\name(%rip)\n"                                 \
  "  .Lbind_\\name:\n"                                           \
  "  lea .Lslot_\\name(%rip), %r11\n"                            \
  "  jmp lumaro_lazy_link_bind\n"                                \
  "  .size \\name, . - \\name\n"                                 \
  "  .popsection\n"                                              \
  ".endm\n"                                                      \
  ".endif\n"

// Declares FUNCTION of the library NAME as called by this program.
#define LUMARO_LAZY_CALL(name, function) asm(LUMARO_LAZY_CALL_MACRO "lumaro_lazy_call " #name ", " #function "\n")

// The binder behind every lazily bound call (lazy_link.h).
#include "lazy_link.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// What a call's slot holds: the address it jumps to, its library, then the
// function's name.
struct Slot {
  std::atomic<void*> target;
  lumaro_lazy_link::Library* library;
  char name[1];
};

std::mutex& BindLock() {
  static std::mutex lock;
  return lock;
}

[[noreturn]] void Fail(const char* file, const char* what) {
  std::fprintf(stderr, "lumaro: cannot use %s: %s\n", file, what != nullptr ? what : "unknown error");
  std::abort();
}

}  // namespace

// Loads the slot's library when it is not yet, finds the function and keeps
// it in the slot, so that later calls jump to it directly. A library the
// system cannot load was installed incompletely: the program stops saying
// which, as it would have refused to start before.
extern "C" __attribute__((visibility("hidden"), used)) void* lumaro_lazy_link_find(Slot* slot) {
  const std::lock_guard hold(BindLock());
  lumaro_lazy_link::Library& library = *slot->library;
  if (library.handle == nullptr) {
    library.handle = ::dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) Fail(library.file, ::dlerror());
  }
  void* function = ::dlsym(library.handle, slot->name);
  if (function == nullptr) Fail(library.file, ::dlerror());
  slot->target.store(function, std::memory_order_release);
  return function;
}

// Entered by a call's first jump with the slot in r11 and the caller's
// arguments in place: keeps every register that can carry an argument (the
// integer ones, rax's count of vector arguments of a variadic call, r10, the
// eight vector ones) across the look-up, then jumps to the function as if
// called by the caller.
asm(R"(
  .text
  .globl lumaro_lazy_link_bind
  .hidden lumaro_lazy_link_bind
  .type lumaro_lazy_link_bind, @function
lumaro_lazy_link_bind:
  .cfi_startproc
  push %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  mov %rsp, %rbp
  .cfi_def_cfa_register %rbp
  sub $192, %rsp
  mov %rdi, 0(%rsp)
  mov %rsi, 8(%rsp)
  mov %rdx, 16(%rsp)
  mov %rcx, 24(%rsp)
  mov %r8, 32(%rsp)
  mov %r9, 40(%rsp)
  mov %rax, 48(%rsp)
  mov %r10, 56(%rsp)
  movdqa %xmm0, 64(%rsp)
  movdqa %xmm1, 80(%rsp)
  movdqa %xmm2, 96(%rsp)
  movdqa %xmm3, 112(%rsp)
  movdqa %xmm4, 128(%rsp)
  movdqa %xmm5, 144(%rsp)
  movdqa %xmm6, 160(%rsp)
  movdqa %xmm7, 176(%rsp)
  mov %r11, %rdi
  call lumaro_lazy_link_find
  mov %rax, %r11
  mov 0(%rsp), %rdi
  mov 8(%rsp), %rsi
  mov 16(%rsp), %rdx
  mov 24(%rsp), %rcx
  mov 32(%rsp), %r8
  mov 40(%rsp), %r9
  mov 48(%rsp), %rax
  mov 56(%rsp), %r10
  movdqa 64(%rsp), %xmm0
  movdqa 80(%rsp), %xmm1
  movdqa 96(%rsp), %xmm2
  movdqa 112(%rsp), %xmm3
  movdqa 128(%rsp), %xmm4
  movdqa 144(%rsp), %xmm5
  movdqa 160(%rsp), %xmm6
  movdqa 176(%rsp), %xmm7
  leave
  .cfi_def_cfa %rsp, 8
  jmp *%r11
  .cfi_endproc
  .size lumaro_lazy_link_bind, . - lumaro_lazy_link_bind
)");

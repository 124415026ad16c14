#include "host/not_offered.h"

#include <cstdio>
#include <cstdlib>

namespace lm::host {
namespace {

[[noreturn]] void ReportNotOffered(size_t member) {
  const char* name = "?";
  for (const HostProcSlot& slot : kHostProcSlots) {
    if (slot.member == member) {
      name = slot.name;
      break;
    }
  }
  std::fprintf(stderr, "lumaro: host operation %s is not offered by this host\n", name);
  std::abort();
}

template <size_t Member, typename Fn>
struct Trap;

template <size_t Member, typename R, typename... A>
struct Trap<Member, R (*)(A...)> {
  static R Call(A...) { ReportNotOffered(Member); }
};

}  // namespace

void FillNotOffered(HostProcs& procs) {
#define LM_PROC(name, offset, result, args) \
  procs.name = &Trap<offsetof(HostProcs, name), decltype(HostProcs::name)>::Call;
#define LM_PROC_ALIAS(name, alias, offset, result, args) LM_PROC(name, offset, result, args)
#include "sdk/procs/all.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
}

}  // namespace lm::host

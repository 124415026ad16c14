#include "coders/jpeg_instructions.h"

namespace lm::rasterport::jpeg {
namespace {

bool forcedBase = false;

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has;
#else
  return false;
#endif
}

}  // namespace

bool UseAvx2() { return !forcedBase && HasAvx2(); }

void ForceBaseInstructions(bool force) { forcedBase = force; }

}  // namespace lm::rasterport::jpeg

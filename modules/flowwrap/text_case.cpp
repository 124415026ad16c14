#include "text_case.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

// Switching a case on replaces the other two cases (small caps is kept);
// switching it off clears only its own flag.
constexpr uint32_t kCaseOnMask = kSelectFlags | kSelectOr | kSelectAnd;
constexpr uint32_t kCaseOffMask = kSelectFlags | kSelectClear;
constexpr uint32_t kCaseRunFlags = kRunUpperCase | kRunLowerCase | kRunTitleCase;

}  // namespace

bool IsTextCaseCommand(int32_t command) { return command >= kCmdSmallCaps && command <= kCmdLowerCase; }

void ApplyTextCase(int32_t command) {
  if (!IsTextCaseCommand(command)) return;
  HostGlobals& globals = *ModuleHostGlobals;
  const uint32_t bit = 1u << (command - kCmdSmallCaps);
  if ((globals.selectionCaseFlags & bit) != 0) {
    globals.pendingStyleMask = kCaseOffMask;
  } else {
    globals.pendingStyleMask = kCaseOnMask;
    globals.runFlagKeepMask = ~kCaseRunFlags;
  }
  globals.pendingTextStyle.flags = bit;
  Host().RequestViewUpdate(kApplyPendingStyle, 0);
}

}  // namespace lm::flowwrap

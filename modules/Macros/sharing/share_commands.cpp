#include "sharing/share_commands.h"

#include "palette_globals.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch.h"
#include "sharing/share_options.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"

namespace lm::macros {
namespace {

// The file types chosen take effect at once: the server starts again and
// the own listing is asked for afresh.
void RunSupportedFilesCommand(DialogWindow* pane) {
  PaletteGlobals& globals = *ModuleGlobals();
  uint32_t mask = globals.share.fileTypeMask;
  if (RunSupportedFilesDialog(&mask) != 1) return;
  const uint32_t before = globals.share.fileTypeMask;
  globals.share.fileTypeMask = mask;
  if (mask == before) return;
  if (pane != nullptr) {
    ClearShareList(pane, kSharedGrid);
    Host().SetListRowCount(pane, kSharedGrid, 0);
  }
  globals.serverCheckPending = 1;
  RestartShareServer();
}

}  // namespace

void RunSharePaneCommand(DialogWindow* pane, MenuHandle item, int32_t command, int32_t) {
  if (ModuleGlobals() == nullptr) return;
  switch (command) {
    case kCmdSearchOptions: RunShareSearchOptions(); return;
    case kCmdSettings: RunShareSettings(); return;
    case kCmdSupportedFiles: RunSupportedFilesCommand(pane); return;
    default: TellCommandNotAvailable(item); return;
  }
}

}  // namespace lm::macros

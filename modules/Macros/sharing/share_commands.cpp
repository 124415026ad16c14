#include "sharing/share_commands.h"

#include <cstring>
#include <optional>
#include <string>

#include "macro_define.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sharing/share_chat.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch.h"
#include "sharing/share_options.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"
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

// A friend's row opens (or brings up) the chat window with the friend,
// offering to turn chat on first when it is off.
void SendMessageCommand(DialogWindow* pane, int32_t row) {
  if (pane == nullptr || row == 0) return;
  std::optional<RowEntry> record = FindRowEntry(pane, kFriendsGrid, row, kTagFriendRecord);
  if (!record) return;
  PaletteGlobals& globals = *ModuleGlobals();
  if (globals.share.chatEnabled == 0 &&
      Host().ShowAlert(Text(kStrEnableChat), Text(kStrYes), Text(kStrNo), ToolString()) == 1) {
    globals.share.chatEnabled = 1;
  }
  record->payload.push_back(0);
  const std::string peer(reinterpret_cast<const char*>(record->payload.data()),
                         strnlen(reinterpret_cast<const char*>(record->payload.data()), kUserFieldSize));
  DeliverChatLine(peer, nullptr, 0);
}

}  // namespace

void RunSharePaneCommand(DialogWindow* pane, MenuHandle item, int32_t command, int32_t row) {
  if (ModuleGlobals() == nullptr) return;
  switch (command) {
    case kCmdSearchOptions: RunShareSearchOptions(); return;
    case kCmdSettings: RunShareSettings(); return;
    case kCmdSupportedFiles: RunSupportedFilesCommand(pane); return;
    case kCmdSendMessage: SendMessageCommand(pane, row); return;
    default: TellCommandNotAvailable(item); return;
  }
}

}  // namespace lm::macros

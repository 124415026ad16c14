// The text-extensions module's dispatcher: every host message it answers,
// handed to the URL engine's parts.
#include <cstdint>
#include <utility>

#include "comments_command.h"
#include "comments_palette.h"
#include "extension_table.h"
#include "link_records.h"
#include "linkmarks_ids.h"
#include "picture_command.h"
#include "ruby_compose.h"
#include "ruby_text.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_extension_records.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "text_hook.h"
#include "url_assignment.h"
#include "url_carrier.h"
#include "url_palette.h"
#include "url_requests.h"
#include "url_suite.h"
#include "url_tool.h"

namespace lm::linkmarks {
namespace {

constexpr int32_t kStrMakeRuby = 821;
constexpr int32_t kStrMakeRubyHelp = 1007;
constexpr int32_t kStrWideTextHelp = 1008;

// Keeps the re-render's own style changes from starting another one.
int32_t StyleChangeBusy = 0;

int32_t Start(int16_t toolId) {
  PublishUrlEngineSuite();
  // With double-byte text "Make Ruby" comes before "Insert Picture".
  if (ModuleHostGlobals->doubleByteText != 0) RegisterLinksMenuItem(kStrMakeRuby, kMakeRubyCommand);
  RegisterInsertPictureItem();
  RegisterCommentsItem();
  InstallTextExtensionHook();
  ListenForPurge();
  ModuleHostProcs->RegisterToolCode(kOwner);
  if (ToolDataBlockSize(toolId) != sizeof(UrlToolData)) return StartUrlTool(toolId);
  return 1;
}

void EnableWhen(MenuHandle item, bool enabled) {
  if (enabled) {
    ModuleHostProcs->SetMenuItemEnabled(item, 1);
  } else {
    ModuleHostProcs->DisableMenuItem(item);
  }
}

void MenuEnable(const MenuCommandRecord& record) {
  if (record.command == kInsertPictureCommand) EnableInsertPicture(record.item);
  if (record.command == kCommentsCommand) EnableComments(record.item);
  if (record.command == kMakeRubyCommand || record.command == kInsertWideTextCommand) {
    TextRecord** text = ModuleHostProcs->HasActiveDocument() != 0 ? TextInEdit() : nullptr;
    const bool selected = text != nullptr && (*text)->selStart != (*text)->selEnd;
    const bool vertical = text != nullptr && ((*text)->flags & kTextVertical) != 0;
    EnableWhen(record.item, record.command == kMakeRubyCommand ? selected : vertical);
  }
  if (record.command != kUrlTagCommand && record.command != kUrlTagCommand2) return;
  if (ModuleHostProcs->HasActiveDocument() != 0) {
    ModuleHostProcs->SetMenuItemEnabled(record.item, 1);
  } else {
    ModuleHostProcs->DisableMenuItem(record.item);
  }
}

void MenuHelp(const MenuCommandRecord& record) {
  for (auto [command, help] :
       {std::pair{kInsertPictureCommand, kStrInsertPicture}, std::pair{kMakeRubyCommand, kStrMakeRubyHelp},
        std::pair{kInsertWideTextCommand, kStrWideTextHelp}, std::pair{kCommentsCommand, kStrCommentsHelp}}) {
    if (record.command == command) ModuleHostProcs->SetStatusText(ToolString().FromResource(help).Text(), 1, 1);
  }
  if (record.command != kUrlTagCommand && record.command != kUrlTagCommand2) return;
  ModuleHostProcs->SetStatusText(ToolString().FromResource(kStrUrlToolHelp).Text(), 1, 1);
}

int32_t TextStyleChangedOnce(const TextStyleChanged& change) {
  if (StyleChangeBusy != 0) return 0;
  StyleChangeBusy = 1;
  RerenderRubyPictures(change.record, change.style, change.mask);
  StyleChangeBusy = 0;
  return 0;
}

// Palettes of other ids are not this module's to open: their record stays.
int32_t CreatePalette(CreatePaletteRecord& record) {
  if (record.paletteId == kCommentsPaletteId) {
    record.window = CreateCommentsPalette();
    record.opened = record.window != nullptr ? 1 : 0;
    return 1;
  }
  if (record.paletteId != kUrlPaletteId) return 1;
  // Opened out of sight; the host places it from its saved state.
  record.window = OpenUrlPalette(-1000, -1000);
  record.opened = record.window != nullptr ? 1 : 0;
  return 1;
}

int32_t GetObjectUrl(ObjectUrlRequest& request) {
  if (request.kindOrCount != kUrlRequestNothing && request.kindOrCount != kUrlRequestKeywords) {
    AnswerObjectUrl(request);
  }
  return 1;
}

// Notifications 0x2C00000A to 0x2C00000C are answered 1 (nothing to do).
int32_t QuietNotification(ToolParams& params) {
  return params.messageCode >= TM_NOTIFY_FIRST_QUIET && params.messageCode <= TM_NOTIFY_LAST_QUIET ? 1 : 0;
}

// The handler, answered 1 whatever it returns.
template <auto Handler, typename... Args>
int32_t AnsweredOne(Args&... args) {
  Handler(args...);
  return 1;
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>([] { return Start(CurrentToolParams->toolId); })
                                   .On<TM_QUIT>(&AnsweredOne<&QuitUrlTool>)
                                   .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) {
                                     SwapCarrierData(object);
                                     return 1;
                                   })
                                   .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
                                     if (record.command == kUrlTagCommand || record.command == kUrlTagCommand2)
                                       ShowUrlPalette();
                                     if (record.command == kInsertPictureCommand) InsertClipboardPicture();
                                     if (record.command == kMakeRubyCommand) MakeRubyCommand(ModuleToolId);
                                     if (record.command == kInsertWideTextCommand) InsertWideTextCommand(ModuleToolId);
                                     if (record.command == kCommentsCommand) OpenCommentsPalette();
                                     return 1;
                                   })
                                   .On<TM_CREATE_PALETTE>(&CreatePalette)
                                   .On<TM_SELECTION_CHANGED>([] {
                                     RefreshUrlField();
                                     CommentsSelectionChanged();
                                     return 1;
                                   })
                                   .On<TM_RESTORE_PALETTES>([] {
                                     RestoreUrlPalette();
                                     RestoreCommentsPalette();
                                     return 1;
                                   })
                                   .On<TM_MENU_ENABLE>(&AnsweredOne<&MenuEnable, MenuCommandRecord>)
                                   .On<TM_MENU_HELP>(&AnsweredOne<&MenuHelp, MenuCommandRecord>)
                                   .On<TM_GET_OBJECT_URL>(&GetObjectUrl)
                                   .On<TM_ACTION_PLAY>(&PlayUrlAction)
                                   .On<TM_RESTORE_SUITES>(&AnsweredOne<&RestoreUrlEngineSuite>)
                                   .On<TM_WITHDRAW_SUITES>(&AnsweredOne<&WithdrawUrlEngineSuite>)
                                   .On<TM_OBJECT_WRITE>(&WriteCarrierData)
                                   .On<TM_OBJECT_READ>(&ReadCarrierData)
                                   .On<TM_OBJECT_GET_BOUNDS>([](ObjectBoundsRecord& record) {
                                     record.bounds = FixedRect{0, 0, 0x20000, 0x20000};
                                     return 1;
                                   })
                                   .On<TM_SWAP_TEXT_RECORD>([](TextExtensionRecordRef& ref) {
                                     // A record is never longer than its own sizes say.
                                     if (ref.record != nullptr)
                                       CheckExtensionRecord(static_cast<uint8_t*>(ref.record), UINT32_MAX);
                                     return 1;
                                   })
                                   .On<TM_SETTINGS_SIZE>(&SettingsSize)
                                   .On<TM_SETTINGS_WRITE>(&SettingsWrite)
                                   .On<TM_SETTINGS_READ>(&SettingsRead)
                                   .On<TM_SETTINGS_SWAP>(&SettingsSwap)
                                   .On<TM_TEXT_STYLE_CHANGED, TextStyleChanged>(&TextStyleChangedOnce)
                                   .On<TM_PREFS_SIZE>([] { return 1; })
                                   .On<TM_NOTIFY_DOCUMENT_CHANGED>([] { return 1; })
                                   .Otherwise(&QuietNotification);

}  // namespace
}  // namespace lm::linkmarks

int32_t ToolDispatch() {
  const int32_t result = lm::linkmarks::kMessages.Dispatch(*lm::CurrentToolParams);
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}

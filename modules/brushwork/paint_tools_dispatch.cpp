#include "paint_tools_dispatch.h"

#include "brush_list.h"
#include "brush_options.h"
#include "brush_pointer.h"
#include "brush_popup.h"
#include "brushes_palette.h"
#include "lasso_tool.h"
#include "marquee_tool.h"
#include "paint_module_record.h"
#include "sdk/filter_records.h"
#include "sdk/messages.h"
#include "sdk/paint_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "selection_commands.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_records.h"
#include "tool_registration.h"
#include "wand_tool.h"

namespace lm::brushwork {
namespace {

// The recorded commands of the module (selection tools and commands); the
// Remote Mover records nothing of its own.
bool IsKnownAction(uint32_t id) { return id >= 26801 && id <= 26809; }

void PlayPaintAction(ActionPlayRecord& record) {
  if (record.actionId == kMarqueeAction) {
    record.result = ReplayMarquee(record.descriptor != nullptr ? *record.descriptor : nullptr);
    return;
  }
  if (record.actionId == kLassoAction) {
    record.result = ReplayLasso(record.descriptor != nullptr ? *record.descriptor : nullptr);
    return;
  }
  if (record.actionId == kWandAction) {
    record.result = ReplayWandAction(record.descriptor != nullptr ? *record.descriptor : nullptr);
    return;
  }
  if (record.actionId >= kContractAction && record.actionId <= kSimilarAction) {
    record.result =
        ReplaySelectionCommand(record.actionId, record.descriptor != nullptr ? *record.descriptor : nullptr);
    return;
  }
  record.result = IsKnownAction(record.actionId) ? kFilterNotAvailable : -1;
}

int16_t ToolId() { return CurrentToolParams->toolId; }

void Init() {
  ForgetPaintToolId();
  ForgetBrushPointer();
  DisposeToolInstances();
  InitBrushModule(ToolId());
  LoadPaintTools(ToolId());
}

void Quit() {
  DisposeBrushList(ToolId());
  ReleasePaintTools(ToolId());
}

void AnswerPiplEntry(PiplEntryRequest& request) {
  if (FilterEntry entry = PaintToolEntry(int32_t(request.id)); entry != nullptr) request.entry = entry;
}

void ShowPointer(BrushPointerRequest& request) {
  const PaintModuleRecord* record = GetToolRecordByIndex(ToolId());
  if (record != nullptr && record->pointerMode == kPointerBrushSize) ShowBrushPointer(request);
}

void HidePointer() {
  const PaintModuleRecord* record = GetToolRecordByIndex(ToolId());
  if (record != nullptr && record->pointerMode == kPointerBrushSize) HideBrushPointerIfShown();
}

void EndPointer() {
  HideBrushPointerIfShown();
  DisposeBrushOutline();
}

void SetPaintMode(const int16_t& mode) {
  if (PaintModuleRecord* record = GetToolRecordByIndex(ToolId()); record != nullptr) record->pointerMode = mode;
}

void SetOverride(int16_t& value) {
  if (value != 0) value = 1;
  SetPointerOverride(value);
}

void AnswerBrushPrefs(uint32_t code, SettingsStreamRecord& record) {
  if (record.id != kBrushPrefsStream) return;
  if (code == TM_PREFS_SIZE) record.size = GetBrushPrefsSize(ToolId());
  if (code == TM_PREFS_WRITE) WriteBrushPrefs(ToolId(), record);
  if (code == TM_PREFS_READ) ReadBrushPrefs(ToolId(), record);
}

void MenuCommand(const MenuCommandRecord& record) {
  if (record.command == kBrushesPaletteCommand) {
    ToggleBrushesPalette(ToolId());
    return;
  }
  HandleSelectionMenuCommand(record.item, record.command);
}

// The palette's command reads as what it will do.
void MenuEnable(const MenuCommandRecord& record) {
  if (record.command != kBrushesPaletteCommand) {
    UpdateSelectionMenuItem(record.item, record.command);
    return;
  }
  Host().SetMenuItemText(record.item, ToolString().FromResource(BrushesPaletteShown(ToolId()) ? 14449 : 14448).Text());
  Host().SetMenuItemEnabled(record.item, 1);
}

void CreatePalette(CreatePaletteRecord& record) {
  if (record.paletteId != 1) return;
  const PaintModuleRecord* module = GetToolRecordByIndex(ToolId());
  if (OpenBrushesPalette(ToolId(), -1000, -1000) != 0 || module == nullptr) return;
  record.opened = 1;
  record.window = GetToolRecordByIndex(ToolId())->brushPalette;
}

int32_t PlayAction(ActionPlayRecord& record) {
  PlayPaintAction(record);
  return 1;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Init)
        .On<TM_QUIT>(&Quit)
        .On<TM_RESTORE_PALETTES>([] {
          RefreshDropHandler(ToolId());
          RestoreBrushesPalette(ToolId());
        })
        .On<TM_SAVE_PALETTES>([] { SaveBrushesPaletteState(ToolId()); })
        .On<TM_OPEN_TOOL_PALETTE>([] { ShowBrushesPalette(ToolId()); })
        .On<TM_CREATE_PALETTE>(&CreatePalette)
        .On<TM_ACTION_PLAY>(&PlayAction)
        .On<TM_GET_PIPL_ENTRY>(&AnswerPiplEntry)
        .On<TM_SHOW_BRUSH_POINTER>(&ShowPointer)
        .On<TM_HIDE_BRUSH_POINTER>(&HidePointer)
        .On<TM_BEGIN_BRUSH_POINTER>(&ResetBrushPointer)
        .On<TM_END_BRUSH_POINTER>(&EndPointer)
        .On<TM_SET_PAINT_MODE>(&SetPaintMode)
        .On<TM_SET_BRUSH_POINTER_MODE>([](const int16_t& mode) { SetBrushPointerMode(mode); })
        .On<TM_SET_POINTER_OVERRIDE>(&SetOverride)
        .On<TM_GET_BRUSH_SETTINGS>([](uint16_t (&out)[2]) { AnswerGetBrushSettings(ToolId(), out); })
        .On<TM_SET_MODE_POPUP>([](MenuHandle& menu) { AnswerSetModePopup(ToolId(), &menu); })
        .On<TM_SET_MODE_CHOICE>([](const int16_t& entry) { AnswerSetModeChoice(ToolId(), &entry); })
        .On<TM_SET_SLIDER_VALUE>([](const int16_t& value) { AnswerSetSliderValue(ToolId(), &value); })
        .On<TM_SET_SLIDER_CAPTION>([](const char*& caption) { AnswerSetSliderCaption(ToolId(), &caption); })
        .On<TM_SELECT_BRUSH>([](int16_t& index) { AnswerSelectBrush(ToolId(), &index); })
        .On<TM_SHOW_BRUSH_POPUP>([](const BrushPopupRequest& request) { ShowBrushPopup(ToolId(), &request); })
        .On<TM_MENU_COMMAND>(&MenuCommand)
        .On<TM_MENU_ENABLE>(&MenuEnable)
        .On<TM_MENU_HELP>([](const MenuCommandRecord& record) { ShowPaintMenuHelp(ToolId(), record.command); })
        .On<TM_GET_BRUSH>([](BrushRequest& request) { request.brush = LookUpBrush(ToolId(), request.index); })
        .On<TM_PREFS_SIZE>(&AnswerBrushPrefs)
        .On<TM_PREFS_WRITE>(&AnswerBrushPrefs)
        .On<TM_PREFS_READ>(&AnswerBrushPrefs);

}  // namespace

int32_t PaintToolsDispatch() {
  ToolParams& params = *CurrentToolParams;
  const int32_t answer = kMessages.Dispatch(params);
  // A replay leaves the tool's data word as it is.
  if (params.messageCode == TM_ACTION_PLAY) return answer;
  if (const ToolRecord* own = Host().GetToolRecord(params.toolId); own != nullptr)
    CurrentToolParams->toolData = own->toolData;
  return answer;
}

}  // namespace lm::brushwork

#include "paint_tools_dispatch.h"

#include "brush_list.h"
#include "brush_options.h"
#include "brush_pointer.h"
#include "marquee_tool.h"
#include "paint_module_record.h"
#include "sdk/filter_records.h"
#include "sdk/messages.h"
#include "sdk/paint_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"
#include "tool_records.h"
#include "tool_registration.h"

namespace lm::brushwork {
namespace {

// The recorded commands of the module (selection tools and commands); the
// replays of the Lasso, the Remote Mover and the selection commands are not
// carried yet.
bool IsKnownAction(uint32_t id) { return id >= 26801 && id <= 26809; }

void PlayPaintAction(ActionPlayRecord& record) {
  if (record.actionId == kMarqueeAction) {
    record.result = ReplayMarquee(record.descriptor != nullptr ? *record.descriptor : nullptr);
    return;
  }
  record.result = IsKnownAction(record.actionId) ? kFilterNotAvailable : -1;
}

// The messages whose record the answer needs.
bool NeedsRecord(uint32_t code) {
  switch (code) {
    case TM_GET_PIPL_ENTRY:
    case TM_GET_BRUSH:
    case TM_PREFS_SIZE:
    case TM_PREFS_WRITE:
    case TM_PREFS_READ: return true;
    default: return false;
  }
}

void Dispatch(int16_t toolId, uint32_t code, void* data) {
  if (data == nullptr && NeedsRecord(code)) return;
  switch (code) {
    case TM_INIT:
      ForgetPaintToolId();
      ForgetBrushPointer();
      DisposeToolInstances();
      InitBrushModule(toolId);
      LoadPaintTools(toolId);
      return;
    case TM_QUIT:
      DisposeBrushList(toolId);
      ReleasePaintTools(toolId);
      return;
    case TM_RESTORE_PALETTES: RefreshDropHandler(toolId); return;
    case TM_GET_PIPL_ENTRY: {
      auto& request = *static_cast<PiplEntryRequest*>(data);
      if (FilterEntry entry = PaintToolEntry(int32_t(request.id)); entry != nullptr) request.entry = entry;
      return;
    }
    case TM_SHOW_BRUSH_POINTER: {
      const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
      if (record != nullptr && record->pointerMode == kPointerBrushSize && data != nullptr)
        ShowBrushPointer(*static_cast<BrushPointerRequest*>(data));
      return;
    }
    case TM_HIDE_BRUSH_POINTER: {
      const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
      if (record != nullptr && record->pointerMode == kPointerBrushSize) HideBrushPointerIfShown();
      return;
    }
    case TM_BEGIN_BRUSH_POINTER: ResetBrushPointer(); return;
    case TM_END_BRUSH_POINTER:
      HideBrushPointerIfShown();
      DisposeBrushOutline();
      return;
    case TM_SET_PAINT_MODE:
      if (PaintModuleRecord* record = GetToolRecordByIndex(toolId); record != nullptr && data != nullptr)
        record->pointerMode = *static_cast<const int16_t*>(data);
      return;
    case TM_SET_BRUSH_POINTER_MODE:
      if (data != nullptr) SetBrushPointerMode(*static_cast<const int16_t*>(data));
      return;
    case TM_SET_POINTER_OVERRIDE: {
      if (data == nullptr) return;
      auto& value = *static_cast<int16_t*>(data);
      if (value != 0) value = 1;
      SetPointerOverride(value);
      return;
    }
    case TM_GET_BRUSH_SETTINGS: AnswerGetBrushSettings(toolId, static_cast<uint16_t*>(data)); return;
    case TM_SET_MODE_POPUP: AnswerSetModePopup(toolId, static_cast<const MenuHandle*>(data)); return;
    case TM_SET_MODE_CHOICE: AnswerSetModeChoice(toolId, static_cast<const int16_t*>(data)); return;
    case TM_SET_SLIDER_VALUE: AnswerSetSliderValue(toolId, static_cast<const int16_t*>(data)); return;
    case TM_SET_SLIDER_CAPTION: AnswerSetSliderCaption(toolId, static_cast<const char* const*>(data)); return;
    case TM_SELECT_BRUSH: AnswerSelectBrush(toolId, static_cast<int16_t*>(data)); return;
    case TM_MENU_HELP:
      if (data != nullptr) ShowPaintMenuHelp(toolId, static_cast<const MenuCommandRecord*>(data)->command);
      return;
    case TM_GET_BRUSH: {
      auto& request = *static_cast<BrushRequest*>(data);
      request.brush = LookUpBrush(toolId, request.index);
      return;
    }
    case TM_PREFS_SIZE:
    case TM_PREFS_WRITE:
    case TM_PREFS_READ: {
      auto& record = *static_cast<SettingsStreamRecord*>(data);
      if (record.id != kBrushPrefsStream) return;
      if (code == TM_PREFS_SIZE) record.size = GetBrushPrefsSize(toolId);
      if (code == TM_PREFS_WRITE) WriteBrushPrefs(toolId, record);
      if (code == TM_PREFS_READ) ReadBrushPrefs(toolId, record);
      return;
    }
    default: return;
  }
}

}  // namespace

int32_t PaintToolsDispatch() {
  ToolParams& params = *CurrentToolParams;
  const int16_t toolId = params.toolId;
  if (params.messageCode == TM_ACTION_PLAY) {
    if (params.messageData != nullptr) PlayPaintAction(*static_cast<ActionPlayRecord*>(params.messageData));
    return 1;
  }
  Dispatch(toolId, params.messageCode, params.messageData);
  if (const ToolRecord* own = Host().GetToolRecord(toolId); own != nullptr) CurrentToolParams->toolData = own->toolData;
  return 0;
}

}  // namespace lm::brushwork

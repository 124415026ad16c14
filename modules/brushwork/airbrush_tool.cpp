#include "airbrush_tool.h"

#include <cstring>

#include "airbrush_options.h"
#include "airbrush_stroke.h"
#include "brush_options.h"
#include "paint_modes.h"
#include "platform/cursors.h"
#include "popup_menus.h"
#include "sdk/paint_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kToolName = 18066, kActionText = 18005, kAmountLabel = 18045;
constexpr int32_t kToolCursor = 5200, kPreciseCursor = 3332;

void SetCursorResource(int32_t id) {
  if (platform::HCURSOR cursor =
          platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(id)));
      cursor != nullptr) {
    platform::SetCursor(cursor);
  }
}

int32_t AnswerName(ToolNameRecord& record) {
  ToolString name;
  name.FromResource(kToolName);
  const size_t length = std::strlen(name.Text());
  if (record.buffer != nullptr && record.size > 0 && size_t(record.size) > length) {
    std::memcpy(record.buffer, name.Text(), length + 1);
    record.given = 1;
  }
  return 1;
}

void ShowOnOptionBar(const PaintToolInstance& instance, int16_t imageMode) {
  const AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
  ToolString label;
  label.FromResource(kAmountLabel);
  SetBrushOptionLong(label.Text());
  SetBrushOption(AmountToPercent(options.amount));
  SelectBrushByIndex(int16_t(options.brushIndex));
  BuildModePopup(instance.modesMenu, options.modeCommand, imageMode);
}

void ClearOptionBar() {
  SetBrushOptionLong(nullptr);
  SetBrushOption(0);
  SelectBrushByIndex(0);
  SetBrushSelection(nullptr);
}

}  // namespace

int32_t RunAirbrushStroke(PaintToolInstance& instance, const PaintMouseEvent& event) {
  SyncOptionsFromOptionBar(instance);
  const AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
  uint16_t bar[3] = {0, uint16_t(options.modeCommand), 0};
  GetBrushSettings(bar);
  AirbrushStroke stroke;
  stroke.head.blendMode = int16_t(bar[1]) == kNoModeCommand
                              ? int16_t(kBlendNormal)
                              : ModeCommandToBlendMode(options.modeCommand, event.imageMode);
  stroke.amount = options.amount;
  const bool fades = options.fadeAmount != 0 || options.fadeSize != 0 || options.fadeReserved != 0;
  stroke.fadeSteps = fades ? int16_t(options.fadeSteps) : 0;
  stroke.fadeAmount = options.fadeAmount != 0;
  stroke.fadeSize = options.fadeSize != 0;
  stroke.fadeReserved = options.fadeReserved != 0;
  stroke.pressureAmount = options.pressureAmount != 0;
  stroke.pressureSize = options.pressureSize != 0;
  stroke.pressureReserved = options.pressureReserved != 0;
  if (event.session == nullptr) return 1;
  ActionService& actions = *Services().action;
  actions.SuspendRecording();
  // The entry's data word holds the stroke's address.
  const int16_t error = event.session->RunPaintFilter(event.image, instance.plugIn, &stroke, 1, 0);
  actions.ResumeRecording();
  if (error != 0) {
    ToolString action;
    action.FromResource(kActionText);
    event.session->ReportPaintError(event.image, error, action.Text());
  }
  return 1;
}

int32_t AirbrushToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  const int16_t moduleToolId = instance.moduleToolId;
  switch (code) {
    case TM_TOOL_OPTIONS: return RunAirbrushOptions(instance);
    case TM_TOOL_SET_CURSOR:
      if (data == nullptr) return 0;
      return PaintToolSetCursor(tool, moduleToolId, static_cast<const PaintToolPointEvent*>(data));
    case TM_TOOL_MOUSE_DOWN:
      if (data == nullptr) return 0;
      return PaintToolTrackMouse(tool, moduleToolId, static_cast<const PaintToolPointEvent*>(data), 0);
    case TM_TOOL_KEY_DOWN: {
      if (data == nullptr) return 0;
      const auto& event = *static_cast<const PaintToolKeyEvent*>(data);
      if (const int32_t handled = PaintToolHandleDrop(tool, moduleToolId, &event); handled != 0) return handled;
      return AmountFromDigitKey(instance, event);
    }
    case TM_TOOL_CONTEXT_MENU:
      if (data == nullptr) return 0;
      return PaintToolContextMenu(instance.toolMenuId, static_cast<const PaintToolContextEvent*>(data)->window, tool);
    case TM_TOOL_REFRESH_CURSOR: return PaintToolRefreshCursor(tool, moduleToolId, static_cast<const uint16_t*>(data));
    case TM_TOOL_GET_NAME: return data != nullptr ? AnswerName(*static_cast<ToolNameRecord*>(data)) : 1;
    case TM_PAINT_STROKE:
      return data != nullptr ? RunAirbrushStroke(instance, *static_cast<const PaintMouseEvent*>(data)) : 1;
    case TM_PAINT_SET_CURSOR: {
      const int16_t mode = GetPaintToolMode();
      if (mode == kPointerStandard) {
        SetCursorResource(kToolCursor);
      } else if (mode != kPointerBrushSize) {
        SetCursorResource(kPreciseCursor);
      }
      Host().SetStatusText("", 3, 1);
      return 1;
    }
    case TM_PAINT_IMAGE_MODE_CHANGED:
      SyncOptionsFromOptionBar(instance);
      if (data != nullptr) {
        BuildModePopup(instance.modesMenu, AirbrushOptionsFrom(instance.settings).modeCommand,
                       static_cast<const PaintImageModeRecord*>(data)->imageMode);
      }
      return 1;
    case TM_PAINT_TOOL_ACTIVATED:
      ShowOnOptionBar(instance, data != nullptr ? static_cast<const PaintImageModeRecord*>(data)->imageMode : 0);
      return 1;
    case TM_PAINT_TOOL_DEACTIVATED:
      SyncOptionsFromOptionBar(instance);
      ClearOptionBar();
      return 1;
    case TM_PAINT_SAVE_SETTINGS:
      SaveToolSettings(kAirbrushPiplId, kAirbrushSettingsVersion, instance.settings.data(), kAirbrushOptionsSize);
      return 1;
    case TM_PAINT_GET_BRUSH_INDEX: {
      if (data == nullptr) return 1;
      const AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
      auto& record = *static_cast<ToolBrushIndexRecord*>(data);
      record.index = options.brushIndex;
      record.value = options.modeCommand;
      return 1;
    }
    case TM_PAINT_SET_BRUSH_INDEX: {
      if (data == nullptr) return 1;
      AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
      options.brushIndex = static_cast<const ToolBrushIndexRecord*>(data)->index;
      StoreAirbrushOptions(instance.settings, options);
      return 1;
    }
    case TM_PAINT_MODE_FOR_INDEX:
      if (data != nullptr) {
        auto& record = *static_cast<ToolBlendModeRecord*>(data);
        record.shown = BlendModeToModeCommand(record.mode);
      }
      return 1;
    case TM_PAINT_USES_BRUSH:
      if (data != nullptr) static_cast<PaintUsesBrushRecord*>(data)->usesBrush = 1;
      return 1;
    case TM_PAINT_GET_FILTER:
      if (data != nullptr) {
        auto& record = *static_cast<PaintFilterRecord*>(data);
        record.hasFilter = 1;
        record.filter = instance.plugIn;
      }
      return 1;
    default: return 0;
  }
}

}  // namespace lm::brushwork

#include "airbrush_tool.h"

#include <cstring>

#include "airbrush_options.h"
#include "airbrush_stroke.h"
#include "brush_options.h"
#include "paint_modes.h"
#include "paint_tool_events.h"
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

namespace {

int32_t AirbrushKeyDown(PaletteTool* tool, PaintToolInstance& instance, const PaintToolKeyEvent& event) {
  if (const int32_t handled = PaintToolHandleDrop(tool, instance.moduleToolId, &event); handled != 0) return handled;
  return AmountFromDigitKey(instance, event);
}

int32_t AirbrushSetPaintCursor() {
  const int16_t mode = GetPaintToolMode();
  if (mode == kPointerStandard) {
    SetCursorResource(kToolCursor);
  } else if (mode != kPointerBrushSize) {
    SetCursorResource(kPreciseCursor);
  }
  Host().SetStatusText("", 3, 1);
  return 1;
}

// The image mode, when the event gives one.
int16_t ImageModeOf(const ToolParams& params) {
  // These two events carry an optional record: none leaves the tool's last mode.
  const auto* record = static_cast<const PaintImageModeRecord*>(params.messageData);
  return record != nullptr ? record->imageMode : int16_t(0);
}

const PaintToolEvents kAirbrushEvents =
    PaintToolEvents{}
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) { return RunAirbrushOptions(instance); })
        .On<TM_TOOL_SET_CURSOR, PaintToolPointEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolPointEvent& event) {
              return PaintToolSetCursor(tool, instance.moduleToolId, &event);
            })
        .On<TM_TOOL_MOUSE_DOWN, PaintToolPointEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolPointEvent& event) {
              return PaintToolTrackMouse(tool, instance.moduleToolId, &event, 0);
            })
        .On<TM_TOOL_KEY_DOWN, PaintToolKeyEvent>(&AirbrushKeyDown)
        .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
              return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
            })
        // The modifier word alone, or none.
        .On<TM_TOOL_REFRESH_CURSOR>([](PaletteTool* tool, PaintToolInstance& instance, ToolParams& params) {
          return PaintToolRefreshCursor(tool, instance.moduleToolId, static_cast<const uint16_t*>(params.messageData));
        })
        .On<TM_TOOL_GET_NAME>(
            [](PaletteTool*, PaintToolInstance&, ToolNameRecord& record) { return AnswerName(record); })
        .On<TM_PAINT_STROKE>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return RunAirbrushStroke(instance, event);
        })
        .On<TM_PAINT_SET_CURSOR>(&AirbrushSetPaintCursor)
        .On<TM_PAINT_IMAGE_MODE_CHANGED>([](PaletteTool*, PaintToolInstance& instance, ToolParams& params) {
          SyncOptionsFromOptionBar(instance);
          if (params.messageData != nullptr)
            BuildModePopup(instance.modesMenu, AirbrushOptionsFrom(instance.settings).modeCommand, ImageModeOf(params));
          return 1;
        })
        .On<TM_PAINT_TOOL_ACTIVATED>([](PaletteTool*, PaintToolInstance& instance, ToolParams& params) {
          ShowOnOptionBar(instance, ImageModeOf(params));
          return 1;
        })
        .On<TM_PAINT_TOOL_DEACTIVATED>([](PaletteTool*, PaintToolInstance& instance) {
          SyncOptionsFromOptionBar(instance);
          ClearOptionBar();
          return 1;
        })
        .On<TM_PAINT_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          SaveToolSettings(kAirbrushPiplId, kAirbrushSettingsVersion, instance.settings.data(), kAirbrushOptionsSize);
          return 1;
        })
        .On<TM_PAINT_GET_BRUSH_INDEX>([](PaletteTool*, PaintToolInstance& instance, ToolBrushIndexRecord& record) {
          const AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
          record.index = options.brushIndex;
          record.value = options.modeCommand;
          return 1;
        })
        .On<TM_PAINT_SET_BRUSH_INDEX>(
            [](PaletteTool*, PaintToolInstance& instance, const ToolBrushIndexRecord& record) {
              AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
              options.brushIndex = record.index;
              StoreAirbrushOptions(instance.settings, options);
              return 1;
            })
        .On<TM_PAINT_MODE_FOR_INDEX>([](PaletteTool*, PaintToolInstance&, ToolBlendModeRecord& record) {
          record.shown = BlendModeToModeCommand(record.mode);
          return 1;
        })
        .On<TM_PAINT_USES_BRUSH>([](PaletteTool*, PaintToolInstance&, PaintUsesBrushRecord& record) {
          record.usesBrush = 1;
          return 1;
        })
        .On<TM_PAINT_GET_FILTER>([](PaletteTool*, PaintToolInstance& instance, PaintFilterRecord& record) {
          record.hasFilter = 1;
          record.filter = instance.plugIn;
          return 1;
        });

}  // namespace

int32_t AirbrushToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  return kAirbrushEvents.Dispatch(code, data, 0, tool, instance);
}

}  // namespace lm::brushwork

// The Blend's palette-tool callback: its options dialog (skew, radial
// offset, style and behaviour), the option bar's opacity and modes, its cursor, and
// the drag that runs the paint entry.
#include <algorithm>
#include <cmath>

#include "airbrush_options.h"
#include "blend_behavior.h"
#include "blend_tool.h"
#include "brush_tool.h"
#include "fill_settings.h"
#include "fill_tool.h"
#include "paint_helpers.h"
#include "paint_modes.h"
#include "sdk/paint_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kBlendCursor = 3332;
constexpr int16_t kBlendDialog = 5210;
constexpr int32_t kItemSkew = 105, kItemOffset = 106, kItemOffsetLabel = 224, kItemLinear = 117, kItemRadial = 118,
                  kItemBehavior = 114;

void SaveBlend(const BlendSettings& settings) {
  std::vector<uint8_t> bytes;
  StoreBlendSettings(bytes, settings);
  SaveToolSettings(kBlendPiplId, kFillSettingsVersion, bytes.data(), kBlendSettingsSize);
}

// The option bar's opacity and mode into the settings, which are saved;
// the bar's mode (-1 when it shows none).
int16_t SyncBlendOptions(PaintToolInstance& instance) {
  BlendSettings settings = BlendSettingsFrom(instance.settings);
  uint16_t bar[3] = {uint16_t(AmountToPercent(settings.opacity)), uint16_t(kNoModeCommand), 0};
  GetBrushSettings(bar);
  settings.opacity = PercentToAmount(std::clamp<int32_t>(int16_t(bar[0]), 0, 100));
  if (int16_t(bar[1]) != kNoModeCommand) settings.modeCommand = int16_t(bar[1]);
  StoreBlendSettings(instance.settings, settings);
  SaveBlend(settings);
  return int16_t(bar[1]);
}

void EnableOffset(DialogWindow* window, bool radial) {
  for (const int32_t item : {kItemOffset, kItemOffsetLabel}) {
    if (radial) {
      Host().EnableDialogItem(window, item);
    } else {
      Host().DisableDialogItem(window, item);
    }
  }
}

int32_t BlendOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* edit = static_cast<BlendSettings*>(Host().GetDialogUserData(window));
  if (edit == nullptr) return 0;
  const HostProcs& host = Host();
  if (code == TM_DIALOG_INIT) {
    const EditItemSetup skew = WholeNumberField(kItemSkew, 13, 87), offset = WholeNumberField(kItemOffset, 0, 99);
    host.InitEditItem(window, &skew);
    host.InitEditItem(window, &offset);
    host.SetDialogItemValue(window, kItemSkew, edit->skew);
    host.SetDialogItemValue(window, kItemOffset, edit->radialOffset);
    host.SetDialogItemValue(window, kItemLinear, edit->radial == 0 ? 1.0 : 0.0);
    host.SetDialogItemValue(window, kItemRadial, edit->radial != 0 ? 1.0 : 0.0);
    InitStringPopupItem(window, int16_t(kItemBehavior), kBlendBehaviorFirstString, kBlendBehaviorCount);
    host.SetDialogItemValue(window, kItemBehavior, BlendBehaviorOf(*edit));
    EnableOffset(window, edit->radial != 0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = host.GetDialogItemValue(window, item);
  switch (item) {
    case kItemSkew: edit->skew = uint16_t(std::clamp(int32_t(std::trunc(value)), 13, 87)); return 1;
    case kItemOffset: edit->radialOffset = uint16_t(std::clamp(int32_t(std::trunc(value)), 0, 99)); return 1;
    case kItemLinear:
    case kItemRadial:
      if (value == 0.0) return 1;
      edit->radial = item == kItemRadial ? 1 : 0;
      host.SetDialogItemValue(window, item == kItemRadial ? kItemLinear : kItemRadial, 0.0);
      EnableOffset(window, edit->radial != 0);
      return 1;
    case kItemBehavior: ApplyBlendBehavior(*edit, int32_t(value)); return 1;
    default: return 0;
  }
}

int32_t RunBlendOptions(PaintToolInstance& instance) {
  BlendSettings edit = BlendSettingsFrom(instance.settings);
  DialogRecord record = ToolOptionsDialog(kBlendDialog, Guarded<&BlendOptionsProc>, &edit, "Gradient");
  if (Host().RunModalDialog(&record) == 1) {
    SaveBlend(edit);
    StoreBlendSettings(instance.settings, edit);
  }
  return 1;
}

int32_t RunBlendStroke(PaintToolInstance& instance, const PaintMouseEvent& event) {
  if (event.session == nullptr) return 1;
  const int16_t barMode = SyncBlendOptions(instance);
  const BlendSettings settings = BlendSettingsFrom(instance.settings);
  BlendStrokeRecord stroke;
  stroke.colorModel = settings.colorModel;
  stroke.radial = settings.radial;
  stroke.radialOffset = settings.radialOffset;
  stroke.skew = settings.skew;
  stroke.foregroundFirst = settings.foregroundFirst;
  stroke.toTransparent = settings.toTransparent;
  stroke.opacity = settings.opacity;
  stroke.blendMode =
      barMode == kNoModeCommand ? int16_t(kBlendNormal) : BlendModeFromCommand(settings.modeCommand, event.imageMode);
  ActionService& actions = *Services().action;
  actions.SuspendRecording();
  const int16_t error = event.session->RunPaintFilter(event.image, instance.plugIn, &stroke, 1, 0);
  actions.ResumeRecording();
  if (error != 0) event.session->ReportPaintError(event.image, error, "use the blend tool");
  return 1;
}

using ModeRecord = const PaintImageModeRecord;
int16_t BlendImageModeOf(ModeRecord* record) { return record != nullptr ? record->imageMode : int16_t(0); }

void ShowBlendOnOptionBar(const PaintToolInstance& instance, int16_t imageMode) {
  const BlendSettings settings = BlendSettingsFrom(instance.settings);
  ToolString label;
  label.FromResource(18046);
  SetBrushOptionLong(label.Text());
  SetBrushOption(AmountToPercent(settings.opacity));
  SelectBrushByIndex(0);
  BuildModePopup(instance.modesMenu, settings.modeCommand, imageMode, ModePopupRules::kBlend);
}

const PaintToolEvents kBlendToolEvents =
    PointerToolEvents()
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) { return RunBlendOptions(instance); })
        .On<TM_TOOL_KEY_DOWN, PaintToolKeyEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolKeyEvent& event) {
              if (const int32_t handled = PaintToolHandleDrop(tool, instance.moduleToolId, &event); handled != 0)
                return handled;
              const int16_t percent = DigitPercent(event);
              if (percent < 0) return 0;
              SetBrushOption(percent);
              BlendSettings settings = BlendSettingsFrom(instance.settings);
              settings.opacity = PercentToAmount(percent);
              StoreBlendSettings(instance.settings, settings);
              return 1;
            })
        .On<TM_PAINT_STROKE>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return RunBlendStroke(instance, event);
        })
        .On<TM_PAINT_SET_CURSOR>([](PaletteTool*, PaintToolInstance&) {
          SetCursorFromResource(kBlendCursor);
          Host().SetStatusText("", 3, 1);
          return 1;
        })
        .On<TM_PAINT_IMAGE_MODE_CHANGED, ModeRecord>([](PaletteTool*, PaintToolInstance& instance, ModeRecord* mode) {
          SyncBlendOptions(instance);
          if (mode != nullptr)
            BuildModePopup(instance.modesMenu, BlendSettingsFrom(instance.settings).modeCommand, BlendImageModeOf(mode),
                           ModePopupRules::kBlend);
          return 1;
        })
        .On<TM_PAINT_TOOL_ACTIVATED, ModeRecord>([](PaletteTool*, PaintToolInstance& instance, ModeRecord* mode) {
          ShowBlendOnOptionBar(instance, BlendImageModeOf(mode));
          return 1;
        })
        .On<TM_PAINT_TOOL_DEACTIVATED>([](PaletteTool*, PaintToolInstance& instance) {
          SyncBlendOptions(instance);
          SetBrushOptionLong(nullptr);
          SetBrushOption(0);
          SetBrushSelection(nullptr);
          return 1;
        })
        .On<TM_PAINT_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          SaveBlend(BlendSettingsFrom(instance.settings));
          return 1;
        })
        .On<TM_PAINT_GET_FILTER>([](PaletteTool*, PaintToolInstance& instance, PaintFilterRecord& record) {
          record.hasFilter = 1;
          record.filter = instance.plugIn;
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool*, PaintToolInstance&, ToolNameRecord& record) {
          return GiveToolName("Painting: Blend tool", record);
        });

}  // namespace

bool IsBlendTool(int32_t piplId) { return piplId == kBlendPiplId; }

int32_t BlendToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  return kBlendToolEvents.Dispatch(code, data, 0, tool, instance);
}

}  // namespace lm::brushwork

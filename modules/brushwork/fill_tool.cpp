#include "fill_tool.h"

#include <algorithm>

#include "airbrush_options.h"
#include "brush_tool.h"
#include "bucket_fill.h"
#include "fill_settings.h"
#include "paint_helpers.h"
#include "paint_modes.h"
#include "paint_tool_events.h"
#include "region_mask.h"
#include "sdk/paint_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/paint_change.h"
#include "sdk/services/paint_session.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kFillPreciseCursor = 3332;
constexpr int32_t kBucketCursor = 5230;
constexpr int16_t kBucketDialog = 5230;
constexpr int32_t kItemTolerance = 101, kItemAntiAlias = 102;
constexpr int32_t kOpacityLabel = 18046;
constexpr int32_t kUndoBucket = 17507, kRedoBucket = 17508;

void SaveBucket(const BucketSettings& settings) {
  std::vector<uint8_t> bytes;
  StoreBucketSettings(bytes, settings);
  SaveToolSettings(kBucketPiplId, kFillSettingsVersion, bytes.data(), kBucketSettingsSize);
}

// The option bar's opacity and mode into the settings, which are saved;
// the bar's mode (-1 when it shows none).
int16_t SyncBucketOptions(PaintToolInstance& instance) {
  BucketSettings settings = BucketSettingsFrom(instance.settings);
  uint16_t bar[3] = {uint16_t(AmountToPercent(settings.opacity)), uint16_t(kNoModeCommand), 0};
  GetBrushSettings(bar);
  settings.opacity = PercentToAmount(std::clamp<int32_t>(int16_t(bar[0]), 0, 100));
  if (int16_t(bar[1]) != kNoModeCommand) settings.modeCommand = int16_t(bar[1]);
  StoreBucketSettings(instance.settings, settings);
  SaveBucket(settings);
  return int16_t(bar[1]);
}

int32_t BucketOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* edit = static_cast<BucketSettings*>(Host().GetDialogUserData(window));
  if (edit == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    const EditItemSetup setup = WholeNumberField(kItemTolerance, 0, 255);
    Host().InitEditItem(window, &setup);
    Host().InitCheckBoxItem(window, kItemAntiAlias);
    Host().SetDialogItemValue(window, kItemTolerance, edit->tolerance);
    Host().SetDialogItemValue(window, kItemAntiAlias, edit->antiAlias != 0 ? 1.0 : 0.0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kItemTolerance) edit->tolerance = uint16_t(std::clamp(int32_t(value), 0, 255));
  if (item == kItemAntiAlias) edit->antiAlias = value != 0.0 ? 1 : 0;
  return item == kItemTolerance || item == kItemAntiAlias ? 1 : 0;
}

int32_t RunBucketOptions(PaintToolInstance& instance) {
  BucketSettings edit = BucketSettingsFrom(instance.settings);
  DialogRecord record = ToolOptionsDialog(kBucketDialog, Guarded<&BucketOptionsProc>, &edit, "Bucket");
  if (Host().RunModalDialog(&record) == 1) {
    SaveBucket(edit);
    StoreBucketSettings(instance.settings, edit);
  }
  return 1;
}

void ShowBucketOnOptionBar(const PaintToolInstance& instance, int16_t imageMode) {
  const BucketSettings settings = BucketSettingsFrom(instance.settings);
  ToolString label;
  label.FromResource(kOpacityLabel);
  SetBrushOptionLong(label.Text());
  SetBrushOption(AmountToPercent(settings.opacity));
  SelectBrushByIndex(0);
  BuildModePopup(instance.modesMenu, settings.modeCommand, imageMode);
}

using ModeRecord = const PaintImageModeRecord;
int16_t FillImageModeOf(ModeRecord* record) { return record != nullptr ? record->imageMode : int16_t(0); }

int32_t OpacityFromDigit(PaintToolInstance& instance, const PaintToolKeyEvent& event) {
  const int16_t percent = DigitPercent(event);
  if (percent < 0) return 0;
  SetBrushOption(percent);
  BucketSettings settings = BucketSettingsFrom(instance.settings);
  settings.opacity = PercentToAmount(percent);
  StoreBucketSettings(instance.settings, settings);
  return 1;
}

const PaintToolEvents kFillToolEvents =
    PointerToolEvents()
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) { return RunBucketOptions(instance); })
        .On<TM_TOOL_KEY_DOWN, PaintToolKeyEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolKeyEvent& event) {
              if (const int32_t handled = PaintToolHandleDrop(tool, instance.moduleToolId, &event); handled != 0)
                return handled;
              return OpacityFromDigit(instance, event);
            })
        .On<TM_PAINT_STROKE>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return RunBucketFill(instance, event);
        })
        // The bucket's own cursor for the standard pointer, the cross-hair
        // otherwise; the status line is left as it is.
        .On<TM_PAINT_SET_CURSOR>([](PaletteTool*, PaintToolInstance&) {
          SetCursorFromResource(GetPaintToolMode() == kPointerStandard ? kBucketCursor : kFillPreciseCursor);
          return 1;
        })
        .On<TM_PAINT_IMAGE_MODE_CHANGED, ModeRecord>([](PaletteTool*, PaintToolInstance& instance, ModeRecord* mode) {
          SyncBucketOptions(instance);
          if (mode != nullptr)
            BuildModePopup(instance.modesMenu, BucketSettingsFrom(instance.settings).modeCommand,
                           FillImageModeOf(mode));
          return 1;
        })
        .On<TM_PAINT_TOOL_ACTIVATED, ModeRecord>([](PaletteTool*, PaintToolInstance& instance, ModeRecord* mode) {
          ShowBucketOnOptionBar(instance, FillImageModeOf(mode));
          return 1;
        })
        .On<TM_PAINT_TOOL_DEACTIVATED>([](PaletteTool*, PaintToolInstance& instance) {
          SyncBucketOptions(instance);
          SetBrushOptionLong(nullptr);
          SetBrushOption(0);
          SetBrushSelection(nullptr);
          return 1;
        })
        .On<TM_PAINT_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          SaveBucket(BucketSettingsFrom(instance.settings));
          return 1;
        })
        .On<TM_PAINT_MODE_FOR_INDEX>([](PaletteTool*, PaintToolInstance&, ToolBlendModeRecord& record) {
          record.shown = BlendModeToModeCommand(record.mode);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool*, PaintToolInstance&, ToolNameRecord& record) {
          return GiveToolName("Painting: Bucket tool", record);
        });

}  // namespace

bool IsFillTool(int32_t piplId) { return piplId == kBucketPiplId; }

int16_t DigitPercent(const PaintToolKeyEvent& event) {
  if (event.modifiers != 0 || event.character < '0' || event.character > '9') return -1;
  return event.character == '0' ? 100 : int16_t(10 * (event.character - '0'));
}

int32_t FillToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  return kFillToolEvents.Dispatch(code, data, 0, tool, instance);
}

int32_t RunBucketFill(PaintToolInstance& instance, const PaintMouseEvent& event) {
  if (event.session == nullptr || event.changeProcs == nullptr) return 1;
  const int16_t barMode = SyncBucketOptions(instance);
  const BucketSettings settings = BucketSettingsFrom(instance.settings);
  BucketFillRequest request;
  request.session = event.session;
  request.changeProcs = event.changeProcs;
  request.image = event.image;
  request.clickRow = int16_t(std::clamp(event.v >> 16, -32768, 32767));
  request.clickColumn = int16_t(std::clamp(event.h >> 16, -32768, 32767));
  request.antiAlias = settings.antiAlias;
  request.tolerance = settings.tolerance;
  request.dissolveSeed = uint32_t(Host().GetTimeSeconds());
  request.opacity = settings.opacity;
  request.blendMode =
      barMode == kNoModeCommand ? int16_t(kBlendNormal) : ModeCommandToBlendMode(settings.modeCommand, event.imageMode);

  ActionService& actions = *Services().action;
  const PaintChangeProcs& changes = *event.changeProcs;
  actions.SuspendRecording();
  PaintChange* change = nullptr;
  int16_t error = changes.BeginChange(&change);
  if (error == 0) {
    // A floating selection is put down inside the change: the fill is
    // limited to its pixels, and undoing the fill lifts it again.
    if (event.session->IsSelectionFloating(event.image) != 0)
      error = int16_t(event.session->DefloatSelection(event.image, nullptr));
    void* record = nullptr;
    if (error == 0) error = BucketFill(request, &record);
    if (error == 0) error = changes.CommitChange(change, record);
    if (error == 0) {
      ToolString undo, redo;
      undo.FromResource(kUndoBucket);
      redo.FromResource(kRedoBucket);
      Services().undo->SetUndoText(undo.Text(), redo.Text());
    } else {
      changes.AbortChange(change);
    }
  }
  actions.ResumeRecording();
  if (error == kOutsideFillableArea) {
    event.session->ReportPaintStatus(event.image, kPaintStatusOutside);
  } else if (error != 0) {
    event.session->ReportPaintError(event.image, error, "use the bucket");
  }
  return 1;
}

}  // namespace lm::brushwork

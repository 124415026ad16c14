#include "wand_tool.h"

#include <cstring>
#include <vector>

#include "paint_helpers.h"
#include "paint_module_record.h"
#include "paint_tool_events.h"
#include "popup_menus.h"
#include "region_mask.h"
#include "sdk/services/undo_service.h"
#include "selection_building.h"
#include "session_commands.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr uint16_t kWandAddKey = kPaintKeyShift;
constexpr PressTexts kWandTexts{"Undo Wand", "Redo Wand", "use the wand"};
constexpr ModeFeedback kWandFeedback{{5390, 5391, 5392, 5393}, {"", "Wand Add.", "Wand Subtract.", "Wand Intersect."}};
constexpr const char* kWandToolName = "Painting: Wand tool";

// Descriptor keys.
constexpr uint32_t kKeyColumn = 35830, kKeyRow = 35831, kKeyFirstReserved = 35832, kKeyTolerance = 35836,
                   kKeyThroughout = 35837, kKeyAntiAlias = 35838, kKeyMode = 35839;
constexpr int16_t kMaxTolerance = 255;

// The channels a click compares: the transparency first when the image has
// one, then the colour channels.
std::vector<Channel*> ComparedChannels(const SelectionTarget& target, const ImageRecord& record) {
  std::vector<Channel*> list;
  const int32_t count = target.session->GetChannelCount(target.image);
  const int32_t colours = std::min<int32_t>(record.colorChannels, count);
  if (ImageHasTransparency(target.image) && colours < count)
    list.push_back(target.session->GetChannel(target.image, colours));
  for (int32_t c = 0; c < colours; ++c) list.push_back(target.session->GetChannel(target.image, c));
  return list;
}

int32_t RenderWandMask(const WandRequest& r, const ImageRecord& record, Channel* mask) {
  const std::vector<Channel*> list = ComparedChannels(r.target, record);
  if (list.empty() || list.size() > size_t(kMaxRegionChannels)) return kImageBadArgument;
  if (r.selectThroughout)
    return ToleranceRegionMaskWand(r.column, r.row, int32_t(list.size()), list.data(), mask, r.tolerance,
                                   r.target.image);
  Rect16 region{};
  ToleranceRegionRequest request;
  request.bounds = {0, 0, record.rows, record.columns};
  request.seedColumn = r.column;
  request.seedRow = r.row;
  request.count = int32_t(list.size());
  request.channels = list.data();
  request.hasTransparency = ImageHasTransparency(r.target.image);
  request.transparencyEditable = Host().IsTransparencyEditable(r.target.image) != 0;
  request.mask = mask;
  request.tolerance = r.tolerance;
  request.antiAlias = r.antiAlias;
  request.region = &region;
  return ToleranceRegionMask(request);
}

int32_t RecordWandAction(const WandRequest& r) {
  ActionService& actions = *Services().action;
  int32_t status = 0;
  ActionWriter* writer = NewStepWriter(&status);
  if (writer == nullptr) return status;
  const std::pair<uint32_t, int32_t> shorts[] = {{kKeyColumn, r.column},       {kKeyRow, r.row},
                                                 {kKeyFirstReserved, 0},       {kKeyFirstReserved + 1, 0},
                                                 {kKeyFirstReserved + 2, 0},   {kKeyFirstReserved + 3, 0},
                                                 {kKeyTolerance, r.tolerance}, {kKeyThroughout, r.selectThroughout}};
  for (const auto& [key, value] : shorts) {
    if (status == 0) status = actions.PutShort(writer, key, int16_t(value));
  }
  if (status == 0) status = actions.PutBoolean(writer, kKeyAntiAlias, r.antiAlias ? 1 : 0);
  if (status == 0) status = actions.PutEnumerated(writer, kKeyMode, ModeToEnum(r.mode));
  return RecordStep(status, writer, kWandAction);
}

int32_t WandClick(PaintToolInstance& instance, const PaintMouseEvent& event) {
  if (event.utils == nullptr || event.session == nullptr || event.image == nullptr) return 0;
  const WandSettings settings = WandSettingsOf(instance.settings);
  const WandRequest request{{event.image, event.utils, event.session},
                            event.v >> 16,
                            event.h >> 16,
                            settings.antiAlias != 0,
                            int16_t(std::min<uint16_t>(settings.tolerance, kMaxTolerance)),
                            ModeFromPress(event.keys, event.hasSelection, kWandAddKey),
                            settings.selectThroughout != 0};
  PressSteps steps;
  steps.build = [&](PaintUndoItem** item) { return WandSelect(request, item); };
  steps.record = [&] { return RecordWandAction(request); };
  return RunSelectionPress(request.target, request.mode, event.hasSelection, event.inSelection, kWandTexts, steps);
}

// The request's click, tolerance, options and mode; every item present
// once, of its type and in range: else -1.
int32_t ReadWandDescriptor(ActionDescriptor* descriptor, WandRequest& out) {
  ActionService& actions = *Services().action;
  int32_t status = 0;
  ActionReader* reader = OpenStepReader(descriptor, &status);
  if (reader == nullptr) return status;
  uint32_t key = 0, type = 0;
  uint32_t seen = 0;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    const uint32_t bit = key >= kKeyColumn && key <= kKeyMode ? 1u << (key - kKeyColumn) : 0;
    if (bit == 0 || (seen & bit) != 0) {
      status = kDescriptorError;
    } else if (key == kKeyAntiAlias) {
      uint8_t value = 0;
      status = type == kTypeBoolean ? actions.ReadBoolean(reader, &value) : kDescriptorError;
      out.antiAlias = value != 0;
    } else if (key == kKeyMode) {
      uint32_t value = 0;
      status = type == kTypeEnumerated ? actions.ReadEnumerated(reader, &value) : kDescriptorError;
      out.mode = ModeFromEnum(value);
      if (status == 0 && out.mode == 0) status = kDescriptorError;
    } else {
      int16_t value = 0;
      status = type == kTypeShort ? actions.ReadShort(reader, &value) : kDescriptorError;
      if (key == kKeyColumn) out.column = value;
      if (key == kKeyRow) out.row = value;
      if (key == kKeyTolerance) out.tolerance = value;
      if (key == kKeyThroughout) out.selectThroughout = value != 0;
      const bool bad = (key == kKeyTolerance && (value < 0 || value > kMaxTolerance)) ||
                       (key == kKeyThroughout && value != 0 && value != 1);
      if (status == 0 && bad) status = kDescriptorError;
    }
    seen |= bit;
  }
  constexpr uint32_t kAll = (1u << (kKeyMode - kKeyColumn + 1)) - 1;
  if (status == 0 && seen != kAll) status = kDescriptorError;
  return actions.CloseReader(status, reader);
}

int32_t AnswerWandName(PaletteTool*, PaintToolInstance&, ToolNameRecord& record) {
  return GiveToolName(kWandToolName, record);
}

int32_t AnswerWandKey(PaletteTool*, PaintToolInstance&, const PaintKeyEvent& event) {
  return AnswerSelectionKey(event, kWandFeedback);
}

const PaintToolEvents kWandEvents =
    PaintToolEvents{}
        .On<TM_PAINT_MOUSE_DOWN>([](PaletteTool*, PaintToolInstance& instance, const PaintMouseEvent& event) {
          return WandClick(instance, event);
        })
        .On<TM_TOOL_OPTIONS>([](PaletteTool*, PaintToolInstance& instance) { return RunWandOptions(instance); })
        .On<TM_TOOL_SELECTED>([](PaletteTool*, PaintToolInstance&) {
          ClearBrushControls();
          return 0;
        })
        .On<TM_TOOL_GET_PLUGIN>([](PaletteTool*, PaintToolInstance& instance, PaintFilterRecord& record) {
          return GivePlugInRecord(instance, record);
        })
        .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
              return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
            })
        .On<TM_TOOL_GET_NAME>(&AnswerWandName)
        .On<TM_TOOL_SAVE_SETTINGS>([](PaletteTool*, PaintToolInstance& instance) {
          const WandSettings settings = WandSettingsOf(instance.settings);
          return SaveToolSettings(kWandPipl, kWandSettingsVersion, &settings, sizeof settings) == 0;
        })
        .On<TM_PAINT_SET_CURSOR>([](PaletteTool*, PaintToolInstance&, const PaintCursorEvent& event) {
          return AnswerSelectionCursor(event, kWandFeedback);
        })
        .On<TM_PAINT_KEY_EVENT_1>(&AnswerWandKey)
        .On<TM_PAINT_KEY_EVENT_2>(&AnswerWandKey);

}  // namespace

WandSettings WandSettingsOf(const std::vector<uint8_t>& settings) { return SettingsAs(settings, kDefaultWandSettings); }

void StoreWandSettings(std::vector<uint8_t>& settings, const WandSettings& wand) { StoreSettings(settings, wand); }

int32_t WandSelect(const WandRequest& r, PaintUndoItem** item) {
  *item = nullptr;
  const ImageRecord& record = *Host().GetImageRecord(r.target.image);
  // A click beside the image reads no pixel: it drops the selection.
  if (r.row < 0 || r.row >= record.rows || r.column < 0 || r.column >= record.columns)
    return r.target.session->SelectNone(r.target.image, item);
  return BuildMaskSelection(
      r.target, r.mode, {0, 0, record.rows, record.columns},
      [&](Channel* mask) { return RenderWandMask(r, record, mask); }, "Wand", item);
}

int32_t WandToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  return kWandEvents.Dispatch(code, data, 0, tool, instance);
}

int32_t ReplayWandAction(ActionDescriptor* descriptor) {
  UndoService& undo = *Services().undo;
  if (const int32_t status = undo.BeginUndoGroup(); status != 0) return status;
  WandRequest read{};
  int32_t status = ReadWandDescriptor(descriptor, read);
  ImageDoc* image = GetPaintEditSession();
  if (status != 0 || image == nullptr) {
    status = RefuseReplayedStep();
  } else {
    status =
        ReplaySelectionChange(image, read.mode, kWandTexts, [&](const SelectionTarget& target, PaintUndoItem** item) {
          WandRequest request = read;
          request.target = target;
          return WandSelect(request, item);
        });
  }
  return undo.EndUndoGroup(status);
}

}  // namespace lm::brushwork

// Bevel: a flat shape (the selection, the opaque part of the layer, or the
// whole area) raised into a button by a shaded bevel along the inside of
// its outline, lit from a direction and elevation that the dialog's light
// picture sets with the mouse.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bevel.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "filter_dials.h"
#include "histogram_drag.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kBevelPiplId = 16440;
constexpr int16_t kBevelDialog = 8060;
constexpr int32_t kBevelTitle = 18125;

constexpr DescriptorKey kBevelKeys[] = {{35549, 35549}, {35551, 35551}, {35552, 35552},
                                        {35550, 35550}, {35606, 35606}, {35607, 35607}};

BevelSettings& BevelOf(FilterRecord& record) { return *static_cast<BevelSettings*>(record.parameters); }

// The six values in the descriptor's order, with their ranges and defaults.
struct BevelValue {
  int16_t BevelSettings::*field;
  int16_t minimum, maximum, fallback;
};
constexpr BevelValue kBevelValues[] = {
    {&BevelSettings::direction, 0, 360, 120},   {&BevelSettings::elevation, 0, 90, 10},
    {&BevelSettings::brightness, 0, 255, 192},  {&BevelSettings::width, 1, 50, 5},
    {&BevelSettings::edgeSmoothness, 0, 50, 1}, {&BevelSettings::cornerSmoothness, 0, 10, 2},
};
// Where each 32-bit value of selector 28's block goes, in kBevelValues.
constexpr int32_t kBlockOrder[] = {0, 3, 1, 2, 5, 4};

bool InRange(const BevelValue& v, int32_t value) { return value >= v.minimum && value <= v.maximum; }

// A value out of its range is replaced by its default.
void HoldBevelValues(BevelSettings& s) {
  for (const BevelValue& v : kBevelValues)
    if (!InRange(v, s.*v.field)) s.*v.field = v.fallback;
}

int16_t LowHalf(int32_t value) { return int16_t(uint16_t(uint32_t(value) & 0xFFFF)); }

int16_t RunBevelDialog(FilterRecord& record);

struct Bevel {
  static constexpr int32_t kPiplId = kBevelPiplId;
  static constexpr int32_t kAboutString = 18126;
  using Settings = BevelSettings;
  static constexpr int32_t kVersion = 256;
  static void Defaults(Settings& s) {
    s = {};
    s.previewOn = 1;
    for (const BevelValue& v : kBevelValues) s.*v.field = v.fallback;
  }
  static bool Stored(Settings& s) {
    HoldBevelValues(s);
    return s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return RenderBevel(record, BevelOf(record)); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = BevelOf(record);
    return WriteDescriptorFields(record, kBevelKeys, s.direction, s.elevation, s.brightness, s.width, s.edgeSmoothness,
                                 s.cornerSmoothness);
  }
  // Six 32-bit values whose low halves are direction, width, elevation,
  // brightness, corner and edge smoothness; one out of its range refuses
  // the block with the settings unchanged.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 24);
    if (block == nullptr) return 0;
    int32_t words[6];
    std::memcpy(words, block, sizeof words);
    for (int32_t i = 0; i < 6; ++i)
      if (!InRange(kBevelValues[kBlockOrder[i]], LowHalf(words[i]))) return kFilterDescriptorFailed;
    Settings& s = BevelOf(record);
    for (int32_t i = 0; i < 6; ++i) s.*kBevelValues[kBlockOrder[i]].field = LowHalf(words[i]);
    return WriteDescriptor(record);
  }
};
const bool kBevelListed = ListFilter<Bevel>();

int16_t Bevel::Start(FilterRecord& record) {
  Settings& s = BevelOf(record);
  int32_t direction = s.direction, elevation = s.elevation, brightness = s.brightness, width = s.width,
          edge = s.edgeSmoothness, corner = s.cornerSmoothness;
  const int16_t read =
      ReadLeadingDescriptorFields(record, kBevelKeys, direction, elevation, brightness, width, edge, corner);
  s.direction = LowHalf(direction), s.elevation = LowHalf(elevation), s.brightness = LowHalf(brightness);
  s.width = LowHalf(width), s.edgeSmoothness = LowHalf(edge), s.cornerSmoothness = LowHalf(corner);
  // A reader's error still leaves the record in range.
  HoldBevelValues(s);
  if (read != 0) return read;
  if (const int16_t status = StartWithPreviewDialog<Bevel>(record, &RunBevelDialog); status != 0) return status;
  return WriteDescriptor(record);
}

// The dialog: six sliders with their fields, the light picture and Preview.

constexpr int32_t kLightItem = 16, kBevelPreviewBox = 20;
constexpr int32_t kDirectionSlider = 12, kDirectionField = 13, kWidthSlider = 14, kWidthField = 15;

struct BevelControl {
  int32_t slider;
  int32_t field;
  double (*position)(double value);   // the slider for a value typed or set
  int32_t (*value)(double position);  // the value a slider gives
  bool redrawsLight;
};
// In kBevelValues' order.
const BevelControl kBevelControls[] = {
    {kDirectionSlider, kDirectionField, [](double v) { return std::abs(v / 360); },
     [](double p) { return int32_t(std::trunc(p * 360)); }, true},
    {10, 11, [](double v) { return (v - 1) / 89; }, [](double p) { return int32_t(std::trunc(p * 89 + 1.5)); }, false},
    {17, 18, [](double v) { return v / 255; }, [](double p) { return int32_t(std::trunc(p * 254 + 1.5)); }, false},
    {kWidthSlider, kWidthField, [](double v) { return v / 49; },
     [](double p) { return std::clamp(int32_t(std::trunc(p * 49 + 1)), 1, 50); }, true},
    {22, 23, [](double v) { return v / 50; }, [](double p) { return int32_t(std::trunc(p * 50)); }, false},
    {24, 25, [](double v) { return v / 10; }, [](double p) { return int32_t(std::trunc(p * 10)); }, false},
};

void ShowItem(DialogWindow* window, int32_t item, double value) {
  Host().SetDialogItemValue(window, item, value);
  Host().UpdateDialogItem(window, item);
}

void InitBevelDialog(FilterRecord& record, DialogWindow* window) {
  BevelSettings& s = BevelOf(record);
  for (size_t i = 0; i < std::size(kBevelControls); ++i) {
    const BevelControl& control = kBevelControls[i];
    const BevelValue& v = kBevelValues[i];
    InitUnitSlider(window, control.slider, 2, 5);
    InitNumberField(window, control.field, v.minimum, v.maximum, 1);
    Host().SetDialogItemValue(window, control.slider, double(s.*v.field) / (v.maximum - v.minimum));
    Host().SetDialogItemValue(window, control.field, s.*v.field);
  }
  Host().InitUserDrawnItem(window, kLightItem);
  Host().InitCheckBoxItem(window, kBevelPreviewBox);
  Host().InitGroupBoxItem(window, 19);
  Host().SetDialogItemValue(window, kBevelPreviewBox, s.previewOn);
  if (s.previewOn != 0) record.hostProc->SetPreviewShown(1);
}

bool BevelItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  BevelSettings& s = BevelOf(record);
  if (item == kBevelPreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  for (size_t i = 0; i < std::size(kBevelControls); ++i) {
    const BevelControl& control = kBevelControls[i];
    const BevelValue& v = kBevelValues[i];
    if (item != control.slider && item != control.field) continue;
    record.hostProc->StopPreview();
    const double read = Host().GetDialogItemValue(window, item);
    if (item == control.slider) {
      const auto value = int16_t(std::clamp(control.value(read), int32_t(v.minimum), int32_t(v.maximum)));
      if (value == s.*v.field) return true;
      s.*v.field = value;
      ShowItem(window, control.field, value);
    } else {
      s.*v.field = int16_t(std::clamp(std::trunc(read), double(v.minimum), double(v.maximum)));
      ShowItem(window, control.slider, control.position(s.*v.field));
    }
    if (control.redrawsLight) RedrawItem(window, kLightItem);
    if (const int16_t status = RerunFilter<Bevel>(record); status != 0) EndFilterDialog(window, status);
    return true;
  }
  return false;
}

// A press within 3 of the current width's radius drags the width and the
// direction; elsewhere the direction only.
struct LightDrag {
  FilterRecord* record;
  DialogWindow* window;
  Rect16 item;
  bool movesWidth;
  BevelLightValue last;
};

bool LightMoved(const Point16& point, void* context) {
  auto& drag = *static_cast<LightDrag*>(context);
  BevelSettings& s = BevelOf(*drag.record);
  SetItemCursor(drag.movesWidth ? kDialDragCursor : kDialTurnCursor);
  const BevelLightValue now = BevelLightValueAt(drag.item, point);
  bool changed = false;
  if (drag.movesWidth && now.width != drag.last.width) {
    drag.last.width = now.width;
    if (now.width <= 50) {
      drag.record->hostProc->StopPreview();
      s.width = int16_t(now.width);
      ShowItem(drag.window, kWidthField, s.width);
      ShowItem(drag.window, kWidthSlider, s.width / 50.0);
      changed = true;
    }
  }
  if (now.direction != drag.last.direction) {
    drag.record->hostProc->StopPreview();
    s.direction = int16_t(drag.last.direction = now.direction);
    ShowItem(drag.window, kDirectionField, s.direction);
    ShowItem(drag.window, kDirectionSlider, s.direction / 360.0);
    changed = true;
  }
  if (changed) RedrawItem(drag.window, kLightItem);
  return changed;
}

bool PressLight(FilterRecord& record, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kLightItem) return false;
  const BevelSettings& s = BevelOf(record);
  const Point16 pressed = PointerInItem(window, item);
  const BevelLightValue at = BevelLightValueAt(press.rect, pressed);
  LightDrag drag{&record, window, press.rect, std::abs(at.width - s.width) < 4, {s.width, s.direction}};
  PointerDrag tracking{window,
                       item,
                       &record,
                       &LightMoved,
                       [](void* context) { return RerunFilter<Bevel>(*static_cast<LightDrag*>(context)->record); },
                       &drag};
  tracking.timedFromPress = LightMoved(pressed, &drag);
  const int16_t status = TrackPointerDrag(tracking);
  SetItemCursor(kDialTurnCursor);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kBevelEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &BevelOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitBevelDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&BevelItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&BevelItemChanged)
        .On<TM_DIALOG_DRAW_ITEM>(
            [](FilterRecord& record, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
              if (item != kLightItem) return false;
              DrawBevelLight(draw.target, draw.rect, BevelOf(record).direction);
              return true;
            })
        .On<TM_DIALOG_MOUSE_DOWN>(&PressLight)
        .On<TM_DIALOG_MOUSE_ENTER>(&DialCursor<kLightItem, kDialTurnCursor>)
        .On<TM_DIALOG_MOUSE_LEAVE>(&DialCursor<kLightItem, kDialTurnCursor>);

int32_t BevelDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kBevelEvents.Dispatch(window, item, code, extra);
}

int16_t RunBevelDialog(FilterRecord& record) {
  return RunFilterDialog(kBevelDialog, kBevelTitle, &BevelDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx

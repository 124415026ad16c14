#include "airbrush_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include "brush_options.h"
#include "fill_settings.h"
#include "paint_helpers.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kMaxFadeSteps = 30000;
constexpr int32_t kStampStyleFirstString = 800;  // "Clone (aligned)", "Clone (non-aligned)", "Impressionist"

// Each row names what differs from the Airbrush's.
constexpr OptionsLayout kAirbrushLayout{.piplId = kAirbrushPiplId,
                                        .version = kAirbrushSettingsVersion,
                                        .size = kAirbrushOptionsSize,
                                        .reserved = 0,
                                        .fadeSteps = 4,
                                        .fadeAmount = 8,
                                        .fadeReserved = 12,
                                        .fadeSize = 16,
                                        .pressureAmount = 20,
                                        .pressureReserved = 24,
                                        .pressureSize = 28,
                                        .brushIndex = 32,
                                        .modeCommand = 36,
                                        .amount = 38,
                                        .defaults = {},
                                        .dialog = 5200,
                                        .title = 18002,
                                        .itemFadeSteps = 110,
                                        .itemFadeSize = 120,
                                        .itemFadeAmount = 130,
                                        .itemFadeReserved = 140,
                                        .itemFadeGroup = 190,
                                        .itemPressureSize = 210,
                                        .itemPressureAmount = 220,
                                        .itemPressureReserved = 230,
                                        .itemPressureGroup = 280};

// The Paintbrush and the Marker: the two pressure flags exchanged.
constexpr OptionsLayout Exchanged(OptionsLayout layout, int32_t piplId, int32_t brushIndex, int16_t dialog,
                                  int32_t title, int32_t pressureGroup) {
  layout.piplId = piplId;
  layout.pressureSize = 20;
  layout.pressureAmount = 28;
  layout.defaults.brushIndex = brushIndex;
  layout.defaults.amount = 255;
  layout.dialog = dialog;
  layout.title = title;
  layout.itemFadeAmount = 150;
  layout.itemPressureAmount = 240;
  layout.itemPressureGroup = pressureGroup;
  return layout;
}

constexpr OptionsLayout kPaintbrushLayout = Exchanged(kAirbrushLayout, 16130, 10, 5340, 18028, 290);
constexpr OptionsLayout kMarkerLayout = Exchanged(kAirbrushLayout, 16080, 5, 5280, 18031, 280);

constexpr OptionsLayout kEraserLayout{.piplId = 16060,
                                      .version = 0x1110001,
                                      .size = 32,
                                      .reserved = 0,
                                      .fadeSteps = 4,
                                      .fadeAmount = 8,
                                      .fadeReserved = -1,
                                      .fadeSize = 12,
                                      .pressureAmount = 20,
                                      .pressureReserved = -1,
                                      .pressureSize = 16,
                                      .brushIndex = 24,
                                      .modeCommand = -1,
                                      .amount = 28,
                                      .defaults = {.brushIndex = 15, .amount = 255},
                                      .dialog = 5260,
                                      .title = 18030,
                                      .itemFadeSteps = 110,
                                      .itemFadeSize = 120,
                                      .itemFadeAmount = 150,
                                      .itemFadeReserved = 0,
                                      .itemFadeGroup = 190,
                                      .itemPressureSize = 210,
                                      .itemPressureAmount = 240,
                                      .itemPressureReserved = 0,
                                      .itemPressureGroup = 280};

constexpr OptionsLayout kNeonLayout{.piplId = 16110,
                                    .version = 0x1100101,
                                    .size = 16,
                                    .reserved = -1,
                                    .fadeSteps = -1,
                                    .fadeAmount = -1,
                                    .fadeReserved = -1,
                                    .fadeSize = -1,
                                    .pressureAmount = -1,
                                    .pressureReserved = 4,
                                    .pressureSize = 0,
                                    .brushIndex = 8,
                                    .modeCommand = -1,
                                    .amount = 12,
                                    .defaults = {.brushIndex = 10, .amount = 200},
                                    .dialog = 5310,
                                    .title = 18032,
                                    .itemFadeSteps = 0,
                                    .itemFadeSize = 0,
                                    .itemFadeAmount = 0,
                                    .itemFadeReserved = 0,
                                    .itemFadeGroup = 0,
                                    .itemPressureSize = 100,
                                    .itemPressureAmount = 0,
                                    .itemPressureReserved = 0,
                                    .itemPressureGroup = 102};

// The retouching tools' record: a fade switch word first (kept, read by
// nothing), the fade steps, the four switches, the brush, the mode and the
// amount. The Blur and the Sharpen name their dialog items as the Airbrush.
constexpr OptionsLayout kBlurLayout{.piplId = 16020,
                                    .version = 0x101,
                                    .size = 32,
                                    .reserved = 0,
                                    .fadeSteps = 4,
                                    .fadeAmount = 12,
                                    .fadeReserved = -1,
                                    .fadeSize = 8,
                                    .pressureAmount = 20,
                                    .pressureReserved = -1,
                                    .pressureSize = 16,
                                    .brushIndex = 24,
                                    .modeCommand = 28,
                                    .amount = 30,
                                    .defaults = {.brushIndex = 5},
                                    .dialog = 5220,
                                    .title = 18008,
                                    .itemFadeSteps = 110,
                                    .itemFadeSize = 120,
                                    .itemFadeAmount = 130,
                                    .itemFadeReserved = 0,
                                    .itemFadeGroup = 190,
                                    .itemPressureSize = 210,
                                    .itemPressureAmount = 220,
                                    .itemPressureReserved = 0,
                                    .itemPressureGroup = 290};

constexpr OptionsLayout Retitled(OptionsLayout layout, int32_t piplId, int16_t dialog, int32_t title) {
  layout.piplId = piplId;
  layout.dialog = dialog;
  layout.title = title;
  return layout;
}

// The Burn, the Dodge and the Sponge: the same record, their own dialog items.
constexpr OptionsLayout Toning(int32_t piplId, int16_t dialog, int32_t title, int16_t modeCommand) {
  OptionsLayout layout = Retitled(kBlurLayout, piplId, dialog, title);
  layout.defaults.brushIndex = 10;
  layout.defaults.modeCommand = modeCommand;
  layout.itemFadeSteps = 100;
  layout.itemFadeSize = 105;
  layout.itemFadeAmount = 106;
  layout.itemFadeGroup = 103;
  layout.itemPressureSize = 101;
  layout.itemPressureAmount = 102;
  layout.itemPressureGroup = 104;
  return layout;
}

constexpr OptionsLayout kSharpenLayout = Retitled(kBlurLayout, 16140, 5350, 18040);
constexpr OptionsLayout kBurnLayout = Toning(16040, 5240, 18012, 1);
constexpr OptionsLayout kDodgeLayout = Toning(16050, 5250, 18014, 1);
constexpr OptionsLayout kSpongeLayout = Toning(16160, 5370, 18042, 2);

// The Smudge: the "Finger Painting" word first, a 16-bit amount last.
constexpr OptionsLayout kSmudgeLayout{.piplId = 16150,
                                      .version = 0x101,
                                      .size = 36,
                                      .reserved = 0,
                                      .fadeSteps = 8,
                                      .fadeAmount = 16,
                                      .fadeReserved = -1,
                                      .fadeSize = 12,
                                      .pressureAmount = 24,
                                      .pressureReserved = -1,
                                      .pressureSize = 20,
                                      .brushIndex = 28,
                                      .modeCommand = 32,
                                      .amount = 34,
                                      .defaults = {.brushIndex = 4},
                                      .dialog = 5360,
                                      .title = 18044,
                                      .itemFadeSteps = 101,
                                      .itemFadeSize = 103,
                                      .itemFadeAmount = 102,
                                      .itemFadeReserved = 0,
                                      .itemFadeGroup = 106,
                                      .itemPressureSize = 104,
                                      .itemPressureAmount = 105,
                                      .itemPressureReserved = 0,
                                      .itemPressureGroup = 107,
                                      .itemReservedFlag = 100};

// The Rubber Stamp: its style after the switches, a full opacity to start.
constexpr OptionsLayout kStampLayout{.piplId = 16170,
                                     .version = 0x101,
                                     .size = 36,
                                     .reserved = 0,
                                     .fadeSteps = 4,
                                     .fadeAmount = 12,
                                     .fadeReserved = -1,
                                     .fadeSize = 8,
                                     .pressureAmount = 20,
                                     .pressureReserved = -1,
                                     .pressureSize = 16,
                                     .brushIndex = 28,
                                     .modeCommand = 32,
                                     .amount = 34,
                                     .defaults = {.brushIndex = 10, .amount = 255},
                                     .dialog = 5380,
                                     .title = 18050,
                                     .itemFadeSteps = 100,
                                     .itemFadeSize = 102,
                                     .itemFadeAmount = 101,
                                     .itemFadeReserved = 0,
                                     .itemFadeGroup = 106,
                                     .itemPressureSize = 103,
                                     .itemPressureAmount = 104,
                                     .itemPressureReserved = 0,
                                     .itemPressureGroup = 107,
                                     .style = 24,
                                     .itemStyle = 108};

constexpr const OptionsLayout* kLayouts[] = {&kAirbrushLayout, &kPaintbrushLayout, &kMarkerLayout,  &kEraserLayout,
                                             &kNeonLayout,     &kBlurLayout,       &kSharpenLayout, &kBurnLayout,
                                             &kDodgeLayout,    &kSpongeLayout,     &kSmudgeLayout,  &kStampLayout};

// What the options dialog edits.
struct BrushOptionsEdit {
  const OptionsLayout* layout;
  AirbrushOptions options;
};

bool PenPressure() {
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  return utils && utils->IsPenPressureAvailable != nullptr && utils->IsPenPressureAvailable() != 0;
}

void EnableFadeSteps(DialogWindow* window, const BrushOptionsEdit& e) {
  const AirbrushOptions& o = e.options;
  if (e.layout->itemFadeSteps != 0)
    EnableItem(window, e.layout->itemFadeSteps, o.fadeSize != 0 || o.fadeReserved != 0 || o.fadeAmount != 0);
}

struct BrushFlagItem {
  int32_t item;
  uint32_t AirbrushOptions::*flag;
  bool fade;
};
std::array<BrushFlagItem, 6> BrushFlagItems(const OptionsLayout& l) {
  return {{{l.itemFadeSize, &AirbrushOptions::fadeSize, true},
           {l.itemFadeAmount, &AirbrushOptions::fadeAmount, true},
           {l.itemFadeReserved, &AirbrushOptions::fadeReserved, true},
           {l.itemPressureSize, &AirbrushOptions::pressureSize, false},
           {l.itemPressureAmount, &AirbrushOptions::pressureAmount, false},
           {l.itemPressureReserved, &AirbrushOptions::pressureReserved, false}}};
}

void InitBrushOptionsDialog(DialogWindow* window, BrushOptionsEdit& e) {
  const HostProcs& host = Host();
  const OptionsLayout& l = *e.layout;
  AirbrushOptions& edit = e.options;
  host.InitPushButtonItem(window, 1);
  host.InitPushButtonItem(window, 2);
  if (l.itemFadeSteps != 0) {
    const EditItemSetup steps = WholeNumberField(l.itemFadeSteps, 1, kMaxFadeSteps);
    host.InitEditItem(window, &steps);
    host.SetDialogItemRange(window, l.itemFadeSteps, 1, kMaxFadeSteps);
    host.SetDialogItemValue(window, l.itemFadeSteps, edit.fadeSteps);
  }
  for (const BrushFlagItem& f : BrushFlagItems(l)) {
    if (f.item != 0 && f.item != l.itemFadeReserved && f.item != l.itemPressureReserved)
      host.InitCheckBoxItem(window, f.item);
  }
  for (const int32_t group : {l.itemFadeGroup, l.itemPressureGroup}) {
    if (group != 0) host.InitGroupBoxItem(window, group);
  }
  for (const BrushFlagItem& f : BrushFlagItems(l)) {
    if (f.fade && f.item != 0) host.SetDialogItemValue(window, f.item, edit.*f.flag != 0);
  }
  if (l.itemFadeReserved != 0) host.DisableDialogItem(window, l.itemFadeReserved);
  if (l.itemStyle != 0) {
    InitStringPopupItem(window, int16_t(l.itemStyle), kStampStyleFirstString, 3);
    host.SetDialogItemValue(window, l.itemStyle, edit.style);
  }
  if (l.itemReservedFlag != 0) {
    host.InitCheckBoxItem(window, l.itemReservedFlag);
    host.SetDialogItemValue(window, l.itemReservedFlag, edit.reserved != 0);
  }
  EnableFadeSteps(window, e);
  const bool pen = PenPressure();
  for (const BrushFlagItem& f : BrushFlagItems(l)) {
    if (f.fade || f.item == 0) continue;
    host.SetDialogItemValue(window, f.item, pen && edit.*f.flag != 0 ? 1.0 : 0.0);
    if (!pen) host.DisableDialogItem(window, f.item);
  }
}

int32_t BrushOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* e = static_cast<BrushOptionsEdit*>(Host().GetDialogUserData(window));
  if (e == nullptr) return 0;
  const HostProcs& host = Host();
  if (code == TM_DIALOG_INIT) {
    InitBrushOptionsDialog(window, *e);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = std::trunc(host.GetDialogItemValue(window, item));
  if (item != 0 && item == e->layout->itemStyle) {
    e->options.style = uint16_t(std::clamp<double>(value, 1, 3));
    return 1;
  }
  if (item != 0 && item == e->layout->itemReservedFlag) {
    e->options.reserved = value != 0 ? 1 : 0;
    return 1;
  }
  if (item != 0 && item == e->layout->itemFadeSteps) {
    e->options.fadeSteps = uint16_t(std::clamp<double>(value, 1, kMaxFadeSteps));
    return 1;
  }
  for (const BrushFlagItem& f : BrushFlagItems(*e->layout)) {
    if (f.item == 0 || f.item != item) continue;
    e->options.*f.flag = value != 0 ? 1 : 0;
    if (f.fade) EnableFadeSteps(window, *e);
    return 1;
  }
  return 0;
}

int16_t SaveBrushOptions(const OptionsLayout& layout, const AirbrushOptions& options) {
  std::vector<uint8_t> bytes;
  StoreOptions(layout, bytes, options);
  return SaveToolSettings(layout.piplId, layout.version, bytes.data(), layout.size);
}

const OptionsLayout& LayoutOrAirbrush(const PaintToolInstance& instance) {
  const OptionsLayout* layout = instance.spec != nullptr ? OptionsLayoutOf(instance.spec->piplId) : nullptr;
  return layout != nullptr ? *layout : kAirbrushLayout;
}

uint32_t LoadOptionField(const uint8_t* p, int8_t at, int width) {
  if (width == 1) return p[at];
  return width == 2 ? LoadLE16(p + at) : LoadLE32(p + at);
}
void StoreOptionField(uint8_t* p, int8_t at, int width, uint32_t value) {
  if (at < 0) return;
  if (width == 1) {
    p[at] = uint8_t(value);
  } else if (width == 2) {
    StoreLE16(p + at, uint16_t(value));
  } else {
    StoreLE32(p + at, value);
  }
}

}  // namespace

const OptionsLayout* OptionsLayoutOf(int32_t piplId) {
  for (const OptionsLayout* layout : kLayouts) {
    if (layout->piplId == piplId) return layout;
  }
  return nullptr;
}

// The fields by their widths: 16-bit fade steps and mode, byte amount, the rest 32-bit.
AirbrushOptions OptionsFrom(const OptionsLayout& l, const std::vector<uint8_t>& bytes) {
  AirbrushOptions o = l.defaults;
  if (bytes.size() < l.size) return o;
  const uint8_t* p = bytes.data();
  if (l.reserved >= 0) o.reserved = LoadLE32(p + l.reserved);
  const auto take = [&](int8_t at, int width, auto& field) {
    if (at >= 0) field = static_cast<std::remove_reference_t<decltype(field)>>(LoadOptionField(p, at, width));
  };
  take(l.fadeSteps, 2, o.fadeSteps);
  take(l.fadeAmount, 4, o.fadeAmount);
  take(l.fadeReserved, 4, o.fadeReserved);
  take(l.fadeSize, 4, o.fadeSize);
  take(l.pressureAmount, 4, o.pressureAmount);
  take(l.pressureReserved, 4, o.pressureReserved);
  take(l.pressureSize, 4, o.pressureSize);
  take(l.brushIndex, 4, o.brushIndex);
  take(l.modeCommand, 2, o.modeCommand);
  take(l.amount, 1, o.amount);
  take(l.style, 2, o.style);
  return o;
}

void StoreOptions(const OptionsLayout& l, std::vector<uint8_t>& bytes, const AirbrushOptions& o) {
  bytes.assign(l.size, 0);
  uint8_t* p = bytes.data();
  StoreOptionField(p, l.reserved, 4, o.reserved);
  StoreOptionField(p, l.fadeSteps, 2, o.fadeSteps);
  StoreOptionField(p, l.fadeAmount, 4, o.fadeAmount);
  StoreOptionField(p, l.fadeReserved, 4, o.fadeReserved);
  StoreOptionField(p, l.fadeSize, 4, o.fadeSize);
  StoreOptionField(p, l.pressureAmount, 4, o.pressureAmount);
  StoreOptionField(p, l.pressureReserved, 4, o.pressureReserved);
  StoreOptionField(p, l.pressureSize, 4, o.pressureSize);
  StoreOptionField(p, l.brushIndex, 4, uint32_t(o.brushIndex));
  StoreOptionField(p, l.modeCommand, 2, uint16_t(o.modeCommand));
  StoreOptionField(p, l.amount, 1, o.amount);
  StoreOptionField(p, l.style, 2, o.style);
}

bool StoredOptionsHold(int32_t piplId, const uint8_t* bytes, uint32_t size) {
  if (const std::optional<bool> fill = FillSettingsHold(piplId, bytes, size)) return *fill;
  const OptionsLayout* layout = OptionsLayoutOf(piplId);
  if (layout == nullptr || layout->fadeSteps < 0 || size < layout->size) return true;
  const int16_t steps = int16_t(LoadLE16(bytes + layout->fadeSteps));
  return steps >= 1 && steps <= kMaxFadeSteps;
}

AirbrushOptions InstanceOptions(const PaintToolInstance& instance) {
  return OptionsFrom(LayoutOrAirbrush(instance), instance.settings);
}

void StoreInstanceOptions(PaintToolInstance& instance, const AirbrushOptions& options) {
  StoreOptions(LayoutOrAirbrush(instance), instance.settings, options);
}

AirbrushOptions AirbrushOptionsFrom(const std::vector<uint8_t>& bytes) { return OptionsFrom(kAirbrushLayout, bytes); }

void StoreAirbrushOptions(std::vector<uint8_t>& bytes, const AirbrushOptions& o) {
  StoreOptions(kAirbrushLayout, bytes, o);
}

void PrepareToolOptions(const OptionsLayout& layout, std::vector<uint8_t>& bytes, bool loaded) {
  AirbrushOptions options = loaded ? OptionsFrom(layout, bytes) : layout.defaults;
  // A stored opacity of 0 is read as full, as the Rubber Stamp's stored files expect.
  if (layout.style >= 0 && options.amount == 0) options.amount = 255;
  if (!PenPressure()) options.pressureAmount = options.pressureReserved = options.pressureSize = 0;
  StoreOptions(layout, bytes, options);
}

void PrepareAirbrushOptions(std::vector<uint8_t>& bytes, bool loaded) {
  PrepareToolOptions(kAirbrushLayout, bytes, loaded);
}

int32_t RunAirbrushOptions(PaintToolInstance& instance) {
  BrushOptionsEdit edit{&LayoutOrAirbrush(instance), InstanceOptions(instance)};
  ToolString title;
  title.FromResource(edit.layout->title);
  DialogRecord record = ToolOptionsDialog(edit.layout->dialog, Guarded<&BrushOptionsProc>, &edit, title.Text());
  if (Host().RunModalDialog(&record) == 1) {
    SaveBrushOptions(*edit.layout, edit.options);
    StoreInstanceOptions(instance, edit.options);
  }
  return 1;
}

void SyncOptionsFromOptionBar(PaintToolInstance& instance) {
  const OptionsLayout& layout = LayoutOrAirbrush(instance);
  AirbrushOptions options = InstanceOptions(instance);
  // Left as they are while the host knows no tool of the module.
  uint16_t bar[3] = {uint16_t(AmountToPercent(options.amount)), uint16_t(-1), uint16_t(options.brushIndex)};
  GetBrushSettings(bar);
  options.brushIndex = int16_t(bar[2]);
  options.amount = PercentToAmount(std::clamp<int32_t>(int16_t(bar[0]), 0, 100));
  if (int16_t(bar[1]) != -1 && layout.modeCommand >= 0) options.modeCommand = int16_t(bar[1]);
  StoreInstanceOptions(instance, options);
  SaveBrushOptions(layout, options);
}

int32_t AmountFromDigitKey(PaintToolInstance& instance, const PaintToolKeyEvent& event) {
  if (event.modifiers != 0 || event.character < '0' || event.character > '9') return 0;
  const int16_t percent = event.character == '0' ? 100 : int16_t(10 * (event.character - '0'));
  SetBrushOption(percent);
  AirbrushOptions options = InstanceOptions(instance);
  options.amount = PercentToAmount(percent);
  StoreInstanceOptions(instance, options);
  return 1;
}

}  // namespace lm::brushwork

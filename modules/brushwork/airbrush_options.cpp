#include "airbrush_options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brush_options.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"

namespace lm::brushwork {
namespace {

constexpr int16_t kOptionsDialog = 5200;
constexpr int32_t kDialogTitle = 18002;
constexpr int32_t kItemFadeSteps = 110, kItemFadeSize = 120, kItemFadeAmount = 130, kItemFadeReserved = 140;
constexpr int32_t kItemFadeGroup = 190, kItemPressureSize = 210, kItemPressureAmount = 220;
constexpr int32_t kItemPressureReserved = 230, kItemPressureGroup = 280;
constexpr int32_t kMaxFadeSteps = 30000;

bool PenPressure() {
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  return utils && utils->IsPenPressureAvailable != nullptr && utils->IsPenPressureAvailable() != 0;
}

void EnableItem(DialogWindow* window, int32_t item, bool enabled) {
  if (enabled) {
    Host().EnableDialogItem(window, item);
  } else {
    Host().DisableDialogItem(window, item);
  }
}

void EnableFadeSteps(DialogWindow* window, const AirbrushOptions& o) {
  EnableItem(window, kItemFadeSteps, o.fadeSize != 0 || o.fadeReserved != 0 || o.fadeAmount != 0);
}

int32_t AirbrushOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* edit = static_cast<AirbrushOptions*>(Host().GetDialogUserData(window));
  if (edit == nullptr) return 0;
  const HostProcs& host = Host();
  if (code == TM_DIALOG_INIT) {
    host.InitPushButtonItem(window, 1);
    host.InitPushButtonItem(window, 2);
    const EditItemSetup steps = WholeNumberField(kItemFadeSteps, 1, kMaxFadeSteps);
    host.InitEditItem(window, &steps);
    for (const int32_t box :
         {kItemFadeSize, kItemFadeReserved, kItemFadeAmount, kItemPressureSize, kItemPressureAmount})
      host.InitCheckBoxItem(window, box);
    host.InitGroupBoxItem(window, kItemFadeGroup);
    host.InitGroupBoxItem(window, kItemPressureGroup);
    host.SetDialogItemRange(window, kItemFadeSteps, 1, kMaxFadeSteps);
    host.SetDialogItemValue(window, kItemFadeSteps, edit->fadeSteps);
    host.SetDialogItemValue(window, kItemFadeSize, edit->fadeSize != 0);
    host.SetDialogItemValue(window, kItemFadeReserved, edit->fadeReserved != 0);
    host.DisableDialogItem(window, kItemFadeReserved);
    host.SetDialogItemValue(window, kItemFadeAmount, edit->fadeAmount != 0);
    EnableFadeSteps(window, *edit);
    const bool pen = PenPressure();
    const struct {
      int32_t item;
      uint32_t value;
    } pressure[] = {{kItemPressureSize, edit->pressureSize},
                    {kItemPressureReserved, edit->pressureReserved},
                    {kItemPressureAmount, edit->pressureAmount}};
    for (const auto& p : pressure) {
      host.SetDialogItemValue(window, p.item, pen && p.value != 0 ? 1.0 : 0.0);
      if (!pen) host.DisableDialogItem(window, p.item);
    }
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = std::trunc(host.GetDialogItemValue(window, item));
  if (item == kItemFadeSteps) {
    edit->fadeSteps = uint16_t(std::clamp<double>(value, 1, kMaxFadeSteps));
    return 1;
  }
  const struct {
    int32_t item;
    uint32_t AirbrushOptions::*flag;
    bool fade;
  } kFlags[] = {
      {kItemFadeSize, &AirbrushOptions::fadeSize, true},
      {kItemFadeAmount, &AirbrushOptions::fadeAmount, true},
      {kItemFadeReserved, &AirbrushOptions::fadeReserved, true},
      {kItemPressureSize, &AirbrushOptions::pressureSize, false},
      {kItemPressureAmount, &AirbrushOptions::pressureAmount, false},
      {kItemPressureReserved, &AirbrushOptions::pressureReserved, false},
  };
  for (const auto& f : kFlags) {
    if (f.item != item) continue;
    edit->*f.flag = value != 0 ? 1 : 0;
    if (f.fade) EnableFadeSteps(window, *edit);
    return 1;
  }
  return 0;
}

int16_t SaveOptions(const AirbrushOptions& options) {
  std::vector<uint8_t> bytes;
  StoreAirbrushOptions(bytes, options);
  return SaveToolSettings(kAirbrushPiplId, kAirbrushSettingsVersion, bytes.data(), kAirbrushOptionsSize);
}

}  // namespace

AirbrushOptions AirbrushOptionsFrom(const std::vector<uint8_t>& bytes) {
  AirbrushOptions o;
  if (bytes.size() < kAirbrushOptionsSize) return o;
  const uint8_t* p = bytes.data();
  o.reserved = LoadLE32(p);
  o.fadeSteps = LoadLE16(p + 4);
  o.fadeAmount = LoadLE32(p + 8);
  o.fadeReserved = LoadLE32(p + 12);
  o.fadeSize = LoadLE32(p + 16);
  o.pressureAmount = LoadLE32(p + 20);
  o.pressureReserved = LoadLE32(p + 24);
  o.pressureSize = LoadLE32(p + 28);
  o.brushIndex = int32_t(LoadLE32(p + 32));
  o.modeCommand = int16_t(LoadLE16(p + 36));
  o.amount = p[38];
  return o;
}

void StoreAirbrushOptions(std::vector<uint8_t>& bytes, const AirbrushOptions& o) {
  bytes.assign(kAirbrushOptionsSize, 0);
  uint8_t* p = bytes.data();
  StoreLE32(p, o.reserved);
  StoreLE16(p + 4, o.fadeSteps);
  StoreLE32(p + 8, o.fadeAmount);
  StoreLE32(p + 12, o.fadeReserved);
  StoreLE32(p + 16, o.fadeSize);
  StoreLE32(p + 20, o.pressureAmount);
  StoreLE32(p + 24, o.pressureReserved);
  StoreLE32(p + 28, o.pressureSize);
  StoreLE32(p + 32, uint32_t(o.brushIndex));
  StoreLE16(p + 36, uint16_t(o.modeCommand));
  p[38] = o.amount;
}

void PrepareAirbrushOptions(std::vector<uint8_t>& bytes, bool loaded) {
  AirbrushOptions options = loaded ? AirbrushOptionsFrom(bytes) : AirbrushOptions{};
  if (!PenPressure()) options.pressureAmount = options.pressureReserved = options.pressureSize = 0;
  StoreAirbrushOptions(bytes, options);
}

int32_t RunAirbrushOptions(PaintToolInstance& instance) {
  AirbrushOptions edit = AirbrushOptionsFrom(instance.settings);
  ToolString title;
  title.FromResource(kDialogTitle);
  DialogRecord record = ToolOptionsDialog(kOptionsDialog, Guarded<&AirbrushOptionsProc>, &edit, title.Text());
  if (Host().RunModalDialog(&record) == 1) {
    SaveOptions(edit);
    StoreAirbrushOptions(instance.settings, edit);
  }
  return 1;
}

void SyncOptionsFromOptionBar(PaintToolInstance& instance) {
  AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
  // Left as they are while the host knows no tool of the module.
  uint16_t bar[3] = {uint16_t(AmountToPercent(options.amount)), uint16_t(-1), uint16_t(options.brushIndex)};
  GetBrushSettings(bar);
  options.brushIndex = int16_t(bar[2]);
  options.amount = PercentToAmount(std::clamp<int32_t>(int16_t(bar[0]), 0, 100));
  if (int16_t(bar[1]) != -1) options.modeCommand = int16_t(bar[1]);
  StoreAirbrushOptions(instance.settings, options);
  SaveOptions(options);
}

int32_t AmountFromDigitKey(PaintToolInstance& instance, const PaintToolKeyEvent& event) {
  if (event.modifiers != 0 || event.character < '0' || event.character > '9') return 0;
  const int16_t percent = event.character == '0' ? 100 : int16_t(10 * (event.character - '0'));
  SetBrushOption(percent);
  AirbrushOptions options = AirbrushOptionsFrom(instance.settings);
  options.amount = PercentToAmount(percent);
  StoreAirbrushOptions(instance.settings, options);
  return 1;
}

}  // namespace lm::brushwork

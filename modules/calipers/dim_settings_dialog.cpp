#include "dim_settings_dialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "dim_dialog_fields.h"
#include "dim_standards_dialog.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

using Kind = DialogItemKind;

constexpr int32_t kStrTitle = 2015;
constexpr int32_t kStrUnitLabelBase = 2109;
constexpr int16_t kFractions = 6;
// The angular family shows its notations after the four length units.
constexpr int32_t kAngularUnitOffset = 4;

constexpr DialogItemTemplate kItems[] = {
    {Kind::kText, 3101, {8, 8, 24, 100}, "Dimension type"},
    {Kind::kPopup, kSetType, {6, 104, 26, 220}},
    {Kind::kGroupBox, 3102, {32, 6, 100, 220}, "Style"},
    {Kind::kCheckBox, kSetArrowsInside, {44, 14, 60, 120}, "Arrows inside"},
    {Kind::kCheckBox, kSetCenterText, {62, 14, 78, 120}, "Center text"},
    {Kind::kCheckBox, kSetFrameText, {80, 14, 96, 120}, "Frame text"},
    {Kind::kText, 3103, {106, 8, 122, 100}, "Text display"},
    {Kind::kPopup, kSetTextDisplay, {104, 104, 124, 220}},
    {Kind::kText, 3104, {128, 8, 144, 100}, "Leading character"},
    {Kind::kPopup, kSetLeader, {126, 104, 146, 220}},
    {Kind::kText, 3105, {150, 8, 166, 100}, "R,D symbols"},
    {Kind::kPopup, kSetSymbols, {148, 104, 168, 220}},
    {Kind::kText, 3106, {172, 8, 188, 100}, "Precision"},
    {Kind::kPopup, kSetPrecision, {170, 104, 190, 220}},
    {Kind::kText, 3107, {194, 8, 210, 100}, "Tolerance:"},
    {Kind::kPopup, kSetTolerance, {192, 104, 212, 220}},
    {Kind::kEdit, kSetTolerancePlus, {214, 104, 232, 160}},
    {Kind::kEdit, kSetToleranceMinus, {214, 164, 232, 220}},
    {Kind::kGroupBox, 2058, {238, 6, 240, 340}},
    {Kind::kCheckBox, kSetCustomUnits, {246, 8, 262, 120}, "Custom units"},
    {Kind::kPopup, kSetUnit, {246, 124, 266, 240}},
    {Kind::kText, 3108, {272, 8, 288, 60}, "Scale:"},
    {Kind::kEdit, kSetScaleFrom, {270, 64, 288, 120}},
    {Kind::kText, kSetUnitLabel, {272, 124, 288, 170}, "in. = "},
    {Kind::kEdit, kSetScaleTo, {270, 174, 288, 230}},
    {Kind::kCombo, kSetSymbol, {270, 236, 290, 300}},
    {Kind::kButton, kSetStandards, {300, 8, 320, 100}, "Standards"},
    {Kind::kButton, 2, {300, 200, 320, 264}, "Cancel"},
    {Kind::kButton, 1, {300, 272, 320, 336}, "OK"},
};
constexpr DialogTemplate kTemplate = {kSetDialog, "Dimensioning", 344, 328, ResourceList(kItems)};

constexpr MenuItemTemplate kUnitItems[] = {{1, "Inch"},    {2, "Pixel"}, {3, "Centimeter"},  {4, "Pica"},
                                           {5, "Degrees"}, {6, "Deg-'"}, {7, "Deg-Min-Sec"}, {8, "Radians"}};
constexpr MenuTemplate kUnitMenu = {kSetUnitMenu, "CustomUnitMenu", ResourceList(kUnitItems)};
constexpr MenuItemTemplate kSymbolItems[] = {
    {1, "\""}, {2, "in."}, {3, "pt."}, {4, "cm."}, {5, "mm"},    {6, "m"},    {7, "pica"},
    {8, "ft"}, {9, "'"},   {10, "yd"}, {11, "km"}, {12, "\xB0"}, {13, "deg"}, {14, "rad"},
};
constexpr MenuTemplate kSymbolMenu = {kSetSymbolMenu, "CustomSymbolMenu", ResourceList(kSymbolItems)};

struct Session {
  DimToolData data;
  MenuHandle unitMenu = nullptr;
  MenuHandle symbolMenu = nullptr;
};

HostProcs& H() { return Host(); }

FormatFamily FamilyOf(const Session& session) {
  const FormatFamily family = FormatFamilyOf(session.data.toolNumber);
  return family == kFamilyNone ? kFamilyLinear : family;
}
DimFormat& Block(Session& session) { return session.data.formats[FamilyOf(session)]; }

int32_t UnitOffset(const Session& session) { return FamilyOf(session) == kFamilyAngular ? kAngularUnitOffset : 0; }

void Popup(DialogWindow* window, int16_t item, int32_t firstString, int32_t lastString) {
  MenuHandle menu = H().NewMenu("kDimSettings", 0, 0);
  for (int32_t id = firstString; id <= lastString; ++id) {
    const std::string text = ToolString().FromResource(id).Text();
    H().InsertItemIntoMenu(menu, H().NewMenuItem(text.c_str(), 0, id - firstString + 1), 0);
  }
  InitMenuItem(window, item, menu, item == kSetSymbol);
}

void Enable(DialogWindow* window, int16_t item, bool on) {
  if (on) {
    H().EnableDialogItem(window, item);
  } else {
    H().DisableDialogItem(window, item);
  }
}

void EnableMenuEntries(MenuHandle menu, int32_t first, int32_t last, bool on) {
  if (menu == nullptr) return;
  for (int32_t i = first; i <= last; ++i)
    if (MenuHandle entry = H().GetMenuItem(menu, i)) H().SetMenuItemEnabled(entry, on ? 1 : 0);
}

constexpr std::initializer_list<int16_t> kFamilyItems = {
    kSetArrowsInside, kSetCenterText, kSetFrameText,     kSetTextDisplay,    kSetLeader,
    kSetSymbols,      kSetTolerance,  kSetTolerancePlus, kSetToleranceMinus, kSetCustomUnits,
    kSetUnit,         kSetScaleFrom,  kSetScaleTo,       kSetSymbol,         kSetStandards};

void ShowUnitLabel(DialogWindow* window) {
  const auto entry = int32_t(H().GetDialogItemValue(window, kSetUnit));
  H().SetDialogItemText(window, kSetUnitLabel, ToolString().FromResource(kStrUnitLabelBase + entry).Text());
}

std::string SymbolText(const DimFormat& format) {
  uint8_t copy[sizeof format.customSymbol];
  std::memcpy(copy, format.customSymbol, sizeof copy);
  copy[0] = std::min<uint8_t>(copy[0], uint8_t(sizeof copy - 1));
  return std::string(reinterpret_cast<const char*>(copy + 1), copy[0]);
}

void ReadSymbol(DialogWindow* window, DimFormat& format) {
  char text[20] = {};
  H().GetDialogItemText(window, kSetSymbol, text, sizeof text);
  std::memset(format.customSymbol, 0, sizeof format.customSymbol);
  std::memcpy(format.customSymbol, text, std::strlen(text));
  H().ToLengthPrefixedString(format.customSymbol);
}

// Object information keeps the tolerance items disabled.
void ToleranceDisplay(DialogWindow* window, const DimFormat& format, bool locked) {
  H().SetDialogItemValue(window, kSetTolerancePlus, FixedToDouble(format.tolerancePlus));
  H().SetDialogItemValue(window, kSetToleranceMinus, FixedToDouble(format.toleranceMinus));
  const bool fractions = int32_t(H().GetDialogItemValue(window, kSetPrecision)) == kFractions;
  if (fractions) H().SetDialogItemValue(window, kSetTolerance, kToleranceNone);
  const uint16_t kind = fractions ? uint16_t(kToleranceNone) : format.toleranceKind;
  Enable(window, kSetTolerance, !fractions && !locked);
  Enable(window, kSetTolerancePlus, kind != kToleranceNone && !locked);
  Enable(window, kSetToleranceMinus, kind != kToleranceNone && kind != kToleranceOne && !locked);
}

void EnableCustomItems(DialogWindow* window, bool on) {
  for (int16_t item : {kSetScaleFrom, kSetScaleTo, kSetUnit, kSetSymbol}) Enable(window, item, on);
}

void LoadControls(DialogWindow* window, Session& session) {
  const FormatFamily family = FamilyOf(session);
  const bool objectInfo = family == kFamilyObjectInfo;
  const DimFormat& format = Block(session);
  if (!objectInfo)
    for (int16_t item : kFamilyItems) H().EnableDialogItem(window, item);
  H().SetDialogItemValue(window, kSetType, family + 1);
  H().EnableDialogItem(window, kSetType);
  const bool angular = family == kFamilyAngular;
  EnableMenuEntries(session.unitMenu, 1, 4, !angular);
  EnableMenuEntries(session.unitMenu, 5, 8, angular);
  EnableMenuEntries(session.symbolMenu, 1, 11, !angular);
  EnableMenuEntries(session.symbolMenu, 12, 14, angular);
  H().SetDialogItemValue(window, kSetTextDisplay, format.textDisplay);
  Enable(window, kSetTextDisplay, family == kFamilyLinear);
  H().SetDialogItemValue(window, kSetLeader, format.leaderSide);
  Enable(window, kSetLeader, !angular);
  H().SetDialogItemValue(window, kSetSymbols, format.symbolPlacement);
  Enable(window, kSetSymbols, family != kFamilyLinear && !angular);
  H().SetDialogItemValue(window, kSetPrecision, format.precision);
  H().SetDialogItemValue(window, kSetTolerance, format.toleranceKind);
  ToleranceDisplay(window, format, objectInfo);
  H().SetDialogItemValue(window, kSetUnit, format.customUnit + UnitOffset(session));
  ShowUnitLabel(window);
  H().SetDialogItemText(window, kSetSymbol, SymbolText(format).c_str());
  H().SetDialogItemValue(window, kSetScaleFrom, FixedToDouble(format.scaleFrom));
  H().SetDialogItemValue(window, kSetScaleTo, FixedToDouble(format.scaleTo));
  if (objectInfo) {
    for (int16_t item : {kSetTextDisplay, kSetLeader, kSetSymbols, kSetTolerance})
      H().SetDialogItemValue(window, item, 1);
    H().SetDialogItemValue(window, kSetCustomUnits, 0);
    H().SetDialogItemValue(window, kSetFrameText, 0);
    const int32_t unit = ModuleHostGlobals->hostModeValue != 0 ? 3 : 1;
    H().SetDialogItemValue(window, kSetUnit, unit);
    for (int16_t item : kFamilyItems) H().DisableDialogItem(window, item);
  } else {
    H().SetDialogItemValue(window, kSetArrowsInside, format.arrowsInside != 0);
    H().SetDialogItemValue(window, kSetCenterText, format.centerText != 0);
    H().SetDialogItemValue(window, kSetFrameText, format.frameText != 0);
    H().SetDialogItemValue(window, kSetCustomUnits, format.customUnitsOn != 0);
  }
  EnableCustomItems(window, format.customUnitsOn != 0);
}

void InitDialog(DialogWindow* window, Session& session) {
  Popup(window, kSetType, 481, 484);
  for (int16_t item : {kSetArrowsInside, kSetCenterText, kSetFrameText, kSetCustomUnits})
    H().InitCheckBoxItem(window, item);
  Popup(window, kSetTextDisplay, 600, 604);
  Popup(window, kSetLeader, 700, 703);
  Popup(window, kSetSymbols, 750, 752);
  Popup(window, kSetPrecision, 800, 805);
  Popup(window, kSetTolerance, 850, 853);
  InitNumberField(window, kSetTolerancePlus, 0, 9999, 0.1, 4);
  InitNumberField(window, kSetToleranceMinus, -9999, 0, 0.1, 4);
  H().InitGroupBoxItem(window, 2058);
  Popup(window, kSetUnit, 900, 907);
  InitNumberField(window, kSetScaleFrom, 0.1, 1000, 1.0, 2);
  InitNumberField(window, kSetScaleTo, 0.1, 1000, 1.0, 2);
  H().InitTextItem(window, kSetUnitLabel);
  // The symbol list is strings 950 to 963 whatever the edition.
  Popup(window, kSetSymbol, 950, 963);
  for (int32_t item : {int32_t(kSetStandards), 2, 1}) H().InitPushButtonItem(window, item);
  // A menu that does not load leaves the string list in place.
  auto attach = [&](int16_t item, int16_t id, MenuHandle& kept) {
    MenuHandle menu = H().LoadMenuResource(ModuleInstance, id, kDimensionOwner);
    if (menu == nullptr) return;
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = item;
    if (H().SetDialogItemSource(window, item, &source) != 0) kept = menu;
  };
  attach(kSetUnit, kSetUnitMenu, session.unitMenu);
  attach(kSetSymbol, kSetSymbolMenu, session.symbolMenu);
  LoadControls(window, session);
  Block(session).customUnit = uint16_t(int32_t(H().GetDialogItemValue(window, kSetUnit)) - UnitOffset(session));
}

void ReadOnOk(DialogWindow* window, DimFormat& format) {
  if (format.toleranceKind != kToleranceNone)
    format.tolerancePlus = DoubleToFixed(H().GetDialogItemValue(window, kSetTolerancePlus));
  if (format.toleranceKind != kToleranceNone && format.toleranceKind != kToleranceOne)
    format.toleranceMinus = DoubleToFixed(H().GetDialogItemValue(window, kSetToleranceMinus));
  if (H().GetDialogItemValue(window, kSetCustomUnits) != 0) {
    format.scaleFrom = DoubleToFixed(H().GetDialogItemValue(window, kSetScaleFrom));
    format.scaleTo = DoubleToFixed(H().GetDialogItemValue(window, kSetScaleTo));
    ReadSymbol(window, format);
  }
}

int32_t ItemHit(DialogWindow* window, int32_t item, Session& session) {
  DimFormat& format = Block(session);
  auto value = [&] { return int32_t(H().GetDialogItemValue(window, item)); };
  switch (item) {
    case kSetType: {
      static constexpr int16_t kTools[] = {1, 13, 12, 16};
      const int32_t chosen = value();
      if (chosen >= 1 && chosen <= 4 && chosen != FamilyOf(session) + 1) {
        session.data.toolNumber = kTools[chosen - 1];
        LoadControls(window, session);
      }
      return 1;
    }
    case kSetArrowsInside: format.arrowsInside = format.arrowsInside != 0 ? 0 : 1; return 1;
    case kSetCenterText: format.centerText = format.centerText != 0 ? 0 : 1; return 1;
    case kSetFrameText: format.frameText = format.frameText != 0 ? 0 : 1; return 1;
    case kSetCustomUnits:
      format.customUnitsOn = format.customUnitsOn != 0 ? 0 : 1;
      EnableCustomItems(window, format.customUnitsOn != 0);
      return 1;
    case kSetTextDisplay: format.textDisplay = uint16_t(value()); return 1;
    case kSetLeader: format.leaderSide = uint16_t(value()); return 1;
    case kSetSymbols: format.symbolPlacement = uint16_t(value()); return 1;
    case kSetTolerance:
      format.toleranceKind = uint16_t(value());
      ToleranceDisplay(window, format, FamilyOf(session) == kFamilyObjectInfo);
      return 1;
    case kSetPrecision:
      format.precision = uint16_t(value());
      if (format.precision == kFractions) format.toleranceKind = kToleranceNone;
      ToleranceDisplay(window, format, FamilyOf(session) == kFamilyObjectInfo);
      return 1;
    case kSetTolerancePlus: format.tolerancePlus = DoubleToFixed(H().GetDialogItemValue(window, item)); return 1;
    case kSetToleranceMinus: format.toleranceMinus = DoubleToFixed(H().GetDialogItemValue(window, item)); return 1;
    case kSetUnit:
      ShowUnitLabel(window);
      format.customUnit = uint16_t(value() - UnitOffset(session));
      return 1;
    case kSetSymbol: ReadSymbol(window, format); return 1;
    case kSetScaleFrom: format.scaleFrom = DoubleToFixed(H().GetDialogItemValue(window, item)); return 1;
    case kSetScaleTo: format.scaleTo = DoubleToFixed(H().GetDialogItemValue(window, item)); return 1;
    case kSetStandards:
      if (H().CommitDialogEdits(window, 1) != 0) EditDimStandards(session.data);
      return 1;
    case 1: ReadOnOk(window, format); return 0;
    default: return 0;
  }
}

int32_t SettingsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* session = static_cast<Session*>(H().GetDialogUserData(window));
  if (session == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitDialog(window, *session);
    return 1;
  }
  if (code == TM_DIALOG_ITEM_HIT) return ItemHit(window, item, *session);
  // Typed texts of the symbol combo are kept as they come.
  if (code == TM_DIALOG_CHANGED && item == kSetSymbol) ReadSymbol(window, Block(*session));
  return 0;
}

}  // namespace

uint8_t EditDimSettings(DimToolData* data) {
  if (data == nullptr) return 0;
  Session session{*data};
  // The title as the settings window has always shown it: 29 characters at most.
  const std::string title = std::string(ToolString().FromResource(kStrTitle).Text()).substr(0, 29);
  DialogRecord dialog = ModuleDialogRecord(kSetDialog, Guarded<&SettingsProc>, &session, title.c_str());
  dialog.flags[0] = 1;
  if (H().RunModalDialog(&dialog) != 1) return 0;
  *data = session.data;
  DimStandard& current = Working().workingStandard;
  current = data->standard;
  ScaleStandardLengths(current);
  return 1;
}

const DialogTemplate& SettingsDialogTemplate() { return kTemplate; }
const MenuTemplate& UnitMenuTemplate() { return kUnitMenu; }
const MenuTemplate& SymbolMenuTemplate() { return kSymbolMenu; }

}  // namespace lm::calipers

// The Document Setup dialog: it edits the command's record only; OK writes
// the final values into it and marks it accepted.
#include <algorithm>
#include <cstdio>

#include "dialog_fields.h"
#include "document_setup.h"
#include "layout_ids.h"
#include "layout_text.h"
#include "palette/row_drawing.h"
#include "palettekit/pane_drawing.h"
#include "platform/gdi.h"
#include "sdk/services/document_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int16_t kUnitsItem = 410, kLayoutItem = 414, kFacingItem = 434, kSizeItem = 411, kWidthItem = 415,
                  kHeightItem = 416, kSwapItem = 405, kPageWidthText = 424, kPageHeightText = 425, kPreviewItem = 435,
                  kTopItem = 419, kBottomItem = 420, kLeftItem = 417, kRightItem = 418, kLeftLabel = 430,
                  kRightLabel = 431, kColorItem = 512, kWidthPicture = 432, kHeightPicture = 433, kMarginsGroup = 439,
                  kSizeGroup = 426;
// The pictures beside the width and height fields, and of each layout in the
// preview: single pages, facing pages (2), facing pages (1), then the tent
// card, greeting card and quarter fold.
constexpr int32_t kWidthBitmap = 610, kHeightBitmap = 612;
constexpr int32_t kFullPageBitmaps[] = {603, 605, 604}, kFoldedBitmaps[] = {600, 601, 602};
constexpr int16_t kMarginItems[] = {kTopItem, kBottomItem, kLeftItem, kRightItem};  // the record's order
constexpr int16_t kPageOnlyItems[] = {309,         kLayoutItem, kFacingItem, 439, kLeftItem, kRightItem, kTopItem,
                                      kBottomItem, kLeftLabel,  kRightLabel, 304, 305,       438,        kPreviewItem};
constexpr uint32_t kSheetUnitCodes[] = {kSetupInches, kSetupPoints,       kSetupCentimeters, kSetupPicas,
                                        kSetupPixels, kSetupPrinterPages, kSetupRulerUnits};
constexpr uint32_t kUnitCodes[] = {kSetupInches, kSetupPoints, kSetupCentimeters,
                                   kSetupPicas,  kSetupPixels, kSetupRulerUnits};

DocumentSetupState& SetupOf(DialogWindow* dialog) {
  return *static_cast<DocumentSetupState*>(Host().GetDialogUserData(dialog));
}

bool IsVerticalSetupItem(int16_t item) {
  return item == kHeightItem || item == kTopItem || item == kBottomItem || item == kPageHeightText;
}

double SetupFactor(const DocumentSetupState& state, uint32_t units, int16_t item) {
  return UnitFactor(units, state.documentType, IsVerticalSetupItem(item));
}

// The table index of a document type (1 sheets, 2 pages, 3 slides), and the
// place of its size position in the record (sheets, slides, pages).
const std::vector<SheetSize>& SizeTableOf(const DocumentSetupState& state) {
  return state.sizeTables[state.documentType - 1];
}
int32_t& SizePositionOf(DocumentSetupState& state) {
  return state.sizePositions[state.documentType == kLayoutSheets ? 0 : state.documentType == kLayoutSlides ? 1 : 2];
}
MenuHandle SetupUnitsMenu(const DocumentSetupState& state) {
  return state.documentType == kLayoutSheets ? state.drawingUnitsMenu : state.unitsMenu;
}
bool IsSlidesDocument(const DocumentSetupState& state) { return state.documentType == kLayoutSlides; }
bool IsPagesDocument(const DocumentSetupState& state) { return state.documentType == kLayoutPages; }

double MinimumSheetSize(uint32_t units, bool sheets) {
  const bool fine = units == kSetupInches || units == kSetupPixels || (sheets && units == kSetupPrinterPages);
  return fine ? 0.1 : 1.0;
}

// Shows `points` in the field in the dialog's units, within its limits; the
// width and height keep their points at full precision.
void SetFieldInUnits(DialogWindow* dialog, int16_t item, double points) {
  DocumentSetupState& state = SetupOf(dialog);
  double value = points / SetupFactor(state, state.units, item);
  const bool size = item == kWidthItem || item == kHeightItem;
  if (size && state.units == kSetupPixels && value < 0.1) value = 0.1;
  if (!size && value < 0) value = 0;
  value = std::min(value, MaxFieldValue(state.units, state.documentType, IsVerticalSetupItem(item)));
  Host().SetDialogItemValue(dialog, item, value);
  if (item == kWidthItem) state.widthPoints = points;
  if (item == kHeightItem) state.heightPoints = points;
}

double GetFieldInPoints(DialogWindow* dialog, int16_t item) {
  const DocumentSetupState& state = SetupOf(dialog);
  if (item == kWidthItem) return state.widthPoints;
  if (item == kHeightItem) return state.heightPoints;
  return Host().GetDialogItemValue(dialog, item) * SetupFactor(state, state.units, item);
}

void SetSetupLimits(DialogWindow* dialog) {
  const DocumentSetupState& state = SetupOf(dialog);
  const double minimum = MinimumSheetSize(state.units, state.documentType == kLayoutSheets);
  for (const int16_t item : {kWidthItem, kHeightItem, kTopItem, kBottomItem, kLeftItem, kRightItem}) {
    if (item == kWidthItem || item == kHeightItem) Host().SetDialogItemMinValue(dialog, item, minimum);
    Host().SetDialogItemMaxValue(dialog, item,
                                 MaxFieldValue(state.units, state.documentType, IsVerticalSetupItem(item)));
  }
}

void UpdateOrientation(DialogWindow* dialog) {
  const DocumentSetupState& state = SetupOf(dialog);
  Host().SetDialogItemValue(dialog, kSwapItem, state.widthPoints <= state.heightPoints ? 1.0 : 2.0);
}

// The page the sheet gives, in the dialog's units.
void UpdatePageSizeTexts(DialogWindow* dialog) {
  const DocumentSetupState& state = SetupOf(dialog);
  double width = state.widthPoints, height = state.heightPoints;
  if (state.layout >= 1) height /= 2;
  if (state.layout >= 2) width /= 2;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", width / SetupFactor(state, state.units, kPageWidthText));
  Host().SetDialogItemText(dialog, kPageWidthText, text);
  std::snprintf(text, sizeof text, "%.2f", height / SetupFactor(state, state.units, kPageHeightText));
  Host().SetDialogItemText(dialog, kPageHeightText, text);
}

void LockSizeFields(DialogWindow* dialog, bool locked) {
  EnableItem(dialog, kWidthItem, !locked);
  EnableItem(dialog, kHeightItem, !locked);
}

void FillSizeFields(DialogWindow* dialog) {
  const DocumentSetupState& state = SetupOf(dialog);
  const double width = state.widthPoints, height = state.heightPoints;
  SetFieldInUnits(dialog, kWidthItem, width);
  SetFieldInUnits(dialog, kHeightItem, height);
}

void SetMarginLabels(DialogWindow* dialog, bool facing) {
  Host().SetDialogItemText(dialog, kRightLabel, ModuleText(facing ? kStrInsideMargin : kStrRightMargin));
  Host().SetDialogItemText(dialog, kLeftLabel, ModuleText(facing ? kStrOutsideMargin : kStrLeftMargin));
}

void SelectSetupEntry(DialogWindow* dialog, int16_t item, int32_t entry) {
  Host().SetDialogItemValue(dialog, item, double(entry));
}

void RelabelSizeMenus(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  const uint32_t unit = LabelUnitsForPosition(int32_t(Host().GetDialogItemValue(dialog, kUnitsItem)));
  for (int32_t type = 0; type < 3; ++type) {
    if (state.sizeMenus[type] == nullptr) continue;
    StripSizeMenuLabels(state.sizeMenus[type], state.sizeTables[type]);
    SetSizeMenuLabels(state.sizeMenus[type], state.sizeTables[type], unit);
  }
  Host().UpdateDialogItem(dialog, kSizeItem);
}

MenuHandle NewSetupListMenu(const char* name, uint32_t id, const char* type,
                            const std::vector<uint32_t>& commands = {}) {
  MenuHandle menu = Host().NewMenu(name, 0, 0);
  if (menu != nullptr) AppendResourceNames(menu, id, type, commands);
  return menu;
}

void AttachSetupMenu(DialogWindow* dialog, int16_t item, MenuHandle menu) {
  ItemSource source{};
  source.menu = menu;
  source.itemId = item;
  Host().InitPopupItem(dialog, item, &source);
}

// The size lists of the three types (labelled), the two units lists with
// their unit codes as commands; -108 for a list that cannot be made (those
// made before it stay, for the closing to dispose).
int32_t BuildSetupMenus(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  const uint32_t unit = LabelUnitsForPosition(int32_t(Host().GetDialogItemValue(dialog, kUnitsItem)));
  for (int32_t type = 1; type <= 3; ++type) {
    MenuHandle menu = NewSetupListMenu("kDocumentSizeList", kSizeListBase + uint32_t(type), "PAGENAMES");
    if (menu == nullptr) return kResultOutOfMemory;
    SetSizeMenuLabels(menu, state.sizeTables[type - 1], unit);
    state.sizeMenus[type - 1] = menu;
  }
  state.drawingUnitsMenu = NewSetupListMenu("kRulerUnitsPopup", kUnitNamesId, "ILLRULERUNITS",
                                            {std::begin(kSheetUnitCodes), std::end(kSheetUnitCodes)});
  if (state.drawingUnitsMenu == nullptr) return kResultOutOfMemory;
  state.drawingUnitsPos = 1;
  state.unitsMenu =
      NewSetupListMenu("kRulerUnitsPopup", kUnitNamesId, "RULERUNITS", {std::begin(kUnitCodes), std::end(kUnitCodes)});
  if (state.unitsMenu == nullptr) return kResultOutOfMemory;
  state.unitsPos = 1;
  return 0;
}

// The entry of the units list whose command is `units` (0 when none).
int32_t UnitsEntry(const DocumentSetupState& state, uint32_t units) {
  MenuHandle menu = SetupUnitsMenu(state);
  const int32_t count = menu != nullptr ? Host().CountMenuItems(menu) : 0;
  for (int32_t i = 1; i <= count; ++i)
    if (uint32_t(Host().GetMenuItemCommand(Host().GetMenuItem(menu, i))) == units) return i;
  return 0;
}

void SyncUnitsPositions(DocumentSetupState& state, int32_t position) {
  if (state.documentType == kLayoutSheets) {
    if (position < 1 || position > 7) return;
    state.drawingUnitsPos = position;
    if (position == 7) state.unitsPos = 6;
    if (position <= 5) state.unitsPos = position;
    return;
  }
  if (position < 1 || position > 6) return;
  state.unitsPos = position;
  state.drawingUnitsPos = position == 6 ? 7 : position;
}

// A table size equal to the sheet (either way round except in slide
// documents) is selected and locks the fields; otherwise "Custom".
bool MatchSizeInTable(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  const std::vector<SheetSize>& table = SizeTableOf(state);
  const auto n = int32_t(table.size());
  int32_t width = Host().RoundFixedToShort(state.pageWidth), height = Host().RoundFixedToShort(state.pageHeight);
  if (!IsSlidesDocument(state) && width > height) std::swap(width, height);
  for (int32_t i = 0; i < n; ++i) {
    const SheetSize& size = table[size_t(i)];
    if (size.width != width || size.height != height) continue;
    SizePositionOf(state) = i;
    SelectSetupEntry(dialog, kSizeItem, i + 1);
    return true;
  }
  SelectSetupEntry(dialog, kSizeItem, IsSlidesDocument(state) ? n + 3 : n + 2);
  return false;
}

// The margins (and the preview above them) are for page documents only: the
// other documents get the dialog without that column, OK and Cancel moved
// with its edge.
void FitDialogToType(DialogWindow* dialog) {
  const DocumentSetupState& state = SetupOf(dialog);
  Rect16 window{}, margins{}, size{};
  Host().GetDialogItemRect(dialog, 0, &window);
  Host().GetDialogItemRect(dialog, kMarginsGroup, &margins);
  Host().GetDialogItemRect(dialog, kSizeGroup, &size);
  const int16_t width = int16_t(window.right - window.left), column = int16_t(margins.right - size.right);
  const bool pages = IsPagesDocument(state);
  if (!pages && margins.right < width) {
    window.right = int16_t(window.right - column);
    for (const int16_t button : {1, 2}) {
      Rect16 place{};
      Host().GetDialogItemRect(dialog, button, &place);
      place.left = int16_t(place.left - column), place.right = int16_t(place.right - column);
      Host().MoveDialogItem(dialog, button, &place);
    }
  } else if (pages && width < margins.right) {
    window.right = int16_t(window.right + column);
  } else {
    return;
  }
  Host().MoveDialogItem(dialog, 0, &window);
}

void EnableItemsForType(DialogWindow* dialog) {
  const DocumentSetupState& state = SetupOf(dialog);
  const bool pages = IsPagesDocument(state);
  for (const int16_t item : kPageOnlyItems) EnableItem(dialog, item, pages);
  if (pages) {
    Host().ShowDialogItem(dialog, kPreviewItem);
  } else {
    Host().HideDialogItem(dialog, kPreviewItem);
  }
  if (!pages) return;
  Host().DisableDialogItem(dialog, kFacingItem);
  if (state.layout != 0) return;
  Host().EnableDialogItem(dialog, kFacingItem);
  Host().SetDialogItemValue(dialog, kFacingItem, state.facingPages == 2 ? 1.0 : 0.0);
  DocumentService& document = *Services().document;
  if (document.HasDocumentTransform() != 0 && document.GetDocumentTransform(nullptr) != 0)
    Host().DisableDialogItem(dialog, kFacingItem);
}

void SetUpNumberField(DialogWindow* dialog, int16_t item, double minimum) {
  EditItemSetup setup{};
  setup.kind = kEditKindNumber;
  setup.itemId = item;
  setup.minimum = DoubleToFixed(minimum);
  setup.maximum = 0x7FFFFFFF;
  setup.step = DoubleToFixed(0.25);
  setup.decimals = 3;
  Host().InitEditItem(dialog, &setup);
}

void InitSetupDialog(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  for (const int16_t item : {kLayoutItem, kSizeItem, kUnitsItem}) AttachSetupMenu(dialog, item, nullptr);
  Host().InitCheckBoxItem(dialog, kFacingItem);
  for (const int16_t item : {kHeightItem, kWidthItem}) SetUpNumberField(dialog, item, 1.0);
  for (const int16_t item : kMarginItems) SetUpNumberField(dialog, item, 0.0);
  for (const int16_t item : {kSwapItem, kWidthPicture, kHeightPicture}) Host().InitUserDrawnItem(dialog, item);
  for (int32_t& position : state.sizePositions) position = 0;
  if (BuildSetupMenus(dialog) == 0) {
    AttachSetupMenu(dialog, kSizeItem, state.sizeMenus[state.documentType - 1]);
    AttachSetupMenu(dialog, kUnitsItem, SetupUnitsMenu(state));
    SelectSetupEntry(dialog, kUnitsItem, state.documentType == kLayoutSheets ? state.drawingUnitsPos : state.unitsPos);
  }
  FitDialogToType(dialog);
  EnableItemsForType(dialog);
  state.layoutMenu = NewSetupListMenu("kLayoutTypeList", kLayoutNamesId, "LAYOUTTYPES");
  AttachSetupMenu(dialog, kLayoutItem, state.layoutMenu);
  if (state.facingPages != 0) Host().DisableDialogItem(dialog, kFacingItem);

  const auto n = int32_t(SizeTableOf(state).size());
  SizePositionOf(state) = n + 1;
  bool locked = false;
  if (state.documentType == kLayoutSheets && state.units == kSetupPixels) {
    SelectSetupEntry(dialog, kSizeItem, 27);
    Host().DisableDialogItem(dialog, kSizeItem);
  } else if (state.sizeChoice == kSizeFromPrinter) {
    SizePositionOf(state) = IsSlidesDocument(state) ? n + 1 : n;
    SelectSetupEntry(dialog, kSizeItem, SizePositionOf(state) + 1);
    SetSizeFromPrinter(&state);
    locked = true;
  } else if (state.sizeChoice == kSizeFromScreen && IsSlidesDocument(state)) {
    SizePositionOf(state) = n;
    SelectSetupEntry(dialog, kSizeItem, n + 1);
    SetSizeFromScreen(&state);
  } else if (state.sizeChoice == kSizeFromScreen || state.sizeChoice == kSizeCustom) {
    state.sizeChoice = kSizeCustom;
    SizePositionOf(state) = IsSlidesDocument(state) ? n + 2 : n + 1;
    SelectSetupEntry(dialog, kSizeItem, SizePositionOf(state) + 1);
  } else {
    locked = MatchSizeInTable(dialog);
  }
  const int32_t entry = UnitsEntry(state, state.units);
  if (entry > 0) {
    SelectSetupEntry(dialog, kUnitsItem, entry);
    SyncUnitsPositions(state, entry);
  }
  SelectSetupEntry(dialog, kLayoutItem, state.layout + 1);
  // The lists were labelled before the units list showed its entry.
  RelabelSizeMenus(dialog);
  SetSetupLimits(dialog);
  UpdateOrientation(dialog);
  FillSizeFields(dialog);
  LockSizeFields(dialog, locked);
  if (IsPagesDocument(state)) {
    for (int32_t i = 0; i < 4; ++i) SetFieldInUnits(dialog, kMarginItems[i], FixedToDouble(state.margins[i]));
    Host().SetDialogItemValue(dialog, kFacingItem, state.facingPages != 0 ? 1.0 : 0.0);
    SetMarginLabels(dialog, state.facingPages != 0);
  }
  UpdatePageSizeTexts(dialog);
  UpdateOrientation(dialog);
  if (state.layout != 0) {
    Host().SetDialogItemValue(dialog, kFacingItem, 0.0);
    state.facingPages = 0;
  }
  if (state.facingPages != 0) Host().DisableDialogItem(dialog, kLayoutItem);
  Host().InitColorItem(dialog, kColorItem, &state.paperColor);
}

void SizeChosen(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  const std::vector<SheetSize>& table = SizeTableOf(state);
  if (table.empty()) return;
  const int32_t position = int32_t(Host().GetDialogItemValue(dialog, kSizeItem)) - 1;
  const auto n = int32_t(table.size());
  SizePositionOf(state) = position;
  if (position >= 0 && position < n) {
    state.sizeChoice = kSizeFromTable;
    const SheetSize& size = table[size_t(position)];
    SetFieldInUnits(dialog, kHeightItem, size.height);
    SetFieldInUnits(dialog, kWidthItem, size.width);
    state.pageWidth = IntToFixed(size.width);
    state.pageHeight = IntToFixed(size.height);
    LockSizeFields(dialog, true);
  } else if (position == n && IsSlidesDocument(state)) {
    SetSizeFromScreen(&state);
    FillSizeFields(dialog);
  } else if (position == n || (position == n + 1 && IsSlidesDocument(state))) {
    SetSizeFromPrinter(&state);
    FillSizeFields(dialog);
    LockSizeFields(dialog, true);
  } else {
    LockSizeFields(dialog, false);
    state.sizeChoice = kSizeCustom;
    return;
  }
  UpdatePageSizeTexts(dialog);
  UpdateOrientation(dialog);
}

void UnitsChosen(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  const double width = GetFieldInPoints(dialog, kWidthItem), height = GetFieldInPoints(dialog, kHeightItem);
  double margins[4] = {};
  if (IsPagesDocument(state))
    for (int32_t i = 0; i < 4; ++i) margins[i] = GetFieldInPoints(dialog, kMarginItems[i]);
  const int32_t position = int32_t(Host().GetDialogItemValue(dialog, kUnitsItem));
  MenuHandle menu = SetupUnitsMenu(state);
  const uint32_t units = menu != nullptr ? uint32_t(Host().GetMenuItemCommand(Host().GetMenuItem(menu, position))) : 0;
  if (units == 0) return;
  state.units = units;
  SyncUnitsPositions(state, position);
  if (state.documentType == kLayoutSheets) {
    if (units == kSetupRulerUnits) {
      SelectSetupEntry(dialog, kSizeItem, 27);
      LockSizeFields(dialog, false);
      state.sizeChoice = kSizeCustom;
    } else {
      Host().EnableDialogItem(dialog, kSizeItem);
    }
  }
  SetSetupLimits(dialog);
  SetFieldInUnits(dialog, kWidthItem, width);
  SetFieldInUnits(dialog, kHeightItem, height);
  if (IsPagesDocument(state))
    for (int32_t i = 0; i < 4; ++i) SetFieldInUnits(dialog, kMarginItems[i], margins[i]);
  UpdatePageSizeTexts(dialog);
  UpdateOrientation(dialog);
  RelabelSizeMenus(dialog);
}

void LayoutChosen(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  const int32_t layout = int32_t(Host().GetDialogItemValue(dialog, kLayoutItem)) - 1;
  if (layout < 0 || layout > 3) return;
  if (layout >= 1) SetMarginLabels(dialog, false);
  if (layout != state.layout) {
    state.layout = layout;
    if (layout == 0) {
      Host().ShowDialogItem(dialog, kFacingItem);
      Host().EnableDialogItem(dialog, kFacingItem);
    } else {
      Host().SetDialogItemValue(dialog, kFacingItem, 0.0);
      Host().DisableDialogItem(dialog, kFacingItem);
      state.facingPages = 0;
    }
  }
  UpdatePageSizeTexts(dialog);
  Host().UpdateDialogItem(dialog, kPreviewItem);
}

// A typed size in the field's range becomes the kept points; anything else
// puts the last good value back.
void SizeTyped(DialogWindow* dialog, int16_t item) {
  DocumentSetupState& state = SetupOf(dialog);
  const double value = Host().GetDialogItemValue(dialog, item);
  const double minimum = MinimumSheetSize(state.units, state.documentType == kLayoutSheets);
  const double maximum = MaxFieldValue(state.units, state.documentType, IsVerticalSetupItem(item));
  double& kept = item == kWidthItem ? state.widthPoints : state.heightPoints;
  if (value >= minimum && value <= maximum) {
    kept = value * SetupFactor(state, state.units, item);
  } else {
    SetFieldInUnits(dialog, item, kept);
  }
  UpdatePageSizeTexts(dialog);
  UpdateOrientation(dialog);
}

// OK: a new facing-pages document is confirmed; entries the host refuses
// keep the dialog open. 1 keeps it open.
int32_t AcceptSetup(DialogWindow* dialog) {
  DocumentSetupState& state = SetupOf(dialog);
  if (IsPagesDocument(state) && state.facingPages == 2 && Services().document->GetFacingPages() == 0 &&
      Host().ShowAlert(ModuleText(kStrFacingPagesQuestion), ModuleText(kHostYesText), ModuleText(kHostNoText), "") !=
          1) {
    Host().CloseDialog(dialog, 1);
    return 1;
  }
  if (Host().CommitDialogEdits(dialog, 1) == 0) return 1;
  state.isAnimation = Services().document->IsAnimationDocument();
  // Every value is within the fields' limits (at most 32767 points), so the
  // 16.16 form holds it.
  const auto fixed = [](double points) { return DoubleToFixed(std::clamp(points, 0.0, 32767.0)); };
  if (!SizeTableOf(state).empty() || state.sizeChoice != kSizeFromTable) {
    state.pageWidth = fixed(GetFieldInPoints(dialog, kWidthItem));
    state.pageHeight = fixed(GetFieldInPoints(dialog, kHeightItem));
  }
  if (IsPagesDocument(state))
    for (int32_t i = 0; i < 4; ++i) state.margins[i] = fixed(GetFieldInPoints(dialog, kMarginItems[i]));
  state.accepted = 1;
  Host().CloseDialog(dialog, 1);
  return 1;
}

int32_t SetupItemHit(DialogWindow* dialog, int32_t item) {
  DocumentSetupState& state = SetupOf(dialog);
  switch (item) {
    case 1: return AcceptSetup(dialog);
    case 2: Host().CloseDialog(dialog, 0); return 1;
    case kSizeItem: SizeChosen(dialog); return 1;
    case kUnitsItem: UnitsChosen(dialog); return 1;
    case kLayoutItem: LayoutChosen(dialog); return 1;
    case kFacingItem: {
      const bool on = Host().GetDialogItemValue(dialog, kFacingItem) != 0.0;
      state.facingPages = on ? 2 : 0;
      SetMarginLabels(dialog, on);
      Host().UpdateDialogItem(dialog, kPreviewItem);
      return 1;
    }
    case kWidthItem:
    case kHeightItem: SizeTyped(dialog, int16_t(item)); return 1;
    case kSwapItem: {
      // Drawn pressed while it acts.
      state.swapButtonUp = 0;
      Host().UpdateDialogItem(dialog, kSwapItem);
      const double width = state.widthPoints, height = state.heightPoints;
      SetFieldInUnits(dialog, kWidthItem, height);
      SetFieldInUnits(dialog, kHeightItem, width);
      UpdateOrientation(dialog);
      UpdatePageSizeTexts(dialog);
      state.swapButtonUp = 1;
      Host().UpdateDialogItem(dialog, kSwapItem);
      return 1;
    }
    // The pictures beside the fields take no presses.
    case kWidthPicture:
    case kHeightPicture: return 1;
    default: return 0;
  }
}

// The layout's picture, centred 8 pixels below the item's top on white,
// inside the item's frame.
void DrawSetupPreview(const DocumentSetupState& state, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16& r = draw.rect;
  const platform::RECT area{r.left, r.top, r.right, r.bottom};
  platform::FillRect(dc, &area, static_cast<platform::HBRUSH>(platform::GetStockObject(platform::WHITE_BRUSH)));
  const int32_t bitmap = state.layout == 0 ? kFullPageBitmaps[std::clamp<int32_t>(state.facingPages, 0, 2) == 2 ? 2
                                                              : state.facingPages == 1                          ? 1
                                                                                                                : 0]
                                           : kFoldedBitmaps[std::clamp<int32_t>(state.layout, 1, 3) - 1];
  const int16_t pictureWidth = 64;
  const Rect16 at{int16_t(r.top + 8), int16_t((r.left + r.right - pictureWidth) / 2), r.bottom, r.right};
  palettekit::DrawBitmapResource(dc, at, bitmap, palettekit::kRopCopy, false);
  const platform::RECT frame{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  platform::FrameRect(dc, &frame, static_cast<platform::HBRUSH>(platform::GetStockObject(platform::BLACK_BRUSH)));
}

bool DrawSetupItem(DocumentSetupState& state, DialogWindow* dialog, int32_t item, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  switch (item) {
    case kSwapItem:
      DrawOwnerButton(kSwapItem, draw.rect, state.swapButtonUp != 0, false, dc);
      UpdateOrientation(dialog);
      return true;
    case kPreviewItem: DrawSetupPreview(state, draw); return true;
    case kWidthPicture:
    case kHeightPicture:
      palettekit::DrawBitmapResource(dc, draw.rect, item == kWidthPicture ? kWidthBitmap : kHeightBitmap,
                                     palettekit::kRopCopy, false);
      return true;
    default: return false;
  }
}

void DisposeSetupMenus(DocumentSetupState& state) {
  for (MenuHandle& menu : state.sizeMenus) {
    if (menu != nullptr) Host().DisposeMenu(menu);
    menu = nullptr;
  }
  for (MenuHandle* menu : {&state.drawingUnitsMenu, &state.unitsMenu, &state.layoutMenu}) {
    if (*menu != nullptr) Host().DisposeMenu(*menu);
    *menu = nullptr;
  }
}

}  // namespace

namespace {

const DialogTable<DocumentSetupState> kSetupEvents =
    DialogTable<DocumentSetupState>{}
        .On<TM_DIALOG_INIT>([](DocumentSetupState&, DialogWindow* dialog, int32_t) {
          InitSetupDialog(dialog);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(
            [](DocumentSetupState&, DialogWindow* dialog, int32_t item) { return SetupItemHit(dialog, item); })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawSetupItem)
        .On<TM_DIALOG_CLOSING>([](DocumentSetupState& state, DialogWindow*, int32_t) { DisposeSetupMenus(state); });

}  // namespace

int32_t DocumentSetupDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kSetupEvents.Dispatch(dialog, item, code, extra);
}

}  // namespace lm::sheetdeck

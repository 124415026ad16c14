#include "data_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "info_page.h"
#include "kind_panels.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "sdk/unit_records.h"
#include "shell/module_globals.h"
#include "specs_creation.h"
#include "specs_palette.h"
#include "specs_read.h"
#include "specs_record.h"
#include "specs_text.h"
#include "specsheet_ids.h"
#include "trap_page.h"

namespace lm::specsheet {
namespace {

// The page's number fields, the record field each one edits and its
// limits as the field is made.
struct NumberField {
  int32_t item;
  Fixed SpecsRecord::*field;
  double minimum;
  double maximum;
  int16_t decimals;
};
constexpr NumberField kNumberFields[] = {
    {kItemTop, &SpecsRecord::top, -32000.0, 32000.0, 2},
    {kItemLeft, &SpecsRecord::left, -32000.0, 32000.0, 2},
    {kItemRight, &SpecsRecord::right, -32000.0, 32000.0, 2},
    {kItemBottom, &SpecsRecord::bottom, -32000.0, 32000.0, 2},
    {kItemHeight, &SpecsRecord::height, -32700.0, 32000.0, 2},
    {kItemWidth, &SpecsRecord::width, -32700.0, 32000.0, 2},
    {kItemLength, &SpecsRecord::length, -32700.0, 32000.0, 2},
    {kItemShapeA, &SpecsRecord::shapeA, 0.0, 360.0, 2},
    {kItemShapeB, &SpecsRecord::shapeB, -360.0, 360.0, 2},
    {kItemAngle, &SpecsRecord::angle, 0.0, 360.0, 2},
};
constexpr int32_t kEdgeFields[] = {kItemWidth, kItemHeight, kItemBottom, kItemRight, kItemTop, kItemLeft};
constexpr int32_t kTextItems[] = {kItemNumber, kItemArea, kItemPerimeter};
constexpr int32_t kTextOnlyItems[] = {kItemCaption,       kItemInsetA,        kItemInsetB,    kItemInsetsLabel,
                                      kItemInsetPictureA, kItemInsetPictureB, kItemFrameShape};

struct Range {
  double minimum;
  double maximum;
};

// Set when a number field was edited, cleared on every refresh.
bool gEditPending = false;

const NumberField* FindField(int32_t item) {
  for (const NumberField& field : kNumberFields) {
    if (field.item == item) return &field;
  }
  return nullptr;
}

double Points(Fixed value) { return FixedToDouble(value); }

// The limits a field has now: those it was made with, and for the edges and
// sizes of a shown object other than a line, those that keep the far edges
// 2 points beyond the near ones.
Range CurrentRange(int32_t item) {
  const NumberField* field = FindField(item);
  Range range{field != nullptr ? field->minimum : 0.0, field != nullptr ? field->maximum : 0.0};
  const SpecsRecord& s = State().current;
  if (s.object == kNoObject) return range;
  if (s.kind == kSpecLine) {
    if (item == kItemWidth || item == kItemHeight) range = {-30000.0, 32000.0};
    return range;
  }
  const double top = Points(s.top), left = Points(s.left);
  switch (item) {
    case kItemTop: return {-32000.0, s.mode == kModeEdges ? Points(s.bottom) - 2 : 32000.0 - Points(s.height)};
    case kItemLeft: return {-32000.0, s.mode == kModeEdges ? Points(s.right) - 2 : 32000.0 - Points(s.width)};
    case kItemBottom: return {top + 2, 32000.0 - top};
    case kItemRight: return {left + 2, 32000.0 - left};
    case kItemWidth: return {0.0, 32000.0 - left};
    case kItemHeight: return {0.0, 32000.0 - top};
    default: return range;
  }
}

void SetFieldFromRecord(int32_t item) {
  if (const NumberField* field = FindField(item)) SetItemValue(item, Points(State().current.*(field->field)));
}

void SetLabel(int32_t item, int32_t string) {
  DialogWindow* pane = PaneOf(item);
  if (pane == nullptr) return;
  const std::string text = SpecsText(string);
  char shown[256] = {};
  Host().GetDialogItemText(pane, item, shown, sizeof shown);
  if (text != shown) Host().SetDialogItemText(pane, item, text.c_str());
}

void ShowItems(std::initializer_list<int32_t> items, bool shown) {
  for (int32_t item : items) SetItemShown(item, shown);
}

MenuHandle EntriesMenu(const char* name, int32_t first, int32_t count) {
  MenuHandle menu = Host().NewMenu(name, 0, 0);
  for (int32_t i = 0; i < count; ++i) {
    const std::string text = SpecsText(first + i);
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, first + i), -1);
  }
  return menu;
}

void InitPopup(int32_t item, MenuHandle menu) {
  DialogWindow* pane = PaneOf(item);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().InitPopupItem(pane, item, &source);
}

void InitNumberField(const NumberField& field) {
  EditItemSetup setup{};
  setup.kind = kEditKindNumber;
  setup.itemId = int16_t(field.item);
  setup.minimum = DoubleToFixed(field.minimum);
  setup.maximum = DoubleToFixed(field.maximum);
  setup.step = DoubleToFixed(1.0);
  setup.decimals = field.decimals;
  Host().InitEditItem(PaneOf(field.item), &setup);
}

// The document's unit: the code FormatMeasure names it by, the decimals
// and the units per point.
struct ShownUnit {
  int16_t code = kMeasurePoints;
  int16_t decimals = 4;
  double perPoint = 1.0;
};

ShownUnit DocumentUnit() {
  ShownUnit unit;
  DocumentUnitRecord record{};
  if (Services().document->GetDocumentUnitRecord(&record) != 0) return unit;
  switch (record.unit) {
    case kUnitCodeInch: unit.code = kMeasureInches; break;
    case kUnitCodePoint: unit.code = kMeasurePoints; break;
    case kUnitCodeCentimetre: unit.code = kMeasureCentimeters; break;
    case kUnitCodePica: unit.code = kMeasurePicas; break;
    default: unit.code = kMeasureNone; break;
  }
  if (record.places > 0) unit.decimals = record.places;
  if (record.scale > 0) unit.perPoint = 1.0 / FixedToDouble(record.scale);
  return unit;
}

std::string Measure(double value, const ShownUnit& unit) {
  uint8_t text[256] = {};
  Host().FormatMeasure(value, unit.decimals, unit.code, text, 0);
  Host().ToNulTerminatedString(text);
  return reinterpret_cast<const char*>(text);
}

void CopyName(const char* text) {
  char* name = State().current.name;
  std::memset(name, 0, kNameSize);
  std::memcpy(name, text, strnlen(text, kNameFieldLength));
}

int32_t NameChanged() {
  char text[256] = {};
  DialogWindow* pane = PaneOf(kItemName);
  Host().GetDialogItemText(pane, kItemName, text, sizeof text);
  // The field holds 30 characters: a longer text is cut there.
  if (std::strlen(text) > size_t(kNameFieldLength)) {
    text[kNameFieldLength] = '\0';
    Host().SetDialogItemText(pane, kItemName, text);
  }
  CopyName(text);
  return 1;
}

int32_t NumberChanged(const NumberField& field) {
  SpecsRecord& s = State().current;
  const double typed = ItemValue(field.item);
  const Range range = CurrentRange(field.item);
  // A value outside the field's limits is refused: the field shows the
  // record's value again.
  if (!std::isfinite(typed) || typed < range.minimum || typed > range.maximum) {
    SetFieldFromRecord(field.item);
    return 1;
  }
  s.*(field.field) = DoubleToFixed(typed);
  gEditPending = true;
  UpdateDependentFields(field.item);
  return 1;
}

bool IsBox(int16_t kind) { return kind == kSpecRect || kind == kSpecRoundRect || kind == kSpecOval; }

}  // namespace

void ShowKind(int16_t kind) {
  SetItemText(kItemKind, kind >= 1 && kind <= kSpecKindCount ? SpecsText(kStrFirstKindName + kind - 1).c_str() : "");
}

// A kind chosen in a kind panel. A conversion keeps the selected box for
// Apply; otherwise the kind is that of a new object and the bar offers
// Create, or, for a polygon, the host's polygon tool takes a typed point.
int32_t KindChosen(int16_t kind) {
  SpecsRecord& s = State().current;
  const SpecsRecord& saved = State().saved;
  s.kind = kind;
  if (!IsBox(saved.kind) || s.selectionState != 1) {
    s.selectionState = 0;
    s.object = kNoObject;
  }
  ShowKind(kind);
  if (kind == kSpecPolygon) {
    StartPolygonCreation();
    return 1;
  }
  RefreshDataPage();
  SetModeLabels();
  SetItemText(kItemArea, "");
  SetItemText(kItemPerimeter, "");
  return 1;
}

namespace {

void SetMode(int16_t mode) {
  State().current.mode = mode;
  SetModeLabels();
}

}  // namespace

bool SelectionLocked() {
  const int32_t count = Host().CountMemberObjects(kSelectionObject);
  for (int32_t i = 0; i < count; ++i) {
    if (Host().IsObjectProtected(Host().GetMemberObject(kSelectionObject, i)) != 0) return true;
  }
  return false;
}

void InitDataPage() {
  SpecsRecord& s = State().current;
  InitPopup(kItemMode, EntriesMenu("SPECMODES", kStrTopBottom, 2));
  MenuHandle lineModes = Host().NewMenu("SPECLINEMODES", 0, 0);
  for (int32_t id : {kStrStartEnd, kStrDeltas, kStrLengthAngle})
    Host().InsertItemIntoMenu(lineModes, Host().NewMenuItem(SpecsText(id).c_str(), 0, id), -1);
  InitPopup(kItemLineMode, lineModes);
  ShowKind(s.kind);
  SetItemValue(kItemMode, kModeSizes);
  SetItemValue(kItemLineMode, kModeSizes);
  SetItemShown(kItemToolTitle, false);
  s.mode = kModeSizes;
  for (const NumberField& field : kNumberFields) InitNumberField(field);
  EditItemSetup name{};
  name.kind = kEditKindText;
  name.itemId = int16_t(kItemName);
  Host().InitEditItem(PaneOf(kItemName), &name);
  SetItemText(kItemName, s.name);
  for (int32_t item : kTextItems) Host().InitTextItem(PaneOf(item), item);
  Host().InitCheckBoxItem(PaneOf(kItemCaption), kItemCaption);
  for (int32_t item : {kItemInsetA, kItemInsetB}) {
    EditItemSetup inset{};
    inset.kind = kEditKindNumber;
    inset.itemId = int16_t(item);
    inset.maximum = DoubleToFixed(100.0);
    inset.step = DoubleToFixed(1.0);
    inset.decimals = 2;
    Host().InitEditItem(PaneOf(item), &inset);
  }
  InitPopup(kItemFrameShape, EntriesMenu("SPECFRAMES", kStrFirstFrameShape, 4));
  gEditPending = false;
}

void RefreshFromSelection() {
  SpecsState& state = State();
  SpecsRecord& s = state.current;
  if (PaneOf(kItemKind) == nullptr) return;
  EndPolygonCreation();
  const int32_t count = Services().selection->GetSelectionCount();
  s.selectionState = count == 1 ? 1 : count == 0 ? 0 : 3;
  if (count != 1) {
    s.object = kNoObject;
    s.kind = kSpecNone;
    s.top = s.left = 0;
    s.bottom = s.right = 1 << 16;
    s.name[0] = '\0';
    state.saved = s;
    ShowKind(kSpecNone);
  } else {
    ReadObjectSpecs(Host().GetMemberObject(kSelectionObject, 0));
    ShowKind(s.kind);
    if (s.kind == kSpecLine) {
      s.mode = int16_t(ItemValue(kItemLineMode));
    } else {
      s.mode = int16_t(std::clamp(int32_t(ItemValue(kItemMode)), 1, 2));
    }
    state.saved.mode = s.mode;
    UpdateDependentFields(0);
    SetItemText(kItemName, s.name);
  }
  ShowObjectNumber();
  PushSpecsToFields();
  if (s.currentTab == kTabTrap) ReadTrapPage();
  ReadInfoPage();
  RefreshDataPage();
  SetModeLabels();
  ShowMeasures();
  gEditPending = false;
}

namespace {

// Which of the geometry fields show and take input, for the record's kind.
void ShowGeometry() {
  const SpecsRecord& s = State().current;
  const bool one = s.selectionState == 1 && s.kind != kSpecNone;
  const bool none = s.selectionState == 0 && s.kind != kSpecNone;
  // With nothing selected a picked kind opens the fields for a new object.
  const bool fields = one || none;
  for (int32_t item : kEdgeFields) SetItemEnabled(item, fields);
  for (int32_t item : {kItemLength, kItemAngle, kItemShapeA, kItemShapeB, kItemName}) SetItemEnabled(item, fields);
  SetItemEnabled(kItemApply, one && !SelectionLocked());
  const SpecKindRow& row = KindRow(s.kind);
  if (!fields) {
    for (int32_t item : kEdgeFields) SetItemValue(item, 0);
    for (int32_t item : {kItemArea, kItemPerimeter, kItemName}) SetItemText(item, "");
    ShowItems({kLabelShapeA, kItemShapeA, kLabelShapeB, kItemShapeB}, false);
    for (int32_t item : kTextOnlyItems) SetItemShown(item, false);
    SetItemEnabled(kItemCreateStyle, s.selectionState == 1 && s.kind != kSpecGroup);
    UpdateButtonBar();
    return;
  }
  ShowItems({kLabelShapeA, kItemShapeA}, row.shapeA);
  ShowItems({kLabelShapeB, kItemShapeB}, row.shapeB);
  if (s.kind == kSpecArc) {
    SetItemRange(kItemShapeA, -360.0, 360.0);
    SetLabel(kLabelShapeB, kStrDelta);
    SetLabel(kLabelShapeA, kStrStart);
  } else if (s.kind == kSpecRoundRect) {
    SetItemRange(kItemShapeA, -99999.0, 8191.0);
    SetLabel(kLabelShapeA, kStrDiagonal);
    SetItemValue(kItemShapeA, std::trunc(FixedToDouble(s.shapeA)));
  }
  for (int32_t item : kTextOnlyItems) SetItemShown(item, s.kind == kSpecText);
  if (s.kind == kSpecText) {
    SetItemValue(kItemCaption, s.caption != 0 ? 1 : 0);
    SetItemValue(kItemInsetA, FixedToDouble(s.inset1));
    SetItemValue(kItemInsetB, FixedToDouble(s.inset4));
    SetItemValue(kItemFrameShape, s.frameShape != 0 ? s.frameShape : 1);
  }
  ShowItems({kLabelArea, kItemArea, kLabelPerimeter, kItemPerimeter}, row.measures);
  SetItemShown(kItemMode, s.kind != kSpecLine);
  SetItemShown(kItemLineMode, s.kind == kSpecLine);
  SetModeLabels();
  UpdateButtonBar();
}

}  // namespace

void RefreshDataPage() {
  ShowGeometry();
  // A drawing tool's entry keeps its fields on the page.
  if (InCreationMode()) {
    ShowCreationFields(true);
    ShowToolRecord();
  }
}

void SetModeLabels() {
  // A drawing tool's entry has the labels and fields of its own.
  if (InCreationMode()) return;
  const SpecsRecord& s = State().current;
  const bool line = s.kind == kSpecLine;
  struct Labels {
    int32_t first, second, third, fourth;
  };
  Labels labels{152, 119, 120, 121};
  if (line && s.mode == kModeEdges) labels = {149, 148, 151, 150};
  if (!line && s.mode == kModeSizes) labels = {152, 119, 123, 122};
  if (line && s.mode == kModeSizes) labels = {149, 148, 154, 153};
  if (s.mode == kModeLengthAngle) labels = {149, 148, 18048, 18049};
  SetLabel(kLabelFirst, labels.first);
  SetLabel(kLabelSecond, labels.second);
  SetLabel(kLabelThird, labels.third);
  SetLabel(kLabelFourth, labels.fourth);
  ShowItems({kItemBottom, kItemRight}, s.mode == kModeEdges);
  ShowItems({kItemHeight, kItemWidth}, s.mode == kModeSizes);
  ShowItems({kItemLength, kItemAngle}, s.mode == kModeLengthAngle);
  SetItemShown(kItemKeepProportions, s.mode == kModeSizes && s.currentTab == kTabData);
  const bool several = s.selectionState == 3;
  for (int32_t item : {kItemName, kLabelName, kLabelNumber}) SetItemEnabled(item, !several);
  SetItemEnabled(kItemNumber, false);
  if (several) {
    for (int32_t item : kEdgeFields) SetItemEnabled(item, false);
    SetItemEnabled(kItemCreateStyle, false);
  } else {
    SetItemEnabled(kItemCreateStyle, s.object != kNoObject && s.kind != kSpecGroup);
  }
}

void PushSpecsToFields() {
  for (const NumberField& field : kNumberFields) SetFieldFromRecord(field.item);
}

void ShowMeasures() {
  SpecsRecord& s = State().current;
  if (s.object == kNoObject) return;
  if (s.area == kNoArea) {
    SetItemText(kItemArea, "....");
    SetItemText(kItemPerimeter, "....");
    return;
  }
  const ShownUnit unit = DocumentUnit();
  // The area is shown in square units: the text of the first step read back
  // keeps what the host rounds.
  const std::string once = Measure(s.area * unit.perPoint, unit);
  const double read = std::strtod(once.c_str(), nullptr);
  SetItemText(kItemArea, Measure(read * unit.perPoint, unit).c_str());
  SetItemText(kItemPerimeter, Measure(s.perimeter * unit.perPoint, unit).c_str());
}

void ShowObjectNumber() {
  const SpecsRecord& s = State().current;
  if (s.object == kNoObject) {
    SetItemText(kItemNumber, "");
    return;
  }
  char text[96];
  if (s.kind == kSpecGroup) {
    std::snprintf(text, sizeof text, "%d - %d %s", int(s.object), int(Host().CountMemberObjects(s.object)),
                  SpecsText(kStrObjects).c_str());
  } else {
    std::snprintf(text, sizeof text, "%d", int(s.object));
  }
  SetItemText(kItemNumber, text);
}

void UpdateDependentFields(int32_t item) {
  SpecsState& state = State();
  SpecsRecord& s = state.current;
  const auto sum = [](Fixed a, Fixed b) { return SaturateToFixed(double(a) + b); };
  const auto difference = [](Fixed a, Fixed b) { return SaturateToFixed(double(a) - b); };
  switch (item) {
    case kItemTop:
      if (s.mode == kModeEdges)
        s.height = difference(s.bottom, s.top);
      else
        s.bottom = sum(s.top, s.height);
      break;
    case kItemLeft:
      if (s.mode == kModeEdges)
        s.width = difference(s.right, s.left);
      else
        s.right = sum(s.left, s.width);
      break;
    case kItemBottom:
      s.height = difference(s.bottom, s.top);
      state.geometryEdited = true;
      break;
    case kItemRight:
      s.width = difference(s.right, s.left);
      state.geometryEdited = true;
      break;
    case kItemHeight:
    case kItemWidth:
      KeepProportions(item);
      s.right = sum(s.left, s.width);
      s.bottom = sum(s.top, s.height);
      state.geometryEdited = true;
      break;
    default: break;
  }
  for (int32_t field : kEdgeFields) {
    if (field != item) SetFieldFromRecord(field);
    const Range range = CurrentRange(field);
    if (DialogWindow* pane = PaneOf(field)) Host().SetDialogItemRange(pane, field, range.minimum, range.maximum);
  }
}

void KeepProportions(int32_t item) {
  SpecsState& state = State();
  SpecsRecord& s = state.current;
  if ((s.keepProportions & 0xFF) == 0) return;
  const double w0 = Points(state.saved.width), h0 = Points(state.saved.height);
  const bool line = s.kind == kSpecLine;
  const auto widthFollows = [&] {
    if (h0 == 0) return;
    const double width = w0 * (Points(s.height) / h0);
    if (width > 0 || line) {
      s.width = DoubleToFixed(width);
      SetItemValue(kItemWidth, width);
    }
  };
  const auto heightFollows = [&] {
    if (w0 == 0) return;
    const double height = h0 * (Points(s.width) / w0);
    if (height > 0 || line) {
      s.height = DoubleToFixed(height);
      SetItemValue(kItemHeight, height);
    }
  };
  if (item == kItemHeight) widthFollows();
  if (item == kItemWidth) heightFollows();
  if (item == 0) {
    if (s.height != state.saved.height)
      widthFollows();
    else if (s.width != state.saved.width)
      heightFollows();
    s.right = SaturateToFixed(double(s.left) + s.width);
    s.bottom = SaturateToFixed(double(s.top) + s.height);
  }
}

int32_t DataPageChanged(int32_t item) {
  SpecsRecord& s = State().current;
  // The tool's fields keep what is typed, within the limits the tool gave.
  if (CreationFieldChanged(item)) return 1;
  if (const NumberField* field = FindField(item)) return NumberChanged(*field);
  switch (item) {
    case kItemMode:
      SetMode(int16_t(std::clamp(int32_t(ItemValue(kItemMode)), 1, 2)));
      SetItemValue(kItemLineMode, s.mode);
      UpdateDependentFields(0);
      UpdateButtonBar();
      return 1;
    case kItemLineMode:
      SetMode(int16_t(std::clamp(int32_t(ItemValue(kItemLineMode)), 1, 3)));
      if (s.mode <= kModeSizes) SetItemValue(kItemMode, s.mode);
      UpdateButtonBar();
      return 1;
    case kItemName: return NameChanged();
    case kItemInsetA: s.inset1 = s.inset3 = DoubleToFixed(ItemValue(kItemInsetA)); return 1;
    case kItemInsetB: s.inset4 = s.inset2 = DoubleToFixed(ItemValue(kItemInsetB)); return 1;
    case kItemFrameShape: s.frameShape = int16_t(std::clamp(int32_t(ItemValue(kItemFrameShape)), 1, 4)); return 1;
    case kItemCaption: s.caption = ItemValue(kItemCaption) != 0 ? 1 : 0; return 1;
    default: return 0;
  }
}

int32_t DataPageHit(int32_t item) {
  if (item == kItemKind) return PickObjectKind();
  if (item == kItemCaption) {
    State().current.caption = ItemValue(kItemCaption) != 0 ? 1 : 0;
    return 1;
  }
  return 0;
}

bool EditPending() { return gEditPending; }

}  // namespace lm::specsheet

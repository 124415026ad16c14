#include "specs_creation.h"

#include <cmath>
#include <cstring>
#include <string>

#include "data_page.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "specs_palette.h"
#include "specs_text.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

constexpr uint32_t kPolygonTool = 0x504F4C59;  // 'POLY'

struct CreationState {
  bool creationMode = false;
  // The host's record of the open entry, kept in a block of its size.
  MemBlock block = nullptr;
  ToolParamRecord* toolRecord = nullptr;
  ToolParamRecord polygonTemplate{};
  bool polygonHook = false;
  char applyCaption[200] = {};
  char deleteCaption[200] = {};
};
CreationState gCreation;

// The page's geometry items, hidden while the tool's fields show.
constexpr int32_t kGeometryItems[] = {
    kItemWidth,       kItemHeight,        kItemBottom,        kItemRight,     kItemTop,     kItemLeft,
    kItemArea,        kItemPerimeter,     kItemMode,          kItemLineMode,  kItemName,    kItemShapeA,
    kItemShapeB,      kLabelFirst,        kLabelSecond,       kLabelThird,    kLabelFourth, kLabelArea,
    kLabelPerimeter,  kLabelName,         kLabelNumber,       kItemNumber,    kLabelShapeB, kLabelShapeA,
    kItemToolTitle,   kItemAngle,         kItemLength,        kItemCaption,   kItemInsetA,  kItemInsetB,
    kItemInsetsLabel, kItemInsetPictureB, kItemInsetPictureA, kItemFrameShape};

// The value and label items of the entry's four fields.
struct FieldItems {
  int32_t value;
  int32_t label;
};
constexpr FieldItems kFieldItems[4] = {
    {kItemTop, kLabelFirst}, {kItemLeft, kLabelSecond}, {kItemBottom, kLabelThird}, {kItemRight, kLabelFourth}};

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

void CopyText(char* to, size_t size, const std::string& text) {
  std::memset(to, 0, size);
  std::memcpy(to, text.data(), std::min(text.size(), size - 1));
}

void BarButton(int32_t item, const ToolParamButton& button) {
  if (button.present == 0) return;
  if (button.caption[0] != '\0') SetItemText(item, Text(button.caption, sizeof button.caption).c_str());
  SetItemEnabled(item, button.enabled != 0);
  SetItemShown(item, button.hidden == 0);
}

void RestoreBarCaptions() {
  SetItemText(kItemApply, gCreation.applyCaption);
  SetItemText(kItemDelete, gCreation.deleteCaption);
}

void FreeToolRecord() {
  if (gCreation.block != nullptr) Host().FreeMemBlock(gCreation.block);
  gCreation.block = nullptr;
  gCreation.toolRecord = nullptr;
}

void SetField(ToolParamField& field, const std::string& label, bool shown) {
  CopyText(field.label, sizeof field.label, label);
  field.enabled = shown ? 1 : 0;
  field.hidden = shown ? 0 : 1;
}

void InitPolygonTemplate() {
  ToolParamRecord& record = gCreation.polygonTemplate;
  InitToolParamRecord(record);
  CopyText(record.title, sizeof record.title, SpecsText(kStrCreatePolygon));
  SetField(record.fields[0], "X", true);
  SetField(record.fields[1], "Y", true);
  SetField(record.fields[2], "", false);
  SetField(record.fields[3], "", false);
  record.buttons[0].present = 1;
  record.buttons[0].enabled = 1;
  record.buttons[0].hidden = 0;
  CopyText(record.buttons[0].caption, sizeof record.buttons[0].caption, SpecsText(kStrCreate));
}

// The shown fields' zeros: the position's from the page the tool's point
// lies on, so that what is typed goes back to that page; the sizes' 0.
struct FieldOrigins {
  double of[4] = {};
};
FieldOrigins OriginsOf(const ToolParamRecord& record) {
  FieldOrigins origins;
  CreationOrigin(record.fields[0].value, &origins.of[0], &origins.of[1]);
  return origins;
}

}  // namespace

bool InCreationMode() { return gCreation.creationMode; }

void SaveBarCaptions() {
  DialogWindow* bar = PaneOf(kItemApply);
  if (bar == nullptr) return;
  Host().GetDialogItemText(bar, kItemApply, gCreation.applyCaption, sizeof gCreation.applyCaption);
  Host().GetDialogItemText(bar, kItemDelete, gCreation.deleteCaption, sizeof gCreation.deleteCaption);
}

int32_t ToolParamsEvent(ToolParamRecord& record) {
  const bool page = PaneOf(kItemKind) != nullptr;
  switch (record.event) {
    case kToolParamBegin:
      if (gCreation.block == nullptr) {
        if (Host().NewMemBlock(&gCreation.block, sizeof(ToolParamRecord)) != 0 || gCreation.block == nullptr) {
          gCreation.block = nullptr;
          return kResultOutOfMemory;
        }
        gCreation.toolRecord = static_cast<ToolParamRecord*>(gCreation.block);
      }
      gCreation.creationMode = true;
      std::memcpy(gCreation.toolRecord, &record, sizeof record);
      if (page) {
        ShowCreationFields(true);
        ShowToolRecord();
      }
      return 0;
    case kToolParamUpdate:
      if (page && gCreation.toolRecord != nullptr && record.subCode == kToolParamShow) {
        std::memcpy(gCreation.toolRecord, &record, sizeof record);
        ShowToolRecord();
      }
      return 0;
    case kToolParamEnd:
      FreeToolRecord();
      gCreation.creationMode = false;
      if (page) {
        RestoreBarCaptions();
        ShowCreationFields(true);
        ShowCreationFields(false);
        RefreshDataPage();
        SetModeLabels();
        UpdateDependentFields(0);
        PushSpecsToFields();
      }
      return 0;
    default: return 0;
  }
}

void DropCreationMode() {
  if (!gCreation.creationMode) return;
  ToolParamRecord end{};
  end.event = kToolParamEnd;
  ToolParamsEvent(end);
}

void ShowCreationFields(bool on) {
  SetItemShown(kItemKeepProportions, !on);
  for (int32_t item : kGeometryItems) SetItemShown(item, on ? false : item != kItemToolTitle);
  if (!on) {
    for (const FieldItems& field : kFieldItems) SetItemEnabled(field.label, true);
  }
}

void ShowToolButtons() {
  if (!gCreation.creationMode || gCreation.toolRecord == nullptr) return;
  SetItemShown(kItemCreate, false);
  SetItemShown(kItemApply, true);
  SetItemEnabled(kItemApply, true);
  SetItemShown(kItemDelete, false);
  BarButton(kItemApply, gCreation.toolRecord->buttons[0]);
  BarButton(kItemDelete, gCreation.toolRecord->buttons[1]);
}

bool CreationFieldChanged(int32_t item) {
  const ToolParamRecord* record = gCreation.toolRecord;
  if (!gCreation.creationMode || record == nullptr) return false;
  for (int i = 0; i < 4; ++i) {
    if (kFieldItems[i].value != item) continue;
    const ToolParamField& field = record->fields[i];
    const double origin = OriginsOf(*record).of[i];
    const double typed = ItemValue(item);
    // A value beyond the tool's limits is refused: the tool's value shows again.
    if (!std::isfinite(typed) || typed < field.minimum - origin || typed > field.maximum - origin)
      SetItemValue(item, field.value - origin);
    return true;
  }
  return false;
}

void ShowToolRecord() {
  const ToolParamRecord* record = gCreation.toolRecord;
  if (record == nullptr || !gCreation.creationMode) return;
  const FieldOrigins origins = OriginsOf(*record);
  const double* origin = origins.of;
  for (int i = 0; i < 4; ++i) {
    const ToolParamField& field = record->fields[i];
    const FieldItems& items = kFieldItems[i];
    // The limits first: a value outside the field's old limits is kept.
    SetItemRange(items.value, field.minimum - origin[i], field.maximum - origin[i]);
    SetItemValue(items.value, field.value - origin[i]);
    SetItemText(items.label, Text(field.label, sizeof field.label).c_str());
    SetItemShown(items.value, field.hidden == 0);
    SetItemShown(items.label, field.hidden == 0);
    SetItemEnabled(items.value, field.enabled != 0);
    SetItemEnabled(items.label, field.enabled != 0);
  }
  SetItemText(kItemToolTitle, Text(record->title, sizeof record->title).c_str());
  SetItemShown(kItemToolTitle, true);
  ShowToolButtons();
}

void CreationOrigin(double horizontal, double* zeroH, double* zeroV) {
  FixedPoint zero{};
  DocumentService& document = *Services().document;
  document.GetZeroPoint(&zero);
  *zeroH = FixedToDouble(zero.h);
  *zeroV = FixedToDouble(zero.v);
  if (document.GetLayoutType() != 2 || document.GetFacingPages() == 0) return;
  PageService& pages = *Services().page;
  FixedRect page{};
  if (pages.GetPageRect(pages.GetCurrentPage(), &page) != 0) return;
  const double right = FixedToDouble(page.right);
  if (right <= horizontal) *zeroH += right;
}

int32_t SendToolRecord(bool firstButton) {
  ToolParamRecord* record = gCreation.toolRecord;
  if (!gCreation.creationMode || record == nullptr) return 1;
  const FieldOrigins origins = OriginsOf(*record);
  record->event = kToolParamButton;
  record->subCode = firstButton ? kToolParamFirstButton : kToolParamSecondButton;
  record->fields[0].value = ItemValue(kItemTop) + origins.of[0];
  record->fields[1].value = ItemValue(kItemLeft) + origins.of[1];
  record->fields[2].value = ItemValue(kItemBottom);
  record->fields[3].value = ItemValue(kItemRight);
  // The host may end the entry while it answers, and the record with it:
  // it is not read again here.
  ToolParamRecord* held = record;
  if (!firstButton) {
    Host().SendHostMessage(TM_HOOK_TOOL_PARAMETERS, &held);
    return 1;
  }
  UndoService& undo = *Services().undo;
  const int32_t opened = undo.BeginUndoGroup();
  if (opened == 0) Host().SendHostMessage(TM_HOOK_TOOL_PARAMETERS, &held);
  undo.EndUndoGroup(opened);
  return 1;
}

void StartPolygonCreation() {
  if (gCreation.polygonHook) return;
  if (Host().InstallToolEventHook(&PolygonHookProc) == 0) return;
  gCreation.polygonHook = true;
  InitPolygonTemplate();
  ToolParamRecord copy = gCreation.polygonTemplate;
  Host().OpenToolParameters(&copy);
}

void EndPolygonCreation() {
  if (!gCreation.polygonHook) return;
  gCreation.polygonHook = false;
  ToolParamRecord copy = gCreation.polygonTemplate;
  Host().CloseToolParameters(&copy);
  Host().RemoveToolEventHook(&PolygonHookProc);
}

bool PolygonCreationPending() { return gCreation.polygonHook; }

namespace {

int32_t PolygonEntryButton(ToolParamRecord* const& held) {
  const ToolParamRecord* record = held;
  if (record == nullptr || record->subCode != kToolParamFirstButton) return 0;
  if (std::strncmp(record->title, gCreation.polygonTemplate.title, sizeof record->title) != 0) return 0;
  PaletteTool* tool = Host().FindPaletteTool(kPolygonTool);
  if (tool == nullptr) return 0;
  // The point is read before the tool is chosen: choosing it ends this
  // entry, and its record goes with it.
  ToolMouseEvent press{};
  press.clicks = 1;
  press.point = FixedPoint{DoubleToFixed(record->fields[1].value), DoubleToFixed(record->fields[0].value)};
  Host().SelectPaletteTool(tool);
  EndPolygonCreation();
  Host().BeginSimulatedEvent();
  const int32_t result = Host().DeliverMessage(tool, TM_TOOL_MOUSE_DOWN, &press);
  Host().EndSimulatedEvent();
  return uint8_t(result);
}

// A button of a drawing tool's entry comes as the address of the entry's record.
const MessageTable kPolygonHookEvents =
    MessageTable{}.On<TM_HOOK_TOOL_PARAMETERS, ToolParamRecord* const>(&PolygonEntryButton);

}  // namespace

int32_t PolygonHookProc(uint32_t code, void* data) { return kPolygonHookEvents.Dispatch(code, data); }

}  // namespace lm::specsheet

// Dialog 2030: fit to one page, 1:1 or a scale of the user's own, centring
// of the origin and arcs as Beziers. The choices go straight into the import
// state; a scale of 0 (or below) is refused when OK is pressed.
#include <cmath>
#include <cstdio>

#include "dxf_dialogs.h"
#include "dxf_ids.h"
#include "dxf_page_fitting.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/item_help.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

using Kind = DialogItemKind;

constexpr DialogItemTemplate kImportItems[] = {
    {Kind::kGroupBox, kItemScaleGroup, {8, 8, 120, 262}, " Scaling "},
    {Kind::kRadio, kItemFitToPage, {20, 16, 36, 250}, "Fit to single page"},
    {Kind::kRadio, kItemOneToOne, {40, 16, 56, 250}, "Import Scale of 1:1"},
    {Kind::kRadio, kItemSetScale, {60, 16, 76, 250}, "Set Import Scaling"},
    {Kind::kText, 37, {84, 16, 100, 40}, "One"},
    {Kind::kPopup, kItemUnit, {82, 42, 118, 92}, ""},
    {Kind::kText, 38, {84, 96, 100, 136}, "equals"},
    {Kind::kEdit, kItemScale, {82, 138, 98, 200}, "1"},
    {Kind::kText, 39, {84, 204, 100, 250}, "units"},
    {Kind::kCheckBox, kItemCentre, {128, 8, 144, 262}, "Center 0,0 Coordinates"},
    {Kind::kCheckBox, kItemArcs, {148, 8, 164, 262}, "Convert Arcs to Beziers"},
    {Kind::kButton, 2, {174, 120, 192, 186}, "Cancel"},
    {Kind::kButton, 1, {174, 196, 192, 262}, "OK"},
};
constexpr DialogTemplate kImportTemplate = {kImportDialogId, "DXF Import Options", 270, 200,
                                            ResourceList(kImportItems)};

void SetRadios(DialogWindow* w, int32_t on) {
  for (int32_t item : {kItemFitToPage, kItemOneToOne, kItemSetScale})
    Host().SetDialogItemValue(w, item, item == on ? 1.0 : 0.0);
}

void BackToOne(DialogWindow* w) {
  DxfImportState& s = Import();
  if (s.importScale != 1.0) {
    Host().SetDialogItemValue(w, kItemScale, 1.0);
    s.importScale = 1.0;
  }
}

void ImportInit(DialogWindow* w) {
  for (int32_t item : {kItemFitToPage, kItemOneToOne, kItemSetScale}) Host().InitRadioButtonItem(w, item);
  SetRadios(w, kItemOneToOne);
  MenuHandle menu = Host().NewMenu("DXFUNIT", 0, 0);
  for (int32_t id : {kStringInch, kStringCentimetre})
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(ToolString().FromResource(id).Text(), 0, 0), 0);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemUnit;
  Host().InitPopupItem(w, kItemUnit, &source);
  Host().SetDialogItemValue(w, kItemUnit, 1.0);
  Host().InitGroupBoxItem(w, kItemScaleGroup);
  EditItemSetup edit{};
  edit.minimum = 0;
  edit.maximum = 9999 << 16;
  edit.step = 1 << 16;
  edit.kind = kEditKindNumber;
  edit.itemId = int16_t(kItemScale);
  Host().InitEditItem(w, &edit);
  Host().SetDialogItemValue(w, kItemScale, 1.0);
  Host().InitCheckBoxItem(w, kItemCentre);
  Host().InitCheckBoxItem(w, kItemArcs);
  Host().SetDialogItemValue(w, kItemArcs, 1.0);
  Host().InitPushButtonItem(w, 2);
  Host().InitPushButtonItem(w, 1);
  if (Import().importKindHigh == 2) {
    Host().DisableDialogItem(w, kItemCentre);
    Import().centreOrigin = 0;
  }
}

int32_t ImportHit(DialogWindow* w, int32_t item) {
  DxfImportState& s = Import();
  switch (item) {
    case kItemFitToPage:
      SetRadios(w, kItemFitToPage);
      s.fitToPage = 1, s.customScale = 0;
      BackToOne(w);
      return 1;
    case kItemOneToOne:
      SetRadios(w, kItemOneToOne);
      s.fitToPage = 0, s.customScale = 0;
      BackToOne(w);
      return 1;
    case kItemSetScale:
      SetRadios(w, kItemSetScale);
      s.fitToPage = 0, s.customScale = 1;
      s.importScale = Host().GetDialogItemValue(w, kItemScale);
      s.scaleUnit = int16_t(Host().GetDialogItemValue(w, kItemUnit) == 1.0 ? kStringInch : kStringCentimetre);
      return 1;
    case kItemCentre: s.centreOrigin = s.centreOrigin == 1 ? 0 : 1; return 1;
    case kItemUnit:
      s.scaleUnit = int16_t(Host().GetDialogItemValue(w, kItemUnit) == 1.0 ? kStringInch : kStringCentimetre);
      return 1;
    case kItemScale:
      SetRadios(w, kItemSetScale);
      s.fitToPage = 0, s.customScale = 1;
      s.importScale = Host().GetDialogItemValue(w, kItemScale);
      return 1;
    case kItemArcs: s.arcsToBeziers = s.arcsToBeziers == 1 ? 0 : 1; return 1;
    case 1:
      // Every conversion divides by the scale: a scale of 0 cannot be used.
      if (s.customScale == 1 && !UsableScale(s.importScale)) {
        Host().ShowAlert(ToolString().FromResource(kStringBadScale), ToolString().FromResource(kHostStringOk), "", "");
        return 1;
      }
      return 0;
    default: return 0;
  }
}

// The help text's string of each item that has one.
int32_t ImportHelpString(int32_t item) {
  switch (item) {
    case kItemFitToPage: return 61;
    case kItemOneToOne: return 62;
    case kItemSetScale: return 63;
    case kItemCentre: return 64;
    case kItemArcs: return 65;
    case 2: return 66;
    default: return 0;
  }
}

int32_t ImportItemHelp(DialogWindow*, int32_t, DialogItemHelpRecord& record) {
  const int32_t string = ImportHelpString(int16_t(record.item));
  // Without memory the host hears so and the dialog goes on.
  return string == 0 || AnswerItemHelp(record, string) == kResultOk ? 1 : kResultOutOfMemory;
}

const DialogEvents kImportEvents = DialogEvents{}
                                       .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
                                         ImportInit(window);
                                         return 1;
                                       })
                                       .On<TM_DIALOG_ITEM_HELP>(&ImportItemHelp)
                                       .On<TM_DIALOG_ITEM_HIT>(&ImportHit)
                                       .On<TM_DIALOG_ITEM_CHANGED>(&ImportHit);

int32_t ImportProcedure(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kImportEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace

const DialogTemplate& ImportOptionsTemplate() { return kImportTemplate; }

int16_t RunImportOptionsDialog() {
  if (Host().IsShiftKeyDown() != 0) return 1;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kImportDialogId;
  record.proc = Guarded<&ImportProcedure>;
  ToolString title;
  title.FromResource(kStringImportTitle);
  std::snprintf(record.title, sizeof record.title, "%s", title.Text());
  if (Host().RunModalDialog(&record) != 0) return 1;
  Stream().lastError = 2;
  return 0;
}

}  // namespace lm::cadbridge

// Dialog 2029: the operating system (line ending) and how lines and circles
// are written. It always opens on DOS, Lines and Circles.
#include <cstdio>

#include "dxf_dialogs.h"
#include "dxf_ids.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/item_help.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

using Kind = DialogItemKind;

constexpr DialogItemTemplate kItems[] = {
    {Kind::kGroupBox, 10, {6, 6, 78, 120}, " Line ending "},
    {Kind::kRadio, kItemMac, {18, 14, 34, 112}, "Macintosh"},
    {Kind::kRadio, kItemUnix, {38, 14, 54, 112}, "Unix"},
    {Kind::kRadio, kItemDos, {58, 14, 74, 112}, "DOS"},
    {Kind::kGroupBox, 15, {6, 126, 56, 240}, " Lines as "},
    {Kind::kRadio, kItemLines, {18, 134, 34, 232}, "Lines"},
    {Kind::kRadio, kItemLinesAsPoly, {36, 134, 52, 232}, "Polylines"},
    {Kind::kGroupBox, 19, {60, 126, 110, 240}, " Circles as "},
    {Kind::kRadio, kItemCircles, {72, 134, 88, 232}, "Circles"},
    {Kind::kRadio, kItemCirclesAsPoly, {90, 134, 106, 232}, "Polylines"},
    {Kind::kButton, 2, {118, 106, 136, 170}, "Cancel"},
    {Kind::kButton, 1, {118, 176, 136, 240}, "OK"},
};
constexpr DialogTemplate kTemplate = {kExportDialogId, "DXF Export Options", 246, 142, ResourceList(kItems)};

void Init(DialogWindow* w) {
  for (int32_t item : {kItemMac, kItemUnix, kItemDos}) Host().InitRadioButtonItem(w, item);
  Host().SetDialogItemValue(w, kItemDos, 1.0);
  for (int32_t item : {kItemLines, kItemCircles, kItemLinesAsPoly, kItemCirclesAsPoly})
    Host().InitRadioButtonItem(w, item);
  Host().SetDialogItemValue(w, kItemLines, 1.0);
  Host().SetDialogItemValue(w, kItemCircles, 1.0);
}

int32_t Hit(DialogWindow* w, int32_t item, DxfExportOptions& options) {
  switch (item) {
    case kItemMac:
    case kItemUnix:
    case kItemDos:
      for (int32_t other : {kItemMac, kItemUnix, kItemDos})
        if (other != item) Host().SetDialogItemValue(w, other, 0.0);
      options.os = int16_t(item - kItemMac);
      return 1;
    case kItemLines:
    case kItemLinesAsPoly:
      Host().SetDialogItemValue(w, item == kItemLines ? kItemLinesAsPoly : kItemLines, 0.0);
      options.linesAsLines = item == kItemLines ? 1 : 0;
      return 1;
    case kItemCircles:
    case kItemCirclesAsPoly:
      Host().SetDialogItemValue(w, item == kItemCircles ? kItemCirclesAsPoly : kItemCircles, 0.0);
      options.circlesAsCircles = item == kItemCircles ? 1 : 0;
      return 1;
    default: return 0;
  }
}

DxfExportOptions* running = nullptr;

// The help text's string of each item that has one.
int32_t HelpString(int32_t item) {
  switch (item) {
    case kItemMac: return 27;
    case kItemDos: return 28;
    case kItemUnix: return 29;
    case kItemLinesAsPoly:
    case kItemCirclesAsPoly: return 30;
    case kItemLines:
    case kItemCircles: return 31;
    case 2: return 32;
    default: return 0;
  }
}

int32_t ItemHelp(DialogWindow*, int32_t, DialogItemHelpRecord& record) {
  const int32_t string = HelpString(int16_t(record.item));
  if (string == 0) return 0;
  return AnswerItemHelp(record, string) == kResultOk ? 1 : kResultOutOfMemory;
}

int32_t HitRunning(DialogWindow* window, int32_t item) { return running != nullptr ? Hit(window, item, *running) : 0; }

const DialogEvents kEvents = DialogEvents{}
                                 .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
                                   Init(window);
                                   return 1;
                                 })
                                 .On<TM_DIALOG_ITEM_HELP>(&ItemHelp)
                                 .On<TM_DIALOG_ITEM_HIT>(&HitRunning)
                                 .On<TM_DIALOG_ITEM_CHANGED>(&HitRunning);

int32_t Procedure(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace

const DialogTemplate& ExportOptionsTemplate() { return kTemplate; }

int32_t RunExportOptionsDialog(DxfExportOptions& options) {
  DialogRecord record = ModuleDialogRecord(kExportDialogId, Guarded<&Procedure>, &options,
                                           ToolString().FromResource(kStringExportTitle).Text());
  record.flags[0] = 1;
  // The dialog opens on the defaults, whatever the options held.
  options.os = 2, options.linesAsLines = 1, options.circlesAsCircles = 1;
  running = &options;
  const int32_t answer = Host().RunModalDialog(&record) != 0 ? 1 : 0;
  running = nullptr;
  return answer;
}

}  // namespace lm::cadbridge

#include "import/import_options.h"

#include <cstdio>

#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

using Kind = DialogItemKind;

constexpr int16_t kItemText = 100, kItemGroup = 101;

constexpr DialogItemTemplate kItems[] = {
    {Kind::kText,
     kItemText,
     {8, 8, 40, 292},
     "This Lumaro 3.5 document may contain slide settings and can be imported as a Presentation document."},
    {Kind::kGroupBox, kItemGroup, {46, 8, 110, 292}, " Import Document As: "},
    {Kind::kRadio, kItemIllustration, {62, 20, 78, 280}, "Illustration Document"},
    {Kind::kRadio, kItemPresentation, {84, 20, 100, 280}, "Presentation Document"},
    {Kind::kButton, 2, {120, 150, 138, 216}, "Cancel"},
    {Kind::kButton, 1, {120, 226, 138, 292}, "OK"},
};
constexpr DialogTemplate kTemplate = {kImportOptionsDialog, "Lumaro 3.5 Import Options", 300, 146,
                                      ResourceList(kItems)};

struct Choice {
  int16_t cancelled = 0;
  int16_t choice = kItemIllustration;
};

Choice gChoice;

int32_t Procedure(DialogWindow* w, int32_t item, uint32_t code, void*) {
  if (code == TM_DIALOG_INIT) {
    Host().InitRadioButtonItem(w, kItemIllustration);
    Host().InitRadioButtonItem(w, kItemPresentation);
    Host().InitGroupBoxItem(w, kItemGroup);
    Host().SetDialogItemValue(w, kItemIllustration, 1.0);
    Host().SetDialogItemValue(w, kItemPresentation, 0.0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  if (item == 2) {
    gChoice.cancelled = 1;
    return 0;
  }
  if (item == 1) return 0;
  if ((item == kItemIllustration || item == kItemPresentation) && item != gChoice.choice) {
    Host().SetDialogItemValue(w, gChoice.choice, 0.0);
    Host().SetDialogItemValue(w, item, 1.0);
    gChoice.choice = int16_t(item);
  }
  return 1;
}

}  // namespace

const DialogTemplate& ImportOptionsTemplate() { return kTemplate; }

int32_t RunImportOptions() {
  gChoice = Choice{};
  DialogRecord record = ModuleDialogRecord(kImportOptionsDialog, Guarded<&Procedure>, &gChoice,
                                           ToolString().FromResource(kTextImportOptions).Text());
  record.flags[2] = 1;
  Host().RunModalDialog(&record);
  if (gChoice.cancelled != 0) return 0;
  return gChoice.choice == kItemPresentation ? 3 : 1;
}

}  // namespace lm::legacydoc

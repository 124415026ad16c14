// Fine kerning of the text in edit.
#include "fine_kerning.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fontstyler_ids.h"
#include "platform/strings.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "type_step_actions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

PrefBlock StepBlock(bool make) {
  HostProcs& host = Host();
  PrefBlock block = host.FindPrefBlock(kTypeOwner, kPrefFineKerning, sizeof(Fixed));
  if (block != 0 || !make) return block;
  block = host.NewPrefBlock(kTypeOwner, kPrefFineKerning);
  if (block == 0) return 0;
  if (host.SetPrefBlockSize(block, sizeof(Fixed)) == 0) {
    host.DeletePrefBlock(block);
    return 0;
  }
  const Fixed step = kDefaultFineKerningStep;
  std::memcpy(host.GetPrefBlockData(block), &step, sizeof step);
  return block;
}

std::string MenuText(int32_t stringId) {
  ToolString text;
  text.FromResource(stringId);
  return InsertFineKerningStep(text.Text() != nullptr ? text.Text() : "");
}

// Adds `step` to the kerning of the characters [first, last) of the text in
// edit, one undo record for them all. Characters of equal kerning go
// together, so a run costs one style change.
void AddKerning(TextRecord** text, int32_t first, int32_t last, Fixed step) {
  HostProcs& host = Host();
  TextChangeRecord undo{};
  undo.style.kerning = step;
  undo.mask = kSelectKerning;
  undo.kind = kApplyPendingStyle;
  host.NewTextRangeUndoRecord(0, 4, &undo);
  for (int32_t from = first; from < last;) {
    TextStyle style{};
    if (host.GetCharStyle(from + 1, &style) != 0) return;
    int32_t to = from + 1;
    for (TextStyle next{}; to < last && host.GetCharStyle(to + 1, &next) == 0 && next.kerning == style.kerning;) ++to;
    TextStyle change{};
    change.kerning = Fixed(std::clamp<int64_t>(int64_t(style.kerning) + step, INT32_MIN, INT32_MAX));
    host.SetTextSelection(from, to, text);
    host.SetTextStyle(kSelectKerning, &change, 0, text);
    from = to;
  }
}

// At a caret inside the text in edit the character before it is nudged, else
// every selected character; a caret at either end of the text has none.
void Nudge(Fixed step) {
  HostProcs& host = Host();
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return;
  TextRecord** text = &context->activeText;
  int32_t first = 0, last = 0;
  host.GetTextSelectionRange(text, &first, &last);
  host.ActivateText(text);
  if (first == last) {
    if (first == 0 || first >= (*text)->length) return;
    AddKerning(text, first - 1, first, step);
  } else {
    AddKerning(text, first, last, step);
  }
  host.SetTextSelection(first, last, text);
}

void InitStepField(DialogWindow* window, Fixed& step) {
  HostProcs& host = Host();
  EditItemSetup setup{};
  setup.itemId = kItemKerningAmount;
  setup.kind = 2;
  setup.decimals = 3;
  setup.step = DoubleToFixed(0.1);
  setup.word32 = 1;
  host.InitEditItem(window, &setup);
  host.SetDialogItemMinValue(window, kItemKerningAmount, kMinFineKerning);
  host.SetDialogItemMaxValue(window, kItemKerningAmount, kMaxFineKerning);
  host.SetDialogItemValue(window, kItemKerningAmount, FixedToDouble(step));
}

int32_t StepFieldHit(Fixed& step, DialogWindow* window, int32_t item) {
  if (item != kItemKerningAmount) return 0;
  // A value outside the field's range is refused: the field shows the step
  // it had.
  const double points = Host().GetDialogItemValue(window, kItemKerningAmount);
  if (points >= kMinFineKerning && points <= kMaxFineKerning) {
    step = DoubleToFixed(points);
  } else {
    Host().SetDialogItemValue(window, kItemKerningAmount, FixedToDouble(step));
  }
  return 1;
}

const DialogTable<Fixed> kStepDialogEvents = DialogTable<Fixed>{}
                                                 .On<TM_DIALOG_INIT>([](Fixed& step, DialogWindow* window, int32_t) {
                                                   InitStepField(window, step);
                                                   return 1;
                                                 })
                                                 .On<TM_DIALOG_ITEM_HIT>(&StepFieldHit);

int32_t FineKerningDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kStepDialogEvents.Dispatch(window, item, code, extra);
}

}  // namespace

bool ConfigureFineKerning(Fixed& step) {
  Fixed copy = step;
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, kStrKerningTitle, title, int32_t(sizeof title) - 1);
  DialogRecord record = ModuleDialogRecord(kKerningDialog, Guarded<&FineKerningDialogProc>, &copy, title);
  record.flags[0] = 1;
  if (Host().RunModalDialog(&record) == 0) return false;
  step = copy;
  return true;
}

void ConfigureFineKerningCommand() {
  Fixed step = GetFineKerningStep();
  ConfigureFineKerning(step);
  SetFineKerningStep(step);
  DoTypeStep(kActionFineKerning, step, kActionContextRecordOnly);
}

Fixed GetFineKerningStep() {
  const PrefBlock block = StepBlock(true);
  if (block == 0 || Host().GetPrefBlockSize(block) != int32_t(sizeof(Fixed))) return kDefaultFineKerningStep;
  Fixed step = 0;
  std::memcpy(&step, Host().GetPrefBlockData(block), sizeof step);
  return step;
}

void SetFineKerningStep(Fixed step) {
  const PrefBlock block = StepBlock(true);
  if (block != 0) std::memcpy(Host().GetPrefBlockData(block), &step, sizeof step);
  TypeModule& module = Module();
  if (module.loosenItem != nullptr) Host().SetMenuItemText(module.loosenItem, MenuText(kStrLoosen).c_str());
  if (module.tightenItem != nullptr) Host().SetMenuItemText(module.tightenItem, MenuText(kStrTighten).c_str());
}

std::string InsertFineKerningStep(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return text;
  char step[32];
  std::snprintf(step, sizeof step, " %.2f", FixedToDouble(GetFineKerningStep()));
  return text.substr(0, tab) + step + text.substr(tab);
}

void FineKerningCommand(int32_t command) {
  if (command == kCmdTighten) Nudge(-GetFineKerningStep());
  if (command == kCmdLoosen) Nudge(GetFineKerningStep());
}

}  // namespace lm::fontstyler

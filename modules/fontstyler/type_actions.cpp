// Performing the type steps from their stored data: each reads the
// selection, changes its field and applies the record as one undo step.
#include "type_actions.h"

#include <cstring>
#include <type_traits>

#include "apply_attributes.h"
#include "box_frame.h"
#include "fine_kerning.h"
#include "fontstyler_ids.h"
#include "ink_actions.h"
#include "read_attributes.h"
#include "sdk/fixed.h"
#include "settings_actions.h"
#include "shell/module_globals.h"
#include "style_steps.h"
#include "type_changes.h"
#include "type_step_actions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

// The faces in the order of their steps (bold, italic, underline, outline,
// strikethrough, shadow).
constexpr Face kFaceOrder[] = {Face::kBold,    Face::kItalic,        Face::kUnderline,
                               Face::kOutline, Face::kStrikeThrough, Face::kShadow};

// A change of the selection's attributes as one undo step; a change that
// refuses its value applies nothing.
template <typename Change>
void ChangeSelection(Change change) {
  TypeAttributes record = Module().defaults;
  ReadTypeAttributes(record, false);
  if constexpr (std::is_same_v<decltype(change(record)), bool>) {
    if (!change(record)) return;
  } else {
    change(record);
  }
  SubmitTypeChange(record, false);
}

// The steps that carry one word: the six faces, the two cases and the two
// baseline shifts, in action order from bold.
void SetFromWord(uint32_t action, int32_t value) {
  const uint32_t index = action - kActionBold;
  ChangeSelection([&](TypeAttributes& r) {
    if (index < 6) return SetFace(r, kFaceOrder[index], value);
    switch (index) {
      case 6: return SetUppercase(r, value != 0);
      case 7: return SetSmallCaps(r, value != 0);
      case 8: return SetSuperscript(r, value != 0);
      default: return SetSubscript(r, value != 0);
    }
  });
}

}  // namespace

bool PerformTypeAction(const ActionPerformRecord& record) {
  const uint32_t id = record.actionId;
  const auto fits = [&](uint32_t size) { return record.data != nullptr && record.size == size; };
  const bool takesWord = id >= kActionBold && id <= kActionSubscript;
  const bool takesDouble = id == kActionLeading || id == kActionKerning || id == kActionFineKerning;
  if (!IsTypeStep(id)) return false;
  if ((takesWord && !fits(4)) || (takesDouble && !fits(8))) {
    // Stored data of another size is not this step's: nothing is read.
    ReportRefusedRecord();
    return true;
  }
  int32_t word = 0;
  double value = 0;
  if (takesWord) std::memcpy(&word, record.data, sizeof word);
  if (takesDouble) std::memcpy(&value, record.data, sizeof value);
  switch (id) {
    case kActionPlain: ChangeSelection([](TypeAttributes& r) { SetPlain(r); }); return true;
    case kActionRaise: ChangeSelection([](TypeAttributes& r) { SetRaise(r); }); return true;
    case kActionTighten:
    case kActionLoosen: FineKerningStep(id == kActionTighten ? kCmdTighten : kCmdLoosen); return true;
    case kActionLeading: ChangeSelection([&](TypeAttributes& r) { return SetLeading(r, value); }); return true;
    case kActionKerning: ChangeSelection([&](TypeAttributes& r) { return SetKerning(r, value); }); return true;
    case kActionFineKerning: SetFineKerningStep(DoubleToFixed(value)); return true;
    default: SetFromWord(id, word); return true;
  }
}

void PlayTypeAction(ActionPlayRecord& record) {
  const uint32_t id = record.actionId;
  if (IsTypeStep(id)) {
    record.result = ReplayTypeStep(id, record.descriptor, record.context);
  } else if (IsTextInkStep(id)) {
    record.result = ReplayTextInkStep(id, record.descriptor, record.context);
  } else if (id == kActionBoxFrame) {
    record.result = ReplayBoxFrameStep(record.descriptor, record.context);
  } else if (id == kActionApplySettings) {
    record.result = ReplayApplyTypeSettings(record.descriptor, record.context);
  } else if (id == kActionTypeStyle) {
    record.result = ReplaySetTypeStyle(record.descriptor, record.context);
  } else if (id == kActionMakeStyle) {
    record.result = ReplayMakeTypeStyle(record.descriptor, record.context);
  } else if (id == kActionDeleteStyle) {
    record.result = ReplayDeleteTypeStyle(record.descriptor, record.context);
  } else {
    record.result = -1;
  }
}

}  // namespace lm::fontstyler

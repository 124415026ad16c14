// Performing the type steps from their stored data: each reads the
// selection, changes its field and applies the record as one undo step.
#include "type_actions.h"

#include <cstring>
#include <type_traits>

#include "apply_attributes.h"
#include "fine_kerning.h"
#include "fontstyler_ids.h"
#include "read_attributes.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"
#include "type_changes.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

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

void SetFace(uint32_t action, int32_t on) {
  struct Face {
    uint32_t bit;
    uint8_t TypeAttributes::*field;
  };
  static constexpr Face kFaces[] = {
      {kCharBold, &TypeAttributes::bold},
      {kCharItalic, &TypeAttributes::italic},
      {kCharUnderline, &TypeAttributes::underline},
      {kCharOutline, &TypeAttributes::outline},
      {kCharStrike, &TypeAttributes::strikeThrough},
      {kCharShadow, &TypeAttributes::shadow},
  };
  const uint32_t index = action - kActionBold;
  if (index < 6) {
    ChangeSelection([&](TypeAttributes& r) {
      r.*kFaces[index].field = on != 0 ? 1 : 0;
      r.charChanged |= kFaces[index].bit;
    });
    return;
  }
  // Upper case and small caps: on sets the case, off goes back to normal.
  const int32_t textCase = index == 6 ? 2 : 5;
  if (index == 6 || index == 7) {
    ChangeSelection([&](TypeAttributes& r) {
      r.textCase = on != 0 ? textCase : 1;
      r.charChanged |= kCharCase;
    });
  }
}

void SetPlain() {
  ChangeSelection([](TypeAttributes& r) {
    r.bold = r.italic = r.underline = r.outline = r.shadow = r.strikeThrough = 0;
    r.charChanged |= kCharFaces;
  });
}

}  // namespace

void PerformTypeAction(const ActionPerformRecord& record) {
  const uint32_t id = record.actionId;
  const auto fits = [&](uint32_t size) { return record.data != nullptr && record.size == size; };
  const bool takesWord = id >= kActionBold && id <= kActionSubscript;
  const bool takesDouble = id == kActionLeading || id == kActionKerning || id == kActionFineKerning;
  if ((takesWord && !fits(4)) || (takesDouble && !fits(8))) {
    // Stored data of another size is not this step's: nothing is read.
    ReportRefusedRecord();
    return;
  }
  int32_t word = 0;
  double value = 0;
  if (takesWord) std::memcpy(&word, record.data, sizeof word);
  if (takesDouble) std::memcpy(&value, record.data, sizeof value);
  switch (id) {
    case kActionPlain: SetPlain(); return;
    case kActionTighten:
    case kActionLoosen:
      InUndoGroup([&] { FineKerningCommand(id == kActionTighten ? kCmdTighten : kCmdLoosen); });
      return;
    case kActionLeading: ChangeSelection([&](TypeAttributes& r) { return SetLeading(r, value); }); return;
    case kActionKerning: ChangeSelection([&](TypeAttributes& r) { return SetKerning(r, value); }); return;
    case kActionFineKerning: SetFineKerningStep(DoubleToFixed(value)); return;
    default:
      if (takesWord) SetFace(id, word);
      return;
  }
}

void PlayTypeAction(ActionPlayRecord& record) {
  // No step of this module is replayed from a descriptor yet.
  record.result = -1;
}

}  // namespace lm::fontstyler

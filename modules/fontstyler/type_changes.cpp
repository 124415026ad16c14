// The checked setters and the apply path of type changes.
#include "type_changes.h"

#include "apply_attributes.h"
#include "fontstyler_ids.h"
#include "platform/windows.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

bool submitting = false;

bool SelectionLocked() {
  SelectionService* selection = Services().selection;
  if (selection == nullptr) return false;
  const int32_t count = selection->GetSelectionCount();
  for (int32_t i = 1; i <= count; ++i) {
    if (Host().IsObjectProtected(selection->GetSelectedObject(i)) != 0) return true;
  }
  return false;
}

// A line entry's height and the host's ratio word (16.16 each).
bool LineHeightOf(const void* table, int32_t line, TypeAttributes& record, double& height) {
  if (table == nullptr || line < 0) return false;
  const auto* entry = static_cast<const int32_t*>(table) + line * 8;  // 32-byte entries
  const double a = FixedToDouble(entry[0]), b = FixedToDouble(entry[1]);
  if (a == 0) return false;
  height = a;
  record.leadingRatio = b / a * -100;
  return true;
}

double ShiftOf(const TypeAttributes& record) {
  const double third = record.size / 3;
  return third > 0 && third <= 200 ? third : 4.0;
}

}  // namespace

void SetFace(TypeAttributes& record, Face face, int32_t value) {
  struct Field {
    uint8_t TypeAttributes::*field;
    uint32_t bit;
  };
  static constexpr Field kFields[] = {
      {&TypeAttributes::bold, kCharBold},           {&TypeAttributes::italic, kCharItalic},
      {&TypeAttributes::underline, kCharUnderline}, {&TypeAttributes::outline, kCharOutline},
      {&TypeAttributes::shadow, kCharShadow},       {&TypeAttributes::strikeThrough, kCharStrike},
  };
  const Field& f = kFields[size_t(face)];
  record.*f.field = uint8_t(value);
  if (value == 2) {
    record.charChanged &= ~f.bit;
  } else {
    record.charChanged |= f.bit;
  }
}

bool IsPlain(const TypeAttributes& record) {
  return record.bold == 0 && record.italic == 0 && record.underline == 0 && record.outline == 0 && record.shadow == 0 &&
         record.strikeThrough == 0;
}

void SetPlain(TypeAttributes& record) {
  record.bold = record.italic = record.underline = record.outline = record.shadow = record.strikeThrough = 0;
  record.textCase = 1;
  record.baselineShift = 0;
  record.charChanged |= kCharFaces | kCharCase | kCharShift;
}

void SetUppercase(TypeAttributes& record, bool on) {
  record.textCase = on ? 2 : 1;
  record.charChanged |= kCharCase;
}

void SetSmallCaps(TypeAttributes& record, bool on) {
  record.textCase = on ? 5 : 1;
  record.charChanged |= kCharCase;
}

void SetSuperscript(TypeAttributes& record, bool on) {
  record.baselineShift = on ? -ShiftOf(record) : 0;
  record.charChanged |= kCharShift;
}

void SetSubscript(TypeAttributes& record, bool on) {
  record.baselineShift = on ? ShiftOf(record) : 0;
  record.charChanged |= kCharShift;
}

void SetRaise(TypeAttributes& record) {
  if (record.size <= 1.0) return;
  record.baselineShift = record.baselineShift == 0.0 ? 1.0 : 0.0;
  record.charChanged |= kCharRaise;
}

bool SetKerning(TypeAttributes& record, double kerning) {
  if (kerning < -(record.size / 2) || kerning >= 1000) return false;
  record.kerning = kerning;
  record.charChanged |= kCharKerning;
  return true;
}

bool SetLeading(TypeAttributes& record, double leading) {
  if (leading < 0 || leading >= 1000) return false;
  if (leading == 0) {
    record.leadingMode = 1;
    record.leading = 100;
    record.fixedLeading = 0;
  } else {
    if (record.leadingMode == 1) ComputeAutoLeading(record);
    record.leadingMode = 2;
    record.leading = record.fixedLeading = leading;
  }
  record.paraChangedA |= kParaALeading;
  return true;
}

double ComputeAutoLeading(TypeAttributes& record) {
  double height = record.size * 1.125;
  record.leadingRatio = 0;
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context != nullptr && context->editObject != -1 && context->activeText != nullptr) {
    TextRecord* text = context->activeText;
    const int32_t line = Host().GetTextLineIndex(&context->activeText, text->selStart, 0);
    LineHeightOf(text->lineHeights, line, record, height);
    return height;
  }
  SelectionService* selection = Services().selection;
  if (selection == nullptr || selection->GetSelectionCount() < 1) return height;
  const ObjectRef first = selection->GetSelectedObject(1);
  if (Host().GetObjectKind(first) != kObjectText) return height;
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(first, &info) == 0) LineHeightOf(info.lineHeights, 0, record, height);
  return height;
}

bool SubmitTypeChange(TypeAttributes& record, bool focusBack) {
  if (submitting) return false;
  submitting = true;
  UndoService* undo = Services().undo;
  const int32_t status = undo != nullptr ? undo->BeginUndoGroup() : -1;
  bool ok = false;
  if (status == 0) {
    undo->SetUndoText(ToolString().FromResource(kStrUndoApplyType).Text(),
                      ToolString().FromResource(kStrRedoApplyType).Text());
    ok = true;
    if (SelectionLocked()) {
      Host().ShowAlert(ToolString().FromResource(kHostStrSelectionLocked), ToolString().FromResource(kHostStrOk), "",
                       "");
      ok = false;
    }
    if (ok) {
      const HostContext* context = ModuleHostGlobals->hostContext;
      const bool bracket = context == nullptr || context->editObject == -1;
      if (bracket) Host().BeginObjectChanges();
      ApplyTypeAttributes(record, false, nullptr);
      if (bracket) Host().EndObjectChanges();
    }
    if (focusBack) platform::SetFocus(Host().GetMainWindow());
  }
  if (undo != nullptr) undo->EndUndoGroup(status);
  submitting = false;
  return ok;
}

}  // namespace lm::fontstyler

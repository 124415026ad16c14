// Change and Change all: the match the last Find selected, or every match of
// the pass from its first object, gets the change text and the change
// attributes. Each replacement is one undo step ("Undo Find Change"); a
// Change all is a series of such steps under a progress display that the
// user may stop.
#include "find_change.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "curve_text_chars.h"
#include "find_ids.h"
#include "find_matching.h"
#include "find_palette.h"
#include "find_records.h"
#include "find_search.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

constexpr int32_t kStrRedoFindChange = kStrUndoFindChange + 1;

HostContext& ChangeContext() { return *ModuleHostGlobals->hostContext; }
bool EditingText() { return ChangeContext().editObject != -1 && ChangeContext().activeText != nullptr; }
TextRecord** ActiveText() { return &ChangeContext().activeText; }

std::string Prepared(const char* stored) {
  char text[256] = {};
  std::memcpy(text, stored, 255);
  return ExpandSpecialCharacters(text, ModuleHostGlobals->doubleByteText != 0);
}

void NameUndoStep() {
  const std::string undo = ToolString().FromResource(kStrUndoFindChange).Text();
  const std::string redo = ToolString().FromResource(kStrRedoFindChange).Text();
  Services().undo->SetUndoText(undo.c_str(), redo.c_str());
}

// The selected characters give way to `text`; false when the edit failed.
bool ReplaceSelectionText(const std::string& text) {
  TextRecord** record = ActiveText();
  Host().NewTextDeleteUndoRecord(8);
  if (Host().DeleteTextSelection(record) != 0) return false;
  const int32_t p = (*record)->selStart;
  if (Host().InsertText(text.data(), int32_t(text.size()), record) != 0) return false;
  const int32_t q = (*record)->selStart;
  (*record)->selStart = p;
  Host().NewTextRangeUndoRecord(8, 1, nullptr);  // covers the inserted range
  (*record)->selStart = q;
  return true;
}

// The change attributes on the selected characters. Sizes are whole points:
// 12.7 sets 12, as documents written with the module expect.
void ApplyChangeAttributes(const FindTextSpec& spec) {
  TextStyle style{};
  uint32_t mask = 0;
  if (spec.changeFont != 0) {
    mask |= kSelectFont;
    style.font = spec.changeFont;
  }
  if (spec.changeSize != 0) {
    mask |= kSelectSize;
    style.size = int16_t(std::clamp(spec.changeSize, 0.0, 32767.0));
    style.sizeFraction = 0;
  }
  if ((spec.changeStyle & 0xFF) != 0) {
    mask |= kSelectFace;
    style.face = uint8_t(spec.changeStyle);
    style.ownStyle = 1;  // the face is the run's own, not a style sheet's
  }
  if (mask == 0) return;
  Host().NewTextRangeUndoRecord(0, 1, nullptr);  // the styles as they were
  Host().SetTextStyle(mask, &style, 1, ActiveText());
}

// One replacement of the selection as one undo step: the change text (when
// there is one) and the change attributes. False when the text edit failed;
// the step is then taken back.
bool ChangeSelection(const std::string& text, const FindTextSpec& spec) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return true;  // no step can be opened: this match stays as it is
  NameUndoStep();
  bool done = true;
  TextRecord** record = ActiveText();
  if (!text.empty()) {
    const int32_t start = (*record)->selStart;
    done = ReplaceSelectionText(text);
    if (done) Host().SetTextSelection(start, start + int32_t(text.size()), record);
  } else if (!HasChangeAttributes(spec)) {
    Host().NewTextDeleteUndoRecord(8);
    done = Host().DeleteTextSelection(record) == 0;
  }
  if (done) ApplyChangeAttributes(spec);
  undo.EndUndoGroup(done ? 0 : -1);
  return done;
}

void CloseChange() {
  Host().RecalcText(ActiveText());
  Host().SetTextSelectionRange(ActiveText(), -1, -1, nullptr, 2);
}

void DisableChangeButtons(DialogWindow* dialog) {
  if (dialog == nullptr) return;
  SetPaletteItemEnabled(kItemChange, false);
  SetPaletteItemEnabled(kItemChangeAll, false);
}

void AlertOnce(int32_t stringId) {
  ToolString ok;
  ok.FromResource(10004);
  const std::string message = ToolString().FromResource(stringId).Text();
  Host().ShowAlert(message.c_str(), ok, ToolString(nullptr), ToolString(nullptr));
}

// One counted match of Change all at `at`, `n` long; the offset the walk
// goes on from, -1 to stop it.
int32_t ChangeMatch(ObjectRef object, int32_t at, int32_t n, const std::string& text, const FindTextSpec& spec) {
  ShowFoundRange(object, at, at + n, true);
  if (IsCurveTextOrTable(object)) {
    // Curve text takes the change text through its suite, not the change
    // attributes; an empty change text, or no suite, leaves the match.
    const bool replaced = !text.empty() && ReplaceCurveTextRange(object, text, at, n);
    LeaveTextEditing(true);
    return replaced ? at + int32_t(text.size()) : at + 1;
  }
  if (!EditingText()) {
    // The text went away under the walk (the host closed it).
    AlertOnce(kStrTextClosed);
    return -1;
  }
  if (!ChangeSelection(text, spec)) {
    AlertOnce(kStrTextClosed);
    return -1;
  }
  int32_t next = 0;
  if (!text.empty()) {
    next = at + int32_t(text.size());
  } else {
    // After a deletion the walk resumes one character after the match's
    // start; after attributes, one after its end.
    next = at + 1 + (HasChangeAttributes(spec) ? n : 0);
  }
  CloseChange();
  LeaveTextEditing(IsCurveTextOrTable(object));
  return std::max(next, at + 1);
}

}  // namespace

void ChangeCurrent(DialogWindow* dialog) {
  const FindTextSpec* stored = GetFindTextSpec();
  const ShownCurveMatch curve = LastCurveMatch();
  if (stored != nullptr && curve.object != -1) {
    // The curve-text match the last Find selected; an empty change text
    // changes nothing there.
    const std::string text = Prepared(stored->changeText);
    if (!text.empty()) ReplaceCurveTextRange(curve.object, text, curve.first, curve.count);
    LastCurveMatch() = {};
    DisableChangeButtons(dialog);
    return;
  }
  if (stored != nullptr && EditingText() && !IsObjectHidden(ChangeContext().editObject)) {
    const FindTextSpec spec = *stored;
    const std::string text = Prepared(spec.changeText);
    TextRecord* record = *ActiveText();
    const bool selected = record->selEnd > record->selStart;
    if (!text.empty() || !HasChangeAttributes(spec) || selected) {
      Host().ActivateText(ActiveText());
      ChangeSelection(text, spec);
      CloseChange();
    }
  }
  DisableChangeButtons(dialog);
}

void ChangeAll(DialogWindow* dialog) {
  FindPrefs* prefs = GetFindPrefs();
  const FindTextSpec* stored = GetFindTextSpec();
  if (prefs == nullptr || stored == nullptr) return;
  if (prefs->restartSearch != 0) {
    StartSearchPass();
    prefs->restartSearch = 0;
  }
  LeaveTextEditing(false);
  const FindTextSpec spec = *stored;
  const std::string pattern = Prepared(spec.findText);
  const std::string text = Prepared(spec.changeText);
  if (!HasFindCriteria(spec)) return;
  Host().BeginProgress(ToolString().FromResource(kStrReplaceInProgress));
  Host().SetProgressRange(0, 0);
  SearchPass& pass = CurrentPass();
  pass.index = 0;
  pass.offset = -1;
  const int32_t n = int32_t(pattern.size());
  bool stopped = false;
  if (n > 0) {
    while (!stopped) {
      const int32_t at = FindTextInList(pattern, pass.offset, spec, false);
      pass.offset = at;
      if (at == -1) break;
      const ObjectRef object = pass.list[size_t(pass.index)];
      if (IsCurveTextOrTable(object) || FoundTextHasStyle(object, at, pass.editPass, spec)) {
        if (!pass.editPass) BringPageForward(object);
        pass.offset = IsObjectHidden(object) ? at + n : ChangeMatch(object, at, n, text, spec);
        stopped = pass.offset == -1;
      } else {
        pass.offset = at + 1;
      }
      stopped = Host().UpdateProgress(1) != 0 || stopped;
    }
  } else {
    int32_t end = pass.matchEnd;
    while (!stopped) {
      int32_t start = pass.offset;
      FindStyleRunInList(&start, &end, spec, false);
      if (start == -1) break;
      const ObjectRef object = pass.list[size_t(pass.index)];
      if (!IsObjectHidden(object)) {
        const bool opened = ShowFoundRange(object, start, end, false);
        if (!EditingText()) {
          AlertOnce(kStrTextClosed);
          break;
        }
        if (HasChangeAttributes(spec)) ChangeSelection(std::string(), spec);
        CloseChange();
        if (opened) LeaveTextEditing(false);
      }
      pass.offset = std::max(end, start + 1);
      pass.matchEnd = end;
      stopped = Host().UpdateProgress(1) != 0;
    }
  }
  pass.offset = -1;
  Host().EndProgress();
  DisableChangeButtons(dialog);
  prefs->restartSearch = 1;
}

}  // namespace lm::find

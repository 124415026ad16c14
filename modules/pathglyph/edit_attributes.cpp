#include "edit_attributes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chain_selection.h"
#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "edit_hook.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "kept_lists.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

// The record's alignment for the host's justification code.
int16_t AlignmentOfCode(int16_t code) {
  switch (code) {
    case 2: return 1;  // centred
    case 3: return 2;  // right
    case 4: return 3;  // justified
    default: return 0;
  }
}

bool Editing() { return EditSession() != nullptr && WorkingRecord() != nullptr; }

// The styles of characters [first, end) of the record changed by `change`
// and interned again (the block may move); false when the record could take
// no new style.
template <typename Change>
bool RestyleChars(CurveTextRecord** record, int32_t first, int32_t end, Change change) {
  for (int32_t i = first; i < end; ++i) {
    CurveTextStyleElement element = *CurveTextStyleAt(*record, CharTable(*record)[i].styleIndex);
    change(element.style);
    const int32_t style = InternCurveTextStyle(record, element);
    if (style < 0) return false;
    CharTable(*record)[i].styleIndex = int16_t(style);
  }
  return true;
}

// The parts of a selection across the chain that lie in members other than
// the edited one take the change, each member kept for undo and laid out
// again; false when one of them could not take it.
template <typename Change>
bool RestyleOtherMembers(Change change) {
  const CurveTextEditSession* session = EditSession();
  const ObjectRef edited = EditedObject();
  if (session == nullptr || session->chainSelecting == 0) return true;
  const std::vector<ObjectRef> members = ChainMembers(edited);
  const auto first = std::find(members.begin(), members.end(), session->chainFirst);
  const auto last = std::find(members.begin(), members.end(), session->chainLast);
  if (first == members.end() || last == members.end() || last < first) return true;
  HideChainHighlight();
  bool done = true;
  for (auto member = first; member <= last; ++member) {
    if (*member == edited) continue;
    CurveTextRecord* copy = CopyOfRecord(*member);
    if (copy == nullptr) {
      done = false;
      continue;
    }
    ScopeExit release([&copy] { FreeCurveTextRecord(copy); });
    const int32_t count = copy->numOfCharacters;
    const int32_t from = std::clamp<int32_t>(member == first ? session->localStart : 0, 0, count);
    const int32_t to = std::clamp<int32_t>(member == last ? session->localEnd : count, 0, count);
    if (from >= to) continue;
    if (!RestyleChars(&copy, from, to, change) || !PostObjectDataUndo(*member) || !StoreRecord(*member, copy)) {
      done = false;
      continue;
    }
    RelayoutObject(*member, true);
    Host().InvalidateObject(*member, 1);
  }
  ShowChainHighlight();
  return done;
}

// Every style the selected characters name is changed by `change` and
// interned again, in every member a selection across the chain covers;
// with a caret alone the typing style is. The change is one undo step;
// false when a record could take no new style.
template <typename Change>
bool RestyleSelection(Change change) {
  CurveTextEditSession* session = EditSession();
  CurveTextRecord*& working = WorkingRecord();
  const int32_t real = RealCharCount();
  UndoGroup group(nullptr, nullptr);
  PostEditStateUndo();
  if (session->selEnd == -1 || session->selEnd == session->anchor) {
    const int32_t at = std::clamp<int32_t>(session->anchor, 0, real);
    CurveTextStyleElement element = *CurveTextStyleAt(working, TypingStyleAt(at));
    change(element.style);
    const int32_t style = InternCurveTextStyle(&working, element);
    if (style < 0) {
      group.Fail(kResultOutOfMemory);
      return false;
    }
    session = EditSession();
    session->typingStyle = int16_t(style);
    return true;
  }
  const int32_t first = std::clamp<int32_t>(std::min(session->anchor, session->selEnd), 0, real);
  const int32_t end = std::clamp<int32_t>(std::max(session->anchor, session->selEnd), 0, real);
  ToggleSelectionHighlight(false);
  const bool done = RestyleChars(&working, first, end, change) && RestyleOtherMembers(change);
  if (!done) group.Fail(kResultOutOfMemory);
  RelayWorkingCopy(first, true);
  ToggleSelectionHighlight(false);
  return done;
}

// The object's record changed by `change` (on a copy, which may grow) as one
// undo step, then laid out again, as new sizes or fonts give the characters
// new widths; 1 when it took the change.
template <typename Change>
int32_t RestyleObject(ObjectRef object, Change change) {
  CurveTextRecord* copy = CopyOfRecord(object);
  if (copy == nullptr) return 0;
  ScopeExit release([&copy] { FreeCurveTextRecord(copy); });
  if (!change(&copy)) return 0;
  UndoGroup group(nullptr, nullptr);
  if (!PostObjectDataUndo(object) || !StoreRecord(object, copy)) {
    group.Fail(kResultOutOfMemory);
    return 0;
  }
  RelayoutObject(object, true);
  Host().InvalidateObject(object, 1);
  return 1;
}

}  // namespace

int32_t ApplyStyleInEdit(const ApplyTextStyleMessage& message) {
  if (!Editing()) return 0;
  if (message.kind == kApplyJustification) {
    int16_t code = 0;
    std::memcpy(&code, reinterpret_cast<const std::byte*>(&message) + kApplyJustificationOffset, sizeof code);
    UndoGroup group(nullptr, nullptr);
    PostEditStateUndo();
    ToggleSelectionHighlight(false);
    WorkingRecord()->textAlign = AlignmentOfCode(code);
    RelayWorkingCopy(0);
    ToggleSelectionHighlight(false);
    return 1;
  }
  if (message.kind != kApplyPendingStyle) return 0;
  const TextStyle given = ModuleHostGlobals->pendingTextStyle;
  const uint32_t mask = ModuleHostGlobals->pendingStyleMask;
  RestyleSelection([&](TextStyle& style) { Host().CopyRunFields(&style, &given, mask); });
  // What a new style names stays alive while the edit runs.
  if (mask & kSelectInk) KeepInkForEdit(InkRef(given.ink));
  if (mask & kSelectFrameInk) KeepInkForEdit(InkRef(given.frameInk));
  if (mask & kSelectFrameStroke) KeepStrokeForEdit(StrokeRef(given.frameStroke));
  return 1;
}

int32_t ApplyStyleToObject(const ApplyTextStyleMessage& message) {
  const ObjectRef object = message.object;
  if (!IsCurveTextObject(object) || (message.kind != kApplyPendingStyle && message.kind != kApplyJustification))
    return 0;
  if (message.kind == kApplyJustification) {
    int16_t code = 0;
    std::memcpy(&code, reinterpret_cast<const std::byte*>(&message) + kApplyJustificationOffset, sizeof code);
    return RestyleObject(object, [&](CurveTextRecord** copy) {
      (*copy)->textAlign = AlignmentOfCode(code);
      return true;
    });
  }
  // Every character of the text takes the change.
  const TextStyle given = ModuleHostGlobals->pendingTextStyle;
  const uint32_t mask = ModuleHostGlobals->pendingStyleMask;
  return RestyleObject(object, [&](CurveTextRecord** copy) {
    return RestyleChars(copy, 0, (*copy)->numOfCharacters,
                        [&](TextStyle& style) { Host().CopyRunFields(&style, &given, mask); });
  });
}

int32_t ApplyAttributeToObject(uint32_t code, ObjectRef object) {
  if (ModuleHostGlobals->propagationSuspended != 0 || !IsCurveTextObject(object)) return 0;
  // Applied to the object as a whole, the header's ink or stroke (which the
  // host already set) becomes the object's own: its band shows it.
  if ((ModuleHostGlobals->attributeRecordMode & kAttributesToWholeObjects) != 0) {
    CurveTextRecord* curve = CurveTextRecordOf(object);
    if (curve == nullptr || (curve->flags & kFlagBand) != 0) return 0;
    PostObjectDataUndo(object);
    curve = CurveTextRecordOf(object);
    if (curve == nullptr) return 0;
    curve->flags |= kFlagBand;
    Host().InvalidateObject(object, 1);
    return 0;
  }
  // The object's header already holds what the user gave it.
  const uint32_t ink =
      uint32_t(code == TM_OBJECT_APPLY_PEN_INK ? Host().GetObjectPenInk(object) : Host().GetObjectFillInk(object));
  const uint32_t stroke = uint32_t(Host().GetObjectStroke(object));
  return RestyleObject(object, [&](CurveTextRecord** copy) {
    return RestyleChars(copy, 0, (*copy)->numOfCharacters, [&](TextStyle& style) {
      if (code == TM_OBJECT_APPLY_PEN_INK) style.frameInk = ink;
      if (code == TM_OBJECT_APPLY_FILL_INK) style.ink = ink;
      if (code == TM_OBJECT_APPLY_STROKE) style.frameStroke = stroke;
    });
  });
}

int32_t ApplyInkInEdit(const HookInkRecord& record) {
  if (!Editing() || record.data == nullptr) return 0;
  const InkRef ink = Host().AddInk(record.type, record.data, record.size, record.name);
  if (ink == kNoInk || ink == 0) return 0;
  KeepInkForEdit(ink);
  const bool pen = record.target != 0;
  RestyleSelection([&](TextStyle& style) { (pen ? style.frameInk : style.ink) = uint32_t(ink); });
  // The kept list holds the edit's reference; the one AddInk gave goes.
  Host().DropInkReference(ink);
  return 1;
}

int32_t ApplyStrokeInEdit(const HookStrokeRecord& record) {
  if (!Editing() || record.data == nullptr || record.size == 0) return 0;
  const StrokeRef stroke = Host().AddPen(record.kind, record.data, record.size, nullptr, 0, 0, 0, 0);
  if (stroke == 0) return 0;
  KeepStrokeForEdit(stroke);
  RestyleSelection([&](TextStyle& style) { style.frameStroke = uint32_t(stroke); });
  // The kept list holds the edit's reference; the one AddPen gave goes.
  Host().DropStrokeReference(stroke);
  return 1;
}

}  // namespace lm::pathglyph

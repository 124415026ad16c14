#include "composition.h"

#include <algorithm>

#include "curve_text_handles.h"
#include "curve_text_layout.h"
#include "edit_hook.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "overflow_mark.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "turned_point.h"

namespace lm::pathglyph {
namespace {

// The stretch of the working copy the running composition holds.
struct Composed {
  int32_t first = 0;
  int32_t count = 0;
};
Composed gComposed;

bool Composing() {
  const CurveTextEditSession* session = EditSession();
  return session != nullptr && session->composing != 0 && WorkingRecord() != nullptr;
}

// The drawCode a clause's attribute gives: its own bit, the other three cleared.
uint8_t ClauseCode(uint8_t code, int32_t attribute) {
  switch (attribute < 0 ? -attribute : attribute) {
    case kClauseInput: return uint8_t((code & 0xE3) | 0x02);
    case kClauseTargetConverted: return uint8_t((code & 0xE5) | 0x04);
    case kClauseConverted: return uint8_t((code & 0xE9) | 0x08);
    case kClauseTargetNotConverted: return uint8_t((code & 0xF1) | 0x10);
    case kClausePlain: return uint8_t(code & 0xE1);
    default: return code;
  }
}

uint8_t CodeAt(const CompositionRecord& record, int32_t byte) {
  uint8_t code = 0;
  for (int32_t c = 0; c < record.clauseCount; ++c) {
    const CompositionClause& clause = record.clauses[c];
    if (byte >= clause.start && byte < clause.start + clause.length) code = ClauseCode(code, clause.attribute);
  }
  return code;
}

void ClearDrawCodes() {
  CurveTextRecord* working = WorkingRecord();
  for (int32_t i = 0; i < working->numOfCharacters; ++i) CharTable(working)[i].drawCode = 0;
}

// The characters the bytes of `text` make, as the composition inserts them.
int32_t CharsInBytes(const char* text, int32_t bytes) {
  int32_t chars = 0;
  for (int32_t i = 0; i < bytes; ++i, ++chars) {
    if (i + 1 < bytes && Host().GetCharByteType(text, i) == kLeadByte) ++i;
  }
  return chars;
}

}  // namespace

int32_t CharIndexOfByte(int32_t offset) {
  CurveTextRecord* working = WorkingRecord();
  const int32_t real = RealCharCount();
  int32_t bytes = 0, index = 0;
  while (index < real && bytes < offset) bytes += CharTable(working)[index++].count == 2 ? 2 : 1;
  return index;
}

int32_t ByteOffsetOfChar(int32_t index) {
  CurveTextRecord* working = WorkingRecord();
  int32_t bytes = 0;
  for (int32_t i = 0; i < std::min(index, RealCharCount()); ++i) bytes += CharTable(working)[i].count == 2 ? 2 : 1;
  return bytes;
}

int32_t StartComposition(CompositionStart& start) {
  CurveTextEditSession* session = EditSession();
  if (session == nullptr || WorkingRecord() == nullptr) return 0;
  UndoGroup group(kStrUndoTyping, kStrRedoTyping);
  PostEditStateUndo();
  // What the input method makes takes the selection's place.
  if (session->selEnd != -1 || session->chainSelecting != 0) DeleteSelection(true, true);
  session = EditSession();
  if (session == nullptr || WorkingRecord() == nullptr) return 0;
  ToggleSelectionHighlight(true);
  session->composing = 1;
  gComposed = {session->anchor, 0};
  start.offset = ByteOffsetOfChar(session->anchor);
  ClearDrawCodes();
  return 1;
}

int32_t UpdateComposition(const CompositionRecord& record) {
  if (!Composing() || record.length < 0 || (record.length > 0 && record.text == nullptr) || record.clauseCount < 0 ||
      (record.clauseCount > 0 && record.clauses == nullptr))
    return 0;
  CurveTextRecord* working = WorkingRecord();
  if (gComposed.count > 0) RemoveCurveTextChars(working, gComposed.first, gComposed.first + gComposed.count - 1);
  const int32_t first = CharIndexOfByte(record.base);
  const int16_t style = int16_t(TypingStyleAt(first));
  int32_t inserted = 0;
  for (int32_t i = 0; i < record.length; ++i) {
    CurveTextChar entry{};
    entry.styleIndex = style;
    entry.txt[0] = uint8_t(record.text[i]);
    entry.count = 1;
    const uint8_t code = CodeAt(record, i);
    // A lead byte and its trail byte are one character; a lead byte the
    // text ends on stands alone.
    if (i + 1 < record.length && Host().GetCharByteType(record.text, i) == kLeadByte) {
      entry.txt[1] = uint8_t(record.text[++i]);
      entry.count = 2;
    }
    if (!InsertTyped(first + inserted, entry)) break;  // the copy cannot grow: the rest stays out
    CharTable(WorkingRecord())[first + inserted].drawCode = code;
    ++inserted;
  }
  gComposed = {first, inserted};
  RelayChangedWorkingCopy(first);
  const int32_t cursor =
      first + std::min(inserted, CharsInBytes(record.text, std::clamp(record.cursor, 0, record.length)));
  PlaceCaret(cursor, false);
  return 1;
}

int32_t EndComposition(const CompositionSpan& span) {
  CurveTextEditSession* session = EditSession();
  if (!Composing()) return 0;
  session->composing = 0;
  gComposed = {};
  ClearDrawCodes();
  PlaceCaret(CharIndexOfByte(span.start + std::max(span.length, 0)), false);
  if (const ObjectRef object = EditedObject(); object != -1) Host().InvalidateObject(object, 1);
  return 1;
}

void ForgetComposition() {
  if (Composing()) ClearDrawCodes();
  gComposed = {};
}

int32_t Reconvert(const CompositionSpan& span) {
  if (EditSession() == nullptr || WorkingRecord() == nullptr) return 0;
  const int32_t from = CharIndexOfByte(std::min(span.start, span.length));
  const int32_t to = CharIndexOfByte(std::max(span.start, span.length));
  ToggleSelectionHighlight(false);
  PlaceCaret(from, false);
  if (to != from) ExtendSelection(to);
  return 1;
}

int32_t PlaceCompositionWindow(CompositionWindowQuery& query) {
  const CurveTextEditSession* session = EditSession();
  CurveTextRecord* working = WorkingRecord();
  if (session == nullptr || working == nullptr) return 0;
  FixedRect box{};
  bool any = false;
  auto grow = [&box, &any](FixedPoint p) {
    box = any ? FixedRect{std::min(box.top, p.v), std::min(box.left, p.h), std::max(box.bottom, p.v),
                          std::max(box.right, p.h)}
              : FixedRect{p.v, p.h, p.v, p.h};
    any = true;
  };
  if (session->selEnd == -1) {
    for (const FixedPoint& p : session->caret) grow(p);
  } else {
    const FixedPoint origin = working->refOrigin;
    for (int32_t i = std::min(session->anchor, session->selEnd); i < std::max(session->anchor, session->selEnd); ++i) {
      const CurveTextChar& c = CharTable(working)[i];
      if (c.angle == kNotPlaced) continue;
      const FixedPoint corners[4] = {{c.encBox.top, c.encBox.left},
                                     {c.encBox.top, c.encBox.right},
                                     {c.encBox.bottom, c.encBox.left},
                                     {c.encBox.bottom, c.encBox.right}};
      for (FixedPoint p : corners) {
        if ((working->flags & kFlagVertical) == 0) p = TurnedAbout(p, c.center, c.angle);
        grow({p.v + origin.v, p.h + origin.h});
      }
    }
  }
  if (!any) return 0;
  query.placed = 1;
  query.v = box.top + (box.bottom - box.top) / 2;
  query.h = box.left + (box.right - box.left) / 2;
  return 1;
}

void DrawCompositionMark(FixedPoint from, Fixed length, uint8_t drawCode) {
  if ((drawCode & 0x1E) == 0 || length <= 0 || DrawingForOutput()) return;
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const Fixed top = from.v + kFixedOne;
  if (drawCode & 0x02) {
    // Being typed: a point on, a point off.
    for (Fixed h = 0; h < length; h += 2 * kFixedOne) {
      const FixedRect dot{top, from.h + h, top + kFixedOne, from.h + std::min(h + kFixedOne, length)};
      port.DrawRect(kVerbFill, &dot);
    }
    return;
  }
  const Fixed thickness = (drawCode & (0x04 | 0x10)) != 0 ? 2 * kFixedOne : kFixedOne;
  const FixedRect bar{top, from.h, top + thickness, from.h + length};
  port.DrawRect(kVerbFill, &bar);
}

int32_t AnswerInputFont(InputFontQuery& query) {
  const CurveTextEditSession* session = EditSession();
  CurveTextRecord* working = WorkingRecord();
  if (session == nullptr || working == nullptr) return 0;
  const int32_t real = RealCharCount();
  const int32_t at = std::clamp<int32_t>(session->anchor, 0, real);
  const int32_t style = std::clamp<int32_t>(TypingStyleAt(at), 0, working->numOfStyles - 1);
  query.answered = 1;
  query.doubleByte = Host().IsDoubleByteFont(CurveTextStyleAt(working, style)->style.font) != 0 ? 1 : 0;
  return 1;
}

int32_t AnswerInputInPlace(InputMethodQuery& query) {
  query.inPlace = EditSession() != nullptr && WorkingRecord() != nullptr ? 1 : 0;
  return 1;
}

int32_t HitEditedObject(EditedObjectHitQuery& query) {
  const ObjectRef object = EditedObject();
  if (EditSession() == nullptr || object == -1) return 0;
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return 0;
  const Fixed margin = DoubleToFixed(4 * DocumentUnitsPerPixel());
  const FixedPoint p = query.point;
  if (p.v < bounds.top - margin || p.v > bounds.bottom + margin || p.h < bounds.left - margin ||
      p.h > bounds.right + margin)
    return 0;
  if (HitCharAt(p, object) == 0) return 0;
  query.hit = 1;
  query.object = object;
  return 1;
}

}  // namespace lm::pathglyph

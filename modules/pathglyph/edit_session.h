// In-place editing of a curve text: the edit state, its start on an object
// (or on a path for a new text), the caret and the selection, and its end,
// which writes the working copy back into the object.
#pragma once

#include <cstdint>

#include "curve_text_record.h"
#include "sdk/geometry.h"

namespace lm::pathglyph {

// The edit state. The undo of an edit keeps bytes 0..47 and 84..111 of it.
struct CurveTextEditSession {
  int32_t caretPhase;   // +0: 1 when the caret is to be drawn
  FixedPoint caret[4];  // +4: the caret's quadrilateral
  int16_t anchor;       // +36
  int16_t selEnd;       // +38: -1 a caret before `anchor`
  int16_t typingStyle;  // +40: -1 the style of the character before the caret
  int16_t composing;    // +42
  uint8_t pendingLead;  // +44: the lead byte of a double-byte character typed alone
  uint8_t reserved45[3];
  int32_t keptInks;  // +48: counts of the kept lists (the lists are held beside)
  int32_t keptInkList;
  int32_t keptStrokes;
  int32_t keptStrokeList;
  int16_t word64, word66;
  Fixed growMargin;      // +68
  int32_t place[3];      // +72: the edited object's layer, index and group
  ObjectRef chainFirst;  // +84: the cross-member selection
  ObjectRef chainLast;
  int32_t chainStart, chainEnd;
  int32_t localStart, localEnd;
  int16_t chainSelecting;  // +108
  int16_t reserved110;
};
static_assert(sizeof(CurveTextEditSession) == 112);
static_assert(offsetof(CurveTextEditSession, anchor) == 36 && offsetof(CurveTextEditSession, keptInks) == 48);
static_assert(offsetof(CurveTextEditSession, chainFirst) == 84 &&
              offsetof(CurveTextEditSession, chainSelecting) == 108);

// The running edit's state, or null.
CurveTextEditSession* EditSession();
// The object edited (tool state word 11), -1.
ObjectRef EditedObject();
// Whether the object is the one edited, with its working copy held.
bool IsBeingEdited(ObjectRef object);

// Starts editing the object (a curve text, the path of one, or any usable
// path for a new text) with the caret nearest to the document point (v, h).
bool StartEditing(ObjectRef object, Fixed v, Fixed h);
// Ends the edit: the working copy goes into the object, without its closing
// blank. An emptied object leaves the drawing unless `keepEmpty` is set or it
// is chained; a new text becomes an object when it has characters, or with
// `makeEmptyText` also without.
void EndEditSession(bool keepEmpty, bool hideHighlight, bool makeEmptyText = false);

// The caret before character `index` (a character not placed takes none).
void PlaceCaret(int32_t index, bool hideFirst);
// The index of the caret nearest to the document point.
int32_t CaretIndexAt(FixedPoint point);
// The character whose box holds the point: its index + 1; 0 when none.
int32_t HitCharAt(FixedPoint point, ObjectRef object);
// The selection end moves to `index` (-1: the anchor).
void ExtendSelection(int32_t index);
// Shows or hides (the same call) the selection or, with `caretOnly` or no
// selection, the caret.
void ToggleSelectionHighlight(bool caretOnly);
// Inverts the boxes of the record's placed characters [from, to) in the view.
void InvertCharsOf(CurveTextRecord* record, int32_t from, int32_t to);
// The caret's blink: called when the host is idle.
void CaretBlink();

// The working copy laid out again from character `first` (from 0 for any
// alignment but the left; every character measured again with
// `remeasure`) and its object's area invalidated.
// Answers the first character that found no place on the path, or -1.
int32_t RelayWorkingCopy(int32_t first, bool remeasure = false);
// The same after a change that left the characters before `first` as they
// were: those keep the places the last layout gave them.
int32_t RelayChangedWorkingCopy(int32_t first);
// The number of real characters of the working copy (without the closing blank).
int32_t RealCharCount();

}  // namespace lm::pathglyph

// The frames, lines, hit tests and linked stories of text, in the form the
// operation table takes them (each checks what it is given and answers an
// error, or does nothing, for a bad record, object or pointer).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"

namespace lm::host::textframes {

// --- frames (document points; a text object's frame is the rectangle its
// text is laid out in)
// *bounds becomes the frame the object's text is laid out in (its open
// record's rectangle, else the object's frame); 0, or -1 for no text object.
int32_t GetTextFrameOffset(ObjectRef object, FixedRect* bounds);
// A record's 16-bit rectangle with the fractions of its edges (null: none).
void TextRectToDocRect(const Rect16* rect, const uint16_t* fractions, FixedRect* out);
// `rect` grows to hold the record's laid-out text (an auto-sized record's
// rectangle is taken whole) and becomes the frame of the record's object.
void AdjustTextFrameRect(Rect16* rect, TextRecord* record);
// The text object's frame; its open record follows and is laid out again.
int32_t SetTextObjectFrame(ObjectRef object, const FixedRect* frame);
// A text object's frame and laid-out lines through its transformation; any
// other object's bounds. 0, or -1.
int32_t GetTextObjectBounds(ObjectRef object, FixedRect* bounds);

// The outline and insets of a text object's frame (a zeroed shape reads as
// a rectangle) / an undoable change of them; 0, or -1.
int32_t GetTextFrameInfo(ObjectRef object, TextFrameInfo* info);
int32_t SetTextFrameInfo(ObjectRef object, const TextFrameInfo* info);

// --- lines (numbered from 0, as the record's line table is) and hit tests
int32_t GetTextLineIndex(TextRecord** record, int32_t offset, int32_t mode);
// Lays the record out again after a line's characters changed their look.
void RemeasureLine(TextRecord** record, int32_t line);
// A hit test's bracket: the record is laid out when it was not (*state 1).
int32_t BeginTextHitTest(TextRecord** record, int32_t* state);
// The character boundary nearest to `point`: left of a line its first
// character, right of it the offset after its last, below the last line the
// text's end; *line (may be null) gets the boundary's line.
int32_t TextOffsetAtPoint(TextRecord** record, const FixedPoint* point, int32_t* line);
void EndTextHitTest(TextRecord** record, int32_t state);

// --- linked stories: frames whose shape block carries a TextLinkData
// The link data in a shape block (a record's, or one an information record
// handed out), read and written in place; null when it has none.
TextLinkData* GetTextLinkData(void* shapeBlock);
int16_t IsTextRecordLinked(TextRecord** record);
int16_t IsTextLinked(ObjectRef object);
// A copy of a text object's link data (its open record's when it has one).
std::optional<TextLinkData> LinkOf(ObjectRef object);
// The frames of the story the object belongs to, from its first; a link
// that comes back round ends the walk.
std::vector<ObjectRef> StoryOf(ObjectRef object);
// The characters the frames before this one in its story hold.
int32_t GetLinkedTextOffset(ObjectRef object);
// Lays out again every frame of the story of the object in edit.
int32_t RelayoutLinkedText(int32_t first, int32_t last);
// The handle of the record open for the object; null when none.
TextRecord** FindOpenTextRecord(ObjectRef object);
// A value of the characters that changes whenever they do (TextRecord +228).
int32_t ComputeTextSummary(const char* chars, int32_t length);

}  // namespace lm::host::textframes

// The edit box on an extrusion record: the record's `editDatabase` word
// names the box database built for it while it is in edit mode (a number,
// never a pointer, so a copied or stored word finds nothing), and the
// record-level drawing and hit tests of the box, its face handles and the
// frame handles of an object outside edit mode.
#pragma once

#include <cstdint>

#include "edit_box_db.h"
#include "record_access.h"

namespace lm::extrude {

// Frame handle hit codes, clockwise from the top-left corner.
inline constexpr int32_t kHandleTopLeft = 11;
inline constexpr int32_t kHandleRightMiddle = 14;
inline constexpr int32_t kHandleLeftMiddle = 18;

// Sets the edit bit and builds the box from the frame; false when no box
// could be made (the bit stays, with no database).
bool BuildEditDatabase(Record record, const FixedRect& frame);
// The record back to solid, its box destroyed.
void ReleaseEditDatabase(Record record);
// The record's box, or null.
EditObjectDB* EditDatabaseOf(Record record);

// The box and its axes in the blue feedback pen, in the pen mode in force:
// under the exclusive-or pen a second call removes the first.
void DrawEditDatabase(Record record);
// The same with the exclusive-or pen set around it.
void DrawEditBox(Record record);
void HitEditFace(Record record, WindowPoint pointer, int32_t* face, int32_t* handle);
bool GetEditBoxCentre(Record record, FixedPoint* out);
// In edit mode the face handles, otherwise the eight frame handles.
void DrawRecordHandles(Record record, const FixedRect& frame);
// 1 when a handle lies under the pointer: a frame handle (face 0 and its
// code) outside edit mode, a face handle in it.
bool HitRecordHandle(Record record, WindowPoint pointer, const FixedRect& frame, int32_t* face, int32_t* handle);
// Zero, or the box's projected bounds.
void GetEditDatabaseBoundsOf(Record record, FixedRect* out);

// The blue hairline pen of drag feedback, and the pen put back.
void BeginFeedbackPen();
void EndFeedbackPen();

// Every box still built, destroyed (the module is quitting).
void ReleaseAllEditDatabases();

}  // namespace lm::extrude

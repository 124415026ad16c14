// The object messages of curve-text objects: drawing, bounds, hit tests,
// the kind's name, reading and writing the record, byte swapping.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

// The record of a curve-text object, or null for any other object.
struct CurveTextHeader;
CurveTextHeader* CurveTextRecordOf(ObjectRef object);
struct CurveTextChar;
// Whether the document point lies in the character's box, turned with it
// (upright in vertical text); a character not placed holds no point.
bool PointInCurveTextChar(const CurveTextHeader& record, const CurveTextChar& entry, FixedPoint point);

void DrawCurveTextObject(const ObjectDrawRecord& record, bool content);
int32_t CurveTextBounds(ObjectBoundsRecord& record);
void HitTestCurveText(ObjectHitTestRecord& record);
int32_t NameCurveTextKind(ObjectKindNameRecord& record);
int32_t WriteCurveTextObject(ObjectWriteRecord& record);
int32_t ReadCurveTextObject(ObjectReadRecord& record);
int32_t SwapCurveTextStored(ObjectSwapBlockRecord& record);
void SwapCurveTextObject(ObjectRef object);
// A copy of the object's data holds references of its own.
void TakeCopiedReferences(ObjectRef object);
// Bit 0 of the path's flags, set and cleared for its curve text.
inline constexpr uint32_t kPathFlag = 0x1;
// Sets or clears it, with undo.
void SetPathFlag(ObjectRef object, bool on);

}  // namespace lm::pathglyph

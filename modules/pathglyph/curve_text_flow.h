// What happens to the characters that do not fit on an open path: without
// flow the text is cut there; with flow they move on to the next object of
// the object's chain (a receiver is made when there is none), and they
// come back when room opens up.
#pragma once

#include <cstdint>
#include <vector>

#include "curve_text_record.h"

namespace lm::pathglyph {

inline constexpr uint32_t kChainOwner = FourCC("TEXT");
inline constexpr uint32_t kChainEventMask = 0x06400108;
inline constexpr int32_t kChainKey = 6;

// Asked by the layout for character `index` that passed the path's end.
// Nonzero: place it beyond the end; 0: the layout stops there.
int32_t HandleOverflow(int32_t index, ObjectRef object, CurveTextRecord** block, bool flow);

// The first character of the object's next chain member when it fits at
// `position` on a path of `length`: appended to the record (the block may
// move) and taken out of the member. False when nothing came.
bool PullCharFromNext(ObjectRef object, CurveTextRecord** block, Fixed position, Fixed length);

// A copy of the object's record in a block of its own, which may grow;
// null when the record is unsound or there is no memory.
CurveTextRecord* CopyOfRecord(ObjectRef object);
// Gives the object the copy as its record, the references moving with it.
bool StoreRecord(ObjectRef object, CurveTextRecord* copy);

// The characters of the record from `first` on go to the front of the text
// of `next`; the record keeps those before. 0, or the error.
int32_t MoveCharsToNext(int32_t first, CurveTextRecord* record, ObjectRef next);

// A new empty curve text, placed beside the object, that receives the text
// flowing on from it; -1 when it cannot be made.
ObjectRef NewChainReceiver(ObjectRef object);

// The members of the object's chain in text order; empty without one (or
// when its record's count runs past its data).
std::vector<ObjectRef> ChainMembers(ObjectRef object);
// The member after the object in its chain, or -1.
ObjectRef NextInChain(ObjectRef object);

// Set when an overflow met a record that has no object yet: the object is
// laid out again once it is made. Reading it clears it.
bool TakePendingRelayout();
// While a relayout is pending, the first character that found no place.
int32_t PendingOverflowStart();

}  // namespace lm::pathglyph

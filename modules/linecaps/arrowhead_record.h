// The arrowhead record the host draws at a path's end and keeps with the
// path's stroke: a 24-byte little-endian header, then the picture. The
// module keeps records in host memory blocks, read and written field by
// field here.
//
//   +0  pictureSize      unsigned 32  bytes of the picture at +24
//   +4  acrossOffset     16.16        the picture's near edge across the path
//   +8  alongOffset      16.16        its near edge along the path
//   +12 axisOffset       16.16        the axis's distance from the picture's centre
//   +16 usePenSize       8            1: scales with the path's pen size
//   +17 usePenInk        8            1: takes the path's pen ink
//   +18 two reserved bytes, 0
//   +20 placeOnSegments  unsigned 32  1: at each anchor point
//
// An end arrowhead's offsets are measured from the picture's top and left
// edges; a start arrowhead's from its bottom and right, with the opposite
// sign, and its picture is stored turned by half a turn.
#pragma once

#include <cstdint>

#include "sdk/arrowhead_picture.h"
#include "sdk/fixed.h"
#include "sdk/host_types.h"

namespace lm::linecaps {

inline constexpr uint32_t kArrowheadHeaderSize = 24;
// Room a record keeps beyond its header and picture.
inline constexpr uint32_t kArrowheadSlack = 280;

// The header is the host's ArrowheadPicture (LoadArrowheadPicture,
// StoreArrowheadPicture).

// The picture behind the header.
inline uint8_t* ArrowheadPictureBytes(MemBlock record) { return static_cast<uint8_t*>(record) + kArrowheadHeaderSize; }

// The bytes the host takes of a record: its header and its picture.
uint32_t StoredArrowheadSize(const void* record);

// A record the host can draw: a block that holds its header and the whole
// picture its size field counts, and a picture the host can frame. A record
// taken from a stroke or a pair is used only when it is sound.
bool IsSoundArrowhead(MemBlock record);

// A new record of `pictureSize` bytes of picture, header cleared; null when
// the block cannot be made.
MemBlock NewArrowheadRecord(uint32_t pictureSize);

// A copy of the record's picture as a block of its own (the host's picture
// operations take whole blocks), and the edited copy written back. Null
// when the record holds no picture or the block cannot be made.
MemBlock CopyArrowheadPicture(MemBlock record);
// Puts `picture` behind the record's header (growing the record when it is
// too small); false when it cannot. The record may move.
bool SetRecordPicture(MemBlock& record, MemBlock picture);

// Frees the block and clears the pointer.
void FreeBlock(MemBlock& block);
// A new block holding a copy of `block`, or null.
MemBlock CopyBlock(MemBlock block);

}  // namespace lm::linecaps

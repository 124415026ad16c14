// How an EPSF object draws: its preview spread over its frame, or without
// a preview its frame, the two diagonals and its title (or its file's name)
// in the top left corner.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::postframe {

// The first drawing request draws on screen only; the second also writes
// the object's PostScript into PostScript output.
int32_t DrawEpsfObject(const ObjectDrawRecord& record);
int32_t DrawEpsfContent(const ObjectDrawRecord& record);

// A stored record drawn into the stream request's area without a live
// object: its PostScript into PostScript output, else its preview (a record
// without one as the area's frame). 1 when the bytes were read.
int32_t DrawEpsfFromStream(const ObjectStreamDrawRecord& record);

// A drawable preview block's pixels spread over `frame`; on an exported
// plate a preview with its own palette goes as CMYK planes.
void DrawEpsfPreviewImage(const void* block, const FixedRect& frame);

// The object's own PostScript into PostScript output or a PostScript
// capture, a capture getting the object's drawable preview (`preview`, with
// `size` bytes to the record's end) first.
void PrintEpsfObject(ObjectRef object, const FixedRect& frame, const void* preview, uint64_t size);

}  // namespace lm::postframe

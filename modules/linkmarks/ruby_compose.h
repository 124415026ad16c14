// The pieces the ruby and wide-text pictures are composed of: the text
// objects made for them, where the ruby stands beside its base, the
// recording of the objects, and the objects a stored picture holds.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/text_records.h"

namespace lm::linkmarks {

// The style fields a composed text takes from its working style.
inline constexpr uint32_t kComposeStyleMask = 0xF151800F;
inline constexpr uint8_t kPlaceholderChar = 0x02;

// The record of the text in edit (a handle), null when nothing is in edit.
TextRecord** TextInEdit();

// A text object (not placed) with `bounds`, its frame following its text
// when `follow`, made the object in edit with `count` characters styled
// by `style`; vertical text when asked. -1 when the host refuses it.
ObjectRef MakeComposedText(const FixedRect& bounds, bool follow, bool vertical, const char* chars, int32_t count,
                           const TextStyle& style);
// The baseline shift of a picture of `base`: its first line's height less
// its font height, less 1.25 points for horizontal text.
Fixed PictureShift(ObjectRef base, bool vertical);
// Moves the ruby beside the base as the justification and the baseline
// (points between the base's edge and the ruby) say.
void PlaceRuby(ObjectRef ruby, ObjectRef base, int32_t justification, double baseline, bool vertical);
// The union of the objects' bounds.
FixedRect UnionOfBounds(ObjectRef first, ObjectRef second);
// The objects recorded as one picture (a memory block of the caller's);
// null without a capture or a recording.
MemBlock RecordObjects(const ObjectRef* objects, int32_t count);
// The object the picture of extension record `reference` holds, made
// again (not placed); -1 when there is none or it cannot be read.
ObjectRef RebuildRecordPicture(int32_t reference);
// Replaces the selection of `text` by the recording, framed by `frame`;
// the recording is freed. 0 when inserted.
int32_t InsertRecording(TextRecord** text, MemBlock recording, const FixedRect& frame);
// The first run's style of a text object (the text's typing style when it
// has no characters); false for no text object.
bool FirstRunStyle(ObjectRef object, TextStyle* style);

}  // namespace lm::linkmarks

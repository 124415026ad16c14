// Playing an animated GIF object in place (its edit): frames 1..N shown in
// turn for their delays, each drawn at once, then frame 1 again. While it
// plays, the frame shown is composed from the one before, not afresh.
#pragma once

#include "frame_composer.h"
#include "sdk/procs/documents_types.h"

namespace lm::flipbook {

void PlayGifObject(ObjectRef object);
// The frame being played for the object, when `frame` is the one composed
// last; else null.
const FramePicture* PlayingPicture(ObjectRef object, uint32_t frame);

}  // namespace lm::flipbook

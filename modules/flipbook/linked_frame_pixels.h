// The frames' own pictures as the object's linked frame objects hold them:
// each paint object's image turned into colours, covered by its
// transparency mask (or its image's own transparency) and its opacity.
#pragma once

#include "frame_composer.h"
#include "sdk/procs/documents_types.h"

namespace lm::flipbook {

// How many frame objects the object's chain holds.
uint32_t CountLinkedFrames(ObjectRef object);
// A source over the object's frame objects, holding the paint suites while
// it lives.
FrameSource LinkedFramePixels(ObjectRef object);

}  // namespace lm::flipbook

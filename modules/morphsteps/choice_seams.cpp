#include "choice_seams.h"

namespace lm::morphsteps {

int32_t OnBlendAttachmentEvent(uint32_t, AttachmentEvent&) { return 0; }

ChoiceResult UnbindFromPath(ObjectRef) { return kChoiceNotHandled; }

ObjectRef GetBlendPath(ObjectRef) { return kNoObject; }

}  // namespace lm::morphsteps

#include "choice_seams.h"

namespace lm::morphsteps {

int32_t OnBlendAttachmentEvent(uint32_t, AttachmentEvent&) { return 0; }

}  // namespace lm::morphsteps

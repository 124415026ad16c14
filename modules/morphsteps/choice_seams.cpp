#include "choice_seams.h"

namespace lm::morphsteps {

ChoiceResult ChoosePoints(MemBlock, MemBlock) { return kChoiceNotHandled; }

ObjectRef ChoosePath(int16_t) { return kNoObject; }

ChoiceResult PlaceStepsOnPath(const StepList&, ObjectRef, const BlendRecord&) { return kChoiceNotHandled; }

int32_t OnBlendAttachmentEvent(uint32_t, AttachmentEvent&) { return 0; }

ChoiceResult ReblendGroup(ObjectRef, const BlendSettings&, BlendGroupInfo&) { return kChoiceNotHandled; }

ChoiceResult UnbindFromPath(ObjectRef) { return kChoiceNotHandled; }

ObjectRef GetBlendPath(ObjectRef) { return kNoObject; }

}  // namespace lm::morphsteps

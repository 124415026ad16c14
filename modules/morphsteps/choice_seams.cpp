#include "choice_seams.h"

#include "shell/not_available.h"

namespace lm::morphsteps {
namespace {

constexpr const char* kBlendOperation = "blend";

}  // namespace

// The user is told that the start points stay where the outlines start.
ChoiceResult ChoosePoints(MemBlock, MemBlock) {
  TellNotAvailable(kBlendOperation, "choosing the points to blend from");
  return kChoiceNotHandled;
}

// Without a path the build is cancelled, and the user is told why.
ObjectRef ChoosePath(int16_t) {
  TellNotAvailable(kBlendOperation, "choosing the path to bind the steps to");
  return kNoObject;
}

ChoiceResult PlaceStepsOnPath(const StepList&, ObjectRef, const BlendRecord&) { return kChoiceNotHandled; }

int32_t OnBlendAttachmentEvent(uint32_t, AttachmentEvent&) { return 0; }

ChoiceResult ReblendGroup(ObjectRef, const BlendSettings&, BlendGroupInfo&) {
  TellNotAvailable(kBlendOperation, "re-blending a blend group with new settings");
  return kChoiceNotHandled;
}

ChoiceResult UnbindFromPath(ObjectRef) { return kChoiceNotHandled; }

ObjectRef GetBlendPath(ObjectRef) { return kNoObject; }

}  // namespace lm::morphsteps

#include "choice_seams.h"

#include "shell/not_available.h"

namespace lm::morphsteps {
namespace {

constexpr const char* kBlendOperation = "blend";

}  // namespace

int32_t OnBlendAttachmentEvent(uint32_t, AttachmentEvent&) { return 0; }

ChoiceResult ReblendGroup(ObjectRef, const BlendSettings&, BlendGroupInfo&) {
  TellNotAvailable(kBlendOperation, "re-blending a blend group with new settings");
  return kChoiceNotHandled;
}

ChoiceResult UnbindFromPath(ObjectRef) { return kChoiceNotHandled; }

ObjectRef GetBlendPath(ObjectRef) { return kNoObject; }

}  // namespace lm::morphsteps

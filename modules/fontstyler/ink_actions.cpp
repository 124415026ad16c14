// The text colour steps.
#include "ink_actions.h"

#include "action_inks.h"
#include "fontstyler_ids.h"
#include "text_inks.h"
#include "type_step_actions.h"

namespace lm::fontstyler {
namespace {

uint32_t InkKeyOf(uint32_t id) { return 29911 + (id - kActionFillInk); }
TextInk InkKindOf(uint32_t id) {
  if (id == kActionFrameInk) return TextInk::kFrame;
  return id == kActionBackgroundInk ? TextInk::kBackground : TextInk::kFill;
}

}  // namespace

TextInkAction::TextInkAction(uint32_t actionId, InkRef ink) : ModuleAction(kTypeOwner, actionId, 0, 0), ink_(ink) {}

int32_t TextInkAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteStamped(holder, [&](ActionService& actions, ActionWriter* writer) {
    if (ink_ == 0) return 0;
    return PutInkItem(actions, writer, InkKeyOf(actionId), ink_, actionId == kActionFrameInk ? 1 : 0);
  });
}

int32_t TextInkAction::OnReadParameters(ActionDescriptor* descriptor) {
  InkRef ink = ink_;
  const int32_t status = ReadStamped(descriptor, std::span<const uint32_t>{},
                                     [&](ActionService& actions, ActionReader* reader, uint32_t key, uint32_t) {
                                       return key == InkKeyOf(actionId) ? ReadInkItem(actions, reader, ink) : -1;
                                     });
  if (status == 0) ink_ = ink;
  return status;
}

int32_t TextInkAction::OnCanRun() { return CanPerformTypeStep(); }

int32_t TextInkAction::OnRun() {
  // A step without its ink has nothing to give.
  if (ink_ != 0) ApplyTextInkStep(ink_, InkKindOf(actionId));
  return 0;
}

bool IsTextInkStep(uint32_t actionId) { return actionId >= kActionFillInk && actionId <= kActionBackgroundInk; }

int32_t DoTextInkStep(uint32_t actionId, InkRef ink, int32_t context) {
  if (ink == 0 || ink == -1) return 0;
  TextInkAction action(actionId, ink);
  return TypeActions().PerformAction(&action, context);
}

int32_t ReplayTextInkStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode) {
  TextInkAction action(actionId, 0);
  return TypeActions().ReplayAction(&action, holder, mode);
}

}  // namespace lm::fontstyler

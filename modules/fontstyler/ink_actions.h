// The three text colour steps (fill, frame, background): each carries the
// ink palette entry it gave, as an ink item, and plays back by giving the
// equal ink (or a new one made from the item) again.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "shell/module_action.h"

namespace lm::fontstyler {

class TextInkAction : public ModuleAction {
 public:
  TextInkAction(uint32_t actionId, InkRef ink);
  InkRef ink() const { return ink_; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }

 private:
  InkRef ink_;
};

bool IsTextInkStep(uint32_t actionId);
// The ink given already; nothing for no ink (0) or an unchanged choice (-1).
int32_t DoTextInkStep(uint32_t actionId, InkRef ink, int32_t context);
int32_t ReplayTextInkStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode);

}  // namespace lm::fontstyler

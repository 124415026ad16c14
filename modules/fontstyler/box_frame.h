// The frame of text boxes: a stroke from the host's frame picker given to
// the selected text boxes as one undo step, and its recorded step, which
// carries the stroke itself.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "shell/module_action.h"

namespace lm::fontstyler {

inline constexpr uint32_t kKeyBoxFrame = 29914;

// -1 (nothing chosen) does nothing; 0 takes the frame away. With nothing
// selected the user is told that new text boxes keep no frame.
void ApplyTextBoxFrame(StrokeRef frame);

class BoxFrameAction : public ModuleAction {
 public:
  explicit BoxFrameAction(StrokeRef frame);
  StrokeRef frame() const { return frame_; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }

 private:
  StrokeRef frame_;
};

// The frame given already; nothing for no choice (-1).
int32_t DoBoxFrameStep(StrokeRef frame, int32_t context);
int32_t ReplayBoxFrameStep(ActionDescriptor** holder, int32_t mode);

}  // namespace lm::fontstyler

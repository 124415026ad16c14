// The frame of text boxes.
#include "box_frame.h"

#include "fontstyler_ids.h"
#include "shell/module_globals.h"
#include "type_step_actions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

constexpr int32_t kNewTextBoxes = 0;
constexpr int32_t kAllTextBoxes = 1;

int32_t PutFrame(ActionService& actions, ActionWriter* writer, StrokeRef frame) {
  HostProcs& host = Host();
  return actions.PutStroke(writer, kKeyBoxFrame, host.GetStrokeType(frame), host.GetStrokeData(frame),
                           host.GetStrokeDataSize(frame), nullptr, nullptr, 0, nullptr, 0);
}

// The recorded stroke made again in the current document; 0 when it cannot be.
int32_t ReadFrame(ActionService& actions, ActionReader* reader, StrokeRef& frame) {
  HostProcs& host = Host();
  int32_t code = 0, inlineFlag = 0;
  MemBlock blocks[3] = {};
  uint32_t sizes[3] = {};
  uint8_t inlineData[kEffectInlineSize] = {};
  const int32_t status = actions.ReadStroke(reader, &code, &blocks[0], &sizes[0], inlineData, &inlineFlag, &blocks[1],
                                            &sizes[1], &blocks[2], &sizes[2]);
  StrokeRef made = 0;
  if (status == 0 && uint32_t(code) == kStrokePlain && blocks[0] != nullptr) {
    made = host.NewStroke(kStrokePlain);
    if (made != 0 && host.SetStrokeRecord(&made, blocks[0], sizes[0]) != 0) made = 0;
  }
  for (MemBlock block : blocks)
    if (block != nullptr) host.FreeMemBlock(block);
  if (status != 0 || made == 0) return -1;
  frame = made;
  return 0;
}

}  // namespace

void ApplyTextBoxFrame(StrokeRef frame) {
  HostProcs& host = Host();
  if (frame == -1) return;
  const int32_t kind = frame != 0 ? host.GetStrokeType(frame) : 1;
  // With nothing selected the frame is the one new text boxes take.
  const int32_t target = host.CountSelectedObjects() == 0 ? kNewTextBoxes : kAllTextBoxes;
  InUndoGroup([&] { host.SetTextBoxFrame(target, frame, kind, 4); });
}

BoxFrameAction::BoxFrameAction(StrokeRef frame) : ModuleAction(kTypeOwner, kActionBoxFrame, 0, 0), frame_(frame) {}

int32_t BoxFrameAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteStamped(holder, [&](ActionService& actions, ActionWriter* writer) {
    return frame_ != 0 ? PutFrame(actions, writer, frame_) : 0;
  });
}

int32_t BoxFrameAction::OnReadParameters(ActionDescriptor* descriptor) {
  StrokeRef frame = frame_;
  const int32_t status = ReadStamped(descriptor, std::span<const uint32_t>{},
                                     [&](ActionService& actions, ActionReader* reader, uint32_t key, uint32_t) {
                                       return key == kKeyBoxFrame ? ReadFrame(actions, reader, frame) : -1;
                                     });
  if (status == 0) frame_ = frame;
  return status;
}

int32_t BoxFrameAction::OnCanRun() { return CanPerformTypeStep(); }

int32_t BoxFrameAction::OnRun() {
  // A step without its frame gives nothing.
  if (frame_ != 0) ApplyTextBoxFrame(frame_);
  return 0;
}

int32_t DoBoxFrameStep(StrokeRef frame, int32_t context) {
  if (frame < 0) return 0;
  BoxFrameAction action(frame);
  return TypeActions().PerformAction(&action, context);
}

int32_t ReplayBoxFrameStep(ActionDescriptor** holder, int32_t mode) {
  BoxFrameAction action(0);
  return TypeActions().ReplayAction(&action, holder, mode);
}

}  // namespace lm::fontstyler

// A recording port: while it lives, every field of the host's live drawing
// port and view procedures is a procedure that notes the call (with the
// object bracket it falls in, the drawing state's transformation and the
// paint flags) and then, unless told otherwise, hands it on to the procedure
// it replaced. Destroying it puts the replaced procedures back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/draw_port.h"

namespace lm::host {

struct DrawCall {
  std::string proc;                 // the member's name
  bool view = false;                // a view procedure, not a port procedure
  ObjectRef object = kNoObject;     // the innermost open object bracket
  int32_t depth = 0;                // open object brackets around the call
  bool transformed = false;         // the object matrix applied
  Matrix matrix = kIdentityMatrix;  // PushPortMatrix: the matrix pushed
  int32_t flags = 0;                // paint flags or verb of drawing calls
  std::vector<DoublePoint> points;
  std::vector<int32_t> counts;
  std::string text;
};

class RecordingPort {
 public:
  // handOn false: calls stop here (drawing procedures answer 0, queries 0).
  explicit RecordingPort(bool handOn = true);
  ~RecordingPort();
  RecordingPort(const RecordingPort&) = delete;
  RecordingPort& operator=(const RecordingPort&) = delete;

  const std::vector<DrawCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // The calls of one procedure, in order.
  std::vector<DrawCall> Of(const std::string& proc) const;

  // For the trampolines.
  static RecordingPort* current();
  DrawCall& Note(const char* proc, bool view);
  void Close(const DrawCall& call);
  bool handOn() const { return handOn_; }
  const DrawPortProcs& previousPort() const { return previousPort_; }
  const ViewProcs& previousView() const { return previousView_; }

 private:
  bool handOn_;
  DrawPortProcs previousPort_{};
  ViewProcs previousView_{};
  RecordingPort* outer_ = nullptr;
  std::vector<DrawCall> calls_;
  std::vector<ObjectRef> brackets_;
};

}  // namespace lm::host

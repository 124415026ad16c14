#include "epsf_drawing.h"

#include <cstring>
#include <string>

#include "epsf_object.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

// The title the header gave, else the last part of the file's path.
std::string Caption(const EpsfRecord& record) {
  if (record.info.title[0] != 0) {
    std::string title(reinterpret_cast<const char*>(record.info.title + 1), record.info.title[0]);
    const size_t first = title.find_first_not_of(' ');
    if (first != std::string::npos) return title.substr(first);
  }
  const std::string path(record.path, strnlen(record.path, sizeof record.path));
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int32_t DrawEpsfObject(const ObjectDrawRecord& record) {
  const EpsfRecord* epsf = CheckEpsfObject(record.object);
  FixedRect frame{};
  if (epsf == nullptr || Host().GetObjectFrame(record.object, &frame) != 0) return 0;
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->drawPort == nullptr) return 0;
  DrawPortProcs& port = *context->drawPort;
  const ColorRecord& black = ModuleHostGlobals->defaultColor;
  port.SetPortPen(kInkSolid, &black, nullptr);
  port.SetPenSize(kFixedOne, kFixedOne);
  port.DrawRect(kVerbFrame, &frame);
  const FixedPoint topLeft{frame.top, frame.left}, bottomRight{frame.bottom, frame.right};
  const FixedPoint topRight{frame.top, frame.right}, bottomLeft{frame.bottom, frame.left};
  port.DrawLine(&topLeft, &bottomRight);
  port.DrawLine(&topRight, &bottomLeft);
  const std::string caption = Caption(*epsf);
  if (!caption.empty()) {
    constexpr int32_t kCaptionSize = 10;
    port.SetPortFill(kInkSolid, &black, nullptr);
    port.SetTextSize(IntToFixed(kCaptionSize));
    port.SetPenLocation(frame.left + IntToFixed(3), frame.top + IntToFixed(kCaptionSize + 2));
    port.DrawTextRun(context->drawState, 0, 0, caption.data(), int32_t(caption.size()), 0, 0, kPathFill);
  }
  return 0;
}

}  // namespace lm::postframe

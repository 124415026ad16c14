// Drag feedback: what tools draw with the XOR pen while the pointer moves is
// kept in order, with the tools' word that the feedback is over.
#include "host/drawing.h"
#include "host/host.h"

namespace lm::host {
namespace {

void EndDragFeedback() { ++CurrentDrawing().dragFeedback().ends; }

void ShowDragFeedback(const FixedPoint* from, const FixedPoint* to) {
  if (from == nullptr || to == nullptr) return;
  Drawing::DragFeedback& feedback = CurrentDrawing().dragFeedback();
  feedback.shown.push_back({from->v, from->h, to->v, to->h});
  feedback.showing = true;
}

void HideDragFeedback() { CurrentDrawing().dragFeedback().showing = false; }

}  // namespace

void NoteXorPolyline(int32_t penMode, int32_t verb, const FixedPoint* points, int32_t count) {
  if (penMode != kPenXor || (verb & kVerbFrame) == 0 || (verb & kVerbFill) != 0) return;
  CurrentDrawing().dragFeedback().xorPolylines.emplace_back(points, points + count);
}

void NoteXorLine(int32_t penMode, const FixedPoint& from, const FixedPoint& to) {
  if (penMode == kPenXor) CurrentDrawing().dragFeedback().xorLines.push_back({from, to});
}

void NoteXorArrowhead(int32_t penMode, const FixedPoint& at) {
  if (penMode == kPenXor) CurrentDrawing().dragFeedback().xorArrowheads.push_back(at);
}

void NoteXorText(int32_t penMode, const char* text, int32_t length, const FixedPoint& at, Fixed size) {
  if (penMode == kPenXor)
    CurrentDrawing().dragFeedback().xorTexts.push_back({std::string(text, size_t(length)), at, size});
}

void InstallFeedbackProcs(HostProcs& procs) {
  procs.EndDragFeedback = &EndDragFeedback;
  procs.ShowDragFeedback = &ShowDragFeedback;
  procs.HideDragFeedback = &HideDragFeedback;
}

}  // namespace lm::host

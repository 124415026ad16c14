// Redirection of the host's drawing by modules, and saving the drawing state
// around drawings a module makes in between.
#include <cmath>

#include "host/drawing.h"
#include "host/fonts.h"
#include "host/host.h"

namespace lm::host {

DrawPortProcs* Drawing::BeginPortHooks() {
  if (context_.drawPort == nullptr) return nullptr;
  portHooks_.push_back(*context_.drawPort);
  return context_.drawPort;
}

void Drawing::RestoreDrawProcs() {
  // The whole record goes back, so a field that was null before the hooks
  // is null again rather than left pointing into a module.
  if (portHooks_.empty()) {
    live_ = standard_;
    context_.drawPort = &live_;
    return;
  }
  *context_.drawPort = portHooks_.back();
  portHooks_.pop_back();
}

ViewProcs* Drawing::BeginViewHooks() {
  viewHooks_.push_back(*context_.viewProcs);
  return context_.viewProcs;
}

void Drawing::EndViewHooks() {
  if (viewHooks_.empty()) {
    liveView_ = standardView_;
    context_.viewProcs = &liveView_;
    return;
  }
  *context_.viewProcs = viewHooks_.back();
  viewHooks_.pop_back();
}

int32_t Drawing::SaveDrawingState() {
  savedStates_.push_back({state_, context_.resolution});
  return 0;
}

void Drawing::RestoreDrawingState() {
  if (savedStates_.empty()) return;
  state_ = savedStates_.back().state;
  context_.resolution = savedStates_.back().resolution;
  savedStates_.pop_back();
}

namespace {
DrawPortProcs* BeginPortHooks() { return CurrentDrawing().BeginPortHooks(); }
void RestoreDrawProcs() { CurrentDrawing().RestoreDrawProcs(); }
ViewProcs* BeginViewHooks() { return CurrentDrawing().BeginViewHooks(); }
void EndViewHooks() { CurrentDrawing().EndViewHooks(); }
int32_t SaveDrawingState() { return CurrentDrawing().SaveDrawingState(); }
void RestoreDrawingState(int32_t) { CurrentDrawing().RestoreDrawingState(); }

void GetFontMetrics(FontMetrics* metrics) {
  if (metrics == nullptr) return;
  *metrics = FontMetrics{};
  const DrawState& s = CurrentDrawing().state();
  const Fonts& fonts = CurrentHost().fonts();
  if (s.font == 0 || fonts.Find(s.font) == nullptr) return;
  const double size = FixedToDouble(s.fontSize);
  const int16_t style = int16_t(s.textStyle);
  const double ascent = fonts.Ascent(s.font, style, size);
  metrics->ascent = int16_t(std::lround(ascent));
  metrics->descent = int16_t(std::lround(fonts.LineHeight(s.font, style, size) - ascent));
  metrics->widMax = int16_t(std::lround(size));
}
}  // namespace

void InstallDrawingProcs(HostProcs& procs) {
  procs.BeginPortHooks = &BeginPortHooks;
  procs.RestoreDrawProcs = &RestoreDrawProcs;
  procs.BeginViewHooks = &BeginViewHooks;
  procs.EndViewHooks = &EndViewHooks;
  procs.SaveDrawingState = &SaveDrawingState;
  procs.RestoreDrawingState = &RestoreDrawingState;
  procs.GetFontMetrics = &GetFontMetrics;
  InstallCaptureProcs(procs);
  InstallMetafileProcs(procs);
}

}  // namespace lm::host

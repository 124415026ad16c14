// AcceleratorService: this host runs no kernel of its own.
#include "host/images.h"

namespace lm::host {
namespace {

int32_t NotDone(...) { return 0; }

}  // namespace

void FillAcceleratorService(AcceleratorService& s) {
  s.CopyPixelRows = NotDone;
  s.RgbToGray = NotDone;
  s.CopyPixelRect = NotDone;
  s.DesaturateCmyk = NotDone;
  s.DesaturateRgb = NotDone;
  s.SharpenPixels = NotDone;
  s.SolarizePixels = NotDone;
  s.TraceContourPixels = NotDone;
  s.MergeTransparencyPixels = NotDone;
  s.MattePixels = NotDone;
  s.RaiseToLevel = NotDone;
  s.RaiseTowardLevel = NotDone;
  s.EraseCoverage = NotDone;
}

}  // namespace lm::host

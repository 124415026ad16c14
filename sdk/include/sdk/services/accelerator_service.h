// AcceleratorService: pixel kernels a host may run faster than the modules.
// This host has none: every member answers 0, "not done", and leaves the
// destination alone, so callers run their own code (as they do while the
// host globals' useHostAccelerator is 0).
//
// "+N" beside a member is its byte offset in the host's original 32-bit
// table; the members are reached by name.
#pragma once

#include <cstdint>

namespace lm {

// Each kernel takes its own fixed arguments and answers nonzero when the
// host has written the result.
using AcceleratorProc = int32_t (*)(...);

struct AcceleratorService {
  AcceleratorProc CopyPixelRows;   // +32
  AcceleratorProc RgbToGray;       // +60
  AcceleratorProc CopyPixelRect;   // +72
  AcceleratorProc DesaturateCmyk;  // +116
  AcceleratorProc DesaturateRgb;   // +120
  AcceleratorProc SharpenPixels;   // +164
  AcceleratorProc SolarizePixels;  // (rows, columns, source, source row bytes, destination, destination row bytes)
  AcceleratorProc TraceContourPixels;
  AcceleratorProc MergeTransparencyPixels;
  AcceleratorProc MattePixels;
  // (rows, columns, mask, destination, mask row bytes, destination row bytes, level)
  AcceleratorProc RaiseToLevel;      // +112
  AcceleratorProc RaiseTowardLevel;  // +180
  // (rows, columns, source, its row bytes, mask, its row bytes, destination, its row bytes)
  AcceleratorProc EraseCoverage;  // +140
};

}  // namespace lm

#include "neon_state.h"

#include <iterator>

#include "neon_record.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

struct PointSpec {
  double v, h;
};

// Two cubic segments of a wave across the stroke preview.
constexpr PointSpec kSampleCurve[] = {{23.2435, 7},  {11.3874, 20},  {-1.3155, 45},  {18.1623, 81},
                                      {18.1623, 81}, {37.6402, 117}, {15.6218, 151}, {8, 159}};
// The nib editor's picture: the frame, two arrows and a diamond.
constexpr PointSpec kNibPicture[] = {{18.3583, 15.1117}, {18.3583, 55.7984}, {57.6716, 55.7984}, {57.6716, 15.1117},
                                     {18.3583, 15.1117}, {36.1266, 55.7984}, {36.1266, 59.9186}, {33.2081, 59.9186},
                                     {38.1867, 66.9572}, {43.1652, 60.0902}, {40.2467, 60.0902}, {40.2467, 55.7984},
                                     {36.1266, 55.7984}, {36.1266, 15.1117}, {36.1266, 10.9915}, {33.2081, 10.9915},
                                     {38.1867, 3.9529},  {43.1652, 10.8199}, {40.2467, 10.8199}, {40.2467, 15.1117},
                                     {36.1266, 15.1117}, {12.7924, 35.412},  {11.331, 34.2607},  {8.8101, 35.412},
                                     {11.3509, 36.5832}, {12.7924, 35.412}};
static_assert(std::size(kNibPicture) == kNibPointCount);

NeonState gState;

FixedPoint ToPoint(const PointSpec& p) { return {Host().DoubleToFixed(p.v), Host().DoubleToFixed(p.h)}; }

}  // namespace

NeonState& CurrentNeonState() { return gState; }

void NeonInit() {
  if (gState.started) return;
  gState.started = true;
  gState.record = NewDefaultNeonRecord();
  gState.zoom = 1 << 16;
  gState.calligraphic = true;
  gState.lastDistance = gState.lastAngle = 0;
  gState.drawingPreviews = false;
  for (size_t i = 0; i < std::size(kSampleCurve); ++i) gState.sample[i] = ToPoint(kSampleCurve[i]);
  for (size_t i = 0; i < std::size(kNibPicture); ++i) gState.nib[i] = gState.nibWorking[i] = ToPoint(kNibPicture[i]);
}

void NeonQuit() {
  if (gState.record != nullptr) Host().FreeMemBlock(gState.record);
  gState = NeonState{};
}

void ReplaceCurrentRecord(MemBlock record) {
  if (record == nullptr) return;
  if (gState.record != nullptr) Host().FreeMemBlock(gState.record);
  gState.record = record;
}

}  // namespace lm::neon

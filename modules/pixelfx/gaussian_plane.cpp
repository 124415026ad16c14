// The Gaussian plane step of Unsharp Mask and High Pass (gaussian_plane.h).
#include "gaussian_plane.h"

#include <algorithm>
#include <cstring>

#include "sdk/messages.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

struct BlurPass {
  FilterRecord* record;
  GaussianKernel* kernel;
  uint8_t* buffer;
  Rect16 bufferRect;  // rows of the input, columns of the output
  BlurCombination combine;
  const void* data;
};

uint8_t* BufferAt(const BlurPass& pass, int32_t row, int32_t column) {
  const int32_t rowBytes = pass.bufferRect.right - pass.bufferRect.left;
  return pass.buffer + intptr_t(row - pass.bufferRect.top) * rowBytes + (column - pass.bufferRect.left);
}

// Each row of the strip along the output's columns; the grown input holds
// the kernel's reach on both sides.
void BlurRowStrip(const Rect16& strip, const BlurPass& pass) {
  const FilterRecord& record = *pass.record;
  const GaussianKernel& k = *pass.kernel;
  const int32_t columns = strip.right - strip.left;
  for (int32_t row = strip.top; row < strip.bottom; ++row) {
    const uint8_t* in = static_cast<const uint8_t*>(record.inData) +
                        intptr_t(row - record.inRect.top) * record.inRowBytes + (strip.left - record.inRect.left);
    Services().pixelOps->ConvolveLine(columns, in, 1, BufferAt(pass, row, strip.left), 1, k.weights, k.state,
                                      k.weightCount);
  }
}

void BlurColumnBand(const Rect16* band, FilterRecord* record, void*, void* context) {
  const auto& pass = *static_cast<const BlurPass*>(context);
  const GaussianKernel& k = *pass.kernel;
  const int32_t rows = band->bottom - band->top;
  if (rows <= 0 || band->right <= band->left) return;
  const int32_t rowBytes = pass.bufferRect.right - pass.bufferRect.left;
  for (int32_t column = band->left; column < band->right; ++column) {
    uint8_t* out = BandOutput(*record, Rect16{band->top, int16_t(column), band->bottom, int16_t(column + 1)});
    Services().pixelOps->ConvolveLine(rows, BufferAt(pass, band->top, column), rowBytes, out, record->outRowBytes,
                                      k.weights, k.state, k.weightCount);
  }
  pass.combine(*record, *band, pass.data);
}

}  // namespace

int16_t PrepareGaussianKernel(GaussianKernel& kernel) {
  PixelOpsService& ops = *Services().pixelOps;
  ops.GaussianWeights(kernel.radius / 10.0, kernel.weights, &kernel.weightCount);
  ops.ReleaseGaussian(kernel.state);
  return ops.PrepareGaussian(kernel.weights, kernel.weightCount, kernel.state);
}

void ReleaseGaussianKernel(GaussianKernel& kernel) { Services().pixelOps->ReleaseGaussian(kernel.state); }

void ForgetGaussianKernel(GaussianKernel& kernel) {
  std::memset(kernel.state + kGaussianStateHeldWord, 0, sizeof(uint32_t));
}

int16_t GaussianPlaneStep(FilterRecord& record, GaussianKernel& kernel, WorkBuffer& buffer, BlurCombination combine,
                          const void* data, Progress& progress) {
  if (const int16_t status = DeliverWorkPlane(record, int16_t(kernel.weightCount)); status != 0) return status;
  const Rect16 out = record.outRect;
  if (DeliveredPixels(record)) {
    const Rect16 bufferRect{record.inRect.top, out.left, record.inRect.bottom, out.right};
    // The buffer follows the rectangle it serves, never a fixed size.
    if (ReserveWorkBuffer(buffer, uint32_t(Area(bufferRect))) != 0) return int16_t(kResultOutOfMemory);
    BlurPass pass{&record, &kernel, static_cast<uint8_t*>(buffer.block), bufferRect, combine, data};
    const int16_t count = std::clamp<int16_t>(record.hostProc->bandCount, 1, kFilterMaxBands);
    Rect16 strips[kFilterMaxBands];
    // The row strips reach beyond the output, where the host's bands are
    // cut: they are run here.
    const int32_t rowStrips = SplitRectIntoBands(1, count, &bufferRect, strips);
    for (int32_t i = 0; i < rowStrips; ++i) BlurRowStrip(strips[i], pass);
    const int32_t columnStrips = SplitRectIntoBands(0, count, &out, strips);
    record.hostProc->RunBands(int16_t(columnStrips), strips, &BlurColumnBand, &pass);
  }
  return EndPlane(record, PlaneRule::kAllPlanes, false, progress);
}

}  // namespace lm::pixelfx

// The stand-in image processing library: headers, kernels and the separable
// convolution of ipl.h, in integer arithmetic over the caller's pixels.
#include "ipl/ipl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "byte_dot_passes.h"
#include "column_pass.h"

namespace lm::ipl {
namespace {

bool SameText(const char* text, const char* expected) { return text != nullptr && std::strcmp(text, expected) == 0; }

// One line of `count` results from `lineCount` padded samples: for each
// tap k, every result gains tap x sample[i + k]; then shift and saturate.
void ConvolvePadded(const uint8_t* samples, int32_t count, const int32_t* taps, int32_t tapCount, int32_t shift,
                    int32_t* sums, uint8_t* out) {
  std::fill(sums, sums + count, 0);
  for (int32_t k = 0; k < tapCount; ++k) {
    const int32_t tap = taps[k];
    const uint8_t* at = samples + k;
    for (int32_t i = 0; i < count; ++i) sums[i] += tap * at[i];
  }
  for (int32_t i = 0; i < count; ++i) out[i] = uint8_t(std::clamp(sums[i] >> shift, 0, 255));
}

intptr_t RoundedTo16(int32_t n) { return (intptr_t(n) + 15) / 16 * 16; }

// The two passes as column passes: the padded source is laid down
// transposed, so that its rows are the source's columns; the row results
// come out transposed and are turned back before the column pass. The
// values are those of the plain passes below, only faster to sum.
bool FastSeparable(const IplImage* src, uint8_t* out, intptr_t outStep, int32_t firstRow, int32_t firstColumn,
                   int32_t width, int32_t height, const IplConvKernel* xKernel, const IplConvKernel* yKernel) {
  const int32_t cols = xKernel->nCols, rows = yKernel->nRows;
  if (!ColumnPassServes(xKernel->values, cols) || !ColumnPassServes(yKernel->values, rows)) return false;
  const int32_t rowCount = height + rows - 1, sampleCount = width + cols - 1;
  const intptr_t across = RoundedTo16(rowCount), along = RoundedTo16(width);
  std::vector<const uint8_t*> lines(static_cast<size_t>(rowCount));
  for (int32_t r = 0; r < rowCount; ++r)
    lines[size_t(r)] = src->imageData + intptr_t(std::clamp(firstRow + r, 0, src->height - 1)) * src->widthStep;
  std::vector<uint8_t> source(size_t(sampleCount) * size_t(across));
  for (int32_t i = 0; i < sampleCount; ++i) {
    const int32_t column = std::clamp(firstColumn + i, 0, src->width - 1);
    uint8_t* turnedColumn = source.data() + i * across;
    for (int32_t r = 0; r < rowCount; ++r) turnedColumn[r] = lines[size_t(r)][column];
  }
  std::vector<uint8_t> turned(size_t(width) * size_t(across));
  ColumnPass({source.data(), across}, {turned.data(), across}, width, rowCount, xKernel->values, cols,
             xKernel->nShiftR);
  std::vector<uint8_t> rowResults(size_t(rowCount) * size_t(along));
  for (int32_t i = 0; i < width; ++i)
    for (int32_t r = 0; r < rowCount; ++r) rowResults[size_t(r * along + i)] = turned[size_t(i * across + r)];
  ColumnPass({rowResults.data(), along}, {out, outStep}, height, width, yKernel->values, rows, yKernel->nShiftR);
  return true;
}

bool ServedKernel(const IplConvKernel* kernel, bool alongRows) {
  if (kernel == nullptr || kernel->values == nullptr) return false;
  return alongRows ? kernel->nRows == 1 && kernel->anchorY == 0 : kernel->nCols == 1 && kernel->anchorX == 0;
}

}  // namespace

extern "C" {

IplImage* iplCreateImageHeader(int32_t nChannels, int32_t alphaChannel, int32_t depth, const char* colorModel,
                               const char* channelSeq, int32_t dataOrder, int32_t origin, int32_t align, int32_t width,
                               int32_t height, const IplROI* roi, IplImage* maskROI, void* imageId, void* tileInfo) {
  if (nChannels != 1 || alphaChannel != 0 || depth != IPL_DEPTH_8U || !SameText(colorModel, "GRAY") ||
      !SameText(channelSeq, "GRAY") || dataOrder != IPL_DATA_ORDER_PIXEL || origin != IPL_ORIGIN_TL ||
      (align != 4 && align != 8) || width <= 0 || height <= 0 || maskROI != nullptr || imageId != nullptr ||
      tileInfo != nullptr)
    return nullptr;
  if (roi != nullptr && (roi->coi != 0 || roi->xOffset < 0 || roi->yOffset < 0 || roi->width <= 0 || roi->height <= 0 ||
                         roi->xOffset + roi->width > width || roi->yOffset + roi->height > height))
    return nullptr;
  auto* image = new (std::nothrow) IplImage{};
  if (image == nullptr) return nullptr;
  image->nChannels = 1;
  image->depth = depth;
  std::memcpy(image->colorModel, "GRAY", 4);
  std::memcpy(image->channelSeq, "GRAY", 4);
  image->align = align;
  image->width = width;
  image->height = height;
  if (roi != nullptr) {
    image->roi = new (std::nothrow) IplROI(*roi);
    if (image->roi == nullptr) {
      delete image;
      return nullptr;
    }
  }
  return image;
}

void iplSetBorderMode(IplImage* image, int32_t mode, int32_t border, int32_t) {
  if (image == nullptr) return;
  image->borderMode = mode;
  image->borderSides = border;
}

IplConvKernel* iplCreateConvKernel(int32_t nCols, int32_t nRows, int32_t anchorX, int32_t anchorY,
                                   const int32_t* values, int32_t nShiftR) {
  if (values == nullptr || nCols < 1 || nRows < 1 || (nCols != 1 && nRows != 1) || anchorX < 0 || anchorX >= nCols ||
      anchorY < 0 || anchorY >= nRows || nShiftR < 0 || nShiftR > 30)
    return nullptr;
  const int32_t count = nCols * nRows;
  auto* kernel = new (std::nothrow) IplConvKernel{nCols, nRows, anchorX, anchorY, nullptr, nShiftR};
  if (kernel == nullptr) return nullptr;
  kernel->values = new (std::nothrow) int32_t[size_t(count)];
  if (kernel->values == nullptr) {
    delete kernel;
    return nullptr;
  }
  std::copy(values, values + count, kernel->values);
  return kernel;
}

void iplConvolveSep2D(const IplImage* src, IplImage* dst, const IplConvKernel* xKernel, const IplConvKernel* yKernel) {
  if (src == nullptr || dst == nullptr || src->imageData == nullptr || dst->imageData == nullptr ||
      !ServedKernel(xKernel, true) || !ServedKernel(yKernel, false) || src->borderMode != IPL_BORDER_REPLICATE)
    return;
  const int32_t sx = src->roi != nullptr ? src->roi->xOffset : 0, sy = src->roi != nullptr ? src->roi->yOffset : 0;
  const int32_t dx = dst->roi != nullptr ? dst->roi->xOffset : 0, dy = dst->roi != nullptr ? dst->roi->yOffset : 0;
  const int32_t width = dst->roi != nullptr ? dst->roi->width : dst->width;
  const int32_t height = dst->roi != nullptr ? dst->roi->height : dst->height;
  const int32_t cols = xKernel->nCols, rows = yKernel->nRows;
  // The row pass covers every source row the column pass reads.
  const int32_t firstRow = sy - yKernel->anchorY, rowCount = height + rows - 1;
  const int32_t firstColumn = sx - xKernel->anchorX, sampleCount = width + cols - 1;
  uint8_t* out0 = dst->imageData + intptr_t(dy) * dst->widthStep + dx;
  const ByteSource source{src->imageData, src->widthStep, src->width, src->height, firstRow, firstColumn};
  if (BytePasses(source, out0, dst->widthStep, width, height, {xKernel->values, cols, xKernel->nShiftR},
                 {yKernel->values, rows, yKernel->nShiftR}))
    return;
  if (FastSeparable(src, out0, dst->widthStep, firstRow, firstColumn, width, height, xKernel, yKernel)) return;
  std::vector<uint8_t> rowResults(size_t(rowCount) * size_t(width));
  std::vector<uint8_t> samples(size_t(std::max(sampleCount, rowCount)));
  std::vector<int32_t> sums(static_cast<size_t>(width));
  for (int32_t r = 0; r < rowCount; ++r) {
    const uint8_t* line = src->imageData + intptr_t(std::clamp(firstRow + r, 0, src->height - 1)) * src->widthStep;
    for (int32_t i = 0; i < sampleCount; ++i) samples[size_t(i)] = line[std::clamp(firstColumn + i, 0, src->width - 1)];
    ConvolvePadded(samples.data(), width, xKernel->values, cols, xKernel->nShiftR, sums.data(),
                   rowResults.data() + size_t(r) * size_t(width));
  }
  for (int32_t y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t k = 0; k < rows; ++k) {
      const int32_t tap = yKernel->values[k];
      const uint8_t* at = rowResults.data() + size_t(y + k) * size_t(width);
      for (int32_t x = 0; x < width; ++x) sums[size_t(x)] += tap * at[x];
    }
    uint8_t* out = dst->imageData + intptr_t(dy + y) * dst->widthStep + dx;
    for (int32_t x = 0; x < width; ++x) out[x] = uint8_t(std::clamp(sums[size_t(x)] >> yKernel->nShiftR, 0, 255));
  }
}

void iplDeleteConvKernel(IplConvKernel* kernel) {
  if (kernel == nullptr) return;
  delete[] kernel->values;
  delete kernel;
}

void iplDeallocate(IplImage* image, int32_t flag) {
  if (image == nullptr || flag != IPL_IMAGE_HEADER) return;
  delete image->roi;
  delete image;
}

}  // extern "C"

}  // namespace lm::ipl

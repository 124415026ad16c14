#include "coders/jpeg_coefficients.h"

#include <new>

namespace rasterport::jpeg {

int32_t CoefficientStore::Init(uint32_t blocksPerRow, uint32_t unitCount, uint32_t unitsPerRow, uint8_t vBlocks,
                               uint8_t hBlocks) {
  vBlocks_ = vBlocks;
  hBlocks_ = hBlocks;
  coefficientsPerUnit_ = uint32_t(vBlocks) * hBlocks * kBlockCoefficients;
  unitCount_ = unitCount;
  unitsPerRow_ = unitsPerRow;
  blocksPerPaddedRow_ = unitsPerRow * hBlocks;
  blocksPerRow_ = blocksPerRow;
  blocksAddedPerRow_ = blocksPerPaddedRow_ - blocksPerRow;
  try {
    // Every block is written by the coding pass before it is read.
    data_.assign(size_t(unitCount) * coefficientsPerUnit_, 0);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  return data_.empty() && unitCount != 0 ? -108 : 0;
}

int32_t CoefficientStore::UnitAddress(int16_t** out, uint32_t unit) {
  if (data_.empty()) return -108;
  *out = data_.data() + size_t(unit) * coefficientsPerUnit_;
  return 0;
}

int32_t CoefficientStore::BlockAddress(int16_t** out, uint32_t block) {
  if (data_.empty()) return -108;
  if (hBlocks_ <= 1 && vBlocks_ <= 1) return UnitAddress(out, block);
  // Widen the component's raster to the padded one the units cover.
  const uint32_t k = block + (block / blocksPerRow_) * blocksAddedPerRow_;
  const uint32_t row = k / blocksPerPaddedRow_;
  const uint32_t column = k % blocksPerPaddedRow_;
  const uint32_t unit = column / hBlocks_ + (row / vBlocks_) * unitsPerRow_;
  *out = data_.data() + size_t(unit) * coefficientsPerUnit_ +
         ((column % hBlocks_) + (row % vBlocks_) * hBlocks_) * kBlockCoefficients;
  return 0;
}

}  // namespace rasterport::jpeg

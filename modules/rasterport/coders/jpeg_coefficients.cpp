#include "coders/jpeg_coefficients.h"

#include <algorithm>
#include <new>

namespace lm::rasterport::jpeg {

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
  data_.reset(new (std::nothrow) int16_t[std::max<size_t>(1, size_t(unitCount) * coefficientsPerUnit_)]);
  return data_ ? 0 : -108;
}

int32_t CoefficientStore::UnitAddress(int16_t** out, uint32_t unit) {
  if (!data_) return -108;
  *out = data_.get() + size_t(unit) * coefficientsPerUnit_;
  return 0;
}

int32_t CoefficientStore::BlockAddress(int16_t** out, uint32_t block) {
  if (!data_) return -108;
  if (hBlocks_ <= 1 && vBlocks_ <= 1) return UnitAddress(out, block);
  // Widen the component's raster to the padded one the units cover.
  const uint32_t k = block + (block / blocksPerRow_) * blocksAddedPerRow_;
  const uint32_t row = k / blocksPerPaddedRow_;
  const uint32_t column = k % blocksPerPaddedRow_;
  const uint32_t unit = column / hBlocks_ + (row / vBlocks_) * unitsPerRow_;
  *out = data_.get() + size_t(unit) * coefficientsPerUnit_ +
         ((column % hBlocks_) + (row % vBlocks_) * hBlocks_) * kBlockCoefficients;
  return 0;
}

}  // namespace lm::rasterport::jpeg

// Quantised DCT coefficients of one JPEG component, kept in MCU order so that
// an interleaved scan reads them straight through and a single-component scan
// reaches any block by its place in the component's own block raster.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lm::rasterport::jpeg {

inline constexpr int kBlockCoefficients = 64;

class CoefficientStore {
 public:
  // blocksPerRow: blocks across the component itself; unitCount/unitsPerRow:
  // MCU units of vBlocks x hBlocks blocks. Returns 0 or -108 when the memory
  // cannot be had.
  int32_t Init(uint32_t blocksPerRow, uint32_t unitCount, uint32_t unitsPerRow, uint8_t vBlocks, uint8_t hBlocks);

  // Address of the first coefficient of a unit; -108 when nothing is held.
  int32_t UnitAddress(int16_t** out, uint32_t unit);
  // Address of block n = blockRow * blocksPerRow + blockColumn of the
  // component; -108 when nothing is held.
  int32_t BlockAddress(int16_t** out, uint32_t block);

  bool held() const { return data_ != nullptr; }
  void Free() { data_.reset(); }
  uint32_t unitCount() const { return unitCount_; }

 private:
  std::unique_ptr<int16_t[]> data_;  // not cleared: the coding pass writes every block
  uint32_t coefficientsPerUnit_ = 0;
  uint32_t unitCount_ = 0;
  uint32_t unitsPerRow_ = 0;
  uint32_t blocksPerPaddedRow_ = 0;
  uint32_t blocksPerRow_ = 0;
  uint32_t blocksAddedPerRow_ = 0;
  uint8_t vBlocks_ = 1;
  uint8_t hBlocks_ = 1;
};

}  // namespace lm::rasterport::jpeg

// Sample buffers: between the image's 8-bit channels and the coder's float
// component planes. The coding side converts one band of one tile at a time
// (colour conversion, optional 2 x 2 chroma subsampling, optional smoothing);
// the decoding side writes decoded bands back as 8-bit pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "coders/jpeg_image.h"
#include "coders/jpeg_smoothing.h"

namespace lm::rasterport::jpeg {

// One plane holds the current tile's samples of one component: 128 rows of
// 128 floats; a component subsampled by (hDiv, vDiv) uses the top-left part.
inline constexpr uint32_t kPlaneSamples = kTileSize * kTileSize;

class JpegSampleBuffer {
 public:
  virtual ~JpegSampleBuffer() = default;

  // Allocates the planes (and the bordered tiles when smoothing); 0 or -108.
  int32_t AllocBuffers();
  // Hands out the planes one at a time with their divisors; null after the last.
  float* NextPlane(uint8_t* hDiv, uint8_t* vDiv);
  // Coding side: makes the band holding MCU origin (x, y) available in the planes.
  int32_t Fetch(uint32_t x, uint32_t y);
  // Decoding side: writes the held band back, then makes the band at (x, y)
  // the target of the next writes into the planes.
  virtual int32_t Store(uint32_t x, uint32_t y);
  // Writes a band that has decoded samples and not been written back yet.
  void Flush();
  // The channels' pixels now hold their rows from `firstRow` on.
  void MoveWindow(uint32_t firstRow);

  uint16_t mcuHeight() const { return mcuHeight_; }
  const SmoothingWeights& weights() const { return weights_; }

 protected:
  JpegSampleBuffer(std::vector<JpegChannel> channels, size_t planeCount, uint16_t mcuHeight, float smoothing);

  // Converts tile-relative rows [r0, r1) of the current tile into the planes.
  virtual void ConvertBand(uint32_t r0, uint32_t r1) = 0;
  // Writes tile-relative rows [r0, r1) of the planes back into the channels.
  virtual void WriteBand(uint32_t r0, uint32_t r1) = 0;

  // Channel value at tile-relative (r, c), smoothed when smoothing is on.
  float Value(size_t channel, uint32_t r, uint32_t c) const;
  // Row r of the current tile (tile-relative) in a channel, from its left column.
  const uint8_t* TileRow(size_t channel, uint32_t r) const;
  uint8_t* TileWritable(size_t channel) const;
  size_t Stride(size_t channel) const { return channels_[channel].stride; }

  std::vector<JpegChannel> channels_;
  std::vector<std::vector<uint8_t>> bordered_;
  std::vector<std::vector<float>> planes_;
  std::array<uint8_t, 4> hDiv_{1, 1, 1, 1};
  std::array<uint8_t, 4> vDiv_{1, 1, 1, 1};
  std::array<bool, 4> pending_{};
  TileRect tile_;
  uint16_t mcuHeight_;
  uint32_t bandOrigin_ = 0;
  bool held_ = false;
  bool dirty_ = false;
  SmoothingWeights weights_;

 private:
  bool SwitchBand(uint32_t x, uint32_t y);
  void PrefetchNextBand(uint32_t r0, uint32_t r1) const;
};

class GraySampleBuffer final : public JpegSampleBuffer {
 public:
  GraySampleBuffer(const JpegChannel& channel, float smoothing);
  ~GraySampleBuffer() override { Flush(); }

 private:
  void ConvertBand(uint32_t r0, uint32_t r1) override;
  void WriteBand(uint32_t r0, uint32_t r1) override;
};

// Y, Cb, Cr from R, G, B (or from palette colours); shared by the RGB and the
// indexed buffer.
class YccSampleBuffer : public JpegSampleBuffer {
 protected:
  YccSampleBuffer(std::vector<JpegChannel> channels, bool downsample, float smoothing);
  // Fills the colour of row r, columns [0, width) into red, green and blue.
  virtual void ColourRow(uint32_t r, float* red, float* green, float* blue) const = 0;
  // The pixel rows of row r's red, green and blue, when they are its colour
  // as they stand (no palette, no filter); else false and ColourRow serves.
  virtual bool PlainRow(uint32_t, const uint8_t* [3]) const { return false; }
  void ConvertBand(uint32_t r0, uint32_t r1) override;
  void WriteBand(uint32_t r0, uint32_t r1) override;

 private:
  // ConvertBand's work, in the base build and in the AVX2 build (whose
  // plain rows take hand-written vector loops of the same operations).
  template <bool kAvx2>
  [[gnu::always_inline]] inline void ConvertRows(uint32_t r0, uint32_t r1);
  void ConvertBandAvx2(uint32_t r0, uint32_t r1);
  // WriteBand's work, in the two builds likewise.
  [[gnu::always_inline]] inline void WriteRows(uint32_t r0, uint32_t r1);
  void WriteBandAvx2(uint32_t r0, uint32_t r1);
};

class RgbSampleBuffer final : public YccSampleBuffer {
 public:
  RgbSampleBuffer(const JpegChannel& red, const JpegChannel& green, const JpegChannel& blue, bool downsample,
                  float smoothing);
  ~RgbSampleBuffer() override { Flush(); }

 private:
  void ColourRow(uint32_t r, float* red, float* green, float* blue) const override;
  bool PlainRow(uint32_t r, const uint8_t* rows[3]) const override;
};

class IndexedSampleBuffer final : public YccSampleBuffer {
 public:
  IndexedSampleBuffer(const JpegChannel& indices, bool downsample, const std::array<uint8_t, 768>& palette,
                      float smoothing);
  // An indexed preview is decoded through an RGB buffer instead.
  int32_t Store(uint32_t, uint32_t) override { return -1; }

 private:
  void ColourRow(uint32_t r, float* red, float* green, float* blue) const override;
  std::array<uint8_t, 768> palette_;
};

// Four channels coded as they are, except the fourth, which is inverted.
class CmykSampleBuffer final : public JpegSampleBuffer {
 public:
  CmykSampleBuffer(const JpegChannel& c0, const JpegChannel& c1, const JpegChannel& c2, const JpegChannel& c3,
                   float smoothing);
  ~CmykSampleBuffer() override { Flush(); }

 private:
  void ConvertBand(uint32_t r0, uint32_t r1) override;
  void WriteBand(uint32_t r0, uint32_t r1) override;
};

// Where a component's samples live: its plane and subsampling divisors.
struct ComponentCursor {
  explicit ComponentCursor(JpegSampleBuffer& buffer) { plane = buffer.NextPlane(&hDiv, &vDiv); }
  uint8_t hDiv = 1;
  uint8_t vDiv = 1;
  float* plane = nullptr;
};

// A decoded sample as an 8-bit pixel: clamped to 0..255, then truncated.
inline uint8_t ClampSample(float v) {
  if (v < 0.0f) return 0;
  if (v > 255.0f) return 255;
  return uint8_t(v);
}

}  // namespace lm::rasterport::jpeg

#include "coders/jpeg_samples.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "coders/jpeg_instructions.h"

namespace lm::rasterport::jpeg {

JpegSampleBuffer::JpegSampleBuffer(std::vector<JpegChannel> channels, size_t planeCount, uint16_t mcuHeight,
                                   float smoothing)
    : channels_(std::move(channels)), planes_(planeCount), mcuHeight_(mcuHeight), weights_(smoothing) {
  for (size_t i = 0; i < planeCount; ++i) pending_[i] = true;
}

int32_t JpegSampleBuffer::AllocBuffers() {
  try {
    for (auto& plane : planes_) plane.resize(kPlaneSamples);
    if (weights_.on()) bordered_.assign(channels_.size(), std::vector<uint8_t>(kBorderedTileBytes));
  } catch (const std::bad_alloc&) {
    return -108;
  }
  return 0;
}

float* JpegSampleBuffer::NextPlane(uint8_t* hDiv, uint8_t* vDiv) {
  for (size_t i = 0; i < planes_.size(); ++i) {
    if (!pending_[i]) continue;
    pending_[i] = false;
    *hDiv = hDiv_[i];
    *vDiv = vDiv_[i];
    return planes_[i].empty() ? nullptr : planes_[i].data();
  }
  return nullptr;
}

// True when (x, y) lies in the band already held; else makes it current.
bool JpegSampleBuffer::SwitchBand(uint32_t x, uint32_t y) {
  if (held_ && int64_t(x) >= tile_.left && int64_t(x) < tile_.right && int64_t(y) >= tile_.top &&
      y < bandOrigin_ + mcuHeight_)
    return true;
  tile_ = TileRectAt(channels_[0], x, y);
  bandOrigin_ = y;
  held_ = true;
  return false;
}

int32_t JpegSampleBuffer::Fetch(uint32_t x, uint32_t y) {
  if (SwitchBand(x, y)) return 0;
  if (weights_.on())
    for (size_t i = 0; i < channels_.size(); ++i) BuildBorderedTile(channels_[i], tile_, bordered_[i].data());
  const uint32_t r0 = bandOrigin_ - uint32_t(tile_.top);
  const uint32_t r1 = std::min<uint32_t>(uint32_t(tile_.height()), r0 + mcuHeight_);
  PrefetchNextBand(r0, r1);
  ConvertBand(r0, r1);
  return 0;
}

// The band's rows in the next tile to the right, on their way into the
// cache while this band is coded: the walk reads short pieces of many rows,
// which the processor does not foresee.
void JpegSampleBuffer::PrefetchNextBand(uint32_t r0, uint32_t r1) const {
  const uint32_t left = uint32_t(tile_.right);
  if (left >= channels_[0].width) return;
  const uint32_t bytes = std::min(kTileSize, channels_[0].width - left);
  for (const JpegChannel& channel : channels_)
    for (uint32_t r = r0; r < r1; ++r) {
      const uint8_t* row = channel.Row(uint32_t(tile_.top) + r) + left;
      for (uint32_t at = 0; at < bytes; at += 64) __builtin_prefetch(row + at);
      __builtin_prefetch(row + bytes - 1);
    }
}

int32_t JpegSampleBuffer::Store(uint32_t x, uint32_t y) {
  if (held_ && int64_t(x) >= tile_.left && int64_t(x) < tile_.right && int64_t(y) >= tile_.top &&
      y < bandOrigin_ + mcuHeight_)
    return 0;
  Flush();
  SwitchBand(x, y);
  dirty_ = true;
  return 0;
}

void JpegSampleBuffer::Flush() {
  if (!held_ || !dirty_) return;
  const uint32_t r0 = bandOrigin_ - uint32_t(tile_.top);
  WriteBand(r0, std::min<uint32_t>(uint32_t(tile_.height()), r0 + mcuHeight_));
  dirty_ = false;
}

const uint8_t* JpegSampleBuffer::TileRow(size_t channel, uint32_t r) const {
  return channels_[channel].Row(uint32_t(tile_.top) + r) + size_t(tile_.left);
}

uint8_t* JpegSampleBuffer::TileWritable(size_t channel) const {
  const JpegChannel& ch = channels_[channel];
  return ch.writable + size_t(uint32_t(tile_.top) - ch.firstRow) * ch.stride + size_t(tile_.left);
}

void JpegSampleBuffer::MoveWindow(uint32_t firstRow) {
  for (JpegChannel& channel : channels_) channel.firstRow = firstRow;
  held_ = false;  // the band held was converted from the rows before
}

float JpegSampleBuffer::Value(size_t channel, uint32_t r, uint32_t c) const {
  if (weights_.on()) return SmoothedValue(bordered_[channel].data(), uint32_t(tile_.width()), r, c, weights_);
  return float(TileRow(channel, r)[c]);
}

// ---- grey

GraySampleBuffer::GraySampleBuffer(const JpegChannel& channel, float smoothing)
    : JpegSampleBuffer({channel}, 1, 8, smoothing) {}

void GraySampleBuffer::ConvertBand(uint32_t r0, uint32_t r1) {
  float* plane = planes_[0].data();
  const uint32_t w = uint32_t(tile_.width());
  for (uint32_t r = r0; r < r1; ++r) {
    float* out = plane + r * kTileSize;
    if (!weights_.on()) {
      const uint8_t* in = TileRow(0, r);
      for (uint32_t c = 0; c < w; ++c) out[c] = float(in[c]);
    } else {
      // The filtered value is taken back to an 8-bit pixel first.
      for (uint32_t c = 0; c < w; ++c) out[c] = float(int32_t(Value(0, r, c)) & 0xFF);
    }
  }
}

void GraySampleBuffer::WriteBand(uint32_t r0, uint32_t r1) {
  const float* plane = planes_[0].data();
  uint8_t* pixels = TileWritable(0);
  for (uint32_t r = r0; r < r1; ++r)
    for (uint32_t c = 0; c < uint32_t(tile_.width()); ++c)
      pixels[r * Stride(0) + c] = ClampSample(plane[r * kTileSize + c]);
}

// ---- Y, Cb, Cr

YccSampleBuffer::YccSampleBuffer(std::vector<JpegChannel> channels, bool downsample, float smoothing)
    : JpegSampleBuffer(std::move(channels), 3, downsample ? 16 : 8, smoothing) {
  if (downsample) {
    hDiv_ = {1, 2, 2, 1};
    vDiv_ = {1, 2, 2, 1};
  }
}

namespace {

// Separate rows, unaliased, so that the loops become vector code.
template <class T>
[[gnu::always_inline]] inline void YccTerms(const T* __restrict red, const T* __restrict green,
                                            const T* __restrict blue, float* __restrict y, float* __restrict cb,
                                            float* __restrict cr, uint32_t w) {
  for (uint32_t c = 0; c < w; ++c) {
    const float R = float(red[c]), G = float(green[c]), B = float(blue[c]);
    y[c] = std::min(0.299f * R + 0.587f * G + 0.114f * B, 255.0f);
    cb[c] = -0.16874f * R - 0.33126f * G + 0.5f * B;
    cr[c] = 0.5f * R - 0.41869f * G - 0.08131f * B;
  }
}

// 2 x 2 cells of chroma terms from two rows, `cells` of them.
[[gnu::always_inline]] inline void SumCells(const float* __restrict t0, const float* __restrict t1,
                                            float* __restrict out, uint32_t cells) {
  for (uint32_t i = 0; i < cells; ++i) {
    const float sum = ((t0[2 * i] + t0[2 * i + 1]) + t1[2 * i]) + t1[2 * i + 1];
    out[i] = std::min(sum / 4.0f + 128.0f, 255.0f);
  }
}

#if defined(__x86_64__) || defined(__i386__)

LM_JPEG_AVX2 inline __m256 EightSamples(const uint8_t* bytes) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes))));
}

// YccTerms on byte rows, eight pixels at a time by the same operations in
// the same order (the compiler's own vector code spends its time widening
// the bytes); the last pixels go through YccTerms.
LM_JPEG_AVX2 inline void YccTermsAvx2(const uint8_t* red, const uint8_t* green, const uint8_t* blue, float* y,
                                      float* cb, float* cr, uint32_t w) {
  const __m256 top = _mm256_set1_ps(255.0f);
  uint32_t c = 0;
  for (; c + 8 <= w; c += 8) {
    const __m256 R = EightSamples(red + c), G = EightSamples(green + c), B = EightSamples(blue + c);
    const __m256 Y = (_mm256_set1_ps(0.299f) * R + _mm256_set1_ps(0.587f) * G) + _mm256_set1_ps(0.114f) * B;
    _mm256_storeu_ps(y + c, _mm256_min_ps(Y, top));
    _mm256_storeu_ps(cb + c, (_mm256_set1_ps(-0.16874f) * R - _mm256_set1_ps(0.33126f) * G) + _mm256_set1_ps(0.5f) * B);
    _mm256_storeu_ps(cr + c, (_mm256_set1_ps(0.5f) * R - _mm256_set1_ps(0.41869f) * G) - _mm256_set1_ps(0.08131f) * B);
  }
  YccTerms(red + c, green + c, blue + c, y + c, cb + c, cr + c, w - c);
}

// SumCells eight cells at a time: the even and the odd terms of each row
// apart, summed in SumCells' order; the last cells go through SumCells.
LM_JPEG_AVX2 inline void SumCellsAvx2(const float* t0, const float* t1, float* out, uint32_t cells) {
  const __m256 top = _mm256_set1_ps(255.0f);
  uint32_t i = 0;
  for (; i + 8 <= cells; i += 8) {
    const __m256 a = _mm256_loadu_ps(t0 + 2 * i), b = _mm256_loadu_ps(t0 + 2 * i + 8);
    const __m256 c = _mm256_loadu_ps(t1 + 2 * i), d = _mm256_loadu_ps(t1 + 2 * i + 8);
    // Cells 0, 1, 4, 5 in the low half and 2, 3, 6, 7 in the high one.
    const __m256 sum =
        ((_mm256_shuffle_ps(a, b, 0x88) + _mm256_shuffle_ps(a, b, 0xDD)) + _mm256_shuffle_ps(c, d, 0x88)) +
        _mm256_shuffle_ps(c, d, 0xDD);
    // A quarter is exact, as the division by four is.
    const __m256 value = _mm256_min_ps(sum * _mm256_set1_ps(0.25f) + _mm256_set1_ps(128.0f), top);
    _mm256_storeu_ps(out + i, _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(value), 0xD8)));
  }
  SumCells(t0 + 2 * i, t1 + 2 * i, out + i, cells - i);
}

#endif

}  // namespace

template <bool kAvx2>
void YccSampleBuffer::ConvertRows(uint32_t r0, uint32_t r1) {
  const uint32_t w = uint32_t(tile_.width());
  float* y = planes_[0].data();
  float* cb = planes_[1].data();
  float* cr = planes_[2].data();
  const uint32_t hd = hDiv_[1];
  const uint32_t vd = vDiv_[1];
  // Chroma terms of the band's rows, kept so that a cell can sum them.
  float cbTerm[16][kTileSize];
  float crTerm[16][kTileSize];
  float red[kTileSize], green[kTileSize], blue[kTileSize];
  for (uint32_t r = r0; r < r1; ++r) {
    const uint8_t* plain[3];
    if (PlainRow(r, plain)) {
#if defined(__x86_64__) || defined(__i386__)
      if constexpr (kAvx2) {
        YccTermsAvx2(plain[0], plain[1], plain[2], y + r * kTileSize, cbTerm[r - r0], crTerm[r - r0], w);
        continue;
      }
#endif
      YccTerms(plain[0], plain[1], plain[2], y + r * kTileSize, cbTerm[r - r0], crTerm[r - r0], w);
    } else {
      ColourRow(r, red, green, blue);
      YccTerms(red, green, blue, y + r * kTileSize, cbTerm[r - r0], crTerm[r - r0], w);
    }
  }
  const float cellSize = float(hd * vd);
  for (uint32_t r = r0; r < r1; r += vd) {
    float* cbRow = cb + (r / vd) * kTileSize;
    float* crRow = cr + (r / vd) * kTileSize;
    uint32_t c = 0;
    if (hd == 2 && vd == 2 && r + 1 < r1) {
      // Whole 2 x 2 cells, summed in the order of the general loop below.
#if defined(__x86_64__) || defined(__i386__)
      if constexpr (kAvx2) {
        SumCellsAvx2(cbTerm[r - r0], cbTerm[r + 1 - r0], cbRow, w / 2);
        SumCellsAvx2(crTerm[r - r0], crTerm[r + 1 - r0], crRow, w / 2);
      } else
#endif
      {
        SumCells(cbTerm[r - r0], cbTerm[r + 1 - r0], cbRow, w / 2);
        SumCells(crTerm[r - r0], crTerm[r + 1 - r0], crRow, w / 2);
      }
      c = w / 2 * 2;
    }
    for (; c < w; c += hd) {
      float sumB = 0.0f, sumR = 0.0f;
      for (uint32_t i = 0; i < vd; ++i) {
        // A cell past the band's last row or the tile's last column repeats it.
        const uint32_t rr = std::min(r + i, r1 - 1) - r0;
        for (uint32_t j = 0; j < hd; ++j) {
          const uint32_t cc = std::min(c + j, w - 1);
          sumB += cbTerm[rr][cc];
          sumR += crTerm[rr][cc];
        }
      }
      cbRow[c / hd] = std::min(sumB / cellSize + 128.0f, 255.0f);
      crRow[c / hd] = std::min(sumR / cellSize + 128.0f, 255.0f);
    }
  }
}

void YccSampleBuffer::ConvertBand(uint32_t r0, uint32_t r1) {
  if (UseAvx2()) {
    ConvertBandAvx2(r0, r1);
  } else {
    ConvertRows<false>(r0, r1);
  }
}

LM_JPEG_AVX2 void YccSampleBuffer::ConvertBandAvx2(uint32_t r0, uint32_t r1) { ConvertRows<true>(r0, r1); }

void YccSampleBuffer::WriteBand(uint32_t r0, uint32_t r1) {
  if (UseAvx2()) {
    WriteBandAvx2(r0, r1);
  } else {
    WriteRows(r0, r1);
  }
}

LM_JPEG_AVX2 void YccSampleBuffer::WriteBandAvx2(uint32_t r0, uint32_t r1) { WriteRows(r0, r1); }

void YccSampleBuffer::WriteRows(uint32_t r0, uint32_t r1) {
  const uint32_t w = uint32_t(tile_.width());
  const float* y = planes_[0].data();
  const float* cb = planes_[1].data();
  const float* cr = planes_[2].data();
  uint8_t* outR = TileWritable(0);
  uint8_t* outG = TileWritable(1);
  uint8_t* outB = TileWritable(2);
  // The chroma divisors are 1 or 2: a shift, not a division, a sample.
  const uint32_t hb = hDiv_[1] / 2, vb = vDiv_[1] / 2, hr = hDiv_[2] / 2, vr = vDiv_[2] / 2;
  for (uint32_t r = r0; r < r1; ++r) {
    const float* __restrict yRow = y + r * kTileSize;
    const float* __restrict cbRow = cb + (r >> vb) * kTileSize;
    const float* __restrict crRow = cr + (r >> vr) * kTileSize;
    uint8_t* __restrict red = outR + r * Stride(0);
    uint8_t* __restrict green = outG + r * Stride(1);
    uint8_t* __restrict blue = outB + r * Stride(2);
    // The row's chroma first, one value a sample: the loop below then runs
    // straight through in vector code.
    float cbLine[kTileSize], crLine[kTileSize];
    for (uint32_t c = 0; c < w; ++c) {
      cbLine[c] = cbRow[c >> hb] - 128.0f;
      crLine[c] = crRow[c >> hr] - 128.0f;
    }
    // ClampSample without branches.
    auto clamp = [](float v) { return uint8_t(std::min(std::max(v, 0.0f), 255.0f)); };
    for (uint32_t c = 0; c < w; ++c) {
      const float Y = yRow[c], Cb = cbLine[c], Cr = crLine[c];
      red[c] = clamp(Y + 1.402f * Cr);
      green[c] = clamp(Y - 0.34414f * Cb - 0.71414f * Cr);
      blue[c] = clamp(Y + 1.772f * Cb);
    }
  }
}

RgbSampleBuffer::RgbSampleBuffer(const JpegChannel& red, const JpegChannel& green, const JpegChannel& blue,
                                 bool downsample, float smoothing)
    : YccSampleBuffer({red, green, blue}, downsample, smoothing) {}

bool RgbSampleBuffer::PlainRow(uint32_t r, const uint8_t* rows[3]) const {
  if (weights_.on()) return false;
  for (size_t k = 0; k < 3; ++k) rows[k] = TileRow(k, r);
  return true;
}

void RgbSampleBuffer::ColourRow(uint32_t r, float* red, float* green, float* blue) const {
  for (uint32_t c = 0; c < uint32_t(tile_.width()); ++c) {
    red[c] = Value(0, r, c);
    green[c] = Value(1, r, c);
    blue[c] = Value(2, r, c);
  }
}

IndexedSampleBuffer::IndexedSampleBuffer(const JpegChannel& indices, bool downsample,
                                         const std::array<uint8_t, 768>& palette, float smoothing)
    : YccSampleBuffer({indices}, downsample, smoothing), palette_(palette) {}

void IndexedSampleBuffer::ColourRow(uint32_t r, float* red, float* green, float* blue) const {
  const uint32_t w = uint32_t(tile_.width());
  const uint8_t* pal = palette_.data();
  if (!weights_.on()) {
    const uint8_t* in = TileRow(0, r);
    for (uint32_t c = 0; c < w; ++c) {
      red[c] = float(pal[in[c]]);
      green[c] = float(pal[256 + in[c]]);
      blue[c] = float(pal[512 + in[c]]);
    }
    return;
  }
  // Each colour component is filtered over the colours of the index and its
  // eight neighbours.
  const uint32_t row = w + 2;
  for (uint32_t c = 0; c < w; ++c) {
    const uint8_t* p = bordered_[0].data() + (r + 1) * row + (c + 1);
    const uint8_t* around[8] = {p - row - 1, p - row, p - row + 1, p - 1, p + 1, p + row - 1, p + row, p + row + 1};
    float* out[3] = {red, green, blue};
    for (int k = 0; k < 3; ++k) {
      const uint8_t* table = pal + 256 * k;
      int sum = 0;
      for (const uint8_t* n : around) sum += table[*n];
      out[k][c] = float(table[*p]) * weights_.centre + weights_.neighbour * float(sum);
    }
  }
}

// ---- four channels

CmykSampleBuffer::CmykSampleBuffer(const JpegChannel& c0, const JpegChannel& c1, const JpegChannel& c2,
                                   const JpegChannel& c3, float smoothing)
    : JpegSampleBuffer({c0, c1, c2, c3}, 4, 8, smoothing) {}

void CmykSampleBuffer::ConvertBand(uint32_t r0, uint32_t r1) {
  const uint32_t w = uint32_t(tile_.width());
  for (uint32_t r = r0; r < r1; ++r) {
    for (size_t k = 0; k < 3; ++k) {
      float* out = planes_[k].data() + r * kTileSize;
      for (uint32_t c = 0; c < w; ++c) out[c] = Value(k, r, c);
    }
    float* out = planes_[3].data() + r * kTileSize;
    if (!weights_.on()) {
      const uint8_t* in = TileRow(3, r);
      for (uint32_t c = 0; c < w; ++c) out[c] = 255.0f - float(in[c]);
    } else {
      // The filter over the inverted values: 8 x 255 = 2040.
      const uint32_t row = w + 2;
      for (uint32_t c = 0; c < w; ++c) {
        const uint8_t* p = bordered_[3].data() + (r + 1) * row + (c + 1);
        const int sum =
            p[-int(row) - 1] + p[-int(row)] + p[-int(row) + 1] + p[-1] + p[1] + p[row - 1] + p[row] + p[row + 1];
        out[c] = weights_.neighbour * float(2040 - sum) + weights_.centre * float(255 - *p);
      }
    }
  }
}

void CmykSampleBuffer::WriteBand(uint32_t r0, uint32_t r1) {
  const uint32_t w = uint32_t(tile_.width());
  for (uint32_t r = r0; r < r1; ++r) {
    for (size_t k = 0; k < 4; ++k) {
      const float* in = planes_[k].data() + r * kTileSize;
      uint8_t* out = TileWritable(k) + r * Stride(k);
      for (uint32_t c = 0; c < w; ++c) out[c] = k == 3 ? ClampSample(255.0f - in[c]) : ClampSample(in[c]);
    }
  }
}

}  // namespace lm::rasterport::jpeg

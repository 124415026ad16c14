// The pixels of one TIFF directory: strips or tiles read, decompressed and
// laid out as one image, the 4-bit samples unpacked, horizontal differencing
// undone, inks turned into the image's CMYK values and the colour map read.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "coders/ccitt_fax.h"
#include "coders/lzw.h"
#include "coders/packbits.h"
#include "coders/tiff_options.h"
#include "coders/tiff_reader.h"
#include "sdk/byte_order.h"

namespace lm::rasterport {
namespace {

uint32_t Value(const uint8_t* p, uint32_t size, uint16_t order) {
  if (size == 2) return order == kTiffBigEndian ? LoadBE16(p) : LoadLE16(p);
  return order == kTiffBigEndian ? LoadBE32(p) : LoadLE32(p);
}

int32_t Fail(std::string* reason, const char* text, int32_t code = kTiffBad) {
  if (reason != nullptr) *reason = text;
  return code;
}

bool Bilevel(const TiffDirectory& d) { return (d.photometric == 0 || d.photometric == 1) && d.bitsPerSample < 2; }

// Decompresses one strip into exactly `out.size()` bytes.
int32_t Decompress(const TiffDirectory& d, const std::vector<uint8_t>& in, std::vector<uint8_t>& out, uint32_t width,
                   uint32_t rows, std::string* reason) {
  switch (d.compression) {
    case 1:
      if (in.size() > out.size()) return Fail(reason, "a strip is larger than its rows", kTiffNoRoom);
      if (in.size() < out.size()) return Fail(reason, "a strip is shorter than its rows");
      std::memcpy(out.data(), in.data(), in.size());
      return 0;
    case 2:
    case 3:
    case 4: {
      if (!Bilevel(d)) return Fail(reason, "fax coding of a picture that is not black and white", kTiffUnsupported);
      uint32_t decoded = 0;
      const auto decode = d.compression == 2   ? &DecodeModifiedHuffman
                          : d.compression == 3 ? &DecodeGroup3OneD
                                               : &DecodeGroup4;
      const int32_t e = decode(out.data(), in.data(), uint32_t(out.size()), uint32_t(in.size()), width, &decoded);
      if (e == kFaxNoRoom) return Fail(reason, "out of memory", kTiffNoRoom);
      if (e != 0) return Fail(reason, "a fax-coded strip is damaged");
      if (decoded < rows) return Fail(reason, "a fax-coded strip is shorter than its rows");
      return 0;
    }
    case 5:
      if (LzwDecodeTiff(in.data(), uint32_t(in.size()), uint32_t(out.size()), out.data()) != 0)
        return Fail(reason, "an LZW strip is damaged or does not fill its rows");
      return 0;
    case 32773: {
      if (d.photometric == 5) break;
      const uint8_t* s = in.data();
      uint8_t* o = out.data();
      if (PackBitsDecodeRow(&s, in.data() + in.size(), &o, int32_t(out.size())) != 0)
        return Fail(reason, "a PackBits strip is shorter than its rows");
      return 0;
    }
    default: break;
  }
  return Fail(reason, "the compression is not supported", kTiffUnsupported);
}

}  // namespace

int32_t DecodeTiffPixels(TiffSource& source, const TiffDirectory& d, TiffPixels* pixels, std::string* reason) {
  *pixels = TiffPixels{};
  if (d.planarConfiguration != 1)
    return Fail(reason, "planes stored one after the other are not supported", kTiffUnsupported);
  if (d.fillOrder != 1 || d.orientation != 1)
    return Fail(reason, "the fill order or orientation is not supported", kTiffUnsupported);
  int16_t mode = 0;
  uint16_t firstExtra = 0;
  switch (d.photometric) {
    case 0:
    case 1:
      mode = d.bitsPerSample < 2 ? 0 : 1;
      firstExtra = mode == 0 ? d.samplesPerPixel : 1;
      break;
    case 2: mode = 3, firstExtra = 3; break;
    case 3: mode = 2, firstExtra = 1; break;
    case 5:
      if (d.inkSet != 1) return Fail(reason, "inks other than CMYK are not supported", kTiffUnsupported);
      mode = 4, firstExtra = 4;
      break;
    default: return Fail(reason, "the colour model is not supported", kTiffUnsupported);
  }
  if (d.bitsPerSample == 16) return Fail(reason, "16-bit samples are not supported", kTiffUnsupported);
  if (d.bitsPerSample == 2) return Fail(reason, "2-bit samples are not supported", kTiffUnsupported);
  const bool bits = mode == 0;
  if (bits ? d.samplesPerPixel != 1 : (d.bitsPerSample != 8 && !(d.bitsPerSample == 4 && (mode == 1 || mode == 2))))
    return Fail(reason, "the bits per sample are not supported", kTiffUnsupported);
  if (d.samplesPerPixel < firstExtra || d.samplesPerPixel == 0) return Fail(reason, "too few samples per pixel");
  const uint32_t width = d.imageWidth, height = d.imageLength;
  if (width == 0 || height == 0 || width > kTiffMostSide || height > kTiffMostSide)
    return Fail(reason, "the picture's size is out of range");
  const uint32_t spp = d.samplesPerPixel;
  const bool tiled = d.tileWidth != 0 || d.tileLength != 0;
  const uint32_t tileWidth = tiled ? d.tileWidth : width;
  const uint32_t tileLength = tiled ? d.tileLength : height;
  if (tileWidth == 0 || tileLength == 0 || tileWidth > kTiffMostSide || tileLength > kTiffMostSide)
    return Fail(reason, "the tile size is out of range");
  if (uint64_t(width) * height * spp > kTiffMostSamples) return Fail(reason, "the picture is too large");
  if (d.offsetSize == 0 || d.byteCountSize == 0) return Fail(reason, "the strips are not given");

  TiffPixels out;
  out.mode = mode;
  out.width = width, out.height = height;
  out.samplesPerPixel = uint16_t(spp);
  out.firstExtraSample = bits ? uint16_t(spp) : firstExtra;
  out.rowBytes = bits ? (uint64_t(width) + 7) / 8 : uint64_t(width) * spp;
  try {
    out.data.assign(size_t(out.rowBytes * height), 0);
  } catch (const std::bad_alloc&) {
    return Fail(reason, "out of memory", kTiffNoRoom);
  }
  if (mode == 2) {
    const uint32_t entries = d.bitsPerSample == 4 ? 16 : 256;
    out.colorTable.assign(768, 0);
    std::vector<uint8_t> map(size_t(entries) * 6);
    const uint64_t at = d.base + d.colorMapOffset;
    if (d.colorMapOffset == 0 || at > source.Size() || map.size() > source.Size() - at ||
        source.Read(at, map.data(), uint32_t(map.size())) != 0)
      return Fail(reason, "the colour map is missing or outside the file");
    for (uint32_t plane = 0; plane < 3; ++plane)
      for (uint32_t k = 0; k < entries; ++k)
        out.colorTable[plane * 256 + k] = uint8_t(Value(map.data() + (plane * entries + k) * 2, 2, d.byteOrder) >> 8);
  }
  const auto whole = [](double value) { return int32_t(std::floor(value + 0.5)); };
  if (d.resolutionUnit == 2) {
    out.horizontalResolution = whole(d.xResolution), out.verticalResolution = whole(d.yResolution);
  } else if (d.resolutionUnit == 3) {
    out.horizontalResolution = whole(double(d.xResolution) * 2.54);
    out.verticalResolution = whole(double(d.yResolution) * 2.54);
  }

  // Bytes of one decoded row of a tile as the decompressors give it.
  const bool packed4 = d.bitsPerSample == 4;
  const uint64_t tileRowBytes = bits      ? (uint64_t(tileWidth) + 7) / 8
                                : packed4 ? (uint64_t(tileWidth) * spp + 1) / 2
                                          : uint64_t(tileWidth) * spp;
  const uint32_t rowsPerStrip = d.rowsPerStrip == 0 || d.rowsPerStrip > height ? height : d.rowsPerStrip;
  const uint32_t across = (width + tileWidth - 1) / tileWidth;
  const uint32_t down = tiled ? (height + tileLength - 1) / tileLength : (height + rowsPerStrip - 1) / rowsPerStrip;
  if (uint64_t(across) * down > d.offsetCount || uint64_t(across) * down > d.byteCountCount)
    return Fail(reason, "fewer strips are given than the picture needs");
  std::vector<uint8_t> input, strip;
  uint32_t piece = 0;
  for (uint32_t y = 0; y < down; ++y) {
    const uint32_t top = y * (tiled ? tileLength : rowsPerStrip);
    const uint32_t rows = std::min(tiled ? tileLength : rowsPerStrip, height - top);
    // A tile holds all its rows, also past the picture's bottom.
    const uint32_t stored = tiled ? tileLength : rows;
    for (uint32_t x = 0; x < across; ++x, ++piece) {
      uint8_t word[4];
      if (source.Read(d.offsetsPosition + uint64_t(piece) * d.offsetSize, word, d.offsetSize) != 0)
        return Fail(reason, "a strip offset lies outside the file");
      const uint64_t at = d.base + Value(word, d.offsetSize, d.byteOrder);
      if (source.Read(d.byteCountsPosition + uint64_t(piece) * d.byteCountSize, word, d.byteCountSize) != 0)
        return Fail(reason, "a strip byte count lies outside the file");
      uint64_t count = Value(word, d.byteCountSize, d.byteOrder);
      if (count == 0 && d.compression == 1) count = uint64_t(stored) * tileRowBytes;
      if (at > source.Size() || count > source.Size() - at) return Fail(reason, "a strip lies outside the file");
      try {
        input.resize(size_t(count));
        strip.assign(size_t(tileRowBytes * stored), 0);
      } catch (const std::bad_alloc&) {
        return Fail(reason, "out of memory", kTiffNoRoom);
      }
      if (count != 0 && source.Read(at, input.data(), uint32_t(count)) != 0)
        return Fail(reason, "a strip cannot be read");
      if (int32_t e = Decompress(d, input, strip, tileWidth, stored, reason)) return e;
      const uint32_t left = x * tileWidth;
      const uint32_t columns = std::min(tileWidth, width - left);
      std::vector<uint8_t> row(bits ? 0 : size_t(tileWidth) * spp);
      for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* from = strip.data() + uint64_t(r) * tileRowBytes;
        uint8_t* to = out.data.data() + uint64_t(top + r) * out.rowBytes;
        if (bits) {
          // Bits move by whole bytes only when the tile starts on one.
          for (uint32_t c = 0; c < columns; ++c) {
            const bool set = (from[c / 8] >> (7 - c % 8)) & 1;
            // White is zero unless the file says black is.
            const bool black = d.photometric == 1 ? !set : set;
            if (black) to[(left + c) / 8] |= uint8_t(0x80 >> ((left + c) % 8));
          }
          continue;
        }
        if (packed4) {
          for (uint64_t k = 0; k < uint64_t(tileWidth) * spp; ++k)
            row[size_t(k)] = uint8_t(k % 2 == 0 ? from[k / 2] >> 4 : from[k / 2] & 15);
        } else {
          std::memcpy(row.data(), from, row.size());
        }
        if (d.predictor == 2)
          for (size_t k = spp; k < row.size(); ++k) row[k] = uint8_t(row[k] + row[k - spp]);
        if (mode == 4) {
          for (uint32_t ink = 0; ink < 4; ++ink) {
            const bool shared = d.dotRange[0] != d.dotRange[1];
            const uint16_t low = shared ? d.dotRange[0] : d.inkDotRanges[ink * 2];
            const uint16_t high = shared ? d.dotRange[1] : d.inkDotRanges[ink * 2 + 1];
            for (size_t k = ink; k < row.size(); k += spp) {
              if (low == high) {
                row[k] = uint8_t(255 - row[k]);
              } else {
                const double v = 255.0 - (double(row[k]) - low) * 255.0 / (double(high) - low);
                row[k] = uint8_t(std::clamp(v, 0.0, 255.0));
              }
            }
          }
        }
        // White is zero in a grey picture that says so.
        if (mode == 1 && d.photometric == 0)
          for (size_t k = 0; k < row.size(); k += spp) row[k] = uint8_t((packed4 ? 15 : 255) - row[k]);
        std::memcpy(to + uint64_t(left) * spp, row.data(), size_t(columns) * spp);
      }
    }
  }
  *pixels = std::move(out);
  return 0;
}

}  // namespace lm::rasterport

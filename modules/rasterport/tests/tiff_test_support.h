// TIFF files for the reader's tests: a small builder that lays out any
// entries exactly as given (so damaged and unusual files can be made), and
// files written by libtiff from known samples (the independent encoder of the
// compressions, tiles and predictors).
#pragma once

#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coders/tiff_reader.h"

namespace lm::rasterport::testing {

struct TiffEntry {
  TiffEntry(uint16_t tag, uint16_t type, std::vector<uint32_t> values, std::vector<uint8_t> bytes = {},
            uint32_t count = 0, int64_t pointTo = -1)
      : tag(tag), type(type), values(std::move(values)), bytes(std::move(bytes)), count(count), pointTo(pointTo) {}
  uint16_t tag = 0;
  uint16_t type = 3;
  std::vector<uint32_t> values;  // numbers; RATIONAL as numerator, denominator pairs
  std::vector<uint8_t> bytes;    // for BYTE, ASCII and UNDEFINED entries, used when not empty
  uint32_t count = 0;            // 0: from the values or bytes
  int64_t pointTo = -1;          // >= 0: the value field holds this offset, nothing is laid out
};

class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian = false) : big_(bigEndian) {
    bytes_ = {uint8_t(big_ ? 'M' : 'I'), uint8_t(big_ ? 'M' : 'I')};
    Put16(42);
    firstLink_ = bytes_.size();
    Put32(0);
  }
  // Appends data (on an even offset) and answers its offset.
  uint32_t Data(const std::vector<uint8_t>& data) {
    if (bytes_.size() % 2) bytes_.push_back(0);
    const uint32_t at = uint32_t(bytes_.size());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return at;
  }
  // Appends one directory of the entries in the order given and links it
  // after the previous one; answers its offset.
  // `link` false lays out a sub-directory outside the chain.
  uint32_t Ifd(const std::vector<TiffEntry>& entries, bool link = true) {
    std::vector<uint32_t> fields;
    for (const TiffEntry& e : entries) fields.push_back(Field(e));
    if (bytes_.size() % 2) bytes_.push_back(0);
    const uint32_t at = uint32_t(bytes_.size());
    if (link) Patch32(nextLink_ == 0 ? firstLink_ : nextLink_, at);
    Put16(uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      const TiffEntry& e = entries[i];
      Put16(e.tag);
      Put16(e.type);
      Put32(Count(e));
      if (fieldInline_[i]) {
        const std::vector<uint8_t> v = Encode(e);
        for (size_t k = 0; k < 4; ++k) bytes_.push_back(k < v.size() ? v[k] : 0);
      } else {
        Put32(fields[i]);
      }
    }
    if (link) nextLink_ = bytes_.size();
    Put32(0);
    fieldInline_.clear();
    return at;
  }
  void LinkNext(uint32_t target) { Patch32(nextLink_, target); }
  void SetFirst(uint32_t target) { Patch32(firstLink_, target); }
  std::vector<uint8_t> Bytes(size_t base = 0) const {
    std::vector<uint8_t> out(base, 0xEE);
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    return out;
  }
  std::vector<uint8_t> Encode(const TiffEntry& e) const {
    std::vector<uint8_t> v;
    if (!e.bytes.empty()) return e.bytes;
    for (uint32_t value : e.values) {
      if (e.type == 3 || e.type == 8) {
        Append16(v, uint16_t(value));
      } else if (e.type == 1 || e.type == 2 || e.type == 7) {
        v.push_back(uint8_t(value));
      } else {
        Append32(v, value);
      }
    }
    return v;
  }

 private:
  uint32_t Count(const TiffEntry& e) const {
    if (e.count != 0) return e.count;
    if (!e.bytes.empty()) return uint32_t(e.bytes.size());
    return uint32_t((e.type == 5 || e.type == 10) ? e.values.size() / 2 : e.values.size());
  }
  // The offset of the entry's values when they do not fit its field.
  uint32_t Field(const TiffEntry& e) {
    if (e.pointTo >= 0) {
      fieldInline_.push_back(false);
      return uint32_t(e.pointTo);
    }
    const std::vector<uint8_t> v = Encode(e);
    if (v.size() <= 4 && e.type != 5 && e.type != 10) {
      fieldInline_.push_back(true);
      return 0;
    }
    fieldInline_.push_back(false);
    return Data(v);
  }
  void Append16(std::vector<uint8_t>& v, uint16_t x) const {
    if (big_) {
      v.push_back(uint8_t(x >> 8)), v.push_back(uint8_t(x));
    } else {
      v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8));
    }
  }
  void Append32(std::vector<uint8_t>& v, uint32_t x) const {
    if (big_) {
      Append16(v, uint16_t(x >> 16)), Append16(v, uint16_t(x));
    } else {
      Append16(v, uint16_t(x)), Append16(v, uint16_t(x >> 16));
    }
  }
  void Put16(uint16_t x) { Append16(bytes_, x); }
  void Put32(uint32_t x) { Append32(bytes_, x); }
  void Patch32(size_t at, uint32_t x) {
    std::vector<uint8_t> v;
    Append32(v, x);
    for (size_t k = 0; k < 4; ++k) bytes_[at + k] = v[k];
  }
  bool big_;
  std::vector<uint8_t> bytes_;
  size_t firstLink_ = 0, nextLink_ = 0;
  std::vector<bool> fieldInline_;
};

// A picture for libtiff to write: `samples` hold the rows as TIFF stores
// them uncompressed (packed for fewer than 8 bits).
struct LibTiffPicture {
  uint32_t width = 0, height = 0;
  uint16_t samplesPerPixel = 1, bitsPerSample = 8, photometric = 1, compression = 1, predictor = 1;
  uint32_t rowsPerStrip = 0;  // 0: one strip
  uint32_t tileWidth = 0, tileLength = 0;
  std::vector<uint16_t> extraSamples;
  std::vector<uint16_t> colorMap;  // red, green, blue runs
  std::vector<uint8_t> photoshop;
  std::vector<uint8_t> samples;
  bool bigEndian = false;
  float resolution = 0;  // 0: none given
  uint16_t resolutionUnit = 2;
};

inline std::vector<uint8_t> WriteWithLibTiff(const LibTiffPicture& p) {
  char path[] = "/tmp/rasterport_tiffXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  TIFF* tif = TIFFOpen(path, p.bigEndian ? "wb" : "wl");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.samplesPerPixel);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bitsPerSample);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
  if (p.predictor != 1) TIFFSetField(tif, TIFFTAG_PREDICTOR, p.predictor);
  if (!p.extraSamples.empty())
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(p.extraSamples.size()), p.extraSamples.data());
  if (!p.colorMap.empty()) {
    const size_t n = p.colorMap.size() / 3;
    TIFFSetField(tif, TIFFTAG_COLORMAP, p.colorMap.data(), p.colorMap.data() + n, p.colorMap.data() + 2 * n);
  }
  if (p.resolution > 0) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, p.resolution);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, p.resolution);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, p.resolutionUnit);
  }
  if (!p.photoshop.empty()) TIFFSetField(tif, TIFFTAG_PHOTOSHOP, uint32_t(p.photoshop.size()), p.photoshop.data());
  const uint64_t rowBytes = (uint64_t(p.width) * p.samplesPerPixel * p.bitsPerSample + 7) / 8;
  if (p.tileWidth != 0) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, p.tileWidth);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, p.tileLength);
    const uint64_t tileRow = (uint64_t(p.tileWidth) * p.samplesPerPixel * p.bitsPerSample + 7) / 8;
    std::vector<uint8_t> tile(size_t(tileRow * p.tileLength));
    const uint32_t bytesPerPixel = p.samplesPerPixel * p.bitsPerSample / 8;
    for (uint32_t y = 0; y < p.height; y += p.tileLength) {
      for (uint32_t x = 0; x < p.width; x += p.tileWidth) {
        std::fill(tile.begin(), tile.end(), 0);
        for (uint32_t r = 0; r < p.tileLength && y + r < p.height; ++r)
          for (uint32_t c = 0; c < p.tileWidth && x + c < p.width; ++c)
            for (uint32_t k = 0; k < bytesPerPixel; ++k)
              tile[size_t(r * tileRow + c * bytesPerPixel + k)] =
                  p.samples[size_t((y + r) * rowBytes + (x + c) * bytesPerPixel + k)];
        TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, 0), tile.data(), tsize_t(tile.size()));
      }
    }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip == 0 ? p.height : p.rowsPerStrip);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (uint32_t r = 0; r < p.height; ++r) {
      std::copy(p.samples.begin() + ptrdiff_t(r * rowBytes), p.samples.begin() + ptrdiff_t((r + 1) * rowBytes),
                row.begin());
      TIFFWriteScanline(tif, row.data(), r, 0);
    }
  }
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  return bytes;
}

// Directory 1 of a file's bytes decoded by the module's reader: 0, or the
// failure with *reason.
inline int32_t DecodeFirstDirectory(const std::vector<uint8_t>& file, TiffPixels* pixels, std::string* reason) {
  MemoryTiffSource source(file.data(), file.size());
  TiffReader reader;
  if (int32_t e = reader.ReadDirectory(source, 1, 0)) return e;
  if (reader.Directory(1) == nullptr) return kTiffBad;
  return DecodeTiffPixels(source, *reader.Directory(1), pixels, reason);
}

}  // namespace lm::rasterport::testing

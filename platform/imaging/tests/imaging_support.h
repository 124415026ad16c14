// Helpers of the imaging tests: fixture files, decoding through the
// callbacks into plain RGB, and reading files back with ImageMagick.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_testing/run_command.h"
#include "imaging/imaging.h"

namespace imaging::testing {

inline std::string DataPath(const std::string& name) { return std::string(LUMARO_TEST_DIR "/data") + "/" + name; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A read-only descriptor closed at the end of the scope.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  FileHandle fd() const { return fd_; }

 private:
  int fd_;
};

// What a load delivered through the callbacks.
struct Decoded {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> palette;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<int32_t> rowNumbers;
  int32_t count = -1;  // the load's answer

  // Pixels as R, G, B (or C, M, Y, K for 32 bits), top row first.
  std::vector<uint8_t> Samples() const {
    std::vector<uint8_t> out;
    const int bits = header.biBitCount;
    for (const auto& row : rows) {
      for (int32_t x = 0; x < header.biWidth; ++x) {
        if (bits == 24) {
          out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
        } else if (bits == 32) {
          out.insert(out.end(), row.begin() + 4 * x, row.begin() + 4 * x + 4);
        } else {
          const int perByte = 8 / bits;
          const unsigned index =
              (row[size_t(x / perByte)] >> ((perByte - 1 - x % perByte) * bits)) & ((1u << bits) - 1);
          const RGBQUAD q = palette.at(index);
          out.insert(out.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
        }
      }
    }
    return out;
  }
};

inline int32_t BeginCollect(void* context, BITMAPINFOHEADER* header, RGBQUAD* palette) {
  auto* d = static_cast<Decoded*>(context);
  d->header = *header;
  if (header->biBitCount <= 8) d->palette.assign(palette, palette + (size_t(1) << header->biBitCount));
  return 0;
}

inline int32_t RowCollect(void* context, uint8_t* row, int32_t rowNumber, int32_t) {
  auto* d = static_cast<Decoded*>(context);
  d->rows.emplace_back(row, row + platform::DibStride(d->header.biWidth, d->header.biBitCount));
  d->rowNumbers.push_back(rowNumber);
  return 0;
}

inline Decoded Load(const std::string& path, uint32_t image = 1, uint32_t tile = 0, uint32_t offset = 0) {
  Decoded d;
  OpenFile file(path);
  d.count = LoadWithCallbacks(file.fd(), offset, image, tile, RowCollect, BeginCollect, &d);
  return d;
}

inline int32_t FirstError() {
  int32_t code = 0;
  ErrorGet(0, nullptr, 0, nullptr, &code, nullptr, nullptr);
  return code;
}

// The bytes a reader printed.
inline std::vector<uint8_t> ReaderBytes(const std::string& command) {
  const std::string out = lm::testing::RunCommand(command + " 2>/dev/null", nullptr, false);
  return std::vector<uint8_t>(out.begin(), out.end());
}

// ImageMagick's reading of a file as 8-bit R, G, B.
inline std::vector<uint8_t> MagickRgb(const std::string& path) {
  return ReaderBytes("/usr/bin/convert '" + path + "[0]' -alpha off -depth 8 rgb:-");
}

// Pillow's reading of a file as 8-bit R, G, B.
inline std::vector<uint8_t> PillowRgb(const std::string& path) {
  return ReaderBytes(
      "/usr/bin/python3 -c \"import sys; from PIL import Image; "
      "sys.stdout.buffer.write(Image.open(sys.argv[1]).convert('RGB').tobytes())\" '" +
      path + "'");
}

inline double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 256;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

inline int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
  return most;
}

}  // namespace imaging::testing

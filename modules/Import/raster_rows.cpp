#include "raster_rows.h"

#include <cstring>

#include "shell/module_globals.h"

namespace lm::import {

int64_t PaddedRowBytes(int64_t width, int64_t depth) {
  const int64_t bits = width * depth;
  if (bits == 1) return 1;
  return ((bits + 31) & ~int64_t(31)) / 8;
}

void InvertRows(uint8_t* data, int64_t rowBytes, int64_t rows) {
  const int64_t words = rowBytes / 4;
  for (int64_t row = 0; row < rows; ++row) {
    uint8_t* at = data + row * rowBytes;
    for (int64_t w = 0; w < words; ++w, at += 4) {
      uint32_t word;
      std::memcpy(&word, at, 4);
      word = ~word;
      std::memcpy(at, &word, 4);
    }
    for (int64_t b = words * 4; b < rowBytes; ++b, ++at) *at = uint8_t(~*at);
  }
}

void InvertBytes(uint8_t* buffer, int64_t length) {
  for (int64_t i = 0; i < length; ++i) buffer[i] = uint8_t(~buffer[i]);
}

void UnpackBits(const uint8_t* bits, uint8_t* out, int64_t length) {
  for (int64_t i = 0; i < length; ++i)
    for (int bit = 0; bit < 8; ++bit) *out++ = uint8_t((bits[i] >> bit) & 1);
}

void ExpandPixels(int64_t rows, int64_t width, int32_t, int32_t depth, const uint8_t* source, uint8_t* destination) {
  if (depth != 2 && depth != 4) return;
  const int64_t sourceRow = PaddedRowBytes(width, depth);
  const int perByte = 8 / depth;
  const int mask = (1 << depth) - 1;
  for (int64_t row = 0; row < rows; ++row, source += sourceRow) {
    for (int64_t x = 0; x < width; ++x) {
      const int shift = 8 - depth * (1 + int(x % perByte));
      *destination++ = uint8_t((source[x / perByte] >> shift) & mask);
    }
  }
}

int32_t FlipRowsVertically(uint8_t* data, uint32_t rowBytes, int64_t rows) {
  HostProcs& host = Host();
  auto* temporary = static_cast<uint8_t*>(host.AllocMemBlock(rowBytes + 1, kMemFlagPlain));
  if (temporary == nullptr) return 0;
  for (int64_t i = 0; i < (rows + 1) / 2; ++i) {
    uint8_t* a = data + i * int64_t(rowBytes);
    uint8_t* b = data + (rows - 1 - i) * int64_t(rowBytes);
    host.MoveBytes(a, temporary, rowBytes);
    host.MoveBytes(b, a, rowBytes);
    host.MoveBytes(temporary, b, rowBytes);
  }
  host.FreeMemBlock(temporary);
  return 1;
}

}  // namespace lm::import

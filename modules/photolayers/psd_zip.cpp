#include "psd_zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

// Rows decoded before they are handed on: about a megabyte's worth.
constexpr size_t kBatchBytes = size_t(1) << 20;

class Inflater {
 public:
  Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

void UndoPsdPrediction(uint8_t* row, int32_t rowBytes, int16_t depth, uint8_t* scratch) {
  if (depth == 16) {
    uint16_t sum = 0;
    for (int32_t i = 0; i + 1 < rowBytes; i += 2) {
      sum = uint16_t(sum + LoadBE16(row + i));
      StoreBE16(row + i, sum);
    }
    return;
  }
  for (int32_t i = 1; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
  if (depth != 32) return;
  const int32_t cols = rowBytes / 4;
  for (int32_t x = 0; x < cols; ++x)
    for (int32_t k = 0; k < 4; ++k) scratch[4 * x + k] = row[k * cols + x];
  std::memcpy(row, scratch, size_t(cols) * 4);
}

int16_t PsdInflateRows(InputPipe* pipe, uint32_t length, bool predicted, int16_t depth, int32_t rows, int32_t rowBytes,
                       uint8_t* buffer, uint32_t bufferSize, const PsdRowSink& sink, const char** damage) {
  *damage = nullptr;
  if (rows <= 0 || rowBytes <= 0) return 0;
  const int32_t batchRows = int32_t(std::clamp<size_t>(kBatchBytes / size_t(rowBytes), 1, size_t(rows)));
  std::vector<uint8_t> out, scratch;
  try {
    out.resize(size_t(batchRows) * size_t(rowBytes));
    if (predicted && depth == 32) scratch.resize(size_t(rowBytes));
  } catch (const std::bad_alloc&) {
    return -108;
  }
  Inflater inflater;
  if (!inflater.ok()) return -108;
  z_stream& z = inflater.stream();
  uint32_t unread = length;
  int32_t row = 0;
  bool ended = false;
  while (row < rows) {
    const int32_t count = std::min(batchRows, rows - row);
    z.next_out = out.data();
    z.avail_out = uInt(size_t(count) * size_t(rowBytes));
    while (z.avail_out > 0) {
      if (ended) {
        *damage = "a layer's compressed channel holds fewer rows than its rectangle";
        return -1;
      }
      if (z.avail_in == 0 && unread > 0) {
        const uint32_t n = std::min(unread, bufferSize);
        if (int16_t e = Host().ReadPipeBytes(pipe, buffer, n)) return e;
        unread -= n;
        z.next_in = buffer;
        z.avail_in = n;
      }
      const int result = inflate(&z, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        ended = true;
      } else if (result == Z_BUF_ERROR && z.avail_in == 0 && unread == 0) {
        *damage = "a layer's compressed channel ends early";
        return -1;
      } else if (result != Z_OK && result != Z_BUF_ERROR) {
        *damage = "a layer's compressed channel is not a readable zlib stream";
        return -1;
      }
    }
    if (predicted) {
      for (int32_t r = 0; r < count; ++r)
        UndoPsdPrediction(out.data() + size_t(r) * size_t(rowBytes), rowBytes, depth, scratch.data());
    }
    if (int16_t e = sink(out.data(), row, count)) return e;
    row += count;
  }
  // What the stream holds after the rows (a writer's padding) is passed over.
  while (unread > 0) {
    const uint32_t n = std::min(unread, bufferSize);
    if (int16_t e = Host().ReadPipeBytes(pipe, buffer, n)) return e;
    unread -= n;
  }
  return 0;
}

}  // namespace lm::photolayers

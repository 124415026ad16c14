// DecompressionPipe: chunks, 4-bit codes and PackBits.
#include "v3/decompression_pipe.h"

#include <cstring>

namespace lm::legacydoc {
namespace {

constexpr uint32_t kChunkOutput = 120;
constexpr uint32_t kPackedUnit = 200;  // units of this size or more carry the table

// Decodes `wanted` bytes from 4-bit codes, high nibble first; false when the
// codes run out.
bool DecodeNibbles(const uint8_t* codes, uint32_t codeBytes, const uint8_t (&table)[30], uint8_t* out, uint32_t wanted,
                   uint32_t& used) {
  uint32_t at = 0;
  const uint32_t total = codeBytes * 2;
  auto next = [&](uint8_t& code) {
    if (at >= total) return false;
    const uint8_t byte = codes[at / 2];
    code = (at % 2 == 0) ? byte >> 4 : byte & 0x0F;
    ++at;
    return true;
  };
  for (uint32_t i = 0; i < wanted; ++i) {
    uint8_t c = 0;
    if (!next(c)) return false;
    if (c != 0) {
      out[i] = table[c - 1];
      continue;
    }
    if (!next(c)) return false;
    if (c != 0) {
      out[i] = table[c + 14];
      continue;
    }
    uint8_t high = 0;
    uint8_t low = 0;
    if (!next(high) || !next(low)) return false;
    out[i] = uint8_t(high * 16 + low);
  }
  used = at;
  return true;
}

// Expands PackBits until at least `wanted` bytes are out (at most
// `capacity`); the number produced.
uint32_t ExpandPackBits(const uint8_t* in, uint32_t length, uint8_t* out, uint32_t wanted, uint32_t capacity) {
  uint32_t got = 0;
  uint32_t at = 0;
  while (got < wanted && at < length) {
    const int8_t control = int8_t(in[at++]);
    if (control >= 0) {
      const uint32_t run = uint32_t(control) + 1;
      if (run > length - at || run > capacity - got) return got + run;  // overrun: never the right length
      std::memcpy(out + got, in + at, run);
      at += run;
      got += run;
    } else {
      const uint32_t run = uint32_t(-control) + 1;
      if (at >= length || run > capacity - got) return got + run;
      std::memset(out + got, in[at++], run);
      got += run;
    }
  }
  return got;
}

}  // namespace

int16_t DecompressionPipe::Init(CInputPipe* source, uint8_t macintoshMode, int16_t version) {
  if (source == nullptr) return kStatusRefused;
  source_ = source;
  macintoshMode_ = macintoshMode;
  version_ = version;
  return IInputPipe();
}

// One length byte and its body; the payload the body stands for.
int16_t DecompressionPipe::ReadChunk(bool packed, uint8_t* payload, uint32_t& length) {
  uint8_t size = 0;
  if (const int16_t status = source_->Read(&size, 1); status != kStatusOk) return status;
  uint8_t body[256];
  if (const int16_t status = source_->Read(body, size); status != kStatusOk) return status;
  if (!packed) {
    std::memcpy(payload, body, size);
    length = size;
    return kStatusOk;
  }
  if (size == 0) return kStatusBadChunkLength;
  if (body[0] < size) {
    std::memcpy(payload, body + 1, size - 1u);
    length = size - 1u;
    return kStatusOk;
  }
  if (!DecodeNibbles(body + 1, size - 1u, table_, payload, body[0], nibbleCount_)) return kStatusBadChunkLength;
  length = body[0];
  return kStatusOk;
}

int16_t DecompressionPipe::ReadData(void* destination, uint32_t count) {
  if (source_ == nullptr) return kStatusRefused;
  const bool packed = count >= kPackedUnit;
  if (packed) {
    if (const int16_t status = source_->Read(table_, sizeof table_); status != kStatusOk) return status;
  }
  const bool trailingByte = macintoshMode_ == 0 && version_ > 106;
  auto* out = static_cast<uint8_t*>(destination);
  uint32_t produced = 0;
  while (produced < count) {
    uint8_t payload[256];
    uint32_t length = 0;
    if (const int16_t status = ReadChunk(packed, payload, length); status != kStatusOk) return status;
    if (length == 0) return kStatusBadChunkLength;
    uint8_t sum = 0;
    for (uint32_t i = 0; i + 1 < length; ++i) sum = uint8_t(sum + payload[i]);
    if (sum != payload[length - 1]) return kStatusBadChecksum;
    uint32_t want = count - produced < kChunkOutput ? count - produced : kChunkOutput;
    if (trailingByte) ++want;
    uint8_t chunk[kChunkOutput + 1 + 129];
    uint32_t got = 0;
    if (length - 1 == want && macintoshMode_ == 0 && version_ >= 107) {
      std::memcpy(chunk, payload, want);
      got = want;
    } else {
      got = ExpandPackBits(payload, length - 1, chunk, want, sizeof chunk);
    }
    if (trailingByte) {
      --want;
      if (got > 0) --got;
    }
    if (got != want) return kStatusBadChunkLength;
    if (out != nullptr) std::memcpy(out + produced, chunk, want);
    produced += want;
  }
  return kStatusOk;
}

}  // namespace lm::legacydoc

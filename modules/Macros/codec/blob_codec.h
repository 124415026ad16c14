// Packing a block of bytes into a self-describing blob and back: a 13-byte
// little-endian header {format 1; codec type; packed size; unpacked size}
// followed by the packed bytes. Type 1 is a plain copy, type 3 zlib.
#pragma once

#include <cstdint>

#include "grow_buffer.h"

namespace lm::macros {

inline constexpr uint32_t kBlobHeaderSize = 13;
inline constexpr uint8_t kBlobPlain = 1;
inline constexpr uint8_t kBlobZlib = 3;
inline constexpr int32_t kNoBlobCodec = int32_t(0x80070008u);
// A blob that says it unpacks to more than this is refused unread.
inline constexpr uint32_t kMaxUnpackedBlob = 64u << 20;

class BlobCodec {
 public:
  virtual ~BlobCodec() = default;
  virtual int32_t Init() = 0;
  virtual void Release() = 0;
  virtual uint32_t MaxPackedSize(uint32_t n) const = 0;
  // 0, with the packed size in *destinationSize, or -1.
  virtual int32_t Pack(const uint8_t* source, uint32_t n, uint8_t* destination, uint32_t* destinationSize) = 0;
  virtual int32_t Unpack(const uint8_t* source, uint32_t packedSize, uint8_t* destination, uint32_t unpackedSize) = 0;

  uint32_t lastInputSize = 0;
  uint32_t lastOutputSize = 0;
};

// 0 with a ready codec, kNoBlobCodec for a type without one, or what a
// failed Init answered.
int32_t CreateBlobCodec(BlobCodec** codec, int32_t type);
void DestroyBlobCodec(BlobCodec* codec);

// 0, or a failure with `out` empty (its allocation kept).
int32_t PackBlob(GrowBuffer& out, const GrowBuffer& in, int32_t type);
// 0, or -1 for a bad blob (-108 when memory ran out), with `out` empty.
// `in`'s cursor is left at the start of the packed bytes.
int32_t UnpackBlob(GrowBuffer& out, GrowBuffer& in, int32_t* type);

}  // namespace lm::macros

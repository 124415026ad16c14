#include "blob_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace lm::macros {
namespace {

constexpr int32_t kBadBlob = -1;

class CopyCodec final : public BlobCodec {
 public:
  int32_t Init() override { return 0; }
  void Release() override {}
  uint32_t MaxPackedSize(uint32_t n) const override { return n; }
  int32_t Pack(const uint8_t* source, uint32_t n, uint8_t* destination, uint32_t* destinationSize) override {
    if (*destinationSize < n) return kBadBlob;
    if (n != 0) std::memcpy(destination, source, n);
    *destinationSize = n;
    lastInputSize = lastOutputSize = n;
    return 0;
  }
  int32_t Unpack(const uint8_t* source, uint32_t packedSize, uint8_t* destination, uint32_t unpackedSize) override {
    // Bytes a blob does not hold are not made up.
    if (packedSize < unpackedSize) return kBadBlob;
    if (unpackedSize != 0) std::memcpy(destination, source, unpackedSize);
    return 0;
  }
};

class ZlibCodec final : public BlobCodec {
 public:
  int32_t Init() override { return 0; }
  void Release() override {}
  uint32_t MaxPackedSize(uint32_t n) const override { return uint32_t((uint64_t(n) * 110 + 20) / 100); }
  int32_t Pack(const uint8_t* source, uint32_t n, uint8_t* destination, uint32_t* destinationSize) override {
    uLongf size = *destinationSize;
    if (compress(destination, &size, source, n) != Z_OK) return kBadBlob;
    *destinationSize = uint32_t(size);
    lastInputSize = n;
    lastOutputSize = uint32_t(size);
    return 0;
  }
  int32_t Unpack(const uint8_t* source, uint32_t packedSize, uint8_t* destination, uint32_t unpackedSize) override {
    uLongf size = unpackedSize;
    // zlib wants somewhere to write even when nothing is expected.
    Bytef spare = 0;
    if (uncompress(unpackedSize != 0 ? destination : &spare, &size, source, packedSize) != Z_OK) return kBadBlob;
    return size == unpackedSize ? 0 : kBadBlob;
  }
};

void PutWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The room packing may need: the codec's own bound, or zlib's when that is
// larger (the codec's undercounts small and incompressible blocks).
uint32_t PackingRoom(const BlobCodec& codec, int32_t type, uint32_t n) {
  const uint32_t own = codec.MaxPackedSize(n);
  return type == kBlobZlib ? std::max<uint32_t>(own, uint32_t(compressBound(n))) : own;
}

}  // namespace

int32_t CreateBlobCodec(BlobCodec** codec, int32_t type) {
  *codec = nullptr;
  BlobCodec* made = nullptr;
  if (type == kBlobPlain) made = new (std::nothrow) CopyCodec;
  if (type == kBlobZlib) made = new (std::nothrow) ZlibCodec;
  if (made == nullptr) return kNoBlobCodec;
  if (const int32_t status = made->Init(); status < 0) {
    delete made;
    return status;
  }
  *codec = made;
  return 0;
}

void DestroyBlobCodec(BlobCodec* codec) {
  if (codec == nullptr) return;
  codec->Release();
  delete codec;
}

int32_t PackBlob(GrowBuffer& out, const GrowBuffer& in, int32_t type) {
  out.Rewind();
  BlobCodec* codec = nullptr;
  if (const int32_t status = CreateBlobCodec(&codec, type); status != 0) return status;
  int32_t status = out.Reserve(kBlobHeaderSize);
  uint32_t packedSize = 0;
  if (status == 0) {
    PutWord(out.data, 1);
    out.data[4] = uint8_t(type);
    PutWord(out.data + 9, in.length);
    packedSize = PackingRoom(*codec, type, in.length);
    status = packedSize > UINT32_MAX - kBlobHeaderSize ? -108 : out.Reserve(packedSize + kBlobHeaderSize);
  }
  if (status == 0) status = codec->Pack(in.data, in.length, out.data + kBlobHeaderSize, &packedSize);
  if (status == 0) {
    PutWord(out.data + 5, packedSize);
    status = out.SetLength(packedSize + kBlobHeaderSize);
  }
  DestroyBlobCodec(codec);
  if (status != 0) out.Rewind();
  return status;
}

int32_t UnpackBlob(GrowBuffer& out, GrowBuffer& in, int32_t* type) {
  out.Rewind();
  if (in.cursor == nullptr || in.remaining < kBlobHeaderSize) return kBadBlob;
  uint8_t header[kBlobHeaderSize];
  std::memcpy(header, in.cursor, kBlobHeaderSize);
  in.cursor += kBlobHeaderSize;
  in.remaining -= kBlobHeaderSize;
  const uint32_t format = GetWord(header);
  const uint8_t blobType = header[4];
  const uint32_t packedSize = GetWord(header + 5);
  const uint32_t unpackedSize = GetWord(header + 9);
  if (format != 1 || blobType == 0 || blobType > 3 || int32_t(packedSize) < 0 || int32_t(unpackedSize) < 0 ||
      packedSize > in.remaining || unpackedSize > kMaxUnpackedBlob) {
    return kBadBlob;
  }
  if (type != nullptr) *type = blobType;
  BlobCodec* codec = nullptr;
  if (CreateBlobCodec(&codec, blobType) != 0) return kBadBlob;
  int32_t status = out.Reserve(unpackedSize);
  if (status == 0) status = codec->Unpack(in.cursor, packedSize, out.data, unpackedSize);
  if (status == 0) status = out.SetLength(unpackedSize);
  DestroyBlobCodec(codec);
  if (status != 0) out.Rewind();
  return status;
}

}  // namespace lm::macros

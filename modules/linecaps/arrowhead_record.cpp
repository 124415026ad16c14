#include "arrowhead_record.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/procs/memory_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {

ArrowheadHeader ReadArrowheadHeader(const void* record) {
  const auto* p = static_cast<const uint8_t*>(record);
  ArrowheadHeader h;
  h.pictureSize = LoadLE32(p);
  h.acrossOffset = Fixed(LoadLE32(p + 4));
  h.alongOffset = Fixed(LoadLE32(p + 8));
  h.axisOffset = Fixed(LoadLE32(p + 12));
  h.usePenSize = p[16];
  h.usePenInk = p[17];
  h.placeOnSegments = LoadLE32(p + 20);
  return h;
}

void WriteArrowheadHeader(void* record, const ArrowheadHeader& h) {
  auto* p = static_cast<uint8_t*>(record);
  StoreLE32(p, h.pictureSize);
  StoreLE32(p + 4, uint32_t(h.acrossOffset));
  StoreLE32(p + 8, uint32_t(h.alongOffset));
  StoreLE32(p + 12, uint32_t(h.axisOffset));
  p[16] = h.usePenSize;
  p[17] = h.usePenInk;
  p[18] = 0;
  p[19] = 0;
  StoreLE32(p + 20, h.placeOnSegments);
}

uint32_t StoredArrowheadSize(const void* record) {
  return kArrowheadHeaderSize + ReadArrowheadHeader(record).pictureSize;
}

bool IsSoundArrowhead(MemBlock record) {
  if (record == nullptr) return false;
  const uint32_t blockSize = Host().GetBlockSize(record);
  if (blockSize < kArrowheadHeaderSize) return false;
  // Compared without adding, so that a size field near 2^32 cannot wrap.
  if (ReadArrowheadHeader(record).pictureSize > blockSize - kArrowheadHeaderSize) return false;
  MemBlock picture = CopyArrowheadPicture(record);
  FixedRect frame{};
  const bool framed = picture != nullptr && Host().GetPictureFrame(picture, &frame) == 0;
  FreeBlock(picture);
  return framed;
}

MemBlock NewArrowheadRecord(uint32_t pictureSize) {
  MemBlock record = Host().AllocMemBlock(kArrowheadHeaderSize + pictureSize + kArrowheadSlack, kMemFlagPlain);
  if (record == nullptr) return nullptr;
  std::memset(record, 0, kArrowheadHeaderSize);
  ArrowheadHeader header;
  header.pictureSize = pictureSize;
  WriteArrowheadHeader(record, header);
  return record;
}

MemBlock CopyArrowheadPicture(MemBlock record) {
  if (record == nullptr) return nullptr;
  const uint32_t size = ReadArrowheadHeader(record).pictureSize;
  const uint32_t blockSize = Host().GetBlockSize(record);
  if (size == 0 || blockSize < kArrowheadHeaderSize || size > blockSize - kArrowheadHeaderSize) return nullptr;
  MemBlock picture = Host().AllocMemBlock(size, kMemFlagPlain);
  if (picture != nullptr) Host().MoveBytes(ArrowheadPictureBytes(record), picture, size);
  return picture;
}

bool StoreArrowheadPicture(MemBlock& record, MemBlock picture) {
  if (record == nullptr || picture == nullptr) return false;
  const uint32_t size = Host().GetBlockSize(picture);
  if (Host().GetBlockSize(record) < kArrowheadHeaderSize + size) {
    MemBlock grown = Host().AllocMemBlock(kArrowheadHeaderSize + size + kArrowheadSlack, kMemFlagPlain);
    if (grown == nullptr) return false;
    Host().MoveBytes(record, grown, kArrowheadHeaderSize);
    Host().FreeMemBlock(record);
    record = grown;
  }
  Host().MoveBytes(picture, ArrowheadPictureBytes(record), size);
  ArrowheadHeader header = ReadArrowheadHeader(record);
  header.pictureSize = size;
  WriteArrowheadHeader(record, header);
  return true;
}

void FreeBlock(MemBlock& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
}

MemBlock CopyBlock(MemBlock block) {
  if (block == nullptr) return nullptr;
  const uint32_t size = Host().GetBlockSize(block);
  MemBlock copy = Host().AllocMemBlock(size, kMemFlagPlain);
  if (copy != nullptr) Host().MoveBytes(block, copy, size);
  return copy;
}

}  // namespace lm::linecaps

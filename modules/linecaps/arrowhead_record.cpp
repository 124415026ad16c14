#include "arrowhead_record.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/procs/memory_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {

uint32_t StoredArrowheadSize(const void* record) {
  return kArrowheadHeaderSize + LoadArrowheadPicture(record).pictureSize;
}

bool IsSoundArrowhead(MemBlock record) {
  if (record == nullptr) return false;
  const uint32_t blockSize = Host().GetBlockSize(record);
  if (blockSize < kArrowheadHeaderSize) return false;
  // Compared without adding, so that a size field near 2^32 cannot wrap.
  if (LoadArrowheadPicture(record).pictureSize > blockSize - kArrowheadHeaderSize) return false;
  MemBlock picture = CopyArrowheadPicture(record);
  FixedRect frame{};
  const bool framed = picture != nullptr && Host().GetPictureFrame(picture, &frame) == 0;
  FreeBlock(picture);
  return framed;
}

MemBlock NewArrowheadRecord(uint32_t pictureSize) {
  MemBlock record = Host().AllocMemBlock(kArrowheadHeaderSize + pictureSize + kArrowheadSlack, kMemFlagPlain);
  if (record == nullptr) return nullptr;
  ArrowheadPicture header{};
  header.pictureSize = pictureSize;
  StoreArrowheadPicture(record, header);
  return record;
}

MemBlock CopyArrowheadPicture(MemBlock record) {
  if (record == nullptr) return nullptr;
  const uint32_t size = LoadArrowheadPicture(record).pictureSize;
  const uint32_t blockSize = Host().GetBlockSize(record);
  if (size == 0 || blockSize < kArrowheadHeaderSize || size > blockSize - kArrowheadHeaderSize) return nullptr;
  MemBlock picture = Host().AllocMemBlock(size, kMemFlagPlain);
  if (picture != nullptr) Host().MoveBytes(ArrowheadPictureBytes(record), picture, size);
  return picture;
}

bool SetRecordPicture(MemBlock& record, MemBlock picture) {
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
  ArrowheadPicture header = LoadArrowheadPicture(record);
  header.pictureSize = size;
  StoreArrowheadPicture(record, header);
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

// The compression of version 3 documents, read while the file is read: each
// read request is one unit of 120-byte PackBits chunks with an 8-bit
// checksum, packed further into 4-bit codes in units of 200 bytes or more.
#pragma once

#include <cstdint>

#include "storage/pipe.h"

namespace lm::legacydoc {

inline constexpr int16_t kStatusBadChecksum = -11164;
inline constexpr int16_t kStatusBadChunkLength = -11165;

class LM_EXPORT DecompressionPipe : public CInputPipe {
 public:
  // `version`: 107 for Macintosh files, the header's version for Windows.
  int16_t Init(CInputPipe* source, uint8_t macintoshMode, int16_t version);
  int16_t Close() { return kStatusOk; }

 protected:
  int16_t ReadData(void* destination, uint32_t count) override;

 private:
  int16_t ReadChunk(bool packed, uint8_t* payload, uint32_t& length);

  CInputPipe* source_ = nullptr;
  uint8_t macintoshMode_ = 0;
  int16_t version_ = 0;
  uint8_t table_[30] = {};
  uint32_t nibbleCount_ = 0;
};

}  // namespace lm::legacydoc

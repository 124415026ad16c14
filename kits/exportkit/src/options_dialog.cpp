#include "exportkit/options_dialog.h"

#include <cstring>

namespace lm::exportkit {

uint8_t OptionsCheckByte(const uint8_t* record, size_t size) {
  uint8_t c = 0;
  for (size_t i = 5; i + 1 < size; ++i) {
    const uint8_t b = record[i];
    if (b != 0) c = static_cast<uint8_t>(c << 1);
    c ^= b;
  }
  return c;
}

OptionsOrder OptionsRecordOrder(const uint8_t* record) {
  uint32_t marker;
  std::memcpy(&marker, record + 4, sizeof marker);
  if (marker == 0 || marker == kOptionsMarkerNative) return OptionsOrder::kNative;
  if (marker == kOptionsMarkerSwapped) return OptionsOrder::kSwapped;
  return OptionsOrder::kUnknown;
}

OptionsHeader CheckOptionsHeader(const uint8_t* record, size_t size, uint8_t version) {
  if (record == nullptr || size <= kOptionsHeaderSize || size > 255) return OptionsHeader::kRejected;
  if (record[2] > version) return OptionsHeader::kRejected;
  if (record[0] != 0 || record[1] != size) return OptionsHeader::kRejected;
  if (OptionsRecordOrder(record) == OptionsOrder::kUnknown) return OptionsHeader::kRejected;
  return record[2] < version ? OptionsHeader::kOlder : OptionsHeader::kUsable;
}

int32_t OptionsCheckByteMatches(const uint8_t* record, size_t size) {
  const uint8_t last = record[size - 1];
  return last == kOptionsNoCheckByte || last == OptionsCheckByte(record, size);
}

void CompleteOptionsRecord(uint8_t* record, size_t size, uint8_t version, const uint8_t* defaults) {
  record[0] = 0;
  record[1] = static_cast<uint8_t>(size);
  record[2] = version;
  record[3] = defaults[3];
  std::memcpy(record + 4, defaults + 4, 4);
  record[size - 1] = kOptionsNoCheckByte;
}

void SealOptionsRecord(uint8_t* record, size_t size) { record[size - 1] = OptionsCheckByte(record, size); }

}  // namespace lm::exportkit

// The stored form of an options dialog's settings: a fixed-size record kept
// byte for byte in preference and document blocks, with a header, a
// byte-order marker and a check byte. These are the parts of the record that
// do not depend on which fields the dialog binds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::exportkit {

// Bytes 4..7 read as a 32-bit value: 0 or 'OKAY' for a record in this
// machine's byte order, the reverse for one written in the other.
inline constexpr uint32_t kOptionsMarkerNative = 0x4F4B4159;
inline constexpr uint32_t kOptionsMarkerSwapped = 0x59414B4F;
// A last byte that means "no check byte".
inline constexpr uint8_t kOptionsNoCheckByte = 0xAA;
inline constexpr size_t kOptionsHeaderSize = 8;

// The check byte over bytes 5 .. size-2.
uint8_t OptionsCheckByte(const uint8_t* record, size_t size);

enum class OptionsOrder { kNative, kSwapped, kUnknown };
OptionsOrder OptionsRecordOrder(const uint8_t* record);

// What the header says about a stored record for a dialog of `version`.
enum class OptionsHeader {
  kUsable,   // right size and version, known byte order
  kOlder,    // usable only after an upgrade
  kRejected  // newer, wrong size or unknown byte order
};
OptionsHeader CheckOptionsHeader(const uint8_t* record, size_t size, uint8_t version);
// 1 when the last byte is the no-check mark or matches the check byte.
int32_t OptionsCheckByteMatches(const uint8_t* record, size_t size);

// Writes the header of a record read back from the controls: bytes 0..2,
// byte 3 and the marker from `defaults`, and the no-check mark.
void CompleteOptionsRecord(uint8_t* record, size_t size, uint8_t version, const uint8_t* defaults);
// Stores the check byte in the last byte.
void SealOptionsRecord(uint8_t* record, size_t size);

}  // namespace lm::exportkit

// The stored form of an object's custom property list: the data block kept
// with a drawing object under the tag "#AXP", kind 10.
//
// Layout, every word in the writer's byte order:
//   flag word      0: little-endian words follow; nonzero (1 in the writer's
//                  order): big-endian words follow
//   version        0x05162000
//   N              the number of entries
//   N entries      a 32-bit entry size S, then S bytes of one record:
//                  version 0x05162000, id, type 1..7, owner code, shown,
//                  then label, format, unit, prompt, value, each a 32-bit
//                  length L counting its terminating NUL and the L bytes.
//
// Reading checks every size against the block before it reads: a block that
// does not read whole is reported damaged, never read past, and the records
// before the damage are handed back only so that they can be shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/fourcc.h"

namespace lm::propertykit {

inline constexpr uint32_t kPropertyTag = FourCC("#AXP");
inline constexpr int32_t kPropertyDataKind = 10;
inline constexpr uint32_t kPropertyVersion = 0x05162000;
inline constexpr uint32_t kFirstPropertyType = 1;
inline constexpr uint32_t kLastPropertyType = 7;
// The longest text a reader of the service need expect: longer ones are
// refused when stored.
inline constexpr uint32_t kMaxStoredText = 64 * 1024;

enum PropertyType : uint32_t {
  kTypeString = 1,
  kTypeNumber = 2,
  kTypeFixedList = 3,
  kTypeVariableList = 4,
  kTypeBoolean = 5,
  kTypeCurrency = 6,
  kTypeDate = 7,
};

// Field codes of a property, as changes name them.
enum PropertyField : uint32_t {
  kFieldLabel = 1,
  kFieldType = 2,
  kFieldFormat = 3,
  kFieldValue = 4,
  kFieldPrompt = 5,
  kFieldOwner = 6,
  kFieldShown = 7,
  kFieldWhole = 8,
};

struct StoredProperty {
  uint32_t id = 0;
  uint32_t type = 1;
  uint32_t ownerCode = 0;
  uint32_t shown = 0;
  std::string label;
  std::string format;
  std::string unit;
  std::string prompt;
  std::string value;

  bool operator==(const StoredProperty&) const = default;
};

struct DecodedProperties {
  std::vector<StoredProperty> records;
  // The block did not read whole: `records` holds those before the damage.
  bool damaged = false;
};

DecodedProperties DecodeProperties(const void* bytes, size_t size);
std::vector<uint8_t> EncodeProperties(const std::vector<StoredProperty>& records, ByteOrder order = ByteOrder::Little);

// Whether every text is short enough to read back (kMaxStoredText).
bool StorableProperties(const std::vector<StoredProperty>& records);

// The bytes one record takes after its entry size.
uint32_t StoredRecordSize(const StoredProperty& record);
// The bytes of the whole list, never less than 12.
uint32_t StoredListSize(const std::vector<StoredProperty>& records);

// The record's text of a field code 1, 3, 4 or 5; null for the others.
const std::string* PropertyText(const StoredProperty& record, uint32_t field);
std::string* PropertyText(StoredProperty& record, uint32_t field);

}  // namespace lm::propertykit

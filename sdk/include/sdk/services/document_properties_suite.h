// The "QZX LM Document Properties Suite": the current document's summary
// properties (title, author, company ...), addressed as in the standard
// property sets: a set's 16-byte format id and the property's number in it.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr const char* kDocumentPropertiesSuiteName = "QZX LM Document Properties Suite";
inline constexpr int32_t kDocumentPropertiesSuiteVersion = 1;

// A format id, its bytes in the order the id is written
// (f29f85e0-4ff9-1068-ab91-08002b27b3d9 begins f2 9f 85 e0).
struct PropertySetId {
  uint8_t bytes[16];
};
inline constexpr PropertySetId kSummaryInformation = {
    {0xF2, 0x9F, 0x85, 0xE0, 0x4F, 0xF9, 0x10, 0x68, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
inline constexpr PropertySetId kDocSummaryInformation = {
    {0xD5, 0xCD, 0xD5, 0x02, 0x2E, 0x9C, 0x10, 0x1B, 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

// Property numbers used by the modules.
enum SummaryProperty : uint32_t {
  kPropertyTitle = 2,
  kPropertySubject = 3,
  kPropertyAuthor = 4,
  kPropertyKeywords = 5,
  kPropertyComments = 6,
  kPropertyLastAuthor = 8,
  kPropertyRevision = 9,
  kPropertyCompany = 15,  // of kDocSummaryInformation
};

// The type of a text value (an 8-bit string).
inline constexpr uint16_t kPropertyTypeText = 30;

struct PropertyValue {
  uint16_t type;
  // The text, valid until the property changes or the document goes.
  const char* text;
};

struct DocumentPropertiesSuite {
  // 0 with the value; -1 when the current document has no such property
  // (or there is no current document).
  int32_t (*GetDocumentProperty)(const PropertySetId* set, uint32_t id, PropertyValue* value);
  // 0 when stored; a null text removes the property.
  int32_t (*SetDocumentProperty)(const PropertySetId* set, uint32_t id, const char* text);
};

}  // namespace lm

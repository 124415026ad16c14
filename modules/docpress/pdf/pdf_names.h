// PDF names as 32-bit ids: standard names from a fixed table, dynamic names
// (resource, destination and font names) numbered in the order they are made.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::docpress {

struct PdfStdName {
  uint32_t id;
  const char* text;
};

inline constexpr size_t kPdfStdNameCount = 972;
extern const PdfStdName kPdfStdNames[kPdfStdNameCount];

inline constexpr uint32_t kPdfDynamicNameBase = 0xFFFF0000u;
inline constexpr bool IsDynamicName(uint32_t id) { return (id & 0xFFFF0000u) == kPdfDynamicNameBase; }

// Standard ids the writer uses by name.
enum PdfNameId : uint32_t {
  kNameAscii85Decode = 4,
  kNameAuthor = 6,
  kNameCatalog = 15,
  kNameCount = 22,
  kNameContents = 21,
  kNameCreationDate = 23,
  kNameCreator = 24,
  kNameDctDecode = 27,
  kNameDest = 31,
  kNameFilter = 41,
  kNameFirst = 42,
  kNameFont = 49,
  kNameInfo = 63,
  kNameKids = 67,
  kNameLast = 68,
  kNameLength = 71,
  kNameMediaBox = 81,
  kNameNext = 85,
  kNameOutlines = 87,
  kNamePage = 88,
  kNamePages = 90,
  kNameParent = 91,
  kNamePdf = 92,
  kNamePrev = 95,
  kNameProcSet = 96,
  kNameProducer = 97,
  kNameResources = 99,
  kNameRoot = 100,
  kNameRunLengthDecode = 103,
  kNameSize = 104,
  kNameSubject = 183,
  kNameTitle = 111,
  kNameType = 113,
  kNameXyz = 125,
  kNameEmpty = 180,
  kNameFlateDecode = 181,
  kNameKeywords = 182,
  kNameTrans = 213,
  kNameDur = 220,
  kNameDi = 221,
  kNameDm = 222,
  kNameDests = 223,
  kNameAcroForm = 226,
  kNameFields = 227,
  kNameDr = 231,
  kNameDa = 233,
  kNameNeedAppearances = 236,
  // Image XObjects and the procedure sets of the pages that place them.
  kNameBitsPerComponent = 11,
  kNameDeviceCmyk = 32,
  kNameDeviceGray = 33,
  kNameDeviceRgb = 34,
  kNameHeight = 57,
  kNameImageB = 59,
  kNameImageC = 60,
  kNameWidth = 119,
  kNameXObject = 123,
  kNameExtGState = 185,
  kNameHalftone = 187,
};

// Standard id of a text, 0 when it is not a standard name (binary search).
uint32_t PdfStdNameId(const char* text);
// Text of a standard id, or null.
const char* PdfStdNameText(uint32_t id);
// Standard id, else the dynamic id of an equal text (added when new).
uint32_t PdfNameToId(const char* text);
// A new dynamic name; a null text becomes "Rx%02d" of its number.
uint32_t PdfNewResourceName(const char* text);
// Text of any id, or null.
const char* PdfNameText(uint32_t id);
// Forgets every dynamic name: each export numbers its own from 1.
void PdfFreeDynamicNames();
// Escapes a name for writing: bytes outside 33..126 and "%()[]{}#/" become
// #XX. Stops before the output would overflow; the result always ends in NUL.
void PdfEscapeName(const char* text, char* output, size_t capacity);

}  // namespace lm::docpress

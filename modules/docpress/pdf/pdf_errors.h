// The PDF writer's error codes (pushed on the export error stack) and their texts.
#pragma once

#include <cstdint>

namespace lm::docpress {

enum PdfError : uint32_t {
  kPdfErrHeader = 0x10001,
  kPdfErrNumberFormat = 0x10002,
  kPdfErrStringFormat = 0x10003,
  kPdfErrNameFormat = 0x10004,
  kPdfErrUnknownToken = 0x10006,
  kPdfErrTail = 0x10007,
  kPdfErrNoXrefAddress = 0x10008,
  kPdfErrXrefEntry = 0x1000A,
  kPdfErrUnexpectedData = 0x1000B,
  kPdfErrObjectHeader = 0x1000C,
  kPdfErrObjectTail = 0x1000D,
  kPdfErrUnexpectedType = 0x1000E,
  kPdfErrStreamRead = 0x10011,
  kPdfErrReferencedObject = 0x10013,
  kPdfErrNoObjectData = 0x10014,
  kPdfErrArrayRead = 0x10016,
  kPdfErrBadReference = 0x1001C,
  kPdfErrDictionaryRead = 0x1001E,
  kPdfErrImageDecode = 0x10021,
  kPdfErrImageData = 0x10022,
  kPdfErrKids = 0x10031,
  kPdfErrNoPageRoot = 0x10035,
  kPdfErrUnreachable = 0x10053,
  kPdfErrXrefRead = 0x10054,
  kPdfErrNoXref = 0x10055,
  kPdfErrInvalidType = 0x1000F,
  kPdfErrCannotCreateObject = 0x10015,
  kPdfErrNullArrayItem = 0x10012,
  kPdfErrDictItemMissing = 0x10019,
  kPdfErrPageWrite = 0x10036,
  kPdfErrNewPage = 0x10037,
  kPdfErrExportPage = 0x10038,
  kPdfErrXrefBuild = 0x10056,
  kPdfErrNoReference = 0x10057,
  kPdfErrUnknownName = 0x10058,
  kPdfErrCannotOpen = 0x10059,
  kPdfErrCannotWrite = 0x1005C,
  kPdfErrBadOperands = 0x1005D,
};

// The text of a code of the PDF range, or null when the code has none.
const char* PdfErrorText(uint32_t code);

}  // namespace lm::docpress

// The PDF writer's error codes (pushed on the export error stack) and their texts.
#pragma once

#include <cstdint>

namespace lm::docpress {

enum PdfError : uint32_t {
  kPdfErrNumberFormat = 0x10002,
  kPdfErrUnexpectedData = 0x1000B,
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

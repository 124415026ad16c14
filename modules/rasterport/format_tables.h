// The module's two format tables: one row per import ("acquire") format and
// one per export format. The host hands a row number back with the import
// and export messages; the commands and drivers read the same rows.
#pragma once

#include <cstdint>
#include <string>

#include "import_records.h"

namespace lm {
struct ImageDoc;
}

namespace lm::rasterport {

struct ExportFormatInfo;
// An export row's options dialog: fills the info; false when cancelled.
using ExportOptionsRoutine = bool (*)(ExportFormatInfo& info, const ImageDoc& image);

// Row flags of the acquire table.
inline constexpr uint32_t kRowMultiImage = 1;          // the file may hold several images
inline constexpr uint32_t kRowNoFileType = 4;          // a menu command only
inline constexpr uint32_t kRowNoMenuCommand = 8;       // no menu command
inline constexpr uint32_t kRowNeedsFeatureLevel = 16;  // only from host feature level 4096
inline constexpr int32_t kFeatureLevelForRow = 4096;
// Row flags of the export table besides 4 and 8.
inline constexpr uint32_t kRowInvertBits = 16;

struct FormatRow {
  uint32_t formatCode;  // the imaging library's format code
  uint32_t unused;
  uint32_t modeMask;  // bit n: image mode n
  int32_t commandId;
  int32_t menuTextId;  // 0 = none
  int32_t helpTextId;
  int32_t filterTextId;  // "name|pattern"; the next string is the extension. 0 = none
  uint32_t flags;
  ImportHandler handler;  // import rows; export rows get theirs with the export side
  bool namesPreview;      // the row offers a file preview (registered as option 4)
  uint32_t fileType;      // four-character code for the proxy formats, or 0
  int32_t helpId;
  ExportOptionsRoutine options = nullptr;  // export rows: the compression dialog, or none
};

inline constexpr int32_t kAcquireRowCount = 19;
inline constexpr int32_t kExportRowCount = 14;
extern const FormatRow AcquireFormatTable[kAcquireRowCount];
extern const FormatRow ExportFormatTable[kExportRowCount];

// Linear searches from row 0: the first match, or -1.
int32_t FindAcquireRowByCommand(int32_t command);
int32_t FindExportRowByCommand(int32_t command);
int32_t FindAcquireRowByFormat(uint32_t formatCode);
int32_t FindExportRowByFormat(uint32_t formatCode);

// The format's name as its menu command gives it ("CALS..." names CALS);
// empty for a row without a menu text.
std::string FormatName(const FormatRow& row);

// Whether files of the row's format are read (an acquire row) or written
// (an export row) here: by the imaging library or by the module's own
// MacPaint reader, ICON writer and web-image writers. A row of neither is
// offered to the host as no file type, so that nothing lists a format that
// every file of it is then refused in.
bool AcquireRowIsRead(const FormatRow& row);
bool ExportRowIsWritten(const FormatRow& row);

inline constexpr int32_t kTwainSelectCommand = 120;
inline constexpr int32_t kTwainAcquireCommand = 121;

// String ids of the rows' texts.
inline constexpr int32_t AcquireMenuTextId(int32_t row) { return 3100 + row; }
inline constexpr int32_t AcquireHelpTextId(int32_t row) { return 3200 + row; }
inline constexpr int32_t AcquireFilterTextId(int32_t row) { return 3300 + 2 * row; }
inline constexpr int32_t ExportMenuTextId(int32_t row) { return 4100 + row; }
inline constexpr int32_t ExportHelpTextId(int32_t row) { return 4200 + row; }
inline constexpr int32_t ExportFilterTextId(int32_t row) { return 4300 + 2 * row; }

}  // namespace lm::rasterport

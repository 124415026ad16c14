#include "format_tables.h"

#include "bmp_options_dialog.h"
#include "export_driver.h"
#include "export_options.h"
#include "icon_file.h"
#include "imaging/imaging.h"
#include "import_driver.h"
#include "sdk/fourcc.h"
#include "sdk/tool_string.h"
#include "tiff_options_dialog.h"
#include "twain_acquire.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kJpeg = FourCC("JPEG");
constexpr uint32_t kTiff = FourCC("TIFF");

constexpr FormatRow Acquire(int32_t row, uint32_t code, uint32_t modes, int32_t command, bool filter, uint32_t flags,
                            ImportHandler handler, uint32_t type, int32_t helpId) {
  return {code,
          0,
          modes,
          command,
          AcquireMenuTextId(row),
          AcquireHelpTextId(row),
          filter ? AcquireFilterTextId(row) : 0,
          flags,
          handler,
          true,
          type,
          helpId,
          nullptr};
}

constexpr FormatRow Export(int32_t row, uint32_t code, uint32_t modes, int32_t command, bool menu, bool filter,
                           uint32_t flags, uint32_t type, int32_t helpId, ExportOptionsRoutine options = nullptr) {
  return {code,
          0,
          modes,
          command,
          menu ? ExportMenuTextId(row) : 0,
          menu ? ExportHelpTextId(row) : 0,
          filter ? ExportFilterTextId(row) : 0,
          flags,
          nullptr,
          false,
          type,
          helpId,
          options};
}

}  // namespace

// Icons are read by the module itself, their masks becoming transparency
// (PNG entries go on to the imaging library). The TWAIN rows get their own
// handlers with their issue; until then they have none and answer -1.
const FormatRow AcquireFormatTable[kAcquireRowCount] = {
    Acquire(0, 2, 15, 101, true, 0, &GenericImportHandler, 0, 17090),
    Acquire(1, 3, 1, 102, true, 0, &GenericImportHandler, 0, 25005),
    Acquire(2, 4, 1, 103, true, 0, &GenericImportHandler, 0, 25006),
    Acquire(3, 7, 6, 104, true, 0, &GenericImportHandler, 0, 25007),
    Acquire(4, 13, 1, 107, true, 0, &GenericImportHandler, 0, 25008),
    Acquire(5, 14, 7, 108, true, 1, &GenericImportHandler, 0, 17092),
    Acquire(6, 16, 1, 109, true, 16, &GenericImportHandler, 0, 25009),
    Acquire(7, 17, 15, 110, true, 1, &IconImportHandler, 0, 25010),
    Acquire(8, 18, 8, 111, true, 0, &GenericImportHandler, 0, 25011),
    Acquire(9, 21, 14, 112, true, 0, &GenericImportHandler, kJpeg, 25012),
    Acquire(10, 24, 1, 113, true, 0, &GenericImportHandler, 0, 25013),
    Acquire(11, 33, 15, 116, true, 1, &GenericImportHandler, 0, 25014),
    Acquire(12, 39, 14, 117, true, 0, &GenericImportHandler, 0, 25015),
    Acquire(13, 31, 15, 115, true, 0, &GenericImportHandler, 0, 25016),
    Acquire(14, 8, 15, 105, true, 1, &GenericImportHandler, 0, 25017),
    Acquire(15, 25, 1, 114, true, 0, &GenericImportHandler, 0, 25018),
    Acquire(16, 40, 31, 118, true, 1, &GenericImportHandler, kTiff, 17089),
    Acquire(17, 0, 0, 120, false, 4, &TwainSelectSourceHandler, 0, 25019),
    Acquire(18, 0, 15, 121, false, 4, &TwainAcquireHandler, 0, 25020),
};

const FormatRow ExportFormatTable[kExportRowCount] = {
    Export(0, 2, 15, 201, true, true, 0, 0, 17097, &BmpExportOptions),
    Export(1, 4, 1, 202, true, true, 16, 0, 25021),
    Export(2, 8, 15, 203, true, true, 17, 0, 25022),
    Export(3, 62, 14, 204, true, true, 1, 0, 17099),
    Export(4, 17, 15, 205, true, true, 65, 0, 25023),
    Export(5, 18, 8, 206, true, true, 0, 0, 25024),
    Export(6, 31, 15, 208, true, true, 0, 0, 25025),
    Export(7, 33, 15, 209, true, true, 65, 0, 25026),
    Export(8, 39, 14, 210, true, true, 0, 0, 25027),
    Export(9, 40, 31, 211, true, true, 1, kTiff, 17096, &RunTiffExportOptions),
    Export(10, 40, 31, 221, false, false, 12, 0, 0, &TiffWithoutCompression),
    Export(11, 40, 31, 222, false, false, 12, 0, 0, &TiffWithLzw),
    Export(12, 61, 7, 0, false, true, 8233, 0, 25028),
    Export(13, 63, 8, 207, true, true, 12, kJpeg, 11609),
};

namespace {
template <int32_t N>
int32_t FindRow(const FormatRow (&table)[N], bool byCommand, int64_t value) {
  for (int32_t row = 0; row < N; ++row) {
    if (byCommand ? table[row].commandId == value : table[row].formatCode == value) return row;
  }
  return -1;
}
}  // namespace

std::string FormatName(const FormatRow& row) {
  if (row.menuTextId == 0) return {};
  std::string name = ToolString().FromResource(row.menuTextId).Text();
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

bool AcquireRowIsRead(const FormatRow& row) {
  return row.formatCode == uint32_t(imaging::kFormatMacPaint) || imaging::ReadsFormat(int32_t(row.formatCode));
}

bool ExportRowIsWritten(const FormatRow& row) {
  const int32_t code = int32_t(row.formatCode);
  return code == kCodeGifAnimation || code == kCodeWebImage || code == kCodeHiddenJpeg ||
         code == imaging::kFormatIcon || imaging::WritesFormat(code);
}

int32_t FindAcquireRowByCommand(int32_t command) { return FindRow(AcquireFormatTable, true, command); }
int32_t FindExportRowByCommand(int32_t command) { return FindRow(ExportFormatTable, true, command); }
int32_t FindAcquireRowByFormat(uint32_t formatCode) { return FindRow(AcquireFormatTable, false, formatCode); }
int32_t FindExportRowByFormat(uint32_t formatCode) { return FindRow(ExportFormatTable, false, formatCode); }

}  // namespace lm::rasterport

// Writing one host image as a file of one row of the export format table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image_errors.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/channel_service.h"

namespace lm {
struct ProgressSuite;
}

namespace lm::rasterport {

// What an export is for.
enum ExportMode : uint32_t {
  kExportHost = 0,     // the host's save in a raster format
  kExportCommand = 1,  // an export command of the module's menu
  kExportForTool = 2,  // a write that another module asked for
  kExportAppend = 3,   // appended to a file another module holds open
};

// What a row's options dialog chose.
struct ExportFormatInfo {
  uint32_t formatCode = 0;
  uint32_t compression = 0;  // the imaging library's compression of the format
  uint8_t stripLayout = 0;
};
// The BMP compression that packs runs of 8-bit pixels.
inline constexpr uint32_t kBmpCompressed = 7;

struct ExportImageRecord;
struct FormatRow;
struct ExportRequest;
// Reads the record's rows into the request's row buffer (FetchExportRows).
using ExportRowSource = int32_t (*)(ExportImageRecord& record, ExportRequest& request);

struct ExportRequest {
  uint32_t mode = kExportHost;
  // The row's options dialog asks for the compression: not for a recorded
  // step's replay nor a write by path, which take the defaults.
  bool askOptions = true;
  uint32_t formatIndex = 0;  // row of the export format table
  FileSpec file = 0;
  intptr_t fileHandle = -1;  // the open file of an append
  uint32_t keepContents = 0;
  uint32_t appendPosition = 0;  // out, appending: where the image begins
  ImageDoc* document = nullptr;
  Channel* transparencyChannel = nullptr;
  // The row source and its buffer (a host block, grown on demand), set up by
  // the driver for the time of one write.
  ProgressSuite* progress = nullptr;  // null: no progress shown
  MemBlock rowBuffer = nullptr;
  uint32_t rowBufferSize = 0;
  ExportRowSource rowSource = nullptr;
};

// Writes `document` through the request's row. The file appears under its
// name only once it was written completely: an earlier file stays untouched
// when the write fails. 0, or the module's status for the first error.
int32_t WriteImageThroughHandler(ExportRequest& request, ImageDoc* document);
// The row's "compres" value in a batch run's option text: none outside a
// batch, for a row without an extension text or when the text names none.
std::optional<std::string> BatchCompresValue(const FormatRow& row);

// Writes `document` as a TIFF of `row` at the end of the open file and
// answers where it begins there; the TIFF's offsets count from that point.
int32_t AppendTiffImage(intptr_t fileHandle, ImageDoc* document, int32_t row, uint32_t* appendPosition);

// The options of the two TIFF rows other modules append with: no
// compression, or LZW; nothing is asked.
bool TiffWithoutCompression(ExportFormatInfo& info, const ImageDoc& image);
bool TiffWithLzw(ExportFormatInfo& info, const ImageDoc& image);

// The export status for an image mode that the imaging library cannot write
// in the row's format: its reason says the format cannot take those bits a pixel.
inline constexpr int32_t kStatusModeNotWritable = kStatusDepthNotSupported;

}  // namespace lm::rasterport

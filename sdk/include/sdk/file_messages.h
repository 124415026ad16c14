// Messages by which the host and other modules ask a file module to export
// without a dialog, to say what it reads and writes, and to read or write one
// image for them; and their records (in-memory records: native pointers).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/message_record.h"

#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm {

struct ImageDoc;

// 266: a save to a named path without a dialog. Only kind 2 (export) is
// handled; other kinds are answered as not done with result -1.
inline constexpr uint32_t TM_FILE_BY_PATH = 266;
struct FileByPathRequest;
template <>
struct MessageRecord<TM_FILE_BY_PATH> {
  using type = FileByPathRequest;
};
inline constexpr int32_t kFileByPathExport = 2;

// The path record of TM_FILE_BY_PATH: the path as NUL-terminated text at its
// start, then what each writer reads: the raster module its 16-bit export
// row at +268, the DXF writer a count of option-text bytes at +272 and that
// text from +276.
struct PathExportRecord {
  char path[268];
  int16_t exportRow;
  int16_t pad;
  uint32_t optionTextSize;
};
static_assert(offsetof(PathExportRecord, exportRow) == 268);
static_assert(offsetof(PathExportRecord, optionTextSize) == 272);
static_assert(sizeof(PathExportRecord) == 276);

// The option text that follows a path record.
inline const char* PathExportOptionText(const PathExportRecord& record) {
  return reinterpret_cast<const char*>(&record) + sizeof(PathExportRecord);
}

struct FileByPathRequest {
  uint32_t word0;
  int32_t kind;
  int32_t done;    // out: 1 when written
  int32_t result;  // out
  PathExportRecord* path;
};

// 0x0B000038: export the document (or its current page) to a file spec.
inline constexpr uint32_t TM_EXPORT_DOCUMENT = 0x0B000038;
struct ExportDocumentRequest;
template <>
struct MessageRecord<TM_EXPORT_DOCUMENT> {
  using type = ExportDocumentRequest;
};
struct ExportDocumentRequest {
  FileSpec fileSpec;
  uint32_t kindSelector;
  uint32_t word8;
  uint32_t word12;
  const void* optionData;
};

// 269: which row of the module's tables handles a format (kind 2: TIFF),
// for reading (direction 1) or writing (direction 2); row 0 when none.
inline constexpr uint32_t TM_QUERY_IMPORT_FILTER = 269;
struct QueryImportFilter;
template <>
struct MessageRecord<TM_QUERY_IMPORT_FILTER> {
  using type = QueryImportFilter;
};
struct QueryImportFilter {
  uint32_t kind;
  uint32_t direction;
  int32_t row;  // out
};

// 0x2900000F: convert a placed EPS file into drawing objects in place of its
// EPS object (asked of the import module).
inline constexpr uint32_t TM_IMPORT_EPS_FLAT = 0x2900000F;
struct ImportEpsFlatRecord;
template <>
struct MessageRecord<TM_IMPORT_EPS_FLAT> {
  using type = ImportEpsFlatRecord;
};
struct ImportEpsFlatRecord {
  int32_t object;  // the EPSF object, -1 none
  char path[260];  // the EPS file, terminated
  int32_t status;  // out: 0 done, 1 not a file of the format, 2 cancelled, -1 failed
  char text[256];  // out: why it failed
};
static_assert(offsetof(ImportEpsFlatRecord, status) == 264 && offsetof(ImportEpsFlatRecord, text) == 268);

// 0x29000001: the file-format level a module speaks (one byte out).
inline constexpr uint32_t TM_FILE_FORMAT_LEVEL = 0x29000001;
template <>
struct MessageRecord<TM_FILE_FORMAT_LEVEL> {
  using type = uint8_t;
};

// 0x29000004: whether the current document holds objects a module could
// export (one byte out: 1 when it does).
inline constexpr uint32_t TM_FILE_HAS_EXPORTABLE = 0x29000004;
template <>
struct MessageRecord<TM_FILE_HAS_EXPORTABLE> {
  using type = uint8_t;
};

// 0x2900000B: read a raster file's first image, refused when it is larger
// than the maximum size given.
inline constexpr uint32_t TM_PLACE_RASTER_FILE = 0x2900000B;
struct PlaceRasterFile;
template <>
struct MessageRecord<TM_PLACE_RASTER_FILE> {
  using type = PlaceRasterFile;
};
struct PlaceRasterFile {
  FileSpec file;
  uint32_t word4;
  ImageDoc* image;  // out
  int32_t status;   // out
  uint8_t reserved[260];
  int16_t error;  // out
  int16_t pad;
  const int16_t* maximumSize;  // height, width; or null
};

// 0x2900000E: a TIFF stored inside an open file.
inline constexpr uint32_t TM_ACQUIRE_TIFF_PROXY = 0x2900000E;
struct AcquireTiffProxyRequest;
template <>
struct MessageRecord<TM_ACQUIRE_TIFF_PROXY> {
  using type = AcquireTiffProxyRequest;
};
struct AcquireTiffProxyRequest {
  FileRef source;
  int32_t offset;
  int32_t length;
  ImageDoc* image;  // out
  int32_t result;   // out
};

// 0x29000010: read one TIFF file of a run of files as an image or proxy
// object (the raster module). The answer is the result: 0, or -1089 for a
// TIFF of 16-bit samples, or another failure.
inline constexpr uint32_t TM_READ_TIFF_FILE = 0x29000010;
struct ReadTiffFileRequest;
template <>
struct MessageRecord<TM_READ_TIFF_FILE> {
  using type = ReadTiffFileRequest;
};
inline constexpr uint32_t TM_ACQUIRE_TIFF_FILE = TM_READ_TIFF_FILE;
inline constexpr int32_t kReadTiffSixteenBit = -1089;
struct ReadTiffFileRequest {
  FileSpec file;
  uint8_t asProxy;  // nonzero: place a proxy object
  uint8_t pad[3];
  uint32_t* proxyWord;  // in: the proxy word (64 when null); out: as the placement left it
  int32_t fileNumber;   // in the run, from 1
  int32_t fileCount;
  uint32_t fileType;  // 'TIFF'
  int32_t status;     // out: the raster module's own status
};

// 0x0B00004D: read the extra samples of one TIFF directory into the alpha
// channels of an image (the raster module finishes an image it placed).
inline constexpr uint32_t TM_READ_TIFF_CHANNELS = 0x0B00004D;
struct ReadTiffChannelsRequest;
template <>
struct MessageRecord<TM_READ_TIFF_CHANNELS> {
  using type = ReadTiffChannelsRequest;
};
inline constexpr uint32_t TM_FINISH_TIFF_IMAGE = TM_READ_TIFF_CHANNELS;
struct ReadTiffChannelsRequest {
  ImageDoc* image;
  int32_t dataOffset;  // of the TIFF data in the file; 0 for a TIFF file
  FileSpec file;
  int16_t directory;  // from 1
  int16_t pad;
  int32_t result;  // out
};

// 0x2900000D: append an image as a TIFF at the end of a file another module
// holds open (a preview behind its own data), uncompressed or LZW.
inline constexpr uint32_t TM_EXPORT_TIFF_VARIANT = 0x2900000D;
struct ExportTiffVariantRequest;
template <>
struct MessageRecord<TM_EXPORT_TIFF_VARIANT> {
  using type = ExportTiffVariantRequest;
};
struct ExportTiffVariantRequest {
  intptr_t fileHandle;  // the open file's native handle
  FileRef file;         // the open file
  int32_t status;       // out: 0, or -1 when error is set
  ImageDoc* document;
  int16_t error;  // out
  uint8_t lzw;    // nonzero: the LZW variant
  uint8_t pad;
  uint32_t appendPosition;  // out: where the TIFF begins in the file
};

// 0x32000001: write another module's image to a file through an export row
// (the raster module; the message reads an image in other modules).
inline constexpr uint32_t TM_ACQUIRE_IMAGE = 0x32000001;
struct WriteImageRequest;
template <>
struct MessageRecord<TM_ACQUIRE_IMAGE> {
  using type = WriteImageRequest;
};
// The host's name for it: the export module call.
inline constexpr uint32_t TM_RUN_EXPORT_MODULE = TM_ACQUIRE_IMAGE;
struct WriteImageRequest {
  FileSpec file;
  ImageDoc* image;
  uint32_t keepContents;
  int32_t row;
};

// 0x32000002: read a file's first image through an import row.
inline constexpr uint32_t TM_EXPORT_IMAGE = 0x32000002;
struct ReadImageRequest;
template <>
struct MessageRecord<TM_EXPORT_IMAGE> {
  using type = ReadImageRequest;
};
// The host's name for it: the acquire module call.
inline constexpr uint32_t TM_RUN_ACQUIRE_MODULE = TM_EXPORT_IMAGE;
struct ReadImageRequest {
  FileSpec file;
  ImageDoc* image;  // out
  int32_t row;
};

// 0x29000011: draw an image given as file data into a rectangle of a device
// context (the raster module), fitted and centred, enlarged when small.
inline constexpr uint32_t TM_DRAW_IMAGE_THUMBNAIL = 0x29000011;
struct DrawImageThumbnailRequest;
template <>
struct MessageRecord<TM_DRAW_IMAGE_THUMBNAIL> {
  using type = DrawImageThumbnailRequest;
};
struct DrawImageThumbnailRequest {
  const void* data;      // the file's bytes
  void* deviceContext;   // where to draw
  int16_t rect[4];       // top, left, bottom, right
  uint32_t size;         // of the data
  uint32_t imageNumber;  // 0 or 1: the first
  uint32_t reserved;     // 0
  uint8_t drawn;         // out: 1 when drawn
};

// 0x0B00004F: show the camera information kept with an image (the raster
// module); the result is 0, or -1 when the image has none or it is damaged.
inline constexpr uint32_t TM_SHOW_CAMERA_DATA = 0x0B00004F;
struct ShowCameraDataRequest;
template <>
struct MessageRecord<TM_SHOW_CAMERA_DATA> {
  using type = ShowCameraDataRequest;
};
struct ShowCameraDataRequest {
  ImageDoc* image;
  int32_t result;  // out
};

}  // namespace lm

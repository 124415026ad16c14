// The export handlers' protocol: the export driver calls a row's handler with
// numbered selectors over one image record, and the handler pulls the image's
// rows through the request's row source into the request's row buffer.
#pragma once

#include <cstdint>

#include "export_driver.h"
#include "handler_selectors.h"
#include "sdk/fixed.h"

namespace lm::rasterport {

// A selector no export handler knows (the end selector included).
inline constexpr int32_t kStatusUnknownSelector = -30200;
// The row buffer's size at the start of an export; it grows when a fetch needs more.
inline constexpr uint32_t kRowBufferStart = 16384;
// What the generic handler asks for on prepare.
inline constexpr uint32_t kHandlerMemory = 0x14000;

// The image as a handler sees it, and the rows the last fetch brought.
struct ExportImageRecord {
  uint32_t availableMemory = 0;
  int16_t imageMode = 0;
  int32_t height = 0;
  int32_t width = 0;
  int16_t depth = 8;
  int16_t planes = 0;  // the image's channel count
  Fixed horizontalResolution = 0;
  Fixed verticalResolution = 0;
  // The rows and columns, and the channels from loPlane to hiPlane, the next
  // fetch reads; an empty rectangle reads nothing.
  Rect32 rect{};
  int16_t loPlane = 0;
  int16_t hiPlane = 0;
  uint8_t* data = nullptr;  // the fetched rows: the planes interleaved (bitmaps: packed bits)
  int32_t rowBytes = 0;
  int16_t colourChannels = 0;
  int16_t extraChannels = 0;
};

using ExportHandler = int32_t (*)(int16_t selector, ExportImageRecord& record, ExportRequest& request);

// The record of the request's document: its mode, size, channels and resolutions.
void InitExportImageRecord(ExportImageRecord& record, const ExportRequest& request);

// The row source: reads the record's rectangle of the planes asked into the
// request's row buffer, grown when it is too small, and points the record's
// data at it. 0, kStatusBadImage for a rectangle or plane outside the image
// or a channel that cannot be read, kStatusNoMemory when the buffer cannot grow.
int32_t FetchExportRows(ExportImageRecord& record, ExportRequest& request);

// The handler of every row the imaging library writes: selector 1 writes the
// file, 4 asks for kHandlerMemory, 0, 2 and 3 do nothing; others are refused.
int32_t GenericExportHandler(int16_t selector, ExportImageRecord& record, ExportRequest& request);
// The ICON row's handler: the same protocol, selector 1 writing the icon.
int32_t IconExportHandler(int16_t selector, ExportImageRecord& record, ExportRequest& request);

// Runs a handler over the record: prepare, start and a first fetch; then
// continue and fetch while the handler leaves rows to read; then finish. The
// first error is the answer (finish is not called after a failed start).
int32_t RunExportHandler(ExportHandler handler, ExportImageRecord& record, ExportRequest& request);

}  // namespace lm::rasterport

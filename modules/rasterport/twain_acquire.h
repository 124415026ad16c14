// Scanners and cameras through the imaging library's TWAIN support: the
// handlers of the "TWAIN Select Source..." and "TWAIN Acquire..." rows, and
// the mapping of the device's DIB onto the import record.
#pragma once

#include <cstdint>

#include "import_records.h"
#include "platform/gdi.h"
#include "platform/windows_types.h"

namespace lm::rasterport {

int16_t TwainSelectSourceHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request);
int16_t TwainAcquireHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request);

// Fills the record from a packed DIB of `size` bytes (header, palette, rows)
// and hands it to the request's row sink: in one piece, or row by row for 2
// and 4 bits. A DIB whose header claims more than its bytes is refused.
int16_t DeliverDib(ImportImageRecord& record, const platform::BITMAPINFOHEADER& dib, uint32_t size,
                   ImportRequest& request);

}  // namespace lm::rasterport

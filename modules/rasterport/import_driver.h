// The import reading driver: reads image `currentImage` of a file of one row
// of the acquire format table into a new host image document, through the
// row's handler, which answers numbered selectors.
#pragma once

#include <cstdint>

#include "import_records.h"

namespace lm::rasterport {

// `format` receives the library's code of the file.
int32_t ReadRequestedImage(ImportRequest& request, int32_t* format);
int32_t ReadImageThroughHandler(ImportRequest& request);

int16_t GenericImportHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request);
int16_t StoreImportRows(ImportImageRecord* record, ImportRequest* request);
int32_t MakeImportDocument(ImportImageRecord& record, ImportRequest& request);

// The library's inspection of the file's first image: its format and size.
int32_t InspectRasterFile(intptr_t fileHandle, int32_t* format, int32_t* width, int32_t* height);

}  // namespace lm::rasterport

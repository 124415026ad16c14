// The open dialog's preview of a highlighted file: a PDF file's first page
// thumbnail, the bitmap a CorelDRAW or Corel Exchange file keeps, an
// Illustrator (EPS) file's title, creator and TIFF preview, and the raster
// module's preview of a TIFF file. Nothing is drawn for a file that
// is damaged, cut or too large for its preview.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm::import {

// 0 when drawn, negative otherwise (the record's drawn byte is the caller's,
// except for TIFF files, whose preview sets it).
int32_t PreviewFile(FilePreviewRecord& record);
int32_t PdfPreview(FileSpec spec, void* deviceContext, const int16_t rect[4]);
int32_t CorelPreview(FileSpec spec, void* deviceContext, const int16_t rect[4]);
int32_t RasterPreview(FilePreviewRecord& record);
int32_t EpsPreview(FilePreviewRecord& record);

}  // namespace lm::import

// Raster pictures of the PDF export: the host's pixel map checked, brought
// into the export's colour mode, JPEG-encoded when the options ask for it,
// written once as an image XObject (an identical picture reuses it through
// the framework's image cache) and placed on the page with a matrix and Do.
#pragma once

#include <array>
#include <cstdint>

#include "exportkit/image_cache.h"
#include "pdf/pdf_image.h"

namespace lm::docpress {

class PdfContentWriter;
class PdfPageNode;

struct PdfImageOptions {
  int32_t conversionTarget = 0;  // 0 none, 1 RGB, 2 CMYK
  int32_t jpegQuality = 0;       // 0 lossless, else the JPEG quality in percent
  bool ascii = false;
};

// The JPEG step's options record for `quality`.
std::array<int32_t, exportkit::kImageSettingWords> PdfJpegSettings(int32_t quality);
// Why a pixel map handed for drawing cannot be read, or null when it can.
const char* PdfPixelMapFault(const PixelMapRecord& map);
// The cm that maps an image's unit square, first row at the top, onto its
// `width` x `height` pixels at (left, top) under `transform` (row-vector
// matrix in output units; null for none).
std::array<double, 6> PdfImageMatrix(int32_t width, int32_t height, double left, double top, const Matrix* transform);

// A picture on its way into the PDF.
class PdfPicture : public exportkit::LmImage {
 public:
  // Brings the pixels into a mode an XObject carries: the conversion
  // target (never for grey), RGB for the host's other modes, then JPEG when
  // asked (never for bitmaps). A failed step leaves the pixels as they are,
  // in the mode they really have.
  void Prepare(const PdfImageOptions& options);
  // The samples of the pixels as they now are: rows packed, CMYK as inks,
  // grey of only 0 and 255 as a bitmap. False for a mode no XObject carries.
  bool Samples(PdfImageData* data);
  // The XObject of this picture or of its twin written before (number 0
  // when there is none yet), and where to keep the one now written.
  PdfImageKey Key() const;
  void Remember(const PdfImageKey& key);
};

// Places `picture` on `page` through `writer`: q, cm of `matrix`, its name
// and Do, Q. 1 when placed.
int32_t PdfPlacePicture(PdfPicture& picture, const std::array<double, 6>& matrix, const PdfImageOptions& options,
                        PdfPageNode& page, PdfContentWriter& writer);

}  // namespace lm::docpress

// The open dialog's own PDF reader, upper half: the catalog, the page tree
// and the first page thumbnail (/Thumb), decoded and fitted into the
// preview box. The tree is walked at most 64 levels deep and a node met
// again is a loop; a thumbnail is drawn only when its data holds every row.
#pragma once

#include <cstdint>
#include <vector>

#include "pdf_reader.h"

namespace lm::import {

struct PdfColorSpace {
  int32_t kind = 0;  // 0 Indexed, 1 DeviceGray, 2 DeviceRGB, 3 DeviceCMYK
  int32_t base = 0;  // of an Indexed space: 2 or 3
  int32_t highestIndex = 0;
  std::vector<uint8_t> lookup;
};

struct PdfImageInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerComponent = 0;
  PdfColorSpace colorSpace;
};

// Where a thumbnail goes: a device context (none: drawing is skipped and
// counts as done) and a box of top, left, bottom, right.
struct PdfDrawTarget {
  void* deviceContext = nullptr;
  int16_t box[4] = {};
};

// A picture's place in a box: its own size centred when it is smaller both
// ways, else scaled to fit inside the box keeping its aspect, centred.
struct PdfPlacement {
  int32_t x, y, width, height;
};
PdfPlacement PdfFitInBox(int32_t width, int32_t height, const int16_t box[4]);

uint32_t PdfReadCatalog(PdfFile& file, const PdfDictionary& trailer, const PdfXrefTable& table, PdfObject& catalog);
uint32_t PdfReadPagesRoot(PdfFile& file, const PdfObject& catalog, const PdfXrefTable& table, PdfObject& root);
// Draws the first thumbnail in tree order; `found` becomes 1 when drawn.
uint32_t PdfFindThumbnail(PdfFile& file, const PdfObject& node, const PdfXrefTable& table, const PdfDrawTarget& target,
                          int32_t* found);
uint32_t PdfDrawThumbnail(PdfFile& file, const PdfXrefTable& table, const PdfValue& image, const PdfDrawTarget& target);
uint32_t PdfReadColorSpaceName(const PdfValue& name, PdfColorSpace& space);
uint32_t PdfReadIndexedColorSpace(PdfFile& file, const PdfXrefTable& table, const PdfArray& array,
                                  PdfColorSpace& space);
uint32_t PdfDrawImage(const PdfImageInfo& info, const std::vector<uint8_t>& data, const PdfDrawTarget& target);

// The whole read: structure, catalog, tree and the first thumbnail.
uint32_t PdfDrawFirstThumbnail(PdfFile& file, const PdfDrawTarget& target, int32_t* found);

}  // namespace lm::import

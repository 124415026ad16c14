// The sections of an exported version 3 file other than the objects and
// layers: patterns, the fixed blocks, fonts, cluster blocks and their size
// table, the colour table, the document record and the file header.
#pragma once

#include <cstdint>

namespace lm::legacydoc {

class DocumentReader;
class ExportWalk;

bool FillExportSections(DocumentReader& reader, ExportWalk& walk);

// The colour table of a palette of `count` colours (RGB, 6 bytes each):
// the first 256 of them, the system palette after them.
void BuildColorTable(const uint8_t* paletteRgb, int32_t count, uint8_t* table);

// The ten bytes of an 80-bit extended real in the layout of the file.
void EncodeExtendedReal(double value, uint8_t* bytes);

}  // namespace lm::legacydoc

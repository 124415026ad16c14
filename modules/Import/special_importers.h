// Importers that read like the default importer but ask the filter for
// other record kinds, by the fill and text tools the host has, and (for
// CorelDRAW drawings) outline text with the current edge.
#pragma once

#include "default_importer.h"

namespace lm::import {

// Illustrator drawings: pattern and texture fills when the host can make
// them from tiles.
class CAIImport : public CImport {
 public:
  explicit CAIImport(bool lookAtTools);
};

// PDF files: the same fills, and option 5 always on.
class CPDFImport : public CImport {
 public:
  explicit CPDFImport(bool askTools);
};

// CorelDRAW and CMX drawings: no tile fills; text follows paths when the
// host's text-on-path tool is there, and text is outlined by the edge.
class CCdrCmxImport : public CImport {
 public:
  explicit CCdrCmxImport(bool lookAtTools);
  void AddText(char* bytes, int32_t count) override;
};

}  // namespace lm::import

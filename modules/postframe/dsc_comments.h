// The header comments of the Document Structuring Conventions at the start
// of an EPS file's PostScript: the bounding box, title, creator and date,
// the process and custom colours and plate files, and the fonts it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eps_file.h"
#include "eps_header.h"
#include "sdk/epsf_record.h"

namespace lm::postframe {

// The fonts a file lists, each once; `offeredBytes` counts a length byte and
// the characters of every name offered, repeats included, so that it is the
// room the names could need in the object's name pool.
class EpsFontList {
 public:
  void Reset() {
    names_.clear();
    offeredBytes_ = 0;
  }
  void Add(const std::string& name);
  int32_t Count() const { return int32_t(names_.size()); }
  uint32_t OfferedBytes() const { return offeredBytes_; }
  // From 1.
  const std::string& Name(int32_t index) const { return names_[size_t(index - 1)]; }

 private:
  std::vector<std::string> names_;
  uint32_t offeredBytes_ = 0;
};

// The module's one list, from the comment parse to the object's making.
EpsFontList& FontList();

// Reads the comments from the file's position into `info`, the header's
// plate entries and the font list; true when a %%BoundingBox
// comment was met (the last one counts).
bool ParseDscComments(EpsInfo& info, EpsHeaderInfo& header, const EpsFile& file);

// Adds a plate entry (or completes one of the same name). `type` "EPS",
// "TIFF" or "JPEG", or null; `color` may be null.
void AddPlateEntry(EpsHeaderInfo& header, const char* name, const char* type, uint32_t offset, uint32_t length,
                   const ColorRecord* color);
// The colour (and the name, when asked) of the host's process ink of a
// plate: 0 cyan, 1 magenta, 2 yellow, 3 black.
bool GetProcessInk(int32_t plate, ColorRecord& color, std::string* name);
// A spot colour of four 16-bit CMYK components.
ColorRecord MakeSpotColor(const uint16_t (&cmyk)[4]);

}  // namespace lm::postframe

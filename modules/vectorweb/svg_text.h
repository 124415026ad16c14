// Text objects as SVG text that a reader can select and search: one "g" per
// text object at its position (or under its transformation) carrying the
// text's base style, one "text" per laid-out line placed where the host sets
// the line (its anchor by the paragraph's alignment, justified lines
// stretched to their width), and a "tspan" for each run whose style differs
// from its line's. A text that SVG text cannot show as the host draws it is
// left to the host's drawing (TextNeedsImage).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exportkit/font_families.h"
#include "exportkit/markup.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::vectorweb {

class SvgDocFile;

// The look of a run of SVG text.
struct SvgTextStyle {
  std::string family;  // a CSS font-family value
  double size = 0;     // px
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::string fill;          // a colour text
  double letterSpacing = 0;  // px added after each character
  uint32_t codePage = 1252;  // of the characters
  bool operator==(const SvgTextStyle&) const = default;
};

// CSS declarations ("font-weight: bold; ...") of the fields in which `style`
// differs from `base`; without a base, of the family, size and fill and of
// every other field that is not CSS's initial value. Empty when nothing
// differs.
std::string StyleDeclarations(const SvgTextStyle& style, const SvgTextStyle* base);

// 1 when the text object goes out as the host draws it rather than as SVG
// text: it reaches outside `page` (when given), it is set vertically, its
// pen or fill is not a plain colour, or a run is outlined or has an ink that
// is not a plain colour.
int32_t TextNeedsImage(lm::ObjectRef object, const lm::FixedRect* page);

// The link text of a text object's run whose style has this link
// reference, or null.
using RunLinks = std::function<const char*(uint32_t reference)>;

// Writes text objects; fonts are looked up once per export.
class SvgTextWriter {
 public:
  // Adds the object's "g" to `root`, with the lines that lie on `page`; a
  // linked run goes inside an "a" to its link (`file` places page links).
  // 1 written; 0 when the markup refused; -1 when the host gave no text
  // (nothing written).
  int32_t Write(lm::ObjectRef object, lm::exportkit::MarkupNode& root, const lm::FixedRect& page,
                const RunLinks& links = {}, const SvgDocFile* file = nullptr);
  void Clear() { fonts_.Clear(); }

 private:
  lm::exportkit::FontFamilies fonts_;
};

}  // namespace lm::vectorweb

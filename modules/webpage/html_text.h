// Text objects as markup: a positioned box in the text's own font, one block
// per paragraph aligned as the paragraph says, the lines left to wrap within
// the box as the browser sets them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exportkit/font_families.h"
#include "exportkit/markup.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::webpage {

// A link of the page: "href" and "target" of its element; an empty href
// goes nowhere ("#").
struct HtmlLink {
  bool present = false;
  std::string href, target;
};

// The link of a text run by the record its style refers to (its
// extension); not present when the run's link text is missing.
using RunLinkOf = std::function<HtmlLink(uint32_t reference)>;

// Opens an "a" element with the link's attributes. 1 ok.
int32_t OpenLink(lm::exportkit::MarkupNode& root, const HtmlLink& link, int32_t lineBreak);

// Adds the text object's paragraphs with `link` around the text: `positioned`, in a box of their own at `area`
// (whole pixels); otherwise into the open element (a table cell), which
// takes the text's font. A linked run is written inside a link of its own
// (`runLinks`), in the run's colour and decoration. 1 ok.
int32_t WriteTextBox(lm::ObjectRef object, const lm::Rect32& area, const HtmlLink& link, const RunLinkOf& runLinks,
                     lm::exportkit::MarkupNode& root, lm::exportkit::FontFamilies& fonts, bool positioned = true);

// Whether the text object is drawn into a picture rather than written as
// text, by iTextRendering: 3 always; 1 when it is turned or slanted, reaches
// beyond `page` (pixels, when given), is outlined or shadowed, stretched
// beyond 5 % or filled with more than a colour; 2 only when turned or beyond
// the page; others never.
bool TextNeedsImage(lm::ObjectRef object, int32_t textRendering, const lm::Rect32* page);

// The table cell flags of a text box: its alignment, and whether it keeps
// its size (several alignments, or justified).
uint32_t TextCellFlags(lm::ObjectRef object);

}  // namespace lm::webpage

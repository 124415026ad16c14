// Text objects as markup: a positioned box in the text's own font, one block
// per paragraph aligned as the paragraph says, the lines left to wrap within
// the box as the browser sets them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// A box of text that flows through linked frames: each paragraph is a box
// of its own at its first line, so that the text stays where each frame
// shows it. A paragraph's lead-in (its first characters set over several
// lines) is a box of the lead-in's width, and the rest of the paragraph a
// box beside it.
struct FramedBox {
  lm::Rect32 area;    // on the page, whole pixels
  size_t first, end;  // characters [first, end)
  int16_t alignment;  // of the paragraph: -1 right, 1 centred, others left
};

// The boxes of a text that flows through linked frames, its paragraphs in
// order; empty for other texts. `positioned` gives the box a quarter more
// width, a right or centred paragraph moved left to keep its text in place.
std::vector<FramedBox> FramedTextBoxes(lm::ObjectRef object, bool positioned);

// The table cell flags of a box of framed text: by its alignment.
uint32_t FramedBoxCellFlags(const FramedBox& box);

// Adds the text object's paragraphs with `link` around the text: `positioned`, in a box of their own at `area`
// (whole pixels); otherwise into the open element (a table cell), which
// takes the text's font. A linked run is written inside a link of its own
// (`runLinks`), in the run's colour and decoration. 1 ok.
// With `framed`, only its characters, in its box (`area` is not used).
int32_t WriteTextBox(lm::ObjectRef object, const lm::Rect32& area, const HtmlLink& link, const RunLinkOf& runLinks,
                     lm::exportkit::MarkupNode& root, lm::exportkit::FontFamilies& fonts, bool positioned = true,
                     const FramedBox* framed = nullptr);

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

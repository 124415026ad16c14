#include "page_separators.h"

#include <span>

#include "fontstyler_ids.h"
#include "palettekit/frame3d.h"
#include "palettekit/lines.h"

namespace lm::fontstyler {
namespace {

enum class Text : uint8_t { kAny, kSingleByte, kDoubleByte };

struct SeparatorLine {
  int16_t h1, v1, h2, v2;  // the end point is not drawn, as a pen's line ends
  Text text = Text::kAny;
};

// For each group a short tick at x = 3 and a line from its label rightwards.
constexpr SeparatorLine kCharacterLines[] = {
    {3, 18, 3, 31},
    {3, 31, 58, 31, Text::kSingleByte},
    {3, 31, 14, 31, Text::kDoubleByte},
    {33, 31, 42, 31, Text::kDoubleByte},
    {33, 49, 188, 49},
    {3, 58, 3, 85},
    {4, 65, 42, 65},
    {3, 85, 64, 85},
    {52, 103, 188, 103},
    {3, 111, 3, 119},
    {3, 119, 27, 119},
    {55, 141, 188, 141},
    {3, 151, 3, 160},
    {3, 160, 27, 160},
    {66, 181, 188, 181},
    {3, 189, 3, 198},
    {3, 198, 18, 198},
};
constexpr SeparatorLine kParagraphLines[] = {
    {3, 20, 3, 59},    {4, 38, 100, 38},   {3, 59, 40, 59},    {30, 87, 188, 87}, {3, 95, 3, 185},
    {4, 102, 30, 102}, {50, 110, 50, 137}, {51, 137, 90, 137}, {4, 163, 55, 163}, {3, 185, 55, 185},
};

// A tick beside the three indent rows with a line under them, and the same
// around the two drop cap rows; the object wrap row between stands alone.
constexpr SeparatorLine kIndentLines[] = {
    {3, 4, 3, 62},
    {3, 61, 136, 61},
    {3, 94, 3, 134},
    {3, 133, 164, 133},
};
// The letter and the word fields bracketed on their labels' left (x = 50),
// and the widow and orphan row marked on the page's left edge.
constexpr SeparatorLine kSpacingLines[] = {
    {50, 18, 50, 71}, {50, 18, 54, 18},   {50, 70, 54, 70}, {50, 88, 50, 141},
    {50, 88, 54, 88}, {50, 140, 54, 140}, {2, 158, 2, 175},
};

std::span<const SeparatorLine> LinesOf(int16_t page) {
  if (page == kCharacterPage) return kCharacterLines;
  if (page == kParagraphPage) return kParagraphLines;
  if (page == kIndentPage) return kIndentLines;
  if (page == kSpacingPage) return kSpacingLines;
  return {};
}

}  // namespace

void DrawPageSeparators(void* target, int16_t page, bool doubleByte) {
  if (target == nullptr) return;
  const Text skipped = doubleByte ? Text::kSingleByte : Text::kDoubleByte;
  for (const SeparatorLine& line : LinesOf(page)) {
    if (line.text == skipped) continue;
    palettekit::DrawLineRgb(static_cast<platform::HDC>(target), Point16{line.v1, line.h1}, Point16{line.v2, line.h2},
                            nullptr, palettekit::kHostButtonShadow);
  }
}

}  // namespace lm::fontstyler

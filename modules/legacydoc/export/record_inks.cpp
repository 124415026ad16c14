#include "export/record_inks.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "objects/patterns.h"
#include "sdk/byte_order.h"
#include "sdk/color_records.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

// A pattern ink: its 8 rows, then the foreground and background colours and the transfer mode.
constexpr uint32_t kColorsAt = 8;
constexpr uint32_t kModeAt = 20;
constexpr int16_t kCopyMode = 8;
// The patterns a saved document holds: the writer stores this many whole
// entries of the built-in table.
constexpr int32_t kSavedPatterns = int32_t((kStoredPatternBytes - 2) / 8);
constexpr uint8_t kSolidPattern = 1;
constexpr uint8_t kBackgroundPattern = 20;

RGBColor16 RgbAt(const uint8_t* p) { return {LoadLE16(p), LoadLE16(p + 2), LoadLE16(p + 4)}; }

bool Same(const RGBColor16& a, const RGBColor16& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The number of `rows` in the table the saved file holds, 0 when it has none.
uint8_t StoredPatternNumber(const uint8_t* rows) {
  for (int32_t n = 1; n <= kSavedPatterns; ++n)
    if (std::memcmp(DocumentPatterns() + 2 + (n - 1) * 8, rows, 8) == 0) return uint8_t(n);
  return 0;
}

RGBColor16 Mean(const RGBColor16& fore, const RGBColor16& back, int ones) {
  const auto mix = [ones](uint16_t f, uint16_t b) {
    return uint16_t((uint32_t(f) * ones + uint32_t(b) * (64 - ones)) / 64);
  };
  return {mix(fore.red, back.red), mix(fore.green, back.green), mix(fore.blue, back.blue)};
}

InkLook PatternLook(InkRef ink) {
  const auto* data = static_cast<const uint8_t*>(Host().GetInkData(ink));
  if (data == nullptr || Host().GetInkDataSize(ink) < kModeAt + 2) return {InkLook::kOther};
  InkLook look{InkLook::kMixed, RgbAt(data + kColorsAt), RgbAt(data + kColorsAt + 6)};
  look.mode = int16_t(LoadLE16(data + kModeAt));
  int ones = 0;
  for (int row = 0; row < 8; ++row) ones += std::popcount(data[row]);
  // One colour drawn plainly is that colour.
  if (look.mode == kCopyMode && (ones == 0 || ones == 64)) return PlainLook(ones == 0 ? look.back : look.fore);
  look.pattern = StoredPatternNumber(data);
  if (look.pattern == 0) return PlainLook(Mean(look.fore, look.back, ones));
  return look;
}

}  // namespace

InkLook PlainLook(const RGBColor16& color) { return {InkLook::kPlain, color, color}; }

InkLook LookOfInk(InkRef ink) {
  const uint32_t type = ink == kNoInk ? 0 : Host().GetInkType(ink);
  if (type == 0) return {};
  if (type == kInkPattern) return PatternLook(ink);
  if (type != kInkSolid) return {InkLook::kOther};
  const auto* color = static_cast<const ColorRecord*>(Host().GetInkData(ink));
  if (color == nullptr) return {InkLook::kOther};
  RGBColor16 rgb{};
  Host().GetColorRGB(color, &rgb);
  return PlainLook(rgb);
}

void ApplyInkLooks(const InkLook& pen, const InkLook& fill, ObjectRecord& r) {
  // The fill first: a pattern takes both colours, one colour the background.
  bool pairTaken = false, backTaken = false;
  switch (fill.kind) {
    case InkLook::kNone: r.fillPattern = 0; break;
    case InkLook::kOther: break;
    case InkLook::kPlain:
      r.fillPattern = kBackgroundPattern;
      r.backColor = fill.fore;
      backTaken = true;
      break;
    case InkLook::kMixed:
      r.fillPattern = fill.pattern;
      r.foreColor = fill.fore;
      r.backColor = fill.back;
      r.mode = uint8_t(fill.mode);
      pairTaken = backTaken = true;
      break;
  }
  switch (pen.kind) {
    case InkLook::kNone: r.penPattern = 0; break;
    case InkLook::kOther: break;
    case InkLook::kPlain:
      if (pairTaken && Same(pen.fore, r.backColor) && !Same(pen.fore, r.foreColor)) {
        r.penPattern = kBackgroundPattern;
      } else {
        r.penPattern = kSolidPattern;
        if (!pairTaken) r.foreColor = pen.fore;
      }
      break;
    case InkLook::kMixed:
      r.penPattern = pen.pattern;
      if (pairTaken) break;
      r.foreColor = pen.fore;
      if (!backTaken) r.backColor = pen.back;
      r.mode = uint8_t(pen.mode);
      break;
  }
}

}  // namespace lm::legacydoc

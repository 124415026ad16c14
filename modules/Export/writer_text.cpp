// Text as kit text elements: the attributes of the drawing state's text,
// the font names the formats expect, and the pen moved on as the host would.
#include <algorithm>
#include <cstring>

#include "attributes.h"
#include "checks.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "sdk/procs/fonts_types.h"
#include "sdk/procs/maths_types.h"
#include "shell/module_globals.h"
#include "text_output.h"

namespace lm::exporter {

FontNameCache gFontNameCache;

namespace {

constexpr double kHeightOfSize = 0.7270083605961469;
constexpr size_t kLineBuffer = 512;

// A length-prefixed name of the host's (up to 255 characters and its
// length byte) fills the whole buffer, so every name buffer has 256 bytes.
using NameBuffer = char[kFontNameSize];

FixedPoint Mapped(FixedPoint point, const DrawState& state) {
  if (state.transformed != 0) Host().UntransformFixedPoint(&point, &state.objectMatrix);
  return point;
}

// The text attributes with the colour in the form of the colour mode.
void SendTextAttributes(double height, double aspect, const ColorRecord& colour, int8_t style, const char* name) {
  const Rgb16 direct = RgbOf(colour);
  int16_t index = 0;
  Cmyk16 cmyk{};
  uint16_t model = 0;
  if (gColorMode == filterkit::kColourModeIndexed) index = FindColorIndex(direct.red, direct.green, direct.blue);
  if (gColorMode == filterkit::kColourModeByModel && IsCmyk(colour)) {
    cmyk = CmykOf(colour);
    model = 1;
  }
  SetTextAttributes(height, aspect, index, &direct, &direct, &cmyk, model, style, name);
}

}  // namespace

void RemoveSpaces(char* name) {
  char scratch[kFontNameSize] = {};
  size_t out = 0;
  for (const char* c = name; *c != '\0' && out + 1 < sizeof scratch; ++c)
    if (*c != ' ') scratch[out++] = *c;
  std::memcpy(name, scratch, out + 1);
}

void SpacesToHyphens(char* name) {
  for (char* c = name; *c != '\0'; ++c)
    if (*c == ' ') *c = '-';
}

void ClearFontNameCache() {
  gFontNameCache.font = -1;
  gFontNameCache.style = 0;
  gFontNameCache.name[0] = '\0';
}

void ExportFontName(int16_t font, int16_t style, char* out) {
  if (font == gFontNameCache.font && style == gFontNameCache.style) {
    std::memcpy(out, gFontNameCache.name, kFontNameSize);
    return;
  }
  gFontNameCache.font = font;
  gFontNameCache.style = style;
  std::memset(out, 0, kFontNameSize);
  const int16_t technology = Host().GetFontTechnology(font);
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  if (gExportDialect == kDialectIllustrator && technology == kFontTechnologyType1) {
    Host().GetPostScriptFontName(bytes, font, style);
  } else {
    Host().GetFontName(font, bytes);
  }
  Host().ToNulTerminatedString(out);
  out[kFontNameSize - 1] = '\0';
  if (gExportDialect != kDialectIllustrator) {
    if (technology == kFontTechnologyType1) SpacesToHyphens(out);
    if (technology == kFontTechnologyTrueType) RemoveSpaces(out);
  }
  std::memcpy(gFontNameCache.name, out, kFontNameSize);
}

int32_t CExInsoFilt::BeginText() { return 1; }
int32_t CExInsoFilt::EndText() { return 1; }

// A run's style reaches the kit before its text: the face, weight and colour
// of a run change there even when its size does not.
int32_t CExInsoFilt::SetTextStyle(const void* run, const void*) {
  const auto* style = static_cast<const TextRunStyleRecord*>(run);
  if (style == nullptr || style->recordSize != sizeof(TextRunStyleRecord)) {
    EXPORT_REPORT("run->recordSize == sizeof(TextRunStyleRecord)");
    return -1;
  }
  textSize = style->size;
  const double height = double(style->size) * kHeightOfSize;
  textHeight = int32_t(height);
  const auto ratio = [](int16_t numerator, int16_t denominator) {
    return denominator != 0 && numerator != 0 ? double(numerator) / double(denominator) : 1.0;
  };
  const double aspect = ratio(style->scaleNumerator[0], style->scaleDenominator[0]) /
                        ratio(style->scaleNumerator[1], style->scaleDenominator[1]);

  // A run without a solid ink of its own is drawn in the object's fill.
  const DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  ColorRecord colour = state.fillColor;
  if (style->ink != kNoInk && Host().GetInkType(style->ink) == kInkSolid &&
      Host().GetInkDataSize(style->ink) >= sizeof(ColorRecord)) {
    std::memcpy(&colour, Host().GetInkData(style->ink), sizeof colour);
  }
  NameBuffer name = {};
  ExportFontName(style->font, style->styleBits, name);
  SendTextAttributes(height, aspect, colour, int8_t(style->styleBits), name);
  return 0;
}

int32_t CExInsoFilt::DrawTextLine(void*, int16_t dx, int16_t dy, const char* text, int32_t length, Fixed advance,
                                  int32_t verb, int32_t flags) {
  if (text == nullptr || length <= 0) return 1;
  // The line starts at the drawing state's pen, where the host's own text
  // drawing starts it (the host sets it before each run).
  DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  if (dx != 0 || dy != 0) state.penLocation = {Fixed(dy) << 16, Fixed(dx) << 16};
  // The host puts the run's paint bits in the last word.
  const int32_t paint = verb != 0 ? verb : flags;

  const FixedPoint origin = Mapped({0, 0}, state);
  const FixedPoint up = Mapped({-1000 << 16, 0}, state);
  const FixedPoint base = Mapped({0, 1000 << 16}, state);
  const int16_t vectors[4] = {int16_t((up.v - origin.v) / 65536), int16_t((up.h - origin.h) / 65536),
                              int16_t((base.v - origin.v) / 65536), int16_t((base.h - origin.h) / 65536)};
  SetTextOrientation(vectors);

  NameBuffer name = {};
  ExportFontName(state.font, int16_t(state.textStyle), name);

  const ColorRecord& colour = (paint & kVerbFill) != 0 ? state.fillColor : state.penColor;
  const double height = FixedToDouble(state.fontSize) * kHeightOfSize;
  const double scaleH = state.textScaleH != 0 ? FixedToDouble(state.textScaleH) : 1.0;
  const double scaleV = state.textScaleV != 0 ? FixedToDouble(state.textScaleV) : 1.0;
  SendTextAttributes(height, scaleV / scaleH, colour, int8_t(state.textStyle & 0xFF), name);

  // A line longer than the buffer goes out in pieces, none written past it.
  const FixedPoint at = Mapped(state.penLocation, state);
  char line[kLineBuffer];
  const size_t total = strnlen(text, size_t(length));
  for (size_t done = 0; done < total;) {
    const size_t n = std::min(total - done, kLineBuffer - 1);
    std::memcpy(line, text + done, n);
    line[n] = '\0';
    done += n;
    WriteText(at.h, at.v, done >= total, line);
  }
  state.penLocation.h += advance;
  return 1;
}

}  // namespace lm::exporter

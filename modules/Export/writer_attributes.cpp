// The host's pen and fill as kit line, edge and interior attributes.
#include <cstdlib>

#include "attributes.h"
#include "checks.h"
#include "fills.h"
#include "insofilt.h"
#include "sdk/procs/maths_types.h"
#include "shell/module_globals.h"

namespace lm::exporter {

using namespace filterkit;

namespace {

constexpr uint32_t kTextureCode = 0x54585552;   // 'TXUR'
constexpr uint32_t kPatternCode = 0x50415453;   // 'PATS'
constexpr uint32_t kGradientCode = 0x4F62466C;  // 'ObFl'
constexpr uint32_t kHatchCode = 0x68746368;     // 'htch'
constexpr Fixed kDotLimit = 0x40000;            // dashes shorter than 4 points are dots

int16_t CheckedIndex(const Rgb16& rgb) {
  const int16_t index = FindColorIndex(rgb.red, rgb.green, rgb.blue);
  EXPORT_CHECK(index >= 0 && index <= 255, "colorIndex >=0 && colorIndex <= 255");
  return index;
}

void SendLineColour(const ColorRecord& colour, bool lineObj) {
  switch (gColorMode) {
    case kColourModeIndexed: SetLineColourIndex(CheckedIndex(RgbOf(colour)), lineObj); break;
    case kColourModeDirect: {
      const Rgb16 rgb = RgbOf(colour);
      SetLineColourRGB(&rgb, lineObj);
      break;
    }
    case kColourModeByModel:
      if (IsCmyk(colour)) {
        const Cmyk16 cmyk = CmykOf(colour);
        SetLineColourModelCMYK(&cmyk, lineObj);
      } else {
        const Rgb16 rgb = RgbOf(colour);
        SetLineColourModelRGB(&rgb, lineObj);
      }
      break;
    default: break;
  }
}

KitColour Direct(const Rgb16& c) { return DirectColour(High(c.red), High(c.green), High(c.blue)); }

// Whole points of a 16.16 pen size, as the width the kit takes.
int16_t PenWidth(Fixed width, Fixed height) {
  const int32_t sum = (width >> 16) + (height >> 16);
  int32_t half = sum / 2;
  if (half == 0 && (width != 0 || height != 0)) half = 1;
  return int16_t(half);
}

// Whether the verb's fill (or paint) takes an ink of the kind.
template <typename Test>
bool FillKind(int32_t verb, const DrawState& state, Test test) {
  if ((verb & kVerbFill) != 0 && test(state.fillInkKind)) return true;
  return (verb & kPaintVerb) != 0 && test(state.penInkKind);
}

}  // namespace

const DrawState& CurrentDrawState() { return *ModuleHostGlobals->hostContext->drawState; }

Rgb16 RgbOf(const ColorRecord& colour) {
  RGBColor16 rgb{};
  Host().GetColorRGB(&colour, &rgb);
  return {rgb.red, rgb.green, rgb.blue};
}

bool IsCmyk(const ColorRecord& colour) { return Host().GetColorModel(&colour) == kColorModelCMYK; }

Cmyk16 CmykOf(const ColorRecord& colour) {
  CMYKColor16 cmyk{};
  Host().GetColorCMYK(&colour, &cmyk);
  return {cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black};
}

KitColour KitColourOf(const ColorRecord& colour) {
  switch (gColorMode) {
    case kColourModeIndexed: return IndexColour(CheckedIndex(RgbOf(colour)));
    case kColourModeDirect: return Direct(RgbOf(colour));
    case kColourModeByModel: return IsCmyk(colour) ? ModelCmyk(CmykOf(colour)) : ModelRgb(RgbOf(colour));
    default: return KitColour{};
  }
}

KitColour FallbackWhite() {
  const Rgb16 white{0xFFFF, 0xFFFF, 0xFFFF};
  switch (gColorMode) {
    case kColourModeIndexed: return IndexColour(FindColorIndex(white.red, white.green, white.blue));
    // A direct colour means nothing to a kit that reads colours by model.
    case kColourModeByModel: return ModelRgb(white);
    default: return Direct(white);
  }
}

InkSource InkOfVerb(int32_t verb) {
  const DrawState& state = CurrentDrawState();
  if ((verb & kVerbFill) != 0) return {uint32_t(state.fillInkKind), state.fillInk};
  return {uint32_t(state.penInkKind), state.penInk};
}

uint16_t ColorDistance(uint16_t dRed, uint16_t dGreen, uint16_t dBlue) {
  uint16_t most = dRed > dGreen ? dRed : dGreen;
  return most > dBlue ? most : dBlue;
}

int16_t FindColorIndex(uint16_t red, uint16_t green, uint16_t blue) {
  if (gColorMode == kColourModeDirect) {
    EXPORT_REPORT("0");
    return 0;
  }
  EXPORT_CHECK(gLMColorTable != nullptr, "gLMColorTable");
  EXPORT_CHECK(gLMNumColors >= 1 && gLMNumColors <= 256, "(gLMNumColors >= 1) && (gLMNumColors <= 256)");
  if (gLMColorTable == nullptr || gLMNumColors < 1 || gLMNumColors > 256) return 0;
  int32_t best = 0;
  uint16_t bestDistance = 0xFFFF;
  int32_t bestSum = 0x7FFFFFFF;
  for (int32_t i = 0; i < gLMNumColors; ++i) {
    const RGBColor16& entry = gLMColorTable[i];
    const auto dr = uint16_t(std::abs(int32_t(entry.red) - red));
    const auto dg = uint16_t(std::abs(int32_t(entry.green) - green));
    const auto db = uint16_t(std::abs(int32_t(entry.blue) - blue));
    const uint16_t distance = ColorDistance(dr, dg, db);
    if (distance == 0) return int16_t(i);
    const int32_t sum = int32_t(dr) + dg + db;
    if (i == 0 || distance < bestDistance || (distance == bestDistance && sum < bestSum)) {
      best = i;
      bestDistance = distance;
      bestSum = sum;
    }
  }
  // The unmatched colour joins the table while it has room; the kit learns
  // the new entry at once, so every index sent is one it knows, and later
  // lookups of the colour find it exactly.
  if (gLMNumColors < 256 && gKitInterface != nullptr) {
    const int32_t index = gLMNumColors++;
    gLMColorTable[index] = {red, green, blue};
    uint8_t cells[12] = {};
    StoreLE32(cells, High(red));
    StoreLE32(cells + 4, High(green));
    StoreLE32(cells + 8, High(blue));
    KitTable().CColourTable(KitHandle(), int16_t(index), 1, cells);
  }
  return int16_t(best);
}

int16_t DashToLineType(const DashRecord& dash) {
  const int32_t n = dash.count;
  if (n == 0) return 1;
  if (n == 2) {
    if (dash.lengths[0] < kDotLimit) return 3;
    return dash.lengths[0] == dash.lengths[1] ? 9 : 2;
  }
  if (n == 4) return 4;
  if (n == 6) return 5;
  return n > 6 ? 5 : 2;
}

void SetPenEnds(int32_t cap, int32_t join, bool lineObj) {
  const ExportTable& t = KitTable();
  if (lineObj) {
    t.CLineCap(KitHandle(), int16_t(cap));
    t.CLineJoin(KitHandle(), int16_t(join));
  } else {
    t.CLineCap(KitHandle(), 1);
    t.CLineJoin(KitHandle(), int16_t(join));
    t.CEdgeJoin(KitHandle(), int16_t(join));
  }
}

void SetInteriorStyle(int32_t style) { KitTable().CInteriorStyle(KitHandle(), style); }
void SetFillColour(const KitColour& colour) { KitTable().CFillColour(KitHandle(), &colour); }
void SetAuxColour(const KitColour& colour) { KitTable().CAuxiliaryColour(KitHandle(), &colour); }
void SetTransparency(int32_t flag) { KitTable().CTransparency(KitHandle(), flag != 0 ? 1 : 0); }

void SetFillReferencePoint(Fixed x, Fixed y) {
  const KitPoint point = MakePoint(RoundCoordinate(x), RoundCoordinate(y));
  KitTable().CFillReferencePoint(KitHandle(), &point);
}

void WriteAttribute(int32_t verb, bool lineObj) {
  EXPORT_CHECK(verb != 0, "verb");
  if (gPRS != 0) return;  // the outline of a clipping region takes no attributes
  const DrawState& state = CurrentDrawState();
  if ((verb & kVerbFrame) != 0) {
    if (!lineObj) SetEdgeVisibility(1);
    SetLineType(state.dashOn != 0 ? DashToLineType(state.dash) : int16_t(1), lineObj);
    SetLineWidth(PenWidth(state.penWidth, state.penHeight), lineObj);
    SendLineColour(state.penColor, lineObj);
    SetPenEnds(state.penCap, state.penJoin, lineObj);
  } else if (lineObj) {
    SetLineWidth(0, true);
  } else {
    SetEdgeVisibility(0);
  }
  if ((verb & (kVerbFill | kPaintVerb)) == 0) {
    if (!lineObj) SetInteriorStyle(kInteriorEmpty);
    return;
  }
  EXPORT_CHECK(!lineObj, "! lineObj");
  const bool fill = (verb & kVerbFill) != 0;
  if (FillKind(verb, state, [](int32_t kind) { return kind == 1; })) {
    SetInteriorStyle(kInteriorSolid);
    SetFillColour(KitColourOf(fill ? state.fillColor : state.penColor));
    return;
  }
  if (FillKind(verb, state, [](int32_t kind) { return uint32_t(kind) == kGradientCode; })) {
    SetInteriorStyle(gExportDialect == kDialectIllustrator ? kInteriorGradient : kInteriorInterpolated);
    WriteGradientFill(verb);
    return;
  }
  if (FillKind(verb, state, [](int32_t kind) { return uint32_t(kind) == kHatchCode; })) {
    WriteHatchFill(verb);
    return;
  }
  if (FillKind(verb, state,
               [](int32_t kind) { return uint32_t(kind) == kTextureCode || uint32_t(kind) == kPatternCode; })) {
    if (WriteTextureFill(verb) != 0) return;
    SetFillColour(FallbackWhite());
    SetInteriorStyle(kInteriorPattern);
    return;
  }
  SetInteriorStyle(kInteriorSolid);
  SetFillColour(FallbackWhite());
}

}  // namespace lm::exporter

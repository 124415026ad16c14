// Text runs drawn glyph by glyph for writers that keep each glyph's outline
// once: the host outlines every distinct glyph of a page a single time, and
// the writer places it wherever it shows.
#include <cstring>
#include <tuple>

#include "exportkit/export_driver.h"
#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "sdk/fixed.h"

namespace lm::exportkit {
namespace {

DrawState& GlyphRunsState() { return *ModuleHostGlobals->hostContext->drawState; }

}  // namespace

bool GlyphKey::operator<(const GlyphKey& o) const {
  return std::tie(font, style, code, size, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]) <
         std::tie(o.font, o.style, o.code, o.size, o.matrix[0], o.matrix[1], o.matrix[2], o.matrix[3], o.matrix[4],
                  o.matrix[5]);
}

int32_t ExFilter::DrawRunByGlyphs(TextRunProc host, void* context, int16_t h, int16_t v, const char* text,
                                  int32_t length, Fixed advance, int32_t word, int32_t flags) {
  const int32_t paint = flags & (kPathFill | kPathPenFill);
  if (host == nullptr || text == nullptr || length <= 0 || paint == 0 || (flags & (kPathStroke | kPathClip)) != 0 ||
      advance != 0 || Host().CurrentFontIsDoubleByte() != 0)
    return 0;
  DrawState& s = GlyphRunsState();
  const Fixed penH = h != 0 || v != 0 ? Fixed(h) << 16 : s.penLocation.h;
  const Fixed penV = h != 0 || v != 0 ? Fixed(v) << 16 : s.penLocation.v;
  TransformRecord t{};
  const Matrix* m = OutputMatrix(t);
  const Matrix identity = kIdentityMatrix;
  const Matrix& map = m != nullptr ? *m : identity;
  GlyphKey key{s.font,
               static_cast<uint8_t>(s.textStyle),
               0,
               s.fontSize,
               {map.m[0], map.m[1], map.m[3], map.m[4], map.m[6], map.m[7]}};
  // The run's own font, style and size, as the drawing state holds them.
  const TextRunStyle style{s.font, static_cast<int16_t>(s.textStyle), s.fontSize};
  DrawPortProcs& port = LmGate::HostPort();
  const int32_t mode = PaintModeFromFlags(paint, 0);
  Fixed x = 0;
  int32_t ok = 1;
  for (int32_t i = 0; i < length; ++i) {
    key.code = static_cast<uint8_t>(text[i]);
    auto found = glyphs_.find(key);
    if (found == glyphs_.end()) {
      // The outline at the origin: the paths the host draws now are the glyph's.
      const int32_t glyph = BeginGlyph(key);
      port.SetPenLocation(0, 0);
      host(context, 0, 0, text + i, 1, 0, word, flags);
      EndGlyph();
      found = glyphs_.emplace(key, glyph).first;
    }
    // The pen's place under the transformation, without its translation
    // (which the outline holds).
    const double ph = FixedToDouble(penH + x), pv = FixedToDouble(penV);
    SetPaintForMode(mode);
    if (PlaceGlyph(found->second, map.m[0] * ph + map.m[3] * pv, map.m[1] * ph + map.m[4] * pv) == 0) ok = 0;
    x += Host().MeasureTextRun(text + i, 1, &style);
  }
  // The pen ends where the host's own drawing of the run would leave it.
  port.SetPenLocation(penH + x, penV);
  return ok != 0 ? 1 : 0;
}

}  // namespace lm::exportkit

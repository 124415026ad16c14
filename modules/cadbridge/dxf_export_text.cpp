#include "dxf_export_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dxf_export_groups.h"
#include "dxf_export_shapes.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_geometry.h"
#include "dxf_state.h"
#include "sdk/fixed.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/fonts_types.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr size_t kTextRunLimit = 255;

// The rotation the object's matrix gives its text, in tenths of a degree
// counter-clockwise (the page's vertical axis points down).
int16_t RotationWord(const DrawState& s) {
  if (s.transformed == 0) return 0;
  const double degrees = -std::atan2(s.objectMatrix.m[1], s.objectMatrix.m[0]) * 180.0 / M_PI;
  return int16_t(std::lround(degrees * 10.0));
}

std::string FontNameOf(int16_t font) {
  uint8_t name[256] = {};
  Host().GetFontName(font, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

}  // namespace

int16_t WriteText(std::string_view text, const TextPlacement& place, std::string_view font) {
  std::string value(text.substr(0, std::min(text.size(), kTextRunLimit)));
  // A group value is one line of the file.
  std::replace_if(
      value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
  FixedPoint at = place.pen;
  const int16_t justification = place.justification == -1 ? 2 : place.justification == 1 ? 1 : 0;
  if (place.justification == -1) at.h += IntToFixed(1);
  const Fixed angle = DoubleToFixed(place.rotation / 10.0);
  int16_t s = WriteTextGroup(0, "TEXT");
  if (s == kStatusOk) s = WriteTextGroup(8, ExportState().layerName);
  if (s == kStatusOk) s = WriteShortGroup(62, EntityColor(true));
  if (s == kStatusOk) s = WriteDocPointGroups(PlacedPoint(at), 0);
  if (s == kStatusOk) s = WriteFixedGroup(40, FixedToUnits(place.height));
  if (s == kStatusOk && justification != 0) s = WriteShortGroup(72, justification);
  if (s == kStatusOk) s = WriteTextGroup(1, value);
  if (s == kStatusOk) s = WriteFixedGroup(50, angle);
  if (s == kStatusOk) s = WriteTextGroup(7, MakeStyleName(font));
  if (s == kStatusOk) s = WriteTextGroup(999, font);
  return KeepExportError(s);
}

int32_t HookDrawTextRun(void*, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t,
                        int32_t) {
  if (text == nullptr || length <= 0 || text[length - 1] == '\r') return 0;
  DrawState& s = *ModuleHostGlobals->hostContext->drawState;
  if (h != 0 || v != 0) s.penLocation = {IntToFixed(v), IntToFixed(h)};
  const size_t kept = std::min(size_t(length), kTextRunLimit);
  const TextRunStyle style{s.font, int16_t(s.textStyle), s.fontSize};
  const Fixed width = advance != 0 ? advance : Host().MeasureTextRun(text, int32_t(kept), &style);
  TextPlacement place;
  place.pen = {s.penLocation.v, s.penLocation.h - 1};
  place.width = width;
  place.rotation = RotationWord(s);
  FontMetrics metrics{};
  Host().GetFontMetrics(&metrics);
  place.height = IntToFixed(metrics.ascent);
  s.penLocation.h += width;
  WriteText(std::string_view(text, kept), place, FontNameOf(s.font));
  return 0;
}

}  // namespace lm::cadbridge

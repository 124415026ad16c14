#include "dxf_export_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dxf_export_groups.h"
#include "dxf_export_shapes.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_geometry.h"
#include "dxf_state.h"
#include "platform/codepage.h"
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

// The file's text is in code page 1252: a run in another script's face
// (its own single-byte code page) or in a family's Unicode face (UTF-8) has
// its characters past ASCII written as the \\U+XXXX escapes readers turn
// back into them; a character past U+FFFF, which they cannot name, as "?",
// and a stray byte as U+FFFD.
std::string CharactersOf(std::string_view text, std::string_view font) {
  const platform::FontScript* script = platform::ScriptOfFontName(font);
  if (script == nullptr) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    char32_t c = static_cast<unsigned char>(text[i]);
    if (script->codePage == platform::CP_UTF8) {
      c = platform::Utf8CharAt(text, i, length);
    } else if (c >= 0x80) {
      platform::WCHAR wide = 0xFFFD;
      platform::MultiByteToWideChar(script->codePage, 0, text.data() + i, 1, &wide, 1);
      c = wide;
    }
    char escape[12] = {char(c), 0};
    if (c > 0xFFFF) {
      escape[0] = '?';
    } else if (c >= 0x80) {
      std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(c));
    }
    // A value is cut at the limit between characters, never inside an escape.
    if (out.size() + std::strlen(escape) > kTextRunLimit) break;
    out += escape;
    i += size_t(length);
  }
  return out;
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
  const std::string font = FontNameOf(s.font);
  WriteText(CharactersOf(std::string_view(text, kept), font), place, font);
  return 0;
}

}  // namespace lm::cadbridge

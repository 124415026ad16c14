// Advances, line heights and glyph outlines of the host's fonts, in points
// (one em is `size` points), unhinted.
#include <algorithm>
#include <cmath>

#include "host/fonts.h"
#include "host/text.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace lm::host {
namespace {

std::vector<uint32_t> CodePoints(platform::UINT codePage, std::string_view text) {
  std::vector<uint32_t> out;
  if (text.empty()) return out;
  const int n = platform::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::u16string wide(size_t(std::max(n, 0)), u'\0');
  if (n > 0) platform::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), n);
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t c = wide[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<ShapedGlyph> Fonts::Shape(int16_t number, int16_t style, double size, std::string_view text) const {
  std::vector<ShapedGlyph> out;
  const std::shared_ptr<const OpenedFace> opened = Opened(number, style);
  const platform::FontFace* face = opened->face.get();
  if (face == nullptr) return out;
  const FontEntry* entry = Find(Substitute(number));
  const bool doubleByte = entry != nullptr && entry->doubleByte;
  // A font that is not installed is drawn by its substitute, in its own code page.
  const FontEntry* own = Find(number);
  const platform::UINT codePage = own != nullptr ? own->codePage : 1252;
  const double scale = size / double(face->UnitsPerEm());
  double x = 0;
  auto add = [&](uint32_t c, uint32_t glyph, int advance) {
    ShapedGlyph g;
    g.codePoint = c;
    g.glyph = glyph;
    g.x = x;
    g.advance = advance * scale;
    x += g.advance;
    out.push_back(g);
  };
  // Plain ASCII is the same in the single-byte code pages and in Unicode, and its
  // glyphs were read when the face opened.
  if (!doubleByte && std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; })) {
    out.reserve(text.size());
    for (const char c : text) add(uint8_t(c), opened->glyphs[uint8_t(c)], opened->advances[uint8_t(c)]);
    return out;
  }
  if (opened->symbols) {
    for (const char c : text) {
      const uint32_t code = platform::SymbolCodePoint(*face, uint8_t(c));
      const uint32_t glyph = face->GlyphIndex(code);
      add(code, glyph, face->Advance(glyph));
    }
    return out;
  }
  // A UTF-8 run's characters are read here, one for each character the
  // layout counts (text::CharLength), a stray byte as the missing glyph.
  if (codePage == platform::CP_UTF8) {
    for (size_t i = 0; i < text.size();) {
      int32_t length = 0;
      const char32_t c = platform::Utf8CharAt(text, i, length);
      const uint32_t glyph = c == text::kStrayByte && length == 1 ? 0 : face->GlyphIndex(c);
      add(c, glyph, face->Advance(glyph));
      i += size_t(length);
    }
    return out;
  }
  for (uint32_t c : CodePoints(doubleByte ? 932 : codePage, text)) {
    const uint32_t glyph = face->GlyphIndex(c);
    add(c, glyph, face->Advance(glyph));
  }
  return out;
}

double Fonts::Advance(int16_t number, int16_t style, double size, std::string_view text) const {
  double width = 0;
  for (const ShapedGlyph& g : Shape(number, style, size, text)) width += g.advance;
  return width;
}

double Fonts::LineHeight(int16_t number, int16_t style, double size) const {
  const std::shared_ptr<platform::FontFace> face = OpenFace(number, style);
  if (face == nullptr) return 0;
  return double(face->Ascent() + face->Descent()) * size / double(face->UnitsPerEm());
}

double Fonts::Ascent(int16_t number, int16_t style, double size) const {
  const std::shared_ptr<platform::FontFace> face = OpenFace(number, style);
  return face != nullptr ? double(face->Ascent()) * size / double(face->UnitsPerEm()) : 0;
}

platform::GlyphPath Fonts::GlyphOutline(int16_t number, int16_t style, double size, uint32_t glyph) const {
  const std::shared_ptr<platform::FontFace> face = OpenFace(number, style);
  return face != nullptr ? face->Outline(glyph, size) : platform::GlyphPath{};
}

}  // namespace lm::host

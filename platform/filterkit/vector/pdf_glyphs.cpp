#include "pdf_glyphs.h"

#include <GfxFont.h>
#include <fofi/FoFiTrueType.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdlib>

#include "platform/fonts.h"

namespace filterkit::detail {

struct GlyphOutlines::Library {
  FT_Library library = nullptr;
  Library() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Library() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// One embedded font program and how its codes find their glyphs.
struct GlyphOutlines::Font {
  std::vector<unsigned char> program;  // FreeType reads the face from it
  FT_Face face = nullptr;
  std::vector<int> codeToGlyph;  // a simple TrueType font's codes
  ~Font() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

namespace {

// A straight segment from the chain's end to `to`, as a cubic one.
void AppendLine(std::vector<Point>& chain, Point to) {
  const Point from = chain.back();
  chain.push_back({from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3});
  chain.push_back({from.x + 2 * (to.x - from.x) / 3, from.y + 2 * (to.y - from.y) / 3});
  chain.push_back(to);
}

// Closes the last chain with a straight segment back to its start.
void CloseLast(GlyphContours& contours) {
  if (!contours.empty() && contours.back().size() > 1 && !(contours.back().back() == contours.back().front()))
    AppendLine(contours.back(), contours.back().front());
}

// The glyph of a simple font's code: by the glyph name its encoding gives
// (Type 1 and CFF faces keep their names), else through the face's own
// character map.
FT_UInt NamedGlyph(FT_Face face, Gfx8BitFont& font, CharCode code) {
  char** names = font.getEncoding();
  if (code < 256 && names != nullptr && names[code] != nullptr && FT_HAS_GLYPH_NAMES(face)) {
    if (const FT_UInt glyph = FT_Get_Name_Index(face, names[code]); glyph != 0) return glyph;
  }
  return FT_Get_Char_Index(face, code);
}

// An outline in font units as closed cubic chains in ems, quadratic pieces
// raised to cubic ones.
struct Decomposer {
  GlyphContours contours;
  double scale = 1;
  Point last{};
  Point At(const FT_Vector* v) const { return {double(v->x) * scale, double(v->y) * scale}; }
};

int OutlineMoveTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  CloseLast(d->contours);
  d->contours.push_back({d->At(to)});
  return 0;
}
int OutlineLineTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  if (!d->contours.empty()) AppendLine(d->contours.back(), d->At(to));
  return 0;
}
int OutlineConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  if (d->contours.empty()) return 0;
  auto& chain = d->contours.back();
  const Point a = chain.back(), c = d->At(control), b = d->At(to);
  chain.push_back({a.x + 2 * (c.x - a.x) / 3, a.y + 2 * (c.y - a.y) / 3});
  chain.push_back({b.x + 2 * (c.x - b.x) / 3, b.y + 2 * (c.y - b.y) / 3});
  chain.push_back(b);
  return 0;
}
int OutlineCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  if (d->contours.empty()) return 0;
  auto& chain = d->contours.back();
  chain.push_back(d->At(c1));
  chain.push_back(d->At(c2));
  chain.push_back(d->At(to));
  return 0;
}

// An installed face's glyph outline as closed cubic chains.
GlyphContours ContoursOf(const platform::GlyphPath& path) {
  GlyphContours contours;
  for (const platform::OutlineSegment& segment : path) {
    const auto at = [&](int i) { return Point{segment.p[i].x, segment.p[i].y}; };
    switch (segment.kind) {
      case platform::OutlineSegment::kMove:
        CloseLast(contours);
        contours.push_back({at(0)});
        break;
      case platform::OutlineSegment::kLine:
        if (!contours.empty()) AppendLine(contours.back(), at(0));
        break;
      case platform::OutlineSegment::kCubic:
        if (!contours.empty()) contours.back().insert(contours.back().end(), {at(0), at(1), at(2)});
        break;
      case platform::OutlineSegment::kClose: CloseLast(contours); break;
    }
  }
  CloseLast(contours);
  std::erase_if(contours, [](const std::vector<Point>& chain) { return chain.size() < 7; });
  return contours;
}

// The glyph of `character` in the face of `family`, if it has one.
std::optional<GlyphContours> FaceGlyph(uint32_t character, const std::string& family, bool bold, bool italic) {
  const std::optional<platform::FaceLocation> location = platform::LocateFace(family, bold, italic);
  if (!location) return std::nullopt;
  const std::shared_ptr<platform::FontFace> face = platform::FontFace::Open(*location);
  const uint32_t glyph = face != nullptr ? face->GlyphIndex(character) : 0;
  if (glyph == 0) return std::nullopt;
  return ContoursOf(face->Outline(glyph, 1.0));
}

}  // namespace

std::optional<GlyphContours> GlyphOutlines::Installed(uint32_t character, const std::string& family, bool bold,
                                                      bool italic) {
  const auto key = std::make_tuple(character, family, bold, italic);
  if (const auto known = installed_.find(key); known != installed_.end()) return known->second;
  std::optional<GlyphContours> contours = FaceGlyph(character, family, bold, italic);
  if (!contours) {
    for (const std::string& other : platform::InstalledFamilies()) {
      if (other == family) continue;
      if ((contours = FaceGlyph(character, other, bold, italic))) break;
    }
  }
  return installed_.emplace(key, std::move(contours)).first->second;
}

GlyphOutlines::GlyphOutlines() : library_(std::make_unique<Library>()) {}
GlyphOutlines::~GlyphOutlines() = default;

std::optional<GlyphContours> GlyphOutlines::Outline(GfxFont& font, XRef* xref, CharCode code) {
  if (library_->library == nullptr || xref == nullptr || font.getType() == fontType3) return std::nullopt;
  Ref embedded{};
  if (!font.getEmbeddedFontID(&embedded)) return std::nullopt;
  const Ref id = *font.getID();
  auto at = fonts_.find({id.num, id.gen});
  if (at == fonts_.end()) {
    auto loaded = std::make_unique<Font>();
    if (auto program = font.readEmbFontFile(xref)) loaded->program = std::move(*program);
    if (loaded->program.empty() || FT_New_Memory_Face(library_->library, loaded->program.data(),
                                                      FT_Long(loaded->program.size()), 0, &loaded->face) != 0)
      loaded->face = nullptr;
    const GfxFontType type = font.getType();
    if (loaded->face != nullptr && !font.isCIDFont() && (type == fontTrueType || type == fontTrueTypeOT)) {
      if (auto tables = FoFiTrueType::make(loaded->program.data(), int(loaded->program.size()))) {
        int* map = static_cast<Gfx8BitFont&>(font).getCodeToGIDMap(tables.get());
        if (map != nullptr) loaded->codeToGlyph.assign(map, map + 256);
        std::free(map);
      }
    }
    at = fonts_.emplace(std::make_pair(id.num, id.gen), std::move(loaded)).first;
  }
  Font& entry = *at->second;
  if (entry.face == nullptr) return std::nullopt;
  FT_UInt glyph = 0;
  if (font.isCIDFont()) {
    // A CID font's code is its CID: a TrueType face maps it to a glyph
    // through the font's map (or takes it as one), a CFF face by itself.
    auto& cid = static_cast<GfxCIDFont&>(font);
    const int* map = cid.getCIDToGID();
    glyph = map != nullptr ? (code < cid.getCIDToGIDLen() ? FT_UInt(map[code]) : 0) : FT_UInt(code);
  } else if (!entry.codeToGlyph.empty()) {
    glyph = code < 256 ? FT_UInt(entry.codeToGlyph[code]) : 0;
  } else {
    glyph = NamedGlyph(entry.face, static_cast<Gfx8BitFont&>(font), code);
  }
  if (glyph == 0 || glyph >= FT_UInt(entry.face->num_glyphs)) return std::nullopt;
  if (FT_Load_Glyph(entry.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      entry.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return std::nullopt;
  Decomposer d;
  d.scale = 1.0 / (entry.face->units_per_EM > 0 ? entry.face->units_per_EM : 1000);
  const FT_Outline_Funcs funcs{&OutlineMoveTo, &OutlineLineTo, &OutlineConicTo, &OutlineCubicTo, 0, 0};
  if (FT_Outline_Decompose(&entry.face->glyph->outline, &funcs, &d) != 0) return std::nullopt;
  CloseLast(d.contours);
  std::erase_if(d.contours, [](const std::vector<Point>& chain) { return chain.size() < 7; });
  return std::move(d.contours);
}

}  // namespace filterkit::detail

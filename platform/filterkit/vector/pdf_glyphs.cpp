#include "pdf_glyphs.h"

#include <GfxFont.h>
#include <fofi/FoFiTrueType.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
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
  // The document face of the program, once registered: its family and
  // which glyph each of its characters finds (empty: not registered).
  bool registered = false;
  std::string documentFamily;
  std::map<uint32_t, uint32_t> characterGlyphs;
  ~Font() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

namespace {

constexpr size_t kMostNameLength = 31;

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

GlyphOutlines::Font* GlyphOutlines::Loaded(GfxFont& font, XRef* xref) {
  if (library_->library == nullptr || xref == nullptr || font.getType() == fontType3) return nullptr;
  Ref embedded{};
  if (!font.getEmbeddedFontID(&embedded)) return nullptr;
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
  return at->second->face != nullptr ? at->second.get() : nullptr;
}

uint32_t GlyphOutlines::GlyphOf(Font& entry, GfxFont& font, CharCode code) const {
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
  return glyph < FT_UInt(entry.face->num_glyphs) ? glyph : 0;
}

void GlyphOutlines::Register(Font& entry, GfxFont& font, const HostFace& standIn) {
  entry.registered = true;
  platform::DocumentFace face;
  // Every code the font has, as poppler reads it from a string: one byte
  // of a simple font, two of a CID font's (its code then the CID).
  const int bytes = font.isCIDFont() ? 2 : 1;
  for (uint32_t string = 0; string < (1u << (8 * bytes)); ++string) {
    const char text[2] = {char(bytes == 2 ? string >> 8 : string), char(string & 0xFF)};
    CharCode code = 0;
    const Unicode* u = nullptr;
    int length = 0;
    double dx = 0, dy = 0, ox = 0, oy = 0;
    if (font.getNextChar(text, bytes, &code, &u, &length, &dx, &dy, &ox, &oy) <= 0 || length <= 0) continue;
    const std::optional<uint32_t> character = HostCharacterOf(u, length);
    const uint32_t glyph = character ? GlyphOf(entry, font, code) : 0;
    // The first code that shows a character gives its glyph.
    if (glyph == 0 || !face.glyphs.emplace(*character, glyph).second) continue;
    // Each glyph as wide as the stand-in's character: the run's spacing,
    // which makes its length the file's, then holds for the stand-in too,
    // which is what draws the text once the document is saved and opened.
    std::string byte;
    AppendHostCharacters(byte, u, length);
    face.advances.emplace(glyph, HostAdvance(standIn, byte, 1.0));
  }
  if (face.glyphs.empty()) return;
  // A name of its own that the text records carry: the stand-in's, which
  // draws the text where the program is not at hand, and the font's, in
  // the 31 characters a logical font's name holds.
  std::string name = standIn.Name() + " ";
  for (const char c : font.getName().value_or(""))
    if (std::isalnum(static_cast<unsigned char>(c))) name.push_back(c);
  const auto named = [&name](const std::string& tail) {
    std::string family = name.substr(0, kMostNameLength - tail.size()) + tail;
    while (family.back() == ' ') family.pop_back();
    return family;
  };
  face.family = named("");
  for (int k = 2; platform::DocumentFaceOf(face.family) && k < 100; ++k) face.family = named(" " + std::to_string(k));
  face.standIn = standIn.family;
  face.program = entry.program;
  face.bold = standIn.bold;
  face.italic = standIn.italic;
  entry.characterGlyphs = face.glyphs;
  std::string family = face.family;
  if (platform::AddDocumentFace(std::move(face))) entry.documentFamily = std::move(family);
}

std::optional<HostFace> GlyphOutlines::DocumentFace(GfxFont& font, XRef* xref, CharCode code, const Unicode* u,
                                                    int length, const HostFace& standIn) {
  const std::optional<uint32_t> character = HostCharacterOf(u, length);
  if (!character) return std::nullopt;
  Font* entry = Loaded(font, xref);
  if (entry == nullptr) return std::nullopt;
  if (!entry->registered) Register(*entry, font, standIn);
  if (entry->documentFamily.empty()) return std::nullopt;
  const auto found = entry->characterGlyphs.find(*character);
  if (found == entry->characterGlyphs.end() || found->second != GlyphOf(*entry, font, code)) return std::nullopt;
  HostFace face = standIn;
  face.codePage = 1252;
  face.document = entry->documentFamily;
  return face;
}

std::optional<GlyphContours> GlyphOutlines::Outline(GfxFont& font, XRef* xref, CharCode code) {
  Font* loaded = Loaded(font, xref);
  if (loaded == nullptr) return std::nullopt;
  Font& entry = *loaded;
  const FT_UInt glyph = GlyphOf(entry, font, code);
  if (glyph == 0) return std::nullopt;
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

// One face read through FreeType: names, design metrics, glyph indexes,
// advances, outlines, sfnt tables and rendered coverage. Everything is read
// unhinted, so that numbers do not depend on a size's grid fitting. A bitmap
// face (a strike of a Windows .fon file) has no design units: its metrics
// are the strike's pixels, as if its em were its pixel size.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_FONT_FORMATS_H
#include FT_TYPE1_TABLES_H
#include FT_ADVANCES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/codepage.h"
#include "platform/fonts.h"

namespace platform {

namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

// FreeType faces are not safe to use from two threads at once: every call
// that loads a glyph holds this lock.
std::mutex& FaceMutex() {
  static std::mutex m;
  return m;
}

// The faces opened, by file and index. They stay open for the whole run, as
// the library does: closing each at the program's end would only delay it.
std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>& OpenFaces() {
  static auto& faces = *new std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>;
  return faces;
}

// Faces read for their character maps alone (see MappedCharacters), kept
// open for the next question about the same face, for the whole run as the
// faces above; null where one cannot be read.
FT_Face MapOnlyFace(const FaceLocation& location) {
  static auto& kept = *new std::map<std::pair<std::string, int>, FT_Face>;
  const auto [at, added] = kept.try_emplace({location.path, location.index}, nullptr);
  if (added && Library() != nullptr && FT_New_Face(Library(), location.path.c_str(), location.index, &at->second) != 0)
    at->second = nullptr;
  return at->second;
}

}  // namespace

// The faces documents bring: font programs held in memory for the rest of
// the run, found by a family name of their own and opened from a location
// that is no file.
namespace {

struct RegisteredFace {
  DocumentFace face;
  FaceLocation location;
  // The stand-in's ascent, descent and line gap in ems: the lines of its
  // text are as tall as the stand-in's, where they stay once it draws them.
  std::optional<std::array<double, 3>> lines;
};

// Faces opened from a program keep pointing into it: entries are never
// removed once opened, and a list does not move them.
struct DocumentFaces {
  std::mutex mutex;
  std::list<RegisteredFace> faces;
};
DocumentFaces& TheDocumentFaces() {
  static DocumentFaces registry;
  return registry;
}

bool SameFamily(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The document face registered at `path`, or null for a file's path.
const RegisteredFace* DocumentFaceAt(const std::string& path) {
  DocumentFaces& registry = TheDocumentFaces();
  const std::lock_guard lock(registry.mutex);
  for (const RegisteredFace& r : registry.faces)
    if (r.location.path == path) return &r;
  return nullptr;
}

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
  bool afmAttached = false;
  // A face without outlines drawn from its one strike; `fnt` holds the
  // strike's header when the face comes from a .fon file.
  bool bitmap = false;
  bool hasFnt = false;
  FT_WinFNT_HeaderRec fnt{};
  // Unscaled advances by glyph, -1 until asked: text is measured glyph by
  // glyph again and again, and FreeType's look-up costs far more than this.
  std::vector<int> advances;
  // The glyphs of the first 256 code points, -1 until asked, for the same
  // reason: nearly every character measured is one of them.
  std::array<int64_t, 256> latinGlyphs;
  // A document face's characters and their glyphs: the only map it has.
  const std::map<uint32_t, uint32_t>* documentGlyphs = nullptr;
  std::optional<std::array<int, 3>> documentLines;  // ascent, descent, line gap in font units
  // The glyphs of a Type 1 face's own encoding by byte, for a face whose
  // encoding is its own (the symbol faces): its bytes are asked for at
  // U+F000 and up, as a symbol face's are, while its character map holds
  // what the glyphs mean.
  std::optional<std::array<uint32_t, 256>> ownEncoding;
  Impl() { latinGlyphs.fill(-1); }
};

FontFace::FontFace(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {}

FontFace::~FontFace() {
  if (impl_->face != nullptr) FT_Done_Face(impl_->face);
}

namespace {

// The glyphs of a face's own encoding by byte, where it has one; the face
// keeps the character map it had.
std::optional<std::array<uint32_t, 256>> OwnEncoding(FT_Face f) {
  FT_CharMap unicode = f->charmap, own = nullptr;
  for (int i = 0; i < f->num_charmaps; ++i)
    if (f->charmaps[i]->encoding == FT_ENCODING_ADOBE_CUSTOM) own = f->charmaps[i];
  if (own == nullptr || FT_Set_Charmap(f, own) != 0) return std::nullopt;
  std::array<uint32_t, 256> glyphs{};
  for (uint32_t byte = 0; byte < glyphs.size(); ++byte) glyphs[byte] = FT_Get_Char_Index(f, byte);
  if (unicode != nullptr) FT_Set_Charmap(f, unicode);
  return glyphs;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& path, int index) {
  auto& cache = OpenFaces();
  std::lock_guard<std::mutex> lock(FaceMutex());
  auto found = cache.find({path, index});
  if (found != cache.end()) return found->second;
  if (Library() == nullptr) return nullptr;
  std::shared_ptr<FontFace> face(new FontFace(path));
  if (const RegisteredFace* registered = DocumentFaceAt(path)) {
    const DocumentFace* document = &registered->face;
    // A program held in memory, its characters mapped and its advances the
    // document's.
    Impl& impl = *face->impl_;
    if (FT_New_Memory_Face(Library(), document->program.data(), FT_Long(document->program.size()), index, &impl.face) !=
        0)
      return nullptr;
    impl.documentGlyphs = &document->glyphs;
    impl.advances.assign(size_t(std::max<FT_Long>(impl.face->num_glyphs, 0)), -1);
    for (const auto& [glyph, ems] : document->advances)
      if (glyph < impl.advances.size()) impl.advances[glyph] = int(std::lround(ems * impl.face->units_per_EM));
    if (const auto& lines = registered->lines) {
      impl.documentLines.emplace();
      for (size_t i = 0; i < 3; ++i) (*impl.documentLines)[i] = int(std::lround((*lines)[i] * impl.face->units_per_EM));
    }
    cache[{path, index}] = face;
    return face;
  }
  if (FT_New_Face(Library(), path.c_str(), index, &face->impl_->face) != 0) return nullptr;
  // A Type 1 face's kerning and exact metrics are in its .afm.
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos) {
    const std::string afm = path.substr(0, dot) + ".afm";
    face->impl_->afmAttached = FT_Attach_File(face->impl_->face, afm.c_str()) == 0;
  }
  FT_Face f = face->impl_->face;
  face->impl_->ownEncoding = OwnEncoding(f);
  if (!FT_IS_SCALABLE(f) && f->num_fixed_sizes > 0) {
    if (FT_Select_Size(f, 0) != 0) return nullptr;
    face->impl_->bitmap = true;
    face->impl_->hasFnt = FT_Get_WinFNT_Header(f, &face->impl_->fnt) == 0;
    // A .fon file's character map is its code page's bytes, which FreeType
    // does not choose by itself.
    if (f->charmap == nullptr && f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
  }
  cache[{path, index}] = face;
  return face;
}

int FontFace::MappedCharacters(const FaceLocation& location, std::span<const char16_t> codePoints) {
  std::shared_ptr<FontFace> open;
  {
    std::lock_guard<std::mutex> lock(FaceMutex());
    const auto found = OpenFaces().find({location.path, location.index});
    if (found != OpenFaces().end()) {
      open = found->second;
    } else if (FT_Face face = MapOnlyFace(location); face != nullptr && FT_IS_SCALABLE(face)) {
      int mapped = 0;
      for (const char16_t c : codePoints) mapped += FT_Get_Char_Index(face, c) != 0 ? 1 : 0;
      return mapped;
    }
  }
  // A bitmap face maps the bytes of its character set: the face itself answers.
  if (open == nullptr) open = Open(location);
  if (open == nullptr) return -1;
  int mapped = 0;
  for (const char16_t c : codePoints) mapped += open->GlyphIndex(c) != 0 ? 1 : 0;
  return mapped;
}

std::string FontFace::Family() const { return impl_->face->family_name ? impl_->face->family_name : ""; }
std::string FontFace::Style() const { return impl_->face->style_name ? impl_->face->style_name : ""; }

std::string FontFace::PostScriptName() const {
  const char* name = FT_Get_Postscript_Name(impl_->face);
  return name != nullptr ? name : "";
}

FontTechnology FontFace::Technology() const {
  const std::string format = FT_Get_Font_Format(impl_->face);
  if (format == "TrueType") return FontTechnology::kTrueType;
  if (format == "Type 1") return FontTechnology::kType1;
  return FontTechnology::kNone;
}

bool FontFace::IsSfnt() const { return FT_IS_SFNT(impl_->face); }
bool FontFace::IsScalable() const { return !impl_->bitmap; }
bool FontFace::IsFixedPitch() const { return FT_IS_FIXED_WIDTH(impl_->face); }
bool FontFace::IsBold() const { return (impl_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool FontFace::IsItalic() const { return (impl_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

int FontFace::UnitsPerEm() const {
  if (impl_->bitmap) return int(impl_->face->size->metrics.y_ppem);
  return impl_->face->units_per_EM;
}

namespace {
const TT_OS2* Os2(FT_Face face) {
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return os2 != nullptr && os2->version != 0xFFFF ? os2 : nullptr;
}
}  // namespace

int FontFace::Ascent() const {
  if (impl_->documentLines) return (*impl_->documentLines)[0];
  if (impl_->bitmap) return int(impl_->face->size->metrics.ascender / 64);
  const TT_OS2* os2 = Os2(impl_->face);
  return os2 != nullptr ? int(os2->usWinAscent) : int(impl_->face->ascender);
}

int FontFace::Descent() const {
  if (impl_->documentLines) return (*impl_->documentLines)[1];
  if (impl_->bitmap) return -int(impl_->face->size->metrics.descender / 64);
  const TT_OS2* os2 = Os2(impl_->face);
  return os2 != nullptr ? int(os2->usWinDescent) : -int(impl_->face->descender);
}

int FontFace::LineGap() const {
  if (impl_->documentLines) return (*impl_->documentLines)[2];
  if (impl_->bitmap) return impl_->hasFnt ? int(impl_->fnt.external_leading) : 0;
  // What the face's line spacing adds beyond the cell of ascent and descent.
  const int cell = Ascent() + Descent();
  const int spacing = impl_->face->height;
  return spacing > cell ? spacing - cell : 0;
}

namespace {
// How far a bitmap glyph's ink rises above the baseline, in pixels.
int InkTop(FT_Face face, uint32_t glyph) {
  if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return 0;
  return face->glyph->bitmap_top;
}
}  // namespace

int FontFace::XHeight() const {
  if (impl_->bitmap) {
    const uint32_t x = GlyphIndex('x');
    std::lock_guard<std::mutex> lock(FaceMutex());
    return InkTop(impl_->face, x);
  }
  const TT_OS2* os2 = Os2(impl_->face);
  if (os2 != nullptr && os2->version >= 2) return os2->sxHeight;
  FT_BBox box;
  const uint32_t x = GlyphIndex('x');
  std::lock_guard<std::mutex> lock(FaceMutex());
  if (x != 0 && FT_Load_Glyph(impl_->face, x, FT_LOAD_NO_SCALE) == 0) {
    FT_Outline_Get_CBox(&impl_->face->glyph->outline, &box);
    return int(box.yMax);
  }
  return 0;
}

int FontFace::CapHeight() const {
  if (impl_->bitmap) {
    const uint32_t h = GlyphIndex('H');
    std::lock_guard<std::mutex> lock(FaceMutex());
    return InkTop(impl_->face, h);
  }
  const TT_OS2* os2 = Os2(impl_->face);
  if (os2 != nullptr && os2->version >= 2) return os2->sCapHeight;
  FT_BBox box;
  const uint32_t h = GlyphIndex('H');
  std::lock_guard<std::mutex> lock(FaceMutex());
  if (h != 0 && FT_Load_Glyph(impl_->face, h, FT_LOAD_NO_SCALE) == 0) {
    FT_Outline_Get_CBox(&impl_->face->glyph->outline, &box);
    return int(box.yMax);
  }
  return 0;
}

int FontFace::Weight() const {
  if (impl_->hasFnt && impl_->fnt.weight != 0) return impl_->fnt.weight;
  const TT_OS2* os2 = Os2(impl_->face);
  if (os2 != nullptr) return os2->usWeightClass;
  return IsBold() ? 700 : 400;
}

int FontFace::ItalicAngleTenths() const {
  auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_POST));
  if (post != nullptr) return int(std::lround(double(post->italicAngle) / 65536.0 * 10.0));
  PS_FontInfoRec info;
  if (FT_Get_PS_Font_Info(impl_->face, &info) == 0) return int(std::lround(double(info.italic_angle) * 10.0));
  return 0;
}

// A bitmap face has no underline of its own: one pixel, one row below the
// baseline.
int FontFace::UnderlinePosition() const { return impl_->bitmap ? -1 : impl_->face->underline_position; }
int FontFace::UnderlineThickness() const { return impl_->bitmap ? 1 : impl_->face->underline_thickness; }

void FontFace::BoundingBox(int* xMin, int* yMin, int* xMax, int* yMax) const {
  if (impl_->bitmap) {
    *xMin = 0;
    *yMin = -Descent();
    *xMax = MaxAdvance();
    *yMax = Ascent();
    return;
  }
  const FT_BBox& b = impl_->face->bbox;
  *xMin = int(b.xMin);
  *yMin = int(b.yMin);
  *xMax = int(b.xMax);
  *yMax = int(b.yMax);
}

int FontFace::GlyphCount() const { return int(impl_->face->num_glyphs); }
int FontFace::MaxAdvance() const {
  if (impl_->bitmap) return int(impl_->face->size->metrics.max_advance / 64);
  return impl_->face->max_advance_width;
}

int FontFace::AverageWidth() const {
  if (impl_->hasFnt) return impl_->fnt.avg_width;
  const TT_OS2* os2 = Os2(impl_->face);
  return os2 != nullptr ? os2->xAvgCharWidth : 0;
}

FontFace::SfntMetrics FontFace::Sfnt() const {
  SfntMetrics m;
  FT_Face face = impl_->face;
  const TT_OS2* os2 = Os2(face);
  auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  if (os2 == nullptr || hhea == nullptr || head == nullptr) return m;
  m.present = true;
  m.typoAscender = os2->sTypoAscender;
  m.typoDescender = os2->sTypoDescender;
  m.typoLineGap = os2->sTypoLineGap;
  m.hheaAscender = hhea->Ascender;
  m.hheaDescender = hhea->Descender;
  m.hheaLineGap = hhea->Line_Gap;
  m.caretRise = hhea->caret_Slope_Rise;
  m.caretRun = hhea->caret_Slope_Run;
  m.averageWidth = os2->xAvgCharWidth;
  m.lowestPpem = head->Lowest_Rec_PPEM;
  const int sub[4] = {os2->ySubscriptXSize, os2->ySubscriptYSize, os2->ySubscriptXOffset, os2->ySubscriptYOffset};
  const int sup[4] = {os2->ySuperscriptXSize, os2->ySuperscriptYSize, os2->ySuperscriptXOffset,
                      os2->ySuperscriptYOffset};
  std::copy(sub, sub + 4, m.subscript);
  std::copy(sup, sup + 4, m.superscript);
  m.strikeoutSize = os2->yStrikeoutSize;
  m.strikeoutPosition = os2->yStrikeoutPosition;
  m.fsSelection = os2->fsSelection;
  m.fsType = os2->fsType;
  std::copy(os2->panose, os2->panose + 10, m.panose);
  m.unicodeRange[0] = uint32_t(os2->ulUnicodeRange1);
  m.unicodeRange[1] = uint32_t(os2->ulUnicodeRange2);
  m.unicodeRange[2] = uint32_t(os2->ulUnicodeRange3);
  m.unicodeRange[3] = uint32_t(os2->ulUnicodeRange4);
  m.codePageRange[0] = uint32_t(os2->ulCodePageRange1);
  m.codePageRange[1] = uint32_t(os2->ulCodePageRange2);
  return m;
}

namespace {
// The byte a .fon face of the ANSI character set holds a code point at; 0
// when code page 1252 has no such character.
uint32_t AnsiByteOf(uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return codePoint;
  if (codePoint > 0xFFFF) return 0;
  const char16_t wide = char16_t(codePoint);
  char byte = 0;
  BOOL usedDefault = FALSE;
  if (WideCharToMultiByte(1252, 0, &wide, 1, &byte, 1, nullptr, &usedDefault) != 1 || usedDefault) return 0;
  return uint8_t(byte);
}
}  // namespace

uint32_t FontFace::GlyphIndex(uint32_t codePoint) const {
  if (impl_->documentGlyphs != nullptr) {
    const auto found = impl_->documentGlyphs->find(codePoint);
    return found != impl_->documentGlyphs->end() ? found->second : 0;
  }
  // A .fon face's map is of its character set's bytes, not of code points.
  const bool ansiBytes = impl_->hasFnt && impl_->fnt.charset == 0;
  if (ansiBytes) {
    codePoint = AnsiByteOf(codePoint);
    if (codePoint == 0) return 0;
  }
  if (impl_->ownEncoding && codePoint >= 0xF000 && codePoint <= 0xF0FF && (*impl_->ownEncoding)[codePoint & 0xFF] != 0)
    return (*impl_->ownEncoding)[codePoint & 0xFF];
  if (codePoint >= impl_->latinGlyphs.size()) return FT_Get_Char_Index(impl_->face, codePoint);
  std::lock_guard<std::mutex> lock(FaceMutex());
  int64_t& known = impl_->latinGlyphs[codePoint];
  if (known < 0) known = FT_Get_Char_Index(impl_->face, codePoint);
  return uint32_t(known);
}

int FontFace::Advance(uint32_t glyph) const {
  std::lock_guard<std::mutex> lock(FaceMutex());
  std::vector<int>& known = impl_->advances;
  if (glyph < known.size() && known[glyph] >= 0) return known[glyph];
  FT_Fixed advance = 0;
  if (impl_->bitmap) {
    // The strike's own whole-pixel advance.
    if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_DEFAULT) != 0) return 0;
    advance = impl_->face->glyph->advance.x / 64;
  } else if (FT_Get_Advance(impl_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
    return 0;
  }
  if (glyph < uint32_t(impl_->face->num_glyphs)) {
    if (known.empty()) known.assign(size_t(impl_->face->num_glyphs), -1);
    if (advance >= 0) known[glyph] = int(advance);
  }
  return int(advance);
}

namespace {

struct Decomposer {
  GlyphPath path;
  double scale;
  OutlinePoint last;
  bool open = false;
  OutlinePoint P(const FT_Vector* v) const { return {double(v->x) * scale, double(v->y) * scale}; }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  if (d->open) d->path.push_back({OutlineSegment::kClose, {}});
  d->last = d->P(to);
  d->path.push_back({OutlineSegment::kMove, {d->last}});
  d->open = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->last = d->P(to);
  d->path.push_back({OutlineSegment::kLine, {d->last}});
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  const OutlinePoint c = d->P(control), e = d->P(to), s = d->last;
  // The cubic with the same curve: controls two thirds of the way to the
  // quadratic control point.
  const OutlinePoint c1{s.x + 2.0 / 3.0 * (c.x - s.x), s.y + 2.0 / 3.0 * (c.y - s.y)};
  const OutlinePoint c2{e.x + 2.0 / 3.0 * (c.x - e.x), e.y + 2.0 / 3.0 * (c.y - e.y)};
  d->path.push_back({OutlineSegment::kCubic, {c1, c2, e}});
  d->last = e;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->last = d->P(to);
  d->path.push_back({OutlineSegment::kCubic, {d->P(c1), d->P(c2), d->last}});
  return 0;
}

}  // namespace

GlyphPath FontFace::Outline(uint32_t glyph, double emSize) const {
  std::lock_guard<std::mutex> lock(FaceMutex());
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return {};
  if (impl_->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  Decomposer d;
  d.scale = emSize / double(UnitsPerEm());
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Outline_Decompose(&impl_->face->glyph->outline, &funcs, &d);
  if (d.open) d.path.push_back({OutlineSegment::kClose, {}});
  return d.path;
}

FontFace::RawOutline FontFace::Raw(uint32_t glyph) const {
  std::lock_guard<std::mutex> lock(FaceMutex());
  RawOutline raw;
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return raw;
  const FT_Outline& o = impl_->face->glyph->outline;
  for (int i = 0; i < o.n_points; ++i) {
    raw.points.push_back({double(o.points[i].x), double(o.points[i].y)});
    const int tag = FT_CURVE_TAG(o.tags[i]);
    raw.onCurve.push_back(tag == FT_CURVE_TAG_ON ? 1 : tag == FT_CURVE_TAG_CONIC ? 0 : 2);
  }
  for (int i = 0; i < o.n_contours; ++i) raw.contourEnds.push_back(o.contours[i]);
  return raw;
}

std::optional<std::vector<uint8_t>> FontFace::Table(uint32_t tag) const {
  std::lock_guard<std::mutex> lock(FaceMutex());
  if (!FT_IS_SFNT(impl_->face)) return std::nullopt;
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(impl_->face, tag, 0, nullptr, &length) != 0) return std::nullopt;
  std::vector<uint8_t> bytes(length);
  if (length > 0 && FT_Load_Sfnt_Table(impl_->face, tag, 0, bytes.data(), &length) != 0) return std::nullopt;
  return bytes;
}

std::optional<uint32_t> FontFace::TableLength(uint32_t tag) const {
  std::lock_guard<std::mutex> lock(FaceMutex());
  FT_ULong length = 0;
  if (!FT_IS_SFNT(impl_->face) || FT_Load_Sfnt_Table(impl_->face, tag, 0, nullptr, &length) != 0) return std::nullopt;
  return uint32_t(length);
}

bool FontFace::ReadTable(uint32_t tag, uint32_t offset, void* out, uint32_t size) const {
  if (size == 0) return true;  // FreeType reads a whole table for a length of 0
  std::lock_guard<std::mutex> lock(FaceMutex());
  FT_ULong length = size;
  return FT_IS_SFNT(impl_->face) &&
         FT_Load_Sfnt_Table(impl_->face, tag, FT_Long(offset), static_cast<FT_Byte*>(out), &length) == 0;
}

FontFace::Coverage FontFace::Render(uint32_t glyph, double emPixels, double shiftX) const {
  std::lock_guard<std::mutex> lock(FaceMutex());
  Coverage c;
  FT_Face face = impl_->face;
  if (impl_->bitmap) {
    // The strike is drawn as it is, whatever size was asked.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return c;
  } else {
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(emPixels * 64.0)), 72, 72) != 0) return c;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return c;
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Translate(&face->glyph->outline, FT_Pos(std::lround(shiftX * 64.0)), 0);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return c;
  }
  const FT_Bitmap& b = face->glyph->bitmap;
  c.left = face->glyph->bitmap_left;
  c.top = -face->glyph->bitmap_top;
  c.width = int(b.width);
  c.height = int(b.rows);
  c.alpha.resize(size_t(c.width) * size_t(c.height));
  for (int y = 0; y < c.height; ++y) {
    const uint8_t* row = b.buffer + ptrdiff_t(y) * b.pitch;
    if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(c.alpha.data() + size_t(y) * size_t(c.width), row, size_t(c.width));
    } else if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < c.width; ++x)
        c.alpha[size_t(y) * size_t(c.width) + size_t(x)] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    }
  }
  return c;
}

std::optional<FaceLocation> AddDocumentFace(DocumentFace face) {
  if (face.family.empty() || face.program.empty() || DocumentFaceOf(face.family) || !FacesOfFamily(face.family).empty())
    return std::nullopt;
  std::optional<std::array<double, 3>> lines;
  if (const std::optional<FaceLocation> standIn = LocateFace(face.standIn, face.bold, face.italic)) {
    if (const std::shared_ptr<FontFace> f = FontFace::Open(*standIn); f != nullptr && f->UnitsPerEm() > 0) {
      const double em = f->UnitsPerEm();
      lines = {f->Ascent() / em, f->Descent() / em, f->LineGap() / em};
    }
  }
  DocumentFaces& registry = TheDocumentFaces();
  FaceLocation location;
  {
    const std::lock_guard lock(registry.mutex);
    location.path = "document face " + std::to_string(registry.faces.size() + 1) + ": " + face.family;
    location.family = face.family;
    location.bold = face.bold;
    location.italic = face.italic;
    registry.faces.push_back({std::move(face), location, lines});
  }
  if (FontFace::Open(location) != nullptr) return location;
  const std::lock_guard lock(registry.mutex);
  registry.faces.remove_if([&](const RegisteredFace& r) { return r.location.path == location.path; });
  return std::nullopt;
}

std::optional<FaceLocation> DocumentFaceOf(std::string_view family) {
  DocumentFaces& registry = TheDocumentFaces();
  const std::lock_guard lock(registry.mutex);
  for (const RegisteredFace& r : registry.faces)
    if (SameFamily(r.face.family, family)) return r.location;
  return std::nullopt;
}

const DocumentFace* RegisteredDocumentFace(std::string_view family) {
  DocumentFaces& registry = TheDocumentFaces();
  const std::lock_guard lock(registry.mutex);
  for (const RegisteredFace& r : registry.faces)
    if (SameFamily(r.face.family, family)) return &r.face;
  return nullptr;
}

std::optional<std::string> DocumentFaceStandIn(std::string_view family) {
  DocumentFaces& registry = TheDocumentFaces();
  const std::lock_guard lock(registry.mutex);
  for (const RegisteredFace& r : registry.faces)
    if (SameFamily(r.face.family, family)) return r.face.standIn;
  return std::nullopt;
}

}  // namespace platform

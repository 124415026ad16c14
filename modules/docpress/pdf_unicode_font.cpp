// The Type 0 font of UTF-8 text: its codes, its dictionaries, and at the end
// its program, widths, CIDToGIDMap and ToUnicode map.
#include "pdf_unicode_font.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"
#include "pdf_fonts.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "truetype/truetype_reader.h"
#include "truetype/truetype_subset.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kKeyBaseFont = 9, kKeyFontName = 54, kKeySubtype = 108, kKeyDescriptor = 51;
constexpr uint32_t kKeyDescendantFonts = 170, kKeyW = 1112, kKeyFontFile2 = 153;
constexpr uint32_t kNameIdentityH = 158;
constexpr char kStandInFamily[] = "DejaVu Sans";

// The family of a font name that ends in the UTF-8 script, else empty.
std::string_view UnicodeFamily(std::string_view name) {
  std::string_view family;
  const platform::FontScript* script = platform::ScriptOfFontName(name, &family);
  return script != nullptr && script->codePage == platform::CP_UTF8 ? family : std::string_view{};
}

std::string HostFontName(int16_t number) {
  uint8_t name[256] = {};
  Host().GetFontName(number, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

bool Embeddable(const platform::FontFace& face) {
  return face.IsSfnt() && face.IsScalable() &&
         (face.TableLength(TrueTypeTag("glyf")) || face.TableLength(TrueTypeTag("CFF ")));
}

// The OpenType (CFF) copy of a Type 1 face, which the host's list of faces
// leaves out: the file fontconfig lists with its PostScript name and format.
std::shared_ptr<platform::FontFace> OpenTypeCopy(const std::string& postScriptName) {
  // A configuration of its own, kept for the process and let go at its end.
  static const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  if (config == nullptr) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("CFF"));
  FcFontSet* set = FcFontList(config.get(), pattern, objects);
  std::shared_ptr<platform::FontFace> face;
  for (int i = 0; set != nullptr && i < set->nfont && face == nullptr; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || index != 0) continue;
    face = platform::FontFace::Open(reinterpret_cast<const char*>(file));
    if (face != nullptr && !Embeddable(*face)) face = nullptr;
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return face;
}

// The face of the family that a CID font can embed: an sfnt file with
// TrueType (glyf) or CFF outlines, the one the host draws with, or for a
// Type 1 face its OpenType copy (the same glyphs and metrics).
std::shared_ptr<platform::FontFace> EmbeddableFace(std::string_view family, bool bold, bool italic) {
  const std::optional<platform::FaceLocation> drawn = platform::LocateFace(family, bold, italic);
  if (!drawn || drawn->index != 0) return nullptr;
  std::shared_ptr<platform::FontFace> face = platform::FontFace::Open(*drawn);
  if (face == nullptr) return nullptr;
  if (Embeddable(*face)) return face;
  return drawn->technology == platform::FontTechnology::kType1 ? OpenTypeCopy(face->PostScriptName()) : nullptr;
}

// A PostScript name as a PDF name may hold it.
std::string FontNameOf(const platform::FontFace& face) {
  std::string name;
  for (char c : face.PostScriptName())
    if (c > ' ' && c < 127 && c != '/' && c != '[' && c != ']' && c != '(' && c != ')') name += c;
  return name.empty() ? "Unnamed" : name;
}

// The record the font dictionary writer turns into the Type 0 font, its CID
// font and descriptor, with metrics in thousandths of an em.
PdfFontRecord DescribeFace(const platform::FontFace& face, const std::string& name, bool trueType, double scale) {
  PdfFontRecord r;
  r.kind = kFontType0;
  r.descendantKind = trueType ? kFontCidType2 : kFontCidType0;
  r.identityOrdering = true;
  r.encoding = kNameIdentityH;
  std::snprintf(r.baseFont, sizeof r.baseFont, "%s", name.c_str());
  std::snprintf(r.uniqueName, sizeof r.uniqueName, "%s-Identity-H", name.c_str());
  auto scaled = [scale](int value) { return int32_t(std::lround(value * scale)); };
  r.ascent = scaled(face.Ascent());
  r.descent = -scaled(face.Descent());
  r.capHeight = scaled(face.CapHeight());
  r.xHeight = scaled(face.XHeight());
  r.avgWidth = scaled(face.AverageWidth());
  r.maxWidth = scaled(face.MaxAdvance());
  r.missingWidth = scaled(face.Advance(0));
  int box[4] = {};
  face.BoundingBox(&box[0], &box[1], &box[2], &box[3]);
  r.fontBBox = {scaled(box[0]), scaled(box[1]), scaled(box[2]), scaled(box[3])};
  r.italicAngle = face.ItalicAngleTenths() / 10;
  r.stemV = face.IsBold() ? 140 : 80;
  r.flags =
      kFontFlagSymbolic | (face.IsFixedPitch() ? kFontFlagFixedPitch : 0u) | (face.IsItalic() ? kFontFlagItalic : 0u);
  // A face whose licence restricts embedding goes out without its program.
  if ((face.Sfnt().fsType & 0x000F) != 0x0002) r.fontFilePath = face.path();
  return r;
}

PdfDictionary* DictionaryAt(PdfDictionary& from, PdfObject* item) {
  auto* reference = dynamic_cast<PdfReference*>(item);
  return reference != nullptr ? dynamic_cast<PdfDictionary*>(reference->Resolve(from.owner())) : nullptr;
}

// A stream of `data` written at once, referred to from `peer` under `key`.
bool WriteDataStream(PdfDictionary& peer, uint32_t key, const std::string& data, bool ascii, PdfOutput& out) {
  auto* stream = new PdfStream;
  if (!stream->MakeIndirect(&peer)) {
    delete stream;
    return false;
  }
  const bool ok = stream->MakeLengthIndirect() && stream->AddFilter(kNameFlateDecode) &&
                  (!ascii || stream->AddFilter(kNameAscii85Decode)) && peer.SetReference(key, stream) &&
                  stream->AppendData(data.data(), data.size(), false) && stream->Write(out);
  if (!ok) PdfDropStream(stream, out);
  return ok;
}

void AppendHex16(std::string& out, uint32_t value) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", unsigned(value & 0xFFFF));
  out += hex;
}

// A character as UTF-16BE hex digits, a surrogate pair beyond the BMP.
void AppendUtf16Hex(std::string& out, char32_t c) {
  if (c < 0x10000) return AppendHex16(out, c);
  AppendHex16(out, 0xD800 + ((c - 0x10000) >> 10));
  AppendHex16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
}

}  // namespace

bool PdfUnicodeFont::IsUnicodeFont(int16_t number) { return !UnicodeFamily(HostFontName(number)).empty(); }

std::unique_ptr<PdfUnicodeFont> PdfUnicodeFont::Create(int16_t number, uint32_t style, PdfResource& resources,
                                                       uint32_t* name, bool ascii) {
  const std::string fontName = HostFontName(number);
  const bool bold = (style & 1) != 0, italic = (style & 2) != 0;
  std::shared_ptr<platform::FontFace> face = EmbeddableFace(UnicodeFamily(fontName), bold, italic);
  if (face == nullptr) {
    // The characters stay what they are in the host's first family.
    face = EmbeddableFace(kStandInFamily, bold, italic);
    if (face != nullptr)
      std::fprintf(stderr, "lumaro: pdf: font %s has no face that can be embedded; its text is in %s\n",
                   fontName.c_str(), kStandInFamily);
  }
  if (face == nullptr || face->UnitsPerEm() <= 0) return nullptr;
  auto font = std::unique_ptr<PdfUnicodeFont>(new PdfUnicodeFont);
  font->face_ = face;
  font->trueType_ = face->TableLength(TrueTypeTag("glyf")).has_value();
  font->ascii_ = ascii;
  font->scale_ = 1000.0 / face->UnitsPerEm();
  font->nextMissing_ = uint32_t(std::max(face->GlyphCount(), 1));
  font->name_ = FontNameOf(*face);
  PdfFontRecord record = DescribeFace(*face, font->name_, font->trueType_, font->scale_);
  font->path_ = record.fontFilePath;
  PdfStream* fontFile = nullptr;
  font->font_ = resources.CreateFont(record, name, &fontFile, ascii);
  if (font->font_ == nullptr) return nullptr;
  auto* descendants = dynamic_cast<PdfArray*>(font->font_->Find(kKeyDescendantFonts));
  font->cidFont_ = descendants != nullptr ? DictionaryAt(*font->font_, descendants->At(0)) : nullptr;
  font->descriptor_ =
      font->cidFont_ != nullptr ? DictionaryAt(*font->cidFont_, font->cidFont_->Find(kKeyDescriptor)) : nullptr;
  if (font->cidFont_ == nullptr || font->descriptor_ == nullptr) return nullptr;
  font->fontFile_ = font->path_.empty() ? nullptr : fontFile;
  if (font->fontFile_ != nullptr && !font->trueType_ &&
      !font->fontFile_->SetNameId(kKeySubtype, PdfNameToId("OpenType")))
    return nullptr;
  return font;
}

// A TrueType face's codes are numbered as characters come; a CFF face's
// codes are its glyph ids, and a character it lacks gets a code past its
// last glyph, which readers draw with glyph 0 as a CID the font does not have.
uint16_t PdfUnicodeFont::CodeOf(char32_t character) {
  if (auto known = known_.find(character); known != known_.end()) return known->second;
  const auto glyph = uint16_t(std::min<uint32_t>(face_->GlyphIndex(uint32_t(character)), 0xFFFF));
  uint16_t code = glyph;
  if (trueType_)
    code = codes_.size() < 0xFFFE ? uint16_t(codes_.size() + 1) : 0;
  else if (glyph == 0)
    code = nextMissing_ < 0xFFFF ? uint16_t(nextMissing_++) : 0;
  codes_.emplace(code, Code{character, glyph});
  known_.emplace(character, code);
  return code;
}

std::string PdfUnicodeFont::Encode(std::string_view utf8) {
  std::string codes;
  codes.reserve(utf8.size() * 2);
  int length = 0;
  for (size_t at = 0; at < utf8.size(); at += size_t(length)) {
    const uint16_t code = CodeOf(platform::Utf8CharAt(utf8, at, length));
    codes += char(code >> 8);
    codes += char(code & 0xFF);
  }
  return codes;
}

// Each run of consecutive codes as its first code and the list of widths,
// a line each.
bool PdfUnicodeFont::WriteWidths() {
  auto w = std::make_unique<PdfArray>();
  std::unique_ptr<PdfArray> list;
  int32_t next = -1;
  bool ok = true;
  auto flush = [&] { ok = ok && (list == nullptr || (w->Add(std::move(list)) && w->AddName(kNameEmpty))); };
  for (const auto& [code, shown] : codes_) {
    if (int32_t(code) != next) {
      flush();
      list = std::make_unique<PdfArray>();
      ok = ok && w->AddInteger(code) != nullptr;
    }
    ok = ok && list->AddInteger(int32_t(std::lround(face_->Advance(shown.glyph) * scale_))) != nullptr;
    next = int32_t(code) + 1;
  }
  flush();
  return ok && cidFont_->Set(kKeyW, std::move(w));
}

// Each code's character in a CMap of bfchar lines, a hundred to a block.
bool PdfUnicodeFont::WriteToUnicode(PdfOutput& out) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint16_t, char32_t>> mapped;
  for (const auto& [code, shown] : codes_)
    if (shown.character != 0 && shown.character < 0x110000) mapped.emplace_back(code, shown.character);
  for (size_t first = 0; first < mapped.size(); first += 100) {
    const size_t count = std::min<size_t>(100, mapped.size() - first);
    cmap += std::to_string(count) + " beginbfchar\n";
    for (size_t i = first; i < first + count; ++i) {
      cmap += '<';
      AppendHex16(cmap, mapped[i].first);
      cmap += "> <";
      AppendUtf16Hex(cmap, mapped[i].second);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return WriteDataStream(*font_, PdfNameToId("ToUnicode"), cmap, ascii_, out);
}

bool PdfUnicodeFont::EmbedProgram(PdfOutput& out, const std::string& tagged, bool* subset) {
  *subset = false;
  if (fontFile_ == nullptr) return true;
  PdfStream* stream = fontFile_;
  fontFile_ = nullptr;
  if (!trueType_) {
    // The OpenType program whole: its glyph ids are the codes.
    const std::optional<std::vector<uint8_t>> program = face_->Table(0);
    if (!program || program->empty()) {
      PdfUnembedFontFile(stream, name_.c_str(), out);
      return true;
    }
    return stream->AppendData(program->data(), program->size(), false) && stream->Write(out);
  }
  std::vector<uint16_t> glyphs;
  for (const auto& [code, shown] : codes_) glyphs.push_back(shown.glyph);
  FileSystemService& fs = *Services().fileSystem;
  FileSpec spec = 0;
  if (fs.NewFileSpecFromPath(path_.c_str(), &spec) != 0) return false;
  const bool ok = EmbedTrueTypeGlyphs(spec, stream, glyphs, tagged.c_str(), out);
  fs.DisposeFileSpec(spec);
  *subset = ok && descriptor_->Find(kKeyFontFile2) != nullptr;
  return ok;
}

bool PdfUnicodeFont::Rename(const std::string& name) {
  const uint32_t id = PdfNameToId(name.c_str());
  return id != 0 && font_->SetNameId(kKeyBaseFont, id) && cidFont_->SetNameId(kKeyBaseFont, id) &&
         descriptor_->SetNameId(kKeyFontName, id);
}

bool PdfUnicodeFont::Finish(PdfOutput& out) {
  // The tag comes of the name and the glyphs shown.
  std::string shown = name_;
  for (const auto& [code, c] : codes_) shown += {char(0), char(c.glyph >> 8), char(c.glyph & 0xFF)};
  const std::string tagged = PdfSubsetTag(shown, UsedCodeSet{}) + name_;
  bool subset = false;
  bool ok = EmbedProgram(out, tagged, &subset);
  if (subset) ok = Rename(tagged) && ok;
  if (trueType_) {
    std::string map(2 * (codes_.empty() ? 1 : size_t(codes_.rbegin()->first) + 1), '\0');
    for (const auto& [code, c] : codes_) {
      map[2 * size_t(code)] = char(c.glyph >> 8);
      map[2 * size_t(code) + 1] = char(c.glyph & 0xFF);
    }
    ok = WriteDataStream(*cidFont_, PdfNameToId("CIDToGIDMap"), map, ascii_, out) && ok;
  }
  return WriteWidths() && WriteToUnicode(out) && ok;
}

}  // namespace lm::docpress

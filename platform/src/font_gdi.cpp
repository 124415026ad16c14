// The GDI font calls: which face a logical font stands for, its metrics,
// widths, the font file's bytes and the enumeration of families.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "font_internal.h"
#include "gdi_internal.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "text_case.h"

namespace platform {
namespace {

// Names programs ask for that the sample set answers with a face of its own.
struct Alias {
  const char* name;
  const char* family;
};
constexpr Alias kAliases[] = {
    {"system", "DejaVu Sans"},       {"ms sans serif", "DejaVu Sans"},
    {"ms shell dlg", "DejaVu Sans"}, {"ms shell dlg 2", "DejaVu Sans"},
    {"arial", "DejaVu Sans"},        {"helvetica", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans"},       {"times new roman", "DejaVu Serif"},
    {"times", "DejaVu Serif"},       {"courier new", "DejaVu Sans Mono"},
    {"courier", "DejaVu Sans Mono"}, {"ms gothic", "IPAGothic"},
};

// The family a logical font names: its face name without a script's suffix.
std::string AskedFamily(const LOGFONTA& font) {
  std::string_view family;
  ScriptOfFontName(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)), &family);
  return std::string(family);
}

std::string FamilyFor(const LOGFONTA& font) {
  const std::string asked = AskedFamily(font);
  // A document's own font program has no file: its stand-in answers.
  if (std::optional<std::string> standIn = DocumentFaceStandIn(asked)) return *standIn;
  if (!asked.empty() && !FacesOfFamily(asked).empty()) return asked;
  const std::string lower = detail::AsciiLower(asked);
  for (const Alias& a : kAliases) {
    if (lower == a.name) return a.family;
  }
  if (font.lfCharSet == SHIFTJIS_CHARSET) return "IPAGothic";
  if ((font.lfPitchAndFamily & 0xF0) == FF_MODERN || (font.lfPitchAndFamily & 3) == FIXED_PITCH)
    return "DejaVu Sans Mono";
  if ((font.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "DejaVu Serif";
  return "DejaVu Sans";
}

LONG Round(double v) { return LONG(std::lround(v)); }

}  // namespace

namespace detail {

BYTE CharSetOf(const FontFace& face) {
  const std::string family = detail::AsciiLower(face.Family());
  if (family.find("ipa") == 0) return SHIFTJIS_CHARSET;
  if (IsSymbolFamily(family)) return SYMBOL_CHARSET;
  return ANSI_CHARSET;
}

BYTE FamilyBitsOf(const FontFace& face) {
  const std::string family = detail::AsciiLower(face.Family());
  if (face.IsFixedPitch() || family.find("mono") != std::string::npos) return FF_MODERN;
  if (family.find("serif") != std::string::npos && family.find("sans") == std::string::npos) return FF_ROMAN;
  if (family.find("roman") != std::string::npos || family == "c059" || family == "p052" ||
      family.find("bookman") != std::string::npos)
    return FF_ROMAN;
  return FF_SWISS;
}

TEXTMETRICA TextMetricsOf(const FontFace& face, double em, const LOGFONTA& logical) {
  const double s = em / double(face.UnitsPerEm());
  TEXTMETRICA tm{};
  tm.tmAscent = Round(face.Ascent() * s);
  tm.tmDescent = Round(face.Descent() * s);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(em));
  tm.tmExternalLeading = Round(face.LineGap() * s);
  const int average = face.AverageWidth() > 0 ? face.AverageWidth() : face.Advance(face.GlyphIndex('x'));
  tm.tmAveCharWidth = Round(average * s);
  tm.tmMaxCharWidth = Round(face.MaxAdvance() * s);
  tm.tmWeight = face.Weight();
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmCharSet = CharSetOf(face);
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = tm.tmCharSet == SHIFTJIS_CHARSET ? 0xFC : 0xFF;
  tm.tmDefaultChar = tm.tmCharSet == SYMBOL_CHARSET ? 0x20 : 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = (logical.lfItalic != 0 || face.IsItalic()) ? 0xFF : 0;
  tm.tmUnderlined = logical.lfUnderline != 0 ? 0xFF : 0;
  tm.tmStruckOut = logical.lfStrikeOut != 0 ? 0xFF : 0;
  BYTE pitch = FamilyBitsOf(face);
  if (face.IsScalable()) pitch |= TMPF_VECTOR;
  if (!face.IsFixedPitch()) pitch |= TMPF_FIXED_PITCH;  // the bit is set for variable pitch
  if (face.Technology() == FontTechnology::kTrueType) pitch |= TMPF_TRUETYPE;
  if (face.Technology() == FontTechnology::kType1) pitch |= TMPF_DEVICE;
  tm.tmPitchAndFamily = pitch;
  return tm;
}

}  // namespace detail

namespace {

// The em of a logical font with no height.
constexpr double kDefaultEmPixels = 12.0;

// The pixels per em a logical height asks of a scalable face: a negative
// height is the em, a positive one the whole cell.
double EmPixelsOf(const FontFace& face, LONG height) {
  if (height < 0) return -double(height);
  if (height > 0) return double(height) * face.UnitsPerEm() / double(face.Ascent() + face.Descent());
  return kDefaultEmPixels;
}

// The faces windows and dialogs ask for by name. Their templates were laid
// out against the platform's bitmap dialog face, whose strikes were made for
// one-bit output at dialog sizes: those strikes draw the dialog faces at
// their sizes, and an outline face of the same metrics (Tahoma) draws the
// other sizes, the bold weight and Tahoma itself. The faces are read by path:
// they are not the document faces fontconfig lists, and no font list or
// document text changes with them.
constexpr const char* kWindowFontFolder = "/usr/share/wine/fonts/";
// The ANSI "MS Sans Serif" strikes, one face each, of 13, 16 and 20 pixel
// cells (8, 10 and 12 points at 96 pixels per inch).
constexpr const char* kDialogStrikes = "sserife.fon";
constexpr int kDialogStrikeCount = 3;
constexpr const char* kTahoma = "tahoma.ttf";
constexpr const char* kTahomaBold = "tahomabd.ttf";

constexpr const char* kDialogFaces[] = {"ms sans serif", "ms shell dlg", "ms shell dlg 2", "system", "helv"};

bool IsDialogFaceName(const std::string& lower) {
  for (const char* name : kDialogFaces) {
    if (lower == name) return true;
  }
  return false;
}

std::string WindowFontFile(const char* name) { return std::string(kWindowFontFolder) + name; }

// The strike that serves a height: the one whose em (a negative height) or
// cell (a positive one) is nearest, within a pixel, the smaller on a tie.
std::optional<int> DialogStrikeFor(LONG height) {
  const double wanted = height == 0 ? kDefaultEmPixels : std::abs(double(height));
  std::optional<int> best;
  double bestDistance = 0;
  for (int i = 0; i < kDialogStrikeCount; ++i) {
    const std::shared_ptr<FontFace> strike = FontFace::Open(WindowFontFile(kDialogStrikes), i);
    if (strike == nullptr) return std::nullopt;
    const double size = height > 0 ? strike->Ascent() + strike->Descent() : strike->UnitsPerEm();
    const double distance = std::abs(size - wanted);
    if (distance <= 1.0 && (!best || distance < bestDistance)) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<ResolvedFont> ResolvedWindowFace(std::shared_ptr<FontFace> face, int index, const LOGFONTA& font) {
  if (face == nullptr) return std::nullopt;
  ResolvedFont r;
  r.location.path = face->path();
  r.location.index = index;
  r.location.family = face->Family();
  r.location.style = face->Style();
  r.location.bold = face->IsBold();
  r.location.technology = face->IsScalable() ? FontTechnology::kTrueType : FontTechnology::kNone;
  r.logical = font;
  r.emPixels = face->IsScalable() ? EmPixelsOf(*face, font.lfHeight) : double(face->UnitsPerEm());
  r.face = std::move(face);
  return r;
}

// The face of a window or dialog face name; nothing for other names, or when
// the faces are not installed.
std::optional<ResolvedFont> ResolveWindowFace(const LOGFONTA& font) {
  const std::string lower =
      detail::AsciiLower(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
  const bool dialogFace = IsDialogFaceName(lower);
  if (!dialogFace && lower != "tahoma") return std::nullopt;
  // Neither face has an italic: such text keeps the sans serif that has.
  if (font.lfItalic != 0) return std::nullopt;
  const bool bold = font.lfWeight >= 600;
  if (dialogFace && !bold) {
    if (const std::optional<int> strike = DialogStrikeFor(font.lfHeight))
      return ResolvedWindowFace(FontFace::Open(WindowFontFile(kDialogStrikes), *strike), *strike, font);
  }
  return ResolvedWindowFace(FontFace::Open(WindowFontFile(bold ? kTahomaBold : kTahoma)), 0, font);
}

}  // namespace

std::optional<ResolvedFont> ResolveFont(const LOGFONTA& font) {
  const std::string asked = AskedFamily(font);
  if (asked.empty() || FacesOfFamily(asked).empty()) {
    if (std::optional<ResolvedFont> window = ResolveWindowFace(font)) return window;
  }
  const std::string family = FamilyFor(font);
  // Output precision 4 asks for TrueType, 5 for a device (Type 1) face.
  FontTechnology technology = FontTechnology::kNone;
  if (font.lfOutPrecision == OUT_TT_PRECIS) technology = FontTechnology::kTrueType;
  std::optional<FaceLocation> location = LocateFace(family, font.lfWeight >= 600, font.lfItalic != 0, technology);
  if (!location) location = LocateFace(family, font.lfWeight >= 600, font.lfItalic != 0);
  if (!location) location = LocateFace("DejaVu Sans", font.lfWeight >= 600, font.lfItalic != 0);
  if (!location) return std::nullopt;
  ResolvedFont r;
  r.face = FontFace::Open(*location);
  if (r.face == nullptr) return std::nullopt;
  r.location = *location;
  r.logical = font;
  r.emPixels = EmPixelsOf(*r.face, font.lfHeight);
  return r;
}

bool IsSymbolFamily(std::string_view family) {
  const std::string lower = detail::AsciiLower(family);
  return lower == "standard symbols ps" || lower == "d050000l";
}

uint32_t SymbolCodePoint(const FontFace& face, uint8_t byte) {
  return face.GlyphIndex(0xF000u + byte) != 0 ? 0xF000u + byte : byte;
}

std::optional<ResolvedFont> ResolveDCFont(HDC dc) {
  detail::DC* d = detail::FindDC(dc);
  if (d == nullptr) return std::nullopt;
  HGDIOBJ handle = d->s.font != nullptr ? d->s.font : GetStockObject(SYSTEM_FONT);
  const detail::GdiObject* object = detail::FindObject(handle);
  if (object == nullptr || object->kind != OBJ_FONT) return std::nullopt;
  return ResolveFont(object->font);
}

std::vector<uint32_t> DecodeText(const ResolvedFont& font, const char* text, int count) {
  std::vector<uint32_t> out;
  if (text == nullptr || count <= 0) return out;
  UINT codePage = detail::CharSetOf(*font.face) == SHIFTJIS_CHARSET ? 932 : 1252;
  // A script's font: its character set's code page.
  CHARSETINFO info{};
  if (codePage == 1252 && font.logical.lfCharSet != ANSI_CHARSET && font.logical.lfCharSet != SYMBOL_CHARSET &&
      TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(font.logical.lfCharSet)), &info, TCI_SRCCHARSET))
    codePage = info.ciACP;
  if (detail::CharSetOf(*font.face) == SYMBOL_CHARSET) {
    // Symbol faces map their bytes at U+F000 or directly.
    for (int i = 0; i < count; ++i) {
      out.push_back(SymbolCodePoint(*font.face, uint8_t(text[i])));
    }
    return out;
  }
  const int n = MultiByteToWideChar(codePage, 0, text, count, nullptr, 0);
  std::u16string wide(size_t(std::max(n, 0)), u'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text, count, wide.data(), n);
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t c = wide[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    out.push_back(c);
  }
  return out;
}

std::vector<int> PixelAdvances(const ResolvedFont& font, const std::vector<uint32_t>& codePoints) {
  const double s = font.emPixels / double(font.face->UnitsPerEm());
  std::vector<int> out;
  out.reserve(codePoints.size());
  for (uint32_t c : codePoints) out.push_back(int(Round(font.face->Advance(font.face->GlyphIndex(c)) * s)));
  return out;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* out) {
  if (out == nullptr) return FALSE;
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return FALSE;
  *out = detail::TextMetricsOf(*font->face, font->emPixels, font->logical);
  return TRUE;
}

int GetTextFaceA(HDC dc, int size, LPSTR out) {
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return 0;
  const std::string name = font->location.family;
  if (out == nullptr) return int(name.size()) + 1;
  if (size <= 0) return 0;
  const size_t n = std::min(name.size(), size_t(size - 1));
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
  return int(n) + 1;
}

UINT GetOutlineTextMetricsA(HDC dc, UINT size, OUTLINETEXTMETRICA* out) {
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font || font->face->Technology() != FontTechnology::kTrueType) return 0;
  const FontFace& face = *font->face;
  const FontFace::SfntMetrics m = face.Sfnt();
  const std::string family = face.Family(), style = face.Style();
  const std::string full = style == "Regular" || style == "Book" ? family : family + " " + style;
  const std::string names[4] = {family, full, style, full};
  UINT needed = sizeof(OUTLINETEXTMETRICA);
  for (const std::string& n : names) needed += UINT(n.size() + 1);
  if (out == nullptr) return needed;
  if (size < needed) return 0;
  const double s = font->emPixels / double(face.UnitsPerEm());
  OUTLINETEXTMETRICA& o = *out;
  std::memset(&o, 0, needed);
  o.otmSize = needed;
  o.otmTextMetrics = detail::TextMetricsOf(face, font->emPixels, font->logical);
  std::memcpy(&o.otmPanoseNumber, m.panose, sizeof o.otmPanoseNumber);
  o.otmfsSelection = m.fsSelection;
  o.otmfsType = m.fsType;
  o.otmsCharSlopeRise = m.caretRise;
  o.otmsCharSlopeRun = m.caretRun;
  o.otmItalicAngle = face.ItalicAngleTenths();
  o.otmEMSquare = UINT(face.UnitsPerEm());
  o.otmAscent = Round(m.typoAscender * s);
  o.otmDescent = Round(m.typoDescender * s);
  o.otmLineGap = UINT(Round(m.typoLineGap * s));
  o.otmsCapEmHeight = UINT(Round(face.CapHeight() * s));
  o.otmsXHeight = UINT(Round(face.XHeight() * s));
  int x0, y0, x1, y1;
  face.BoundingBox(&x0, &y0, &x1, &y1);
  o.otmrcFontBox = {Round(x0 * s), Round(y1 * s), Round(x1 * s), Round(y0 * s)};
  o.otmMacAscent = Round(m.hheaAscender * s);
  o.otmMacDescent = Round(m.hheaDescender * s);
  o.otmMacLineGap = UINT(Round(m.hheaLineGap * s));
  o.otmusMinimumPPEM = UINT(m.lowestPpem);
  o.otmptSubscriptSize = {Round(m.subscript[0] * s), Round(m.subscript[1] * s)};
  o.otmptSubscriptOffset = {Round(m.subscript[2] * s), Round(m.subscript[3] * s)};
  o.otmptSuperscriptSize = {Round(m.superscript[0] * s), Round(m.superscript[1] * s)};
  o.otmptSuperscriptOffset = {Round(m.superscript[2] * s), Round(m.superscript[3] * s)};
  o.otmsStrikeoutSize = UINT(Round(m.strikeoutSize * s));
  o.otmsStrikeoutPosition = Round(m.strikeoutPosition * s);
  o.otmsUnderscoreSize = Round(face.UnderlineThickness() * s);
  o.otmsUnderscorePosition = Round(face.UnderlinePosition() * s);
  // The names follow the record; their members hold offsets from its start.
  char* base = reinterpret_cast<char*>(&o);
  size_t at = sizeof(OUTLINETEXTMETRICA);
  LPSTR* slots[4] = {&o.otmpFamilyName, &o.otmpFaceName, &o.otmpStyleName, &o.otmpFullName};
  for (int i = 0; i < 4; ++i) {
    std::memcpy(base + at, names[i].c_str(), names[i].size() + 1);
    *slots[i] = reinterpret_cast<LPSTR>(at);
    at += names[i].size() + 1;
  }
  return needed;
}

BOOL GetCharWidthFloatA(HDC dc, UINT first, UINT last, float* widths) {
  if (widths == nullptr || last < first) return FALSE;
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font) return FALSE;
  const double s = font->emPixels / double(font->face->UnitsPerEm());
  for (UINT c = first; c <= last; ++c) {
    char bytes[2] = {char(c >> 8), char(c & 0xFF)};
    const bool pair = c > 0xFF;
    const std::vector<uint32_t> code = DecodeText(*font, pair ? bytes : bytes + 1, pair ? 2 : 1);
    const uint32_t glyph = code.empty() ? 0 : font->face->GlyphIndex(code[0]);
    widths[c - first] = float(font->face->Advance(glyph) * s);
  }
  return TRUE;
}

DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size) {
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font || !font->face->IsSfnt()) return GDI_ERROR;
  if (table == 0) {
    // The whole file: only the asked part is read, so that a copy made in
    // small pieces does not read the file once for each piece.
    std::ifstream in(font->face->path(), std::ios::binary | std::ios::ate);
    if (!in) return GDI_ERROR;
    const auto fileSize = static_cast<uint64_t>(in.tellg());
    if (offset > fileSize) return GDI_ERROR;
    const DWORD available = DWORD(fileSize - offset);
    if (buffer == nullptr || size == 0) return available;
    const DWORD n = std::min(available, size);
    in.seekg(offset);
    if (!in.read(static_cast<char*>(buffer), n)) return GDI_ERROR;
    return n;
  }
  // The tag's letters are the DWORD's bytes in memory order. Only the asked
  // part of the table is read: the readers take a few bytes of the glyph
  // table at a time.
  const uint32_t tag = ((table & 0xFF) << 24) | ((table & 0xFF00) << 8) | ((table >> 8) & 0xFF00) | (table >> 24);
  const std::optional<uint32_t> length = font->face->TableLength(tag);
  if (!length || offset > *length) return GDI_ERROR;
  const DWORD available = DWORD(*length - offset);
  if (buffer == nullptr || size == 0) return available;
  const DWORD n = std::min(available, size);
  return font->face->ReadTable(tag, offset, buffer, n) ? n : GDI_ERROR;
}

int EnumFontFamiliesExA(HDC dc, const LOGFONTA* font, FONTENUMPROCA proc, LPARAM data, DWORD flags) {
  if (detail::FindDC(dc) == nullptr || font == nullptr || proc == nullptr || flags != 0) return 0;
  const std::string asked(font->lfFaceName, strnlen(font->lfFaceName, sizeof font->lfFaceName));
  std::vector<FaceLocation> faces;
  if (asked.empty()) {
    for (const std::string& family : InstalledFamilies()) {
      if (std::optional<FaceLocation> f = LocateFace(family, false, false)) faces.push_back(*f);
    }
  } else {
    faces = FacesOfFamily(asked);
  }
  int answer = 1;
  for (const FaceLocation& location : faces) {
    std::shared_ptr<FontFace> face = FontFace::Open(location);
    if (face == nullptr) continue;
    const BYTE charSet = detail::CharSetOf(*face);
    if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != charSet) continue;
    ENUMLOGFONTEXA e{};
    NEWTEXTMETRICEXA t{};
    const LOGFONTA plain{};
    const double em = face->UnitsPerEm();
    static_cast<TEXTMETRICA&>(t.ntmTm.tm) = detail::TextMetricsOf(*face, em, plain);
    t.ntmTm.tm.tmItalic = location.italic ? 0xFF : 0;
    t.ntmTm.tm.tmWeight = location.bold ? std::max(face->Weight(), 600) : face->Weight();
    const bool trueType = location.technology == FontTechnology::kTrueType;
    t.ntmTm.ntmFlags = (location.italic ? NTM_ITALIC : 0) | (location.bold ? NTM_BOLD : 0) |
                       (!location.italic && !location.bold ? NTM_REGULAR : 0) | (trueType ? 0 : NTM_TYPE1);
    t.ntmTm.ntmSizeEM = UINT(face->UnitsPerEm());
    t.ntmTm.ntmCellHeight = UINT(face->Ascent() + face->Descent());
    t.ntmTm.ntmAvgWidth = UINT(t.ntmTm.tm.tmAveCharWidth);
    const FontFace::SfntMetrics m = face->Sfnt();
    std::copy(m.unicodeRange, m.unicodeRange + 4, t.ntmFontSig.fsUsb);
    std::copy(m.codePageRange, m.codePageRange + 2, t.ntmFontSig.fsCsb);
    LOGFONTA& lf = e.elfLogFont;
    lf.lfHeight = t.ntmTm.tm.tmHeight;
    lf.lfWidth = t.ntmTm.tm.tmAveCharWidth;
    lf.lfWeight = t.ntmTm.tm.tmWeight;
    lf.lfItalic = location.italic ? 1 : 0;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = trueType ? OUT_TT_PRECIS : OUT_DEVICE_PRECIS;
    lf.lfPitchAndFamily = BYTE((face->IsFixedPitch() ? FIXED_PITCH : VARIABLE_PITCH) | detail::FamilyBitsOf(*face));
    std::strncpy(lf.lfFaceName, location.family.c_str(), sizeof lf.lfFaceName - 1);
    const std::string full = location.family + " " + location.style;
    std::strncpy(reinterpret_cast<char*>(e.elfFullName), full.c_str(), sizeof e.elfFullName - 1);
    std::strncpy(reinterpret_cast<char*>(e.elfStyle), location.style.c_str(), sizeof e.elfStyle - 1);
    const char* script = charSet == SHIFTJIS_CHARSET ? "Japanese" : charSet == SYMBOL_CHARSET ? "Symbol" : "Western";
    std::strncpy(reinterpret_cast<char*>(e.elfScript), script, sizeof e.elfScript - 1);
    answer = proc(&e.elfLogFont, &t.ntmTm.tm, trueType ? TRUETYPE_FONTTYPE : 0, data);
    if (answer == 0) break;
  }
  return answer;
}

}  // namespace platform

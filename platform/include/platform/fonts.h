// Fonts: finding a face's file by family and style (fontconfig), reading a
// face (FreeType), and the GDI font calls on top: metrics, widths, glyph
// outlines, the font file's bytes and the enumeration of families. The host's
// font list locates its faces through the same lookup.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/gdi.h"

namespace platform {

// ---- Faces ---------------------------------------------------------------

enum class FontTechnology : int { kNone = 0, kType1 = 1, kTrueType = 2 };

struct FaceLocation {
  std::string path;
  int index = 0;  // face in a collection file
  std::string family;
  std::string style;
  bool bold = false;
  bool italic = false;
  FontTechnology technology = FontTechnology::kNone;
};

// Every installed face whose family is `family` (letter case ignored, no
// substitution), of the given technology unless it is kNone, in a fixed order
// (by path). Type 1 faces are the ones with an .afm file next to them.
std::vector<FaceLocation> FacesOfFamily(std::string_view family, FontTechnology technology = FontTechnology::kNone);
// The face of `family` closest to the wanted bold and italic (an exact match
// first, then the same italic, then the plain face); nothing when the family
// is not installed.
std::optional<FaceLocation> LocateFace(std::string_view family, bool bold, bool italic,
                                       FontTechnology technology = FontTechnology::kNone);
// Every installed family name, sorted.
std::vector<std::string> InstalledFamilies();
// Whether the regular face of `family` draws the letters of a single-byte
// code page: nine in ten of the characters its bytes 0xC0-0xFF stand for
// (its combining marks and format characters aside). Each answer is found
// once. Every installed family draws UTF-8 (CP_UTF8), as far as its faces
// have the characters.
bool FamilyDrawsCodePage(std::string_view family, UINT codePage);

// ---- Faces a document brings ------------------------------------------------

// A font program a document embeds, drawn for its text for the rest of the
// run. Its family is a name of its own that no installed family has. Its
// characters find their glyphs through `glyphs` alone (a subset's own
// character map often lacks them or maps codes, not characters), and a glyph
// in `advances` has the document's width (in ems) instead of the program's.
// Its lines are as tall as those of the installed family `standIn`, which
// draws its text where the program is not at hand, and what needs an
// installed face's file (the GDI calls, so exports) takes that family.
struct DocumentFace {
  std::string family;
  std::string standIn;
  std::vector<uint8_t> program;
  std::map<uint32_t, uint32_t> glyphs;  // code point -> glyph
  std::map<uint32_t, double> advances;  // glyph -> ems
  bool bold = false;
  bool italic = false;
};
// Registers the face; its location (which FontFace::Open opens, and which
// is no file), or none when FreeType cannot read the program or the family
// is taken already.
std::optional<FaceLocation> AddDocumentFace(DocumentFace face);
// The location of the document face of `family` (letter case ignored), if
// one was registered.
std::optional<FaceLocation> DocumentFaceOf(std::string_view family);
// The installed family that stands in for the document face of `family`;
// none when no document face has that family.
std::optional<std::string> DocumentFaceStandIn(std::string_view family);
// The document face of `family` as it was registered (its program and
// maps), for a document file that keeps it; null when no document face has
// that family. Registered faces stay for the run, so the pointer does too.
const DocumentFace* RegisteredDocumentFace(std::string_view family);

// A path of a glyph outline: y up, origin on the baseline at the pen.
struct OutlinePoint {
  double x = 0;
  double y = 0;
};
struct OutlineSegment {
  enum Kind { kMove, kLine, kCubic, kClose } kind = kMove;
  OutlinePoint p[3]{};  // kMove/kLine: p[0]; kCubic: two controls and the end
};
using GlyphPath = std::vector<OutlineSegment>;

class FontFace;
// Whether a family's faces are symbol faces (the Symbol and Dingbats
// faces): the bytes of their text are their own encoding's.
bool IsSymbolFamily(std::string_view family);
// The code point a symbol face draws the byte of its text at: U+F000 and up
// where it maps those, else the byte itself.
uint32_t SymbolCodePoint(const FontFace& face, uint8_t byte);

// One face opened through FreeType. Faces are shared and live until the
// process ends; `Open` gives the same object for the same file and index.
class FontFace {
 public:
  static std::shared_ptr<FontFace> Open(const std::string& path, int index = 0);
  static std::shared_ptr<FontFace> Open(const FaceLocation& location) { return Open(location.path, location.index); }
  // How many of `codePoints` the face maps to a glyph (as GlyphIndex finds
  // them), -1 when it cannot be read. A scalable face not open yet is read
  // for its character map alone and let go: a Type 1 face's metrics file,
  // which maps no character, is not parsed for a question about coverage.
  static int MappedCharacters(const FaceLocation& location, std::span<const char16_t> codePoints);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  std::string Family() const;
  std::string Style() const;
  std::string PostScriptName() const;
  FontTechnology Technology() const;
  bool IsSfnt() const;
  // False for a bitmap face: one strike of fixed pixels, whose metrics below
  // are in pixels with one unit per pixel.
  bool IsScalable() const;
  bool IsFixedPitch() const;
  bool IsBold() const;
  bool IsItalic() const;

  // Design metrics in font units. Ascent and descent (both positive) are the
  // ones that decide the line cell: the OS/2 "win" values when the face has
  // them, else the face's own.
  int UnitsPerEm() const;
  int Ascent() const;
  int Descent() const;
  int LineGap() const;
  int XHeight() const;
  int CapHeight() const;
  int Weight() const;  // 100..900
  int ItalicAngleTenths() const;
  int UnderlinePosition() const;
  int UnderlineThickness() const;
  void BoundingBox(int* xMin, int* yMin, int* xMax, int* yMax) const;
  int GlyphCount() const;
  int MaxAdvance() const;
  // The face's own average character width (OS/2 or the strike's header);
  // 0 when it names none.
  int AverageWidth() const;
  // The values of the OS/2, hhea, head and post tables GDI reports; zeros
  // (and `present` false) for a face without them.
  struct SfntMetrics {
    bool present = false;
    int typoAscender = 0, typoDescender = 0, typoLineGap = 0;
    int hheaAscender = 0, hheaDescender = 0, hheaLineGap = 0;
    int caretRise = 1, caretRun = 0;
    int averageWidth = 0;
    int lowestPpem = 0;
    int subscript[4]{}, superscript[4]{};  // x size, y size, x offset, y offset
    int strikeoutSize = 0, strikeoutPosition = 0;
    unsigned fsSelection = 0, fsType = 0;
    uint8_t panose[10]{};
    uint32_t unicodeRange[4]{};
    uint32_t codePageRange[2]{};
  };
  SfntMetrics Sfnt() const;

  // 0 when the face has no glyph for the code point. A Type 1 face of an
  // encoding of its own (the symbol faces) also answers for its bytes at
  // U+F000 and up.
  uint32_t GlyphIndex(uint32_t codePoint) const;
  int Advance(uint32_t glyph) const;  // font units, unhinted
  // The glyph's outline scaled so that one em is `emSize` units; quadratic
  // pieces become cubic. Empty for a glyph without contours.
  GlyphPath Outline(uint32_t glyph, double emSize) const;
  // The glyph's points and tags as FreeType loads them in font units; the
  // quadratic spline form of a TrueType outline needs them.
  struct RawOutline {
    std::vector<OutlinePoint> points;
    std::vector<uint8_t> onCurve;  // 1 on, 0 quadratic control, 2 cubic control
    std::vector<int> contourEnds;
  };
  RawOutline Raw(uint32_t glyph) const;
  // An sfnt table by its tag (as 'name' written big-endian); nothing when the
  // face has no such table. Tag 0 is the whole file.
  std::optional<std::vector<uint8_t>> Table(uint32_t tag) const;
  // The length of a table, or nothing when the face has no such table.
  std::optional<uint32_t> TableLength(uint32_t tag) const;
  // `size` bytes of a table from `offset` on, without the rest of it: false
  // when the face has no such table or it ends before them.
  bool ReadTable(uint32_t tag, uint32_t offset, void* out, uint32_t size) const;

  // Coverage of the glyph rendered at `emPixels` (0..255), placed so that
  // (left, top) is the bitmap's corner relative to the pen on the baseline
  // (y down). `shiftX` (0 to 1 pixel) moves the outline right before it is
  // rendered: the bitmap of a pen that stands between two pixels.
  struct Coverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
  };
  Coverage Render(uint32_t glyph, double emPixels, double shiftX = 0) const;

 private:
  struct Impl;
  explicit FontFace(std::string path);
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

// ---- The GDI font calls ---------------------------------------------------

// The face and pixel size a logical font stands for. The dialog faces (also
// "System" and the stock fonts) take the bitmap "MS Sans Serif" strikes at
// their sizes and Tahoma at others; other unknown names take DejaVu Sans;
// weights of 600 and up ask for the bold face.
struct ResolvedFont {
  std::shared_ptr<FontFace> face;
  FaceLocation location;
  double emPixels = 0;  // pixels per em
  LOGFONTA logical{};
};
std::optional<ResolvedFont> ResolveFont(const LOGFONTA& font);
// The font selected into the DC, resolved; nothing for a bad DC.
std::optional<ResolvedFont> ResolveDCFont(HDC dc);
// Text bytes of the font's character set as code points (cp932 for
// SHIFTJIS_CHARSET, else cp1252).
std::vector<uint32_t> DecodeText(const ResolvedFont& font, const char* text, int count);
// The whole-pixel advance of each code point.
std::vector<int> PixelAdvances(const ResolvedFont& font, const std::vector<uint32_t>& codePoints);

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_DEVICE_PRECIS = 5;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
// Bits of tmPitchAndFamily.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for variable pitch
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
inline constexpr BYTE TMPF_DEVICE = 0x08;

int GetTextFaceA(HDC dc, int size, LPSTR out);  // characters copied with the NUL; the size needed when out is null

struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};
static_assert(sizeof(PANOSE) == 10);
// The name members hold offsets from the start of the record, as the record
// and its strings are written into one buffer.
struct OUTLINETEXTMETRICA {
  UINT otmSize;
  TEXTMETRICA otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  LPSTR otmpFamilyName;
  LPSTR otmpFaceName;
  LPSTR otmpStyleName;
  LPSTR otmpFullName;
};
// The bytes the record and its four names need; 0 when the DC's font has no
// outline metrics (not a TrueType face) or size is too small.
UINT GetOutlineTextMetricsA(HDC dc, UINT size, OUTLINETEXTMETRICA* out);
BOOL GetCharWidthFloatA(HDC dc, UINT first, UINT last, float* widths);

struct FIXED {
  WORD fract;
  short value;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};
struct TTPOLYGONHEADER {
  DWORD cb;  // bytes of the header and its curves
  DWORD dwType;
  POINTFX pfxStart;
};
struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
};
static_assert(sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 12);
inline constexpr UINT GGO_METRICS = 0;
inline constexpr UINT GGO_BITMAP = 1;
inline constexpr UINT GGO_NATIVE = 2;
inline constexpr UINT GGO_BEZIER = 3;
inline constexpr UINT GGO_GLYPH_INDEX = 0x80;
inline constexpr UINT GGO_UNHINTED = 0x100;
inline constexpr DWORD TT_POLYGON_TYPE = 24;
inline constexpr WORD TT_PRIM_LINE = 1;
inline constexpr WORD TT_PRIM_QSPLINE = 2;
inline constexpr WORD TT_PRIM_CSPLINE = 3;
// Outlines are unhinted, in device pixels with y up from the baseline, through
// `matrix` when it is given. GGO_NATIVE gives quadratic splines for TrueType
// faces and cubic ones for the others. The byte count needed when `buffer` is
// null or size is 0; GDI_ERROR on failure.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                       const MAT2* matrix);
// Bytes of the DC font's file: table 0 is the whole file, else the table whose
// four tag letters are the DWORD's bytes in memory order. The table's size
// from `offset` when buffer is null; GDI_ERROR for a face without the table.
DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);

struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[64];
  BYTE elfStyle[32];
  BYTE elfScript[32];
};
static_assert(sizeof(ENUMLOGFONTEXA) == 188);
struct NEWTEXTMETRICA {
  TEXTMETRICA tm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
struct NEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
};
inline constexpr DWORD RASTER_FONTTYPE = 1;
inline constexpr DWORD DEVICE_FONTTYPE = 2;
inline constexpr DWORD TRUETYPE_FONTTYPE = 4;
inline constexpr DWORD NTM_ITALIC = 0x1;
inline constexpr DWORD NTM_BOLD = 0x20;
inline constexpr DWORD NTM_REGULAR = 0x40;
inline constexpr DWORD NTM_PS_OPENTYPE = 0x20000;
inline constexpr DWORD NTM_TT_OPENTYPE = 0x40000;
inline constexpr DWORD NTM_TYPE1 = 0x100000;
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);
// With an empty face name one call per installed family, else one per face of
// that family; the fonts are ENUMLOGFONTEXA and NEWTEXTMETRICEXA records.
// Stops when the procedure answers 0; answers the last answer (1 when none).
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* font, FONTENUMPROCA proc, LPARAM data, DWORD flags);

}  // namespace platform

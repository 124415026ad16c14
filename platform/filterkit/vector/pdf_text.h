// What PDF text becomes in text records: its characters in the code page of
// the host's Western text or of another script's, and the installed face
// that draws it.
#pragma once

#include <CharTypes.h>

#include <cstdint>
#include <optional>
#include <string>

class GfxFont;

namespace filterkit::detail {

// The characters poppler decoded for one glyph (from ToUnicode, the font's
// encoding and differences, or its own cmap) in code page 1252; a character
// the code page lacks goes in as its compatibility form ("fi" for the
// ligature) where that is in it and it is none of the Symbol face's, else
// as '?'. False when a '?' went in.
bool AppendHostCharacters(std::string& bytes, const Unicode* u, int length);

// Whether a glyph's one character comes in as a stand-in of the same
// meaning (a hyphen or a figure dash as the hyphen-minus).
bool IsStandIn(const Unicode* u, int length);

// The one character of code page 1252 a glyph's characters go in as, as the
// host reads its byte back (the hyphen-minus for a hyphen); none for no character,
// more than one, or one the code page lacks.
std::optional<uint32_t> HostCharacterOf(const Unicode* u, int length);

// The bytes of the characters in `codePage`: 1252 as AppendHostCharacters
// puts them, a script's code page (platform::FontScripts), the Symbol
// face's or the Dingbats face's (platform::CP_SYMBOL, CP_DINGBATS) or 932 as
// those hold them; none when it lacks one.
std::optional<std::string> CharactersIn(uint32_t codePage, const Unicode* u, int length);
// Whether code page 1252 holds the characters themselves (no stand-in, no
// compatibility letters).
bool OwnIn1252(const Unicode* u, int length);
// The code page a glyph's characters go in: 1252 where it holds them
// themselves, else the first script's that does, else the Symbol face's (the
// minus, math and arrows), else 1252 as their stand-ins or compatibility
// letters, else 932, else the Dingbats face's (check marks, stars); 0 when
// none does. `first`: a code page tried before all
// (the own encoding of the symbol face that stands in for a symbol font).
uint32_t CodePageOf(const Unicode* u, int length, uint32_t first = 0);

// Whether no code page holds the characters as themselves: none holds them,
// or 1252 and the Symbol face only as another character of the same meaning
// (the hyphen as the hyphen-minus, the increment as the Symbol face's
// Delta, where `first` is not the Symbol face's own encoding). `first` as
// for CodePageOf.
bool NoCodePageHolds(const Unicode* u, int length, uint32_t first = 0);

// The face a PDF font is drawn with: the standard 14 and their usual
// stand-ins as the metric-compatible faces of the base 35 installed with the
// system, any other by its look (fixed pitch, serif or sans), each with its
// weight and slant.
struct HostFace {
  std::string family;
  bool bold = false, italic = false;
  uint32_t codePage = 1252;  // what the characters set in it are
  // The family of the document face that draws the text with the file's
  // own font program, which the face above stands in for where that is not
  // at hand; empty for text set in the installed face.
  std::string document = {};
  // As the text records carry it ("Nimbus Sans BoldItalic", "Nimbus Sans
  // CYR Bold" for Cyrillic; the document face's family).
  std::string Name() const;
  bool operator==(const HostFace&) const = default;
};
HostFace HostFaceOf(const GfxFont& font);
// Whether the face draws symbols at its bytes rather than letters.
bool IsSymbolic(const HostFace& face);
// The encoding of a symbol face's bytes (platform::CP_SYMBOL,
// platform::CP_DINGBATS); 0 for a face of letters.
uint32_t OwnEncodingOf(const HostFace& face);
// `face` for text in `codePage`: the same family where it draws that code
// page's letters, else the installed family of the same look that does
// (IPAGothic for 932, the Symbol face for its own); none when no such
// family is installed.
std::optional<HostFace> FaceForCodePage(const HostFace& face, uint32_t codePage);

// `face` for characters no code page holds, set as UTF-8 in a family's
// Unicode face: its own family's where that draws them, else DejaVu Sans's;
// none where neither does, or for a private-use character (a font's own
// glyph, which only its outline shows).
std::optional<HostFace> UnicodeFaceFor(const HostFace& face, const Unicode* u, int length);

// Whether the installed face that sets `face` has a glyph for each of the
// characters (blanks aside).
bool FaceDraws(const HostFace& face, const Unicode* u, int length);

// The length of `bytes` (in the face's code page) set in `face` at `size`
// points, as the host sets it; 0 when the face is not installed. A document
// face's glyphs are as wide as its stand-in's: the stand-in's length, which
// the text keeps when the stand-in draws it.
double HostAdvance(const HostFace& face, const std::string& bytes, double size);

}  // namespace filterkit::detail

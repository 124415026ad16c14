// What PDF text becomes in text records: its characters in the system's
// single-byte character set and the installed face that draws it.
#pragma once

#include <CharTypes.h>

#include <string>

class GfxFont;

namespace filterkit::detail {

// The characters poppler decoded for one glyph (from ToUnicode, the font's
// encoding and differences, or its own cmap) in code page 1252; a character
// the code page lacks goes in as its compatibility form ("fi" for the
// ligature) where that is in it, else as '?'. False when a '?' went in.
bool AppendHostCharacters(std::string& bytes, const Unicode* u, int length);

// The face a PDF font is drawn with: the standard 14 and their usual
// stand-ins as the metric-compatible faces of the base 35 installed with the
// system, any other by its look (fixed pitch, serif or sans), each with its
// weight and slant.
struct HostFace {
  std::string family;
  bool bold = false, italic = false;
  // As the text records carry it ("Nimbus Sans BoldItalic").
  std::string Name() const;
};
HostFace HostFaceOf(const GfxFont& font);

// The length of `bytes` (code page 1252) set in `face` at `size` points, as
// the host sets it; 0 when the face is not installed.
double HostAdvance(const HostFace& face, const std::string& bytes, double size);

}  // namespace filterkit::detail

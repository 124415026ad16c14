// The outlines of the glyphs of a PDF's embedded fonts, read with FreeType:
// what draws the characters that text records cannot carry (scripts beyond
// the host's character set, glyphs that map to no character at all).
#pragma once

#include <CharTypes.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pdf_text.h"
#include "record_emitter.h"

class GfxFont;
class XRef;

namespace filterkit::detail {

// A glyph's contours in glyph space (an em of 1, y up), each a closed chain
// of cubic segments: 1 + 3k points.
using GlyphContours = std::vector<std::vector<Point>>;

// The embedded fonts of one document, each loaded once.
class GlyphOutlines {
 public:
  GlyphOutlines();
  ~GlyphOutlines();
  GlyphOutlines(const GlyphOutlines&) = delete;
  GlyphOutlines& operator=(const GlyphOutlines&) = delete;

  // The contours of the glyph `code` shows in `font`; none when the font is
  // not embedded or FreeType cannot read it, or the code has no glyph. An
  // empty set for a glyph without contours (a space).
  std::optional<GlyphContours> Outline(GfxFont& font, XRef* xref, CharCode code);
  // The contours of `character` in the installed face of `family` (of the
  // weight and slant asked for) when it has a glyph for it, else in the first
  // installed family that has one, as a substitute for a font that is not
  // embedded is drawn; none when no installed face has it.
  std::optional<GlyphContours> Installed(uint32_t character, const std::string& family, bool bold, bool italic);

  // The face that sets the glyph `code` shows in `font` as text with its
  // embedded program's own outline: `standIn` named after the program, which
  // the host draws through a document face (platform::AddDocumentFace) that
  // is registered the first time, with every character the font's codes
  // show in code page 1252 mapped to their glyphs, each as wide as the
  // stand-in's character (the run's spacing gives it the file's length).
  // None when the font is not embedded, FreeType cannot read it, or the
  // characters are not one of code page 1252 whose glyph is this one (a
  // second code for the same character, a ligature).
  std::optional<HostFace> DocumentFace(GfxFont& font, XRef* xref, CharCode code, const Unicode* u, int length,
                                       const HostFace& standIn);

 private:
  struct Library;
  struct Font;
  Font* Loaded(GfxFont& font, XRef* xref);
  uint32_t GlyphOf(Font& entry, GfxFont& font, CharCode code) const;
  void Register(Font& entry, GfxFont& font, const HostFace& standIn);
  std::unique_ptr<Library> library_;
  std::map<std::pair<int, int>, std::unique_ptr<Font>> fonts_;  // by the font's object number
  std::map<std::tuple<uint32_t, std::string, bool, bool>, std::optional<GlyphContours>> installed_;
};

}  // namespace filterkit::detail

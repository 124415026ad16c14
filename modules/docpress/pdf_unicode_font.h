// Text in UTF-8 (the fonts "<family> Unicode"): a Type 0 font with two-byte
// codes (Identity-H) over a CID font of the family's own face, so that every
// character is drawn with the face's glyph, its width from the face, and a
// ToUnicode map that gives each code its character back.
//
// A TrueType face gives a CID to each distinct character, mapped to its
// glyph through CIDToGIDMap: characters the face lacks all draw glyph 0 yet
// keep codes of their own, so their text comes back. A face of CFF outlines
// (the OpenType form of a Type 1 family) takes its glyph ids as CIDs, its
// whole program embedded; a character it lacks takes a CID past its glyphs,
// which readers draw with glyph 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class FontFace;
}

namespace lm::docpress {

class PdfDictionary;
class PdfOutput;
class PdfResource;
class PdfStream;

class PdfUnicodeFont {
 public:
  // The font of `number` (a host font) shows UTF-8 text.
  static bool IsUnicodeFont(int16_t number);
  // The font of the face of `number` in `style` (1 bold, 2 italic) in the
  // /Font resources `resources`, named *name. A family without a face a CID
  // font can embed (an sfnt with TrueType or CFF outlines) is stood in for by
  // DejaVu Sans, said on stderr; null when neither can be had.
  static std::unique_ptr<PdfUnicodeFont> Create(int16_t number, uint32_t style, PdfResource& resources, uint32_t* name,
                                                bool ascii);

  // The two-byte codes of `utf8`, each character's glyph noted for the
  // embedding.
  std::string Encode(std::string_view utf8);
  // The code of a blank, found once.
  const std::string& BlankCode() {
    if (blank_.empty()) blank_ = Encode(" ");
    return blank_;
  }
  // Embeds the used glyphs, writes the widths and the ToUnicode map and tags
  // a subset's names; false when something could not be written.
  bool Finish(PdfOutput& out);

  PdfDictionary* font() const { return font_; }

 private:
  struct Code {
    char32_t character = 0;
    uint16_t glyph = 0;
  };
  uint16_t CodeOf(char32_t character);
  bool WriteWidths();
  bool WriteToUnicode(PdfOutput& out);
  bool EmbedProgram(PdfOutput& out, const std::string& tagged, bool* subset);
  bool Rename(const std::string& name);

  std::shared_ptr<platform::FontFace> face_;
  std::string path_;
  std::string name_;  // the face's PostScript name
  bool trueType_ = false;
  bool ascii_ = false;
  double scale_ = 1;                    // font units to thousandths of an em
  uint32_t nextMissing_ = 0;            // a CFF face's code for the next character it lacks
  std::map<uint16_t, Code> codes_;      // by code (the CID)
  std::map<char32_t, uint16_t> known_;  // the code of each character met
  std::string blank_;
  PdfDictionary* font_ = nullptr;
  PdfDictionary* cidFont_ = nullptr;
  PdfDictionary* descriptor_ = nullptr;
  PdfStream* fontFile_ = nullptr;
};

}  // namespace lm::docpress

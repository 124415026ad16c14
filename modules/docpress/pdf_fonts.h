// The fonts of one export: each host font and style used gets one font
// resource in the page tree root, described when text first uses it and
// embedded (whole or as a subset of the codes shown) when the pages are done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "truetype/truetype_subset.h"

namespace lm::docpress {

class PdfDictionary;
class PdfOutput;
class PdfPageNode;
class PdfStream;
class PdfUnicodeFont;
struct PdfFontRecord;

// Bit 31 of a font key: the font of a text form field.
inline constexpr uint32_t kFontKeyFormField = 0x80000000u;

struct PdfFontEntry {
  uint32_t key = 0;       // host font number | style bits << 16
  uint32_t resource = 0;  // name id in the /Font resources
  uint8_t charset = 0;
  uint32_t kind = 0;              // the font dictionary's Subtype
  PdfStream* fontFile = nullptr;  // waits for the font program; null once embedded
  std::string tempFile;           // the font to embed when the pages are done
  UsedCodeSet used;               // codes shown in the font
  std::string name;               // BaseFont (the subset tag goes in front at the end)
  PdfDictionary* font = nullptr;  // the font dictionary and its descriptor, renamed with the tag
  PdfDictionary* descriptor = nullptr;
  std::shared_ptr<PdfUnicodeFont> unicode;  // the font of UTF-8 text, which keeps its own codes
};

class PdfFontList {
 public:
  PdfFontList() = default;
  PdfFontList(const PdfFontList&) = delete;
  PdfFontList& operator=(const PdfFontList&) = delete;
  ~PdfFontList() { Clear(); }

  // The resource of the font `key` (PdfFontEntry::key), listed on `page`;
  // the font is described and made in the page tree root the first time.
  // 0 when it can be neither described nor replaced by a standard font.
  uint32_t Select(uint32_t key, bool embed, bool ascii, PdfPageNode& page);
  // Records the codes of `text` shown with `resource` when its program waits.
  void MarkUsedCodes(uint32_t resource, std::string_view text, bool formField);
  // The font of UTF-8 text behind `resource`; null for any other font.
  PdfUnicodeFont* UnicodeFont(uint32_t resource) const;
  // Embeds every waiting font program, tags subset names, removes the
  // temporary files; false when a font could not be written.
  bool EmbedAll(PdfOutput& out);
  // Removes the temporary files and forgets the fonts.
  void Clear();

  const std::vector<PdfFontEntry>& entries() const { return entries_; }

 private:
  bool Describe(uint32_t key, bool embed, PdfFontRecord& record);
  bool EmbedEntry(PdfFontEntry& entry, PdfOutput& out);
  uint32_t SelectUnicode(uint32_t key, bool ascii, PdfPageNode& root, PdfPageNode& page);

  std::vector<PdfFontEntry> entries_;
};

// The codes of `text`; for a form field's font every code from 32 to 255
// but 96 instead (what a user may type into it).
void PdfMarkUsedCodes(UsedCodeSet& used, std::string_view text, bool formField);
// Replaces a description by one of the 14 standard fonts chosen by its
// flags and `style` (1 bold, 2 italic); a symbolic simple font becomes
// ZapfDingbats.
void PdfMapToStandardFont(PdfFontRecord& record, uint32_t style);
// Six capitals and "+" in front of `name`, from a hash of the name and the
// used codes (so that an export is reproducible); "QUARRO+" without either.
std::string PdfSubsetTag(std::string_view name, const UsedCodeSet& used);
// The Helvetica face of `style`, or for double-byte text the fixed Japanese
// font (vertical text with the vertical CMap).
bool DescribeFallbackFont(PdfFontRecord& record, uint32_t kind, uint32_t style, bool vertical);

}  // namespace lm::docpress

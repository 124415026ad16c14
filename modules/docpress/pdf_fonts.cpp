// The export's font list: describing a font through the Type 1 or TrueType
// analysis (or a standard font when neither can), making its resource once,
// listing it on each page that uses it, and embedding at the end.
#include "pdf_fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_page.h"
#include "pdf/pdf_stream.h"
#include "pdf_unicode_font.h"
#include "platform/gdi.h"
#include "sdk/procs/fonts_types.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "truetype/truetype_analysis.h"
#include "type1/type1_describe.h"
#include "type1/type1_embed.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kFontNameKey = 54, kBaseFontKey = 9, kDescriptorKey = 51;
constexpr uint32_t kFirstCharKey = 43, kLastCharKey = 69, kWidthsKey = 120;

// A device context with the host font selected, for the analyses.
class FontDeviceContext {
 public:
  FontDeviceContext(int16_t number, uint32_t style) {
    uint8_t name[256] = {};
    Host().GetFontName(number, name);
    dc_ = platform::CreateCompatibleDC(nullptr);
    platform::LOGFONTA font{};
    font.lfHeight = -100;
    font.lfWeight = (style & kTextStyleBold) != 0 ? 700 : 400;
    font.lfItalic = (style & kTextStyleItalic) != 0 ? 1 : 0;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%.*s", int(name[0]), reinterpret_cast<char*>(name + 1));
    font_ = platform::CreateFontIndirectA(&font);
    old_ = platform::SelectObject(dc_, font_);
  }
  ~FontDeviceContext() {
    platform::SelectObject(dc_, old_);
    platform::DeleteObject(font_);
    platform::DeleteDC(dc_);
  }
  FontDeviceContext(const FontDeviceContext&) = delete;
  FontDeviceContext& operator=(const FontDeviceContext&) = delete;
  platform::HDC dc() const { return dc_; }

 private:
  platform::HDC dc_ = nullptr;
  platform::HFONT font_ = nullptr;
  platform::HGDIOBJ old_ = nullptr;
};

void DeleteTempFile(std::string& path) {
  DeleteHostFile(path);
  path.clear();
}

size_t CountCodes(const UsedCodeSet& used) {
  size_t n = 0;
  for (int c = 1; c < 256; ++c) n += used.Has(uint8_t(c)) ? 1 : 0;
  return n;
}

bool Rename(PdfDictionary* dictionary, uint32_t key, const std::string& name) {
  return dictionary == nullptr || dictionary->SetNameId(key, PdfNameToId(name.c_str()));
}

// A simple font's widths cut to the codes from the first to the last one
// the document shows: no other code ever shows with it.
bool TrimWidths(PdfDictionary* font, const UsedCodeSet& used) {
  if (font == nullptr) return true;
  auto* widths = static_cast<PdfArray*>(font->GetTyped(kWidthsKey, PdfKind::kArray, PdfLookup::kThroughReference));
  const auto* first = static_cast<PdfNumber*>(font->GetTyped(kFirstCharKey, PdfKind::kNumber, PdfLookup::kDirectOnly));
  if (widths == nullptr || first == nullptr) return true;
  int32_t low = 256, high = -1;
  for (int32_t code = 0; code < 256; ++code) {
    if (!used.Has(uint8_t(code))) continue;
    low = std::min(low, code);
    high = code;
  }
  const int32_t from = first->AsInteger();
  low = std::max(low, from);
  high = std::min(high, from + int32_t(widths->size()) - 1);
  if (low > high || (low == from && high == from + int32_t(widths->size()) - 1)) return true;
  std::vector<int32_t> kept;
  for (int32_t code = low; code <= high; ++code) {
    const PdfObject* width = widths->At(size_t(code - from));
    if (width == nullptr || width->GetType() != PdfKind::kNumber) return true;
    kept.push_back(static_cast<const PdfNumber*>(width)->AsInteger());
  }
  widths->Clear();
  for (int32_t width : kept)
    if (widths->AddInteger(width) == nullptr) return false;
  return font->SetLong(kFirstCharKey, low) && font->SetLong(kLastCharKey, high);
}

}  // namespace

bool DescribeFallbackFont(PdfFontRecord& record, uint32_t kind, uint32_t style, bool vertical) {
  record = PdfFontRecord{};
  if (kind == kFontCidType0 || kind == kFontCidType2) {
    static constexpr char kMincho[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
    record.kind = kFontType0;
    record.descendantKind = kFontCidType2;
    std::snprintf(record.baseFont, sizeof record.baseFont, "%s%s", vertical ? "@" : "", kMincho);
    std::snprintf(record.postScriptName, sizeof record.postScriptName, "%s",
                  vertical ? "@MS-Mincho-90ms-RKSJ-V" : "MS-Mincho-90ms-RKSJ-H");
    record.encoding = vertical ? kCMap90msRksjV : kCMap90msRksjH;
    record.ascent = 859, record.descent = -137, record.capHeight = 683, record.xHeight = 452;
    record.avgWidth = 996, record.maxWidth = 1000, record.missingWidth = 1000;
    record.fontBBox = {0, -137, 996, 859};
    record.stemV = 88, record.stemH = 68;
    record.flags = kFontFlagFixedPitch | kFontFlagSerif | kFontFlagSymbolic;
    record.panose = {2, 11, 6, 0, 0, 0, 0, 0, 0, 0};
    return true;
  }
  static constexpr const char* kHelvetica[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                               "Helvetica-BoldOblique"};
  record.kind = kFontType1;
  record.isStandard14 = 1;
  record.encoding = kEncWinAnsi;
  std::snprintf(record.baseFont, sizeof record.baseFont, "%s", kHelvetica[style & 3]);
  return true;
}

void PdfMapToStandardFont(PdfFontRecord& f, uint32_t style) {
  if (f.isStandard14 != 0) return;
  if ((f.flags & kFontFlagSymbolic) != 0) {
    if (f.kind == kFontType0) return;
    std::snprintf(f.familyName, sizeof f.familyName, "ZapfDingbats");
    std::snprintf(f.baseFont, sizeof f.baseFont, "ZapfDingbats");
    f.encoding = kEncUser;
  } else {
    const bool fixed = (f.flags & kFontFlagFixedPitch) != 0, serif = !fixed && (f.flags & kFontFlagSerif) != 0;
    const char* family = fixed ? "Courier" : serif ? "Times" : "Helvetica";
    std::string base = family;
    if ((style & 3) != 0) base += "-";
    if ((style & kTextStyleBold) != 0) base += "Bold";
    if ((style & kTextStyleItalic) != 0) base += serif ? "Italic" : "Oblique";
    if (serif && (style & 3) == 0) base += "-Roman";
    std::snprintf(f.familyName, sizeof f.familyName, "%s", family);
    std::snprintf(f.baseFont, sizeof f.baseFont, "%s", base.c_str());
    f.encoding = kEncWinAnsi;
    f.flags |= kFontFlagNonsymbolic;
  }
  std::snprintf(f.postScriptName, sizeof f.postScriptName, "%s", f.baseFont);
  f.isStandard14 = 1;
  f.kind = kFontType1;
  f.fontFilePath.clear();
  f.fontFile.clear();
}

std::string PdfSubsetTag(std::string_view name, const UsedCodeSet& used) {
  bool any = !name.empty();
  for (uint32_t w : used.words) any = any || w != 0;
  if (!any) return "QUARRO+";
  // FNV-1a over the name and the code words.
  uint64_t n = 0xcbf29ce484222325ull;
  auto mix = [&n](uint8_t byte) { n = (n ^ byte) * 0x100000001b3ull; };
  for (char c : name) mix(uint8_t(c));
  for (uint32_t w : used.words)
    for (int i = 0; i < 4; ++i) mix(uint8_t(w >> (8 * i)));
  std::string tag = "AAAAAA+";
  for (int i = 5; i >= 0; --i, n /= 26) tag[size_t(i)] = char('A' + n % 26);
  return tag;
}

bool PdfFontList::Describe(uint32_t key, bool embed, PdfFontRecord& record) {
  const auto number = int16_t(key & 0xFFFF);
  const uint32_t style = (key >> 16) & 3;
  const int16_t technology = Host().GetFontTechnology(number);
  const bool doubleByte = Host().IsDoubleByteFont(number) != 0;
  const uint32_t kind = !doubleByte ? kFontType1 : technology == kFontTechnologyType1 ? kFontCidType0 : kFontCidType2;
  FontDeviceContext dc(number, style);
  PdfTextState text;
  text.dc = dc.dc();
  text.style = style;
  text.flags = doubleByte ? kTextDoubleByte : 0;
  const bool request = embed && !doubleByte;
  bool described = false;
  if (technology == kFontTechnologyType1) described = DescribeType1Font(record, request, text);
  if (technology == kFontTechnologyTrueType) described = AnalyzeTrueTypeFont(record, request, text);
  if (!described) return DescribeFallbackFont(record, kind, style, false);
  if ((key & kFontKeyFormField) != 0) PdfMapToStandardFont(record, style);
  return true;
}

uint32_t PdfFontList::Select(uint32_t key, bool embed, bool ascii, PdfPageNode& page) {
  if ((key & kFontKeyFormField) != 0) embed = false;
  for (PdfFontEntry& entry : entries_) {
    if (entry.key != key || entry.resource == 0) continue;
    return page.AddFontResource(entry.resource, entry.font) ? entry.resource : 0;
  }
  PdfPageNode* root = page.parent() != nullptr ? page.parent() : &page;
  if ((key & kFontKeyFormField) == 0 && PdfUnicodeFont::IsUnicodeFont(int16_t(key & 0xFFFF)))
    return SelectUnicode(key, ascii, *root, page);
  PdfFontRecord record;
  if (!Describe(key, embed, record) || root->resources() == nullptr) return 0;
  PdfFontEntry entry;
  entry.key = key;
  entry.charset = record.charset;
  entry.kind = record.kind;
  entry.name = record.baseFont;
  // The record gives its file up to the dictionary writer; the entry keeps
  // the path so that the file is embedded, or at least removed, at the end.
  if (record.length1 == 0) entry.tempFile = record.fontFilePath;
  uint32_t name = 0;
  PdfStream* fontFile = nullptr;
  PdfDictionary* font = root->resources()->CreateFont(record, &name, &fontFile, ascii);
  if (font == nullptr || name == 0) {
    DeleteTempFile(entry.tempFile);
    return 0;
  }
  entry.resource = name;
  entry.font = font;
  auto* reference = dynamic_cast<PdfReference*>(font->Find(kDescriptorKey));
  entry.descriptor = reference != nullptr ? dynamic_cast<PdfDictionary*>(reference->Resolve(font->owner())) : nullptr;
  entry.fontFile = entry.tempFile.empty() ? nullptr : fontFile;
  if (entry.fontFile == nullptr) DeleteTempFile(entry.tempFile);
  entries_.push_back(std::move(entry));
  return page.AddFontResource(name, font) ? name : 0;
}

// Text in UTF-8 always embeds its face: its codes are the face's own.
uint32_t PdfFontList::SelectUnicode(uint32_t key, bool ascii, PdfPageNode& root, PdfPageNode& page) {
  if (root.resources() == nullptr) return 0;
  uint32_t name = 0;
  std::shared_ptr<PdfUnicodeFont> font =
      PdfUnicodeFont::Create(int16_t(key & 0xFFFF), (key >> 16) & 3, *root.resources(), &name, ascii);
  if (font == nullptr || name == 0) {
    uint8_t family[256] = {};
    Host().GetFontName(int16_t(key & 0xFFFF), family);
    std::fprintf(stderr, "lumaro: pdf: font %.*s has no face that can be embedded for its text\n", int(family[0]),
                 reinterpret_cast<const char*>(family + 1));
    return 0;
  }
  PdfFontEntry entry;
  entry.key = key;
  entry.kind = kFontType0;
  entry.resource = name;
  entry.font = font->font();
  entry.unicode = std::move(font);
  entries_.push_back(std::move(entry));
  return page.AddFontResource(name, entries_.back().font) ? name : 0;
}

PdfUnicodeFont* PdfFontList::UnicodeFont(uint32_t resource) const {
  for (const PdfFontEntry& entry : entries_)
    if (entry.resource == resource) return entry.unicode.get();
  return nullptr;
}

void PdfFontList::MarkUsedCodes(uint32_t resource, std::string_view text, bool formField) {
  for (PdfFontEntry& entry : entries_) {
    if (entry.resource == resource && entry.fontFile != nullptr) PdfMarkUsedCodes(entry.used, text, formField);
  }
}

void PdfMarkUsedCodes(UsedCodeSet& used, std::string_view text, bool formField) {
  if (!formField) {
    for (char c : text) used.Add(uint8_t(c));
    return;
  }
  for (int w = 0; w < 8; ++w) used.words[w] = w == 0 ? 0 : 0xFFFFFFFFu;
  used.words[3] &= ~1u;
}

bool PdfFontList::EmbedEntry(PdfFontEntry& entry, PdfOutput& out) {
  FileSystemService& fs = *Services().fileSystem;
  FileSpec spec = 0;
  const std::string tagged = PdfSubsetTag(entry.name, entry.used) + entry.name;
  bool ok = false, subset = false;
  if (entry.kind == kFontTrueType) {
    if (fs.NewFileSpecFromPath(entry.tempFile.c_str(), &spec) != 0) return false;
    ok = EmbedTrueTypeSubset(spec, entry.fontFile, entry.used, entry.charset, tagged.c_str(), out);
    subset = ok && entry.descriptor != nullptr && entry.descriptor->Find(153) != nullptr;
  } else {
    // A whole font keeps its own name.
    const std::string& name = CountCodes(entry.used) > kType1SubsetLimit ? entry.name : tagged;
    EmbedType1Font(entry.tempFile, entry.fontFile, entry.used, entry.charset, name.c_str(), out, &ok, &subset);
  }
  if (spec != 0) fs.DisposeFileSpec(spec);
  // Only a subset whose program went in carries the subset tag.
  if (subset) ok = Rename(entry.font, kBaseFontKey, tagged) && Rename(entry.descriptor, kFontNameKey, tagged) && ok;
  ok = TrimWidths(entry.font, entry.used) && ok;
  entry.fontFile = nullptr;
  return ok;
}

bool PdfFontList::EmbedAll(PdfOutput& out) {
  bool ok = true;
  for (PdfFontEntry& entry : entries_) {
    if (entry.unicode != nullptr) ok = entry.unicode->Finish(out) && ok;
    if (entry.fontFile != nullptr && !entry.tempFile.empty()) ok = EmbedEntry(entry, out) && ok;
    DeleteTempFile(entry.tempFile);
  }
  entries_.clear();
  return ok;
}

void PdfFontList::Clear() {
  for (PdfFontEntry& entry : entries_) DeleteTempFile(entry.tempFile);
  entries_.clear();
}

}  // namespace lm::docpress

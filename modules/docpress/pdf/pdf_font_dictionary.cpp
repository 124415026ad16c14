// Font dictionaries: the simple font with its widths, encoding and descriptor,
// the Type 0 font with its CID descendant, and the font file stream.
#include <cstring>
#include <memory>
#include <utility>

#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {
namespace {

enum FontKey : uint32_t {
  kKeyAscent = 3,
  kKeyAvgWidth = 7,
  kKeyBaseFont = 9,
  kKeyCapHeight = 14,
  kKeyDescent = 30,
  kKeyEncoding = 38,
  kKeyFirstChar = 43,
  kKeyFlags = 44,
  kKeyFontBBox = 50,
  kKeyFontDescriptor = 51,
  kKeyFontFile = 52,
  kKeyFontName = 54,
  kKeyItalicAngle = 65,
  kKeyLastChar = 69,
  kKeyLeading = 70,
  kKeyLength1 = 72,
  kKeyLength2 = 73,
  kKeyLength3 = 74,
  kKeyMaxWidth = 80,
  kKeyMissingWidth = 82,
  kKeyName = 84,
  kKeyStemH = 106,
  kKeyStemV = 107,
  kKeySubtype = 108,
  kKeyWidths = 120,
  kKeyXHeight = 122,
  kKeyFontFile2 = 153,
  kKeyFontFile3 = 154,
  kKeyDescendantFonts = 170,
  kKeyRegistry = 171,
  kKeyOrdering = 172,
  kKeySupplement = 173,
  kKeyCidSystemInfo = 174,
  kKeyDw = 176,
  kKeyW2 = 177,
  kKeyW = 1112,
};

bool IsCidKind(uint32_t kind) { return kind == kFontCidType0 || kind == kFontCidType2; }

uint32_t CidFontResourceName(const char* postScriptName) {
  static constexpr struct {
    const char* text;
    uint32_t name;
  } kRules[] = {{"HeiseiKakuGo", 251}, {"HeiseiMin", 252}, {"MS-Mincho-", 253}, {"Osaka-", 255}};
  for (const auto& rule : kRules) {
    if (std::strstr(postScriptName, rule.text) != nullptr) return rule.name;
  }
  return 0;
}

bool SetWidths(PdfDictionary& font, PdfFontRecord& f) {
  auto widths = std::make_unique<PdfArray>();
  for (int32_t code = f.firstChar; code <= f.lastChar && code - f.firstChar < 256; ++code) {
    if (widths->AddInteger(f.widths[size_t(code - f.firstChar)]) == nullptr) return false;
  }
  if (!font.SetLong(kKeyFirstChar, f.firstChar) || !font.SetLong(kKeyLastChar, f.lastChar)) return false;
  if (widths->size() <= 10) return font.Set(kKeyWidths, std::move(widths));
  PdfArray* held = widths.release();
  if (!held->MakeIndirect(&font)) {
    delete held;
    return false;
  }
  return font.SetReference(kKeyWidths, held);
}

bool SetCidMetrics(PdfDictionary& font, PdfFontRecord& f) {
  if (!font.SetLong(kKeyDw, f.missingWidth)) return false;
  // An identity font's widths come with its glyphs, when its program goes in.
  if (auto w =
          f.identityOrdering ? nullptr : BuildCidWidthArray(f.cidWidths.data(), f.cidWidths.size(), f.missingWidth)) {
    if (!font.Set(kKeyW, std::move(w))) return false;
  }
  f.cidWidths.clear();
  f.cidWidths.shrink_to_fit();
  auto info = std::make_unique<PdfDictionary>();
  if (!info->SetString(kKeyRegistry, "Adobe") ||
      !info->SetString(kKeyOrdering, f.identityOrdering ? "Identity" : "Japan1") ||
      !info->SetLong(kKeySupplement, f.identityOrdering ? 0 : 2) || !font.Set(kKeyCidSystemInfo, std::move(info)))
    return false;
  if (f.w2First == 0) return true;
  auto w2 = std::make_unique<PdfArray>();
  for (int32_t v : {int32_t(f.w2First), int32_t(f.w2Last), f.w2W1y, f.w2V1x, f.w2V1y}) {
    if (w2->AddInteger(v) == nullptr) return false;
  }
  return font.Set(kKeyW2, std::move(w2));
}

bool SetEncoding(PdfDictionary& font, const PdfFontRecord& f) {
  if (f.encoding == kEncUser) return true;
  if (f.differenceCount == 0) return font.SetNameId(kKeyEncoding, f.encoding);
  auto* encoding = new PdfEncoding(f.encoding, f.glyphNames);
  if (!encoding->MakeIndirect(&font)) {
    delete encoding;
    return false;
  }
  return font.SetReference(kKeyEncoding, encoding);
}

PdfDictionary* MakeDescriptor(PdfDictionary& font, const PdfFontRecord& f, uint32_t base, bool cid) {
  auto* d = new PdfDictionary;
  if (!d->MakeIndirect(&font)) {
    delete d;
    return nullptr;
  }
  auto box = std::make_unique<PdfArray>();
  bool ok = font.SetReference(kKeyFontDescriptor, d) && d->SetNameId(113, kKeyFontDescriptor) &&
            d->SetNameId(kKeyFontName, base) &&
            box->AddRect(f.fontBBox[0], f.fontBBox[1], f.fontBBox[2], f.fontBBox[3]) &&
            d->Set(kKeyFontBBox, std::move(box)) && d->SetLong(kKeyFlags, int32_t(f.flags));
  const std::pair<uint32_t, int32_t> entries[] = {
      {kKeyAscent, f.ascent},
      {kKeyDescent, f.descent},
      {kKeyLeading, f.leading},
      {kKeyCapHeight, f.capHeight},
      {kKeyXHeight, f.xHeight},
      {kKeyAvgWidth, f.avgWidth},
      {kKeyMaxWidth, f.maxWidth},
      {kKeyMissingWidth, f.missingWidth},
      {kKeyItalicAngle, f.italicAngle},
      {kKeyStemV, f.stemV},
      {kKeyStemH, f.stemH},
  };
  for (const auto& [key, value] : entries) {
    if (ok && !(cid && key == kKeyMissingWidth)) ok = d->SetLong(key, value);
  }
  return ok ? d : nullptr;
}

uint32_t FontFileKey(uint32_t kind) {
  if (kind == kFontType1 || kind == kFontMMType1) return kKeyFontFile;
  return kind == kFontTrueType || kind == kFontCidType2 ? kKeyFontFile2 : kKeyFontFile3;
}

}  // namespace

bool IsBase14FontName(const char* name) { return StandardFontResourceName(name) != 0; }

uint32_t StandardFontResourceName(const char* name) {
  static constexpr struct {
    const char* font;
    uint32_t name;
  } kNames[] = {
      {"Courier", 245},     {"Courier-Bold", 246},   {"Courier-Oblique", 247},   {"Courier-BoldOblique", 248},
      {"Helvetica", 237},   {"Helvetica-Bold", 238}, {"Helvetica-Oblique", 239}, {"Helvetica-BoldOblique", 240},
      {"Times-Roman", 241}, {"Times-Bold", 242},     {"Times-Italic", 243},      {"Times-BoldItalic", 244},
      {"Symbol", 249},      {"ZapfDingbats", 250},
  };
  if (name == nullptr) return 0;
  for (const auto& entry : kNames) {
    if (std::strcmp(entry.font, name) == 0) return entry.name;
  }
  return 0;
}

PdfDictionary* PdfResource::CreateFont(PdfFontRecord& f, uint32_t* name, PdfStream** fontFile, bool ascii) {
  const bool cid = IsCidKind(f.kind);
  auto* fonts = static_cast<PdfDictionary*>(Find(kNameFont));
  if (fonts == nullptr || fonts->GetType() != PdfKind::kDictionary) {
    fonts = SetOwned(*this, kNameFont, std::make_unique<PdfDictionary>());
    if (fonts == nullptr) return nullptr;
  }
  auto* font = new PdfDictionary;
  if (!font->MakeIndirect(this)) {
    delete font;
    return nullptr;
  }
  const uint32_t base = PdfNameToId(f.baseFont);
  if (base == 0) return nullptr;
  uint32_t top = base;
  if (f.kind == kFontType0 && f.descendantKind == kFontCidType0) top = PdfNameToId(f.uniqueName);
  uint32_t scratch = 0;
  uint32_t& n = name != nullptr ? *name : scratch;
  if (!cid) {
    if (f.isStandard14) n = StandardFontResourceName(f.baseFont);
    if (f.kind == kFontType0 && f.postScriptName[0] != 0 && n == 0) n = CidFontResourceName(f.postScriptName);
    if (n == 0) n = PdfNewResourceName(nullptr);
    if (n == 0 || !fonts->SetReference(n, font)) return nullptr;
  }
  if (!font->SetNameId(113, kNameFont) || !font->SetNameId(kKeySubtype, f.kind) ||
      !font->SetNameId(kKeyBaseFont, f.kind == kFontType0 ? top : base) || (!cid && !font->SetNameId(kKeyName, n)))
    return nullptr;
  if (f.isStandard14) {
    if (f.encoding != kEncUser && f.encoding != 0 && !font->SetNameId(kKeyEncoding, f.encoding)) return nullptr;
    return font;
  }
  if (f.kind == kFontType0) {
    if (!font->SetNameId(kKeyEncoding, f.encoding)) return nullptr;
    f.encoding = kEncUser;
    f.kind = f.descendantKind;
    auto* descendants = SetOwned(*font, kKeyDescendantFonts, std::make_unique<PdfArray>());
    uint32_t descendantName = 0;
    PdfDictionary* descendant = descendants != nullptr ? CreateFont(f, &descendantName, fontFile, ascii) : nullptr;
    if (descendant == nullptr || !descendants->Add(std::make_unique<PdfReference>(descendant))) return nullptr;
    return font;
  }
  if (!(cid ? SetCidMetrics(*font, f) : SetWidths(*font, f)) || !SetEncoding(*font, f)) return nullptr;
  PdfDictionary* descriptor = MakeDescriptor(*font, f, base, cid);
  if (descriptor == nullptr) return nullptr;
  if (f.hasFontFile()) {
    if (PdfObject* reference = CreateFontFile(f, fontFile, ascii)) {
      descriptor->Set(FontFileKey(f.kind), std::unique_ptr<PdfObject>(reference));
    }
  }
  return font;
}

PdfObject* PdfResource::CreateFontFile(PdfFontRecord& f, PdfStream** fontFile, bool ascii) {
  if (f.length1 != 0 && f.kind != kFontType1 && f.kind != kFontMMType1 && f.kind != kFontTrueType) {
    f.fontFile.clear();
    return nullptr;
  }
  auto* stream = new PdfStream;
  if (!stream->MakeIndirect(this)) {
    delete stream;
    return nullptr;
  }
  PdfOutput& out = *PdfObject::owner();
  if (!stream->MakeLengthIndirect()) {
    PdfDropStream(stream, out);
    return nullptr;
  }
  bool ok = true;
  if (f.length1 != 0) {
    ok = stream->SetLong(kKeyLength1, int32_t(f.length1));
    if (ok && f.kind != kFontTrueType) {
      ok = stream->SetLong(kKeyLength2, int32_t(f.length2)) && stream->SetLong(kKeyLength3, int32_t(f.length3));
    }
  }
  ok = ok && stream->AddFilter(kNameFlateDecode) && (!ascii || stream->AddFilter(kNameAscii85Decode));
  if (ok && f.length1 != 0) {
    const size_t size = std::min<size_t>(f.fontFile.size(), size_t(f.length1) + f.length2 + f.length3);
    ok = stream->AppendData(f.fontFile.data(), size, false) && stream->Write(out);
    f.fontFile.clear();
  }
  if (!ok) {
    f.fontFile.clear();
    PdfDropStream(stream, out);
    return nullptr;
  }
  if (fontFile != nullptr) *fontFile = stream;
  return new PdfReference(stream);
}

}  // namespace lm::docpress

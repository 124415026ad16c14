#include "pdf/pdf_catalog.h"

#include <cstdio>
#include <cstring>

#include "pdf/pdf_names.h"

namespace lm::docpress {

namespace {

uint32_t DestinationName(int32_t pageNumber) {
  char text[32];
  std::snprintf(text, sizeof text, "LMPage%d", pageNumber);
  const uint32_t id = PdfNameToId(text);
  return id != 0 ? id : PdfNewResourceName(text);
}

// PDFDocEncoding's characters of 0x80..0xA0 (0x9F is unassigned); from
// 0xA1 on it is Latin-1 but for the unassigned 0xAD.
constexpr char16_t kDocHigh[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                   0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                   0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                   0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};

// The PDFDocEncoding byte of a character, or 0 where the encoding lacks it.
unsigned char DocEncodingByte(char16_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
  if (c >= 0xA1 && c <= 0xFF && c != 0xAD) return static_cast<unsigned char>(c);
  for (unsigned i = 0; i < 33; ++i)
    if (kDocHigh[i] != 0 && kDocHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

// Text of the code page as UTF-16; UTF-8 that is not valid is taken as the
// host's own characters (code page 1252).
std::u16string Widen(const char* text, platform::UINT codePage) {
  for (const platform::UINT page : {codePage, platform::UINT{1252}}) {
    const platform::DWORD flags = page == platform::CP_UTF8 ? platform::MB_ERR_INVALID_CHARS : 0;
    const int size = platform::MultiByteToWideChar(page, flags, text, -1, nullptr, 0);
    if (size <= 0) continue;
    std::u16string wide(static_cast<size_t>(size), u'\0');
    if (platform::MultiByteToWideChar(page, flags, text, -1, wide.data(), size) != size) continue;
    wide.pop_back();  // the NUL
    return wide;
  }
  return {};
}

}  // namespace

bool PdfSetTextString(PdfDictionary& dictionary, uint32_t key, const char* text, platform::UINT codePage) {
  const std::u16string wide = Widen(text != nullptr ? text : "", codePage);
  std::string bytes;
  bytes.reserve(wide.size());
  for (const char16_t c : wide) {
    const unsigned char byte = DocEncodingByte(c);
    if (byte == 0) return dictionary.SetString(key, wide);
    bytes += static_cast<char>(byte);
  }
  return dictionary.SetString(key, bytes.c_str());
}

bool PdfCatalog::WriteBody(PdfOutput& out) {
  if (!Set(kNameType, std::make_unique<PdfName>(kNameCatalog))) return false;
  return PdfDictionary::WriteBody(out);
}

bool PdfCatalog::EnsureDests() {
  if (dests_ != nullptr) return true;
  // Numbered objects belong to the document's table.
  auto dests = std::make_unique<PdfDictionary>();
  if (!dests->MakeIndirect(this)) return false;
  dests_ = dests.release();
  return SetReference(kNameDests, dests_);
}

bool PdfCatalog::EnsureOutlines() {
  if (outlines_ != nullptr) return true;
  auto outlines = std::make_unique<PdfDictionary>();
  if (!outlines->MakeIndirect(this)) return false;
  outlines_ = outlines.release();
  outlines_->SetNameId(kNameType, kNameOutlines);
  outlines_->SetLong(kNameCount, 0);
  return SetReference(kNameOutlines, outlines_);
}

bool PdfCatalog::AddNamedDestination(int32_t pageNumber, const PdfObject* page, int32_t bottom) {
  if (!EnsureDests()) return false;
  auto destination = std::make_unique<PdfArray>();
  destination->Add(std::make_unique<PdfReference>(page->number(), 0));
  destination->AddName(kNameXyz);
  destination->Add(std::make_unique<PdfNull>());
  destination->AddInteger(bottom + 1);
  destination->Add(std::make_unique<PdfNull>());
  return dests_->Set(DestinationName(pageNumber), std::move(destination));
}

bool PdfCatalog::AddOutlineEntry(int32_t pageNumber, const char* title) {
  if (outlines_ == nullptr) return false;
  const int32_t count = outlines_->Find(kNameCount) != nullptr ? outlines_->GetLong(kNameCount) : 0;
  const bool hasFirst = outlines_->Find(kNameFirst) != nullptr;
  auto* lastRef = static_cast<PdfReference*>(outlines_->Find(kNameLast));
  PdfDictionary* last = lastRef != nullptr ? static_cast<PdfDictionary*>(lastRef->Resolve(owner())) : nullptr;
  auto made = std::make_unique<PdfDictionary>();
  if (!made->MakeIndirect(this)) return false;
  PdfDictionary* entry = made.get();
  char fallback[32];
  if (title == nullptr || *title == 0) {
    std::snprintf(fallback, sizeof fallback, "Page %d", pageNumber);
    title = fallback;
  }
  const bool ok =
      PdfSetTextString(*entry, kNameTitle, title, kHostCodePage) &&
      entry->SetNameId(kNameDest, DestinationName(pageNumber)) && entry->SetReference(kNameParent, outlines_) &&
      (lastRef == nullptr || entry->Set(kNamePrev, std::make_unique<PdfReference>(lastRef->targetNumber(), 0)));
  if (!ok) return false;
  made.release();  // the document's table has it now
  if (!hasFirst) outlines_->SetReference(kNameFirst, entry);
  outlines_->SetReference(kNameLast, entry);
  outlines_->SetLong(kNameCount, count + 1);
  if (last != nullptr) last->SetReference(kNameNext, entry);
  return true;
}

bool PdfCatalog::EnsureAcroForm(bool documentHasFields) {
  if (acroForm_ != nullptr || !documentHasFields) return true;
  auto made = std::make_unique<PdfDictionary>();
  if (!made->MakeIndirect(this)) return false;
  PdfDictionary* form = acroForm_ = made.release();
  fields_ = SetOwned(*form, kNameFields, std::make_unique<PdfArray>());
  form->SetBoolean(kNameNeedAppearances, true);
  if (auto* pagesRef = static_cast<PdfReference*>(Find(kNamePages))) {
    if (auto* pages = static_cast<PdfDictionary*>(pagesRef->Resolve(owner())))
      if (auto* resourcesRef = static_cast<PdfReference*>(pages->Find(kNameResources)))
        form->Set(kNameDr, std::make_unique<PdfReference>(resourcesRef->targetNumber(), 0));
  }
  return SetReference(kNameAcroForm, form);
}

bool PdfCatalog::AddFormField(uint32_t fieldNumber, const char* appearance) {
  if (fields_ == nullptr && !EnsureAcroForm(true)) return false;
  if (!fields_->Add(std::make_unique<PdfReference>(fieldNumber, 0))) return false;
  if (appearance_.empty() && appearance != nullptr && *appearance != 0) {
    appearance_.assign(appearance, std::min<size_t>(std::strlen(appearance), 63));
    acroForm_->SetString(kNameDa, appearance_.c_str());
  }
  return true;
}

}  // namespace lm::docpress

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

// The code page 1252 characters of 0x80..0x9F; the rest of Latin-1 maps to itself.
constexpr char16_t kHighControls[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                        0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

}  // namespace

bool PdfWidenText(const char* text, std::u16string* wide) {
  bool plain = true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    if (*p < 32 || *p > 127) plain = false;
  if (plain) return false;
  wide->clear();
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    wide->push_back(*p >= 0x80 && *p < 0xA0 ? kHighControls[*p - 0x80] : static_cast<char16_t>(*p));
  return true;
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
  std::u16string wide;
  const bool ok =
      (PdfWidenText(title, &wide) ? entry->SetString(kNameTitle, wide) : entry->SetString(kNameTitle, title)) &&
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

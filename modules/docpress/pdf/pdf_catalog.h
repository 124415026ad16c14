// The document catalog with its outline of pages, the named page
// destinations and the interactive form of text fields.
#pragma once

#include <cstdint>
#include <string>

#include "pdf/pdf_object.h"
#include "platform/codepage.h"

namespace lm::docpress {

class PdfCatalog : public PdfDictionary {
 public:
  bool WriteBody(PdfOutput& out) override;
  bool EnsureDests();
  bool EnsureOutlines();
  // /LMPage<n> -> [page /XYZ null top null]; `bottom` is the page's height in points.
  bool AddNamedDestination(int32_t pageNumber, const PdfObject* page, int32_t bottom);
  // One outline entry titled `title` (Latin-1 text; "Page n" when empty).
  bool AddOutlineEntry(int32_t pageNumber, const char* title);
  bool EnsureAcroForm(bool documentHasFields);
  bool AddFormField(uint32_t fieldNumber, const char* appearance);
  // The form's default appearance, empty until the first field gives it.
  const std::string& formAppearance() const { return appearance_; }

 private:
  PdfDictionary* dests_ = nullptr;
  PdfDictionary* outlines_ = nullptr;
  PdfDictionary* acroForm_ = nullptr;
  PdfArray* fields_ = nullptr;
  std::string appearance_;
};

// The code page of the host's names (pages, layers, objects); the
// document's properties are UTF-8.
inline constexpr platform::UINT kHostCodePage = 1252;
// Sets `key` to text of the code page as a PDF text string: in
// PDFDocEncoding when that holds every character, else in UTF-16 with its
// byte-order mark.
bool PdfSetTextString(PdfDictionary& dictionary, uint32_t key, const char* text, platform::UINT codePage);

}  // namespace lm::docpress

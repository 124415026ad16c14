// The annotations of a page: link areas as jumps or URI actions.
#include <cstdio>

#include "exportkit/text_encoding.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_page.h"

namespace lm::docpress {

PdfArray* PdfPageNode::Annotations() {
  if (annotations_ != nullptr || !isPage_) return annotations_;
  annotations_ = SetOwned(*this, PdfNameToId("Annots"), std::make_unique<PdfArray>());
  return annotations_;
}

bool PdfPageNode::AddLinkAnnot(const PdfPageBounds& rect, const char* target, bool internal) {
  PdfArray* annotations = Annotations();
  if (annotations == nullptr || target == nullptr || *target == '\0') return false;
  auto annotation = std::make_unique<PdfDictionary>();
  auto area = std::make_unique<PdfArray>();
  auto border = std::make_unique<PdfArray>();
  // The whole part of each value, towards minus infinity.
  area->AddInteger(rect.left >> 16);
  area->AddInteger(rect.top >> 16);
  area->AddInteger(rect.right >> 16);
  area->AddInteger(rect.bottom >> 16);
  for (int i = 0; i < 3; ++i) border->AddInteger(0);
  bool ok = annotation->SetNameId(kNameType, PdfNameToId("Annot")) &&
            annotation->SetNameId(PdfNameToId("Subtype"), PdfNameToId("Link")) &&
            annotation->Set(PdfNameToId("Rect"), std::move(area)) &&
            annotation->Set(PdfNameToId("Border"), std::move(border));
  if (ok && internal) {
    const uint32_t name = PdfNameToId(target);
    ok = name != 0 && annotation->SetNameId(kNameDest, name);
  } else if (ok) {
    // The text is written as a string, every byte a literal string cannot
    // hold as it is escaped, so no link text ends it; whatever its scheme it
    // is only ever a URI to open, never a program or a script to run.
    auto action = std::make_unique<PdfDictionary>();
    ok = action->SetNameId(kNameType, PdfNameToId("Action")) &&
         action->SetNameId(PdfNameToId("S"), PdfNameToId("URI")) && action->SetString(PdfNameToId("URI"), target) &&
         annotation->Set(PdfNameToId("A"), std::move(action));
  }
  if (!ok || !annotation->MakeIndirect(this, true)) return false;
  PdfDictionary* made = annotation.release();
  annotationObjects_.push_back(made);
  return annotations->Add(std::make_unique<PdfReference>(made));
}

namespace {

// Printable ASCII, CR and LF stay 8-bit; any other byte makes the text
// UTF-16 (from its code page), or 8-bit when that cannot be had.
std::unique_ptr<PdfString> FieldValue(const char* value, uint32_t codePage) {
  bool plain = true;
  size_t length = 0;
  for (const char* c = value; *c != '\0'; ++c, ++length) {
    const auto byte = static_cast<unsigned char>(*c);
    plain = plain && ((byte >= 32 && byte <= 127) || byte == '\r' || byte == '\n');
  }
  if (!plain) {
    std::u16string wide(length + 1, u'\0');
    const int32_t n = exportkit::MultiByteToWide(codePage != 0 ? codePage : exportkit::GetAnsiCodePage(), value,
                                                 wide.data(), int32_t(wide.size()));
    if (n > 0) return std::make_unique<PdfString>(wide.substr(0, size_t(n - 1)));
  }
  return std::make_unique<PdfString>(value);
}

}  // namespace

uint32_t PdfPageNode::AddTextField(const char* name, const char* appearance, const char* value, uint32_t codePage,
                                   const PdfPageBounds& rect, int32_t flags, int32_t quadding) {
  PdfArray* annotations = Annotations();
  if (annotations == nullptr || resources_ == nullptr) return 0;
  auto widget = std::make_unique<PdfDictionary>();
  char numbered[16];
  if (name == nullptr || *name == '\0') {
    std::snprintf(numbered, sizeof numbered, "Tf-%02zu", annotations->size() + 1);
    name = numbered;
  }
  bool ok = widget->SetNameId(kNameType, PdfNameToId("Annot")) &&
            widget->SetNameId(PdfNameToId("Subtype"), PdfNameToId("Widget")) &&
            widget->SetNameId(PdfNameToId("FT"), PdfNameToId("Tx")) && widget->SetString(PdfNameToId("T"), name) &&
            widget->SetLong(PdfNameToId("F"), 4);
  if (ok && flags != 0) widget->SetLong(PdfNameToId("Ff"), flags);
  if (ok && quadding != 0) widget->SetLong(PdfNameToId("Q"), quadding);
  if (ok && value != nullptr && *value != '\0') widget->Set(PdfNameToId("V"), FieldValue(value, codePage));
  ok = ok && widget->SetReference(PdfNameToId("P"), this) && widget->SetReference(kNameDr, resources_);
  if (ok && appearance != nullptr && *appearance != '\0') ok = widget->SetString(kNameDa, appearance);
  auto area = std::make_unique<PdfArray>();
  area->AddInteger(rect.left >> 16);
  area->AddInteger(rect.bottom >> 16);
  area->AddInteger(rect.right >> 16);
  area->AddInteger(rect.top >> 16);
  ok = ok && widget->Set(PdfNameToId("Rect"), std::move(area));
  if (!ok || !widget->MakeIndirect(this, true)) return 0;
  PdfDictionary* made = widget.release();
  annotationObjects_.push_back(made);
  return annotations->Add(std::make_unique<PdfReference>(made)) ? made->number() : 0;
}

}  // namespace lm::docpress

// The annotations of a page: link areas as jumps or URI actions.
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

}  // namespace lm::docpress

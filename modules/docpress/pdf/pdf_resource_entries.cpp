// Font and image entries of a resource set: what a page's content names.
#include <algorithm>
#include <utility>

#include "exportkit/errors.h"
#include "pdf/pdf_image.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"

namespace lm::docpress {

bool PdfResource::AddFont(uint32_t name, uint32_t number) {
  if (std::find(fontNumbers_.begin(), fontNumbers_.end(), number) != fontNumbers_.end()) return true;
  auto* fonts = static_cast<PdfDictionary*>(Find(kNameFont));
  if (fonts == nullptr || fonts->GetType() != PdfKind::kDictionary)
    fonts = SetOwned(*this, kNameFont, std::make_unique<PdfDictionary>());
  if (fonts == nullptr || !fonts->Set(name, std::make_unique<PdfReference>(number, 0))) return false;
  fontNumbers_.push_back(number);
  return true;
}

PdfDictionary* PdfResource::XObjects() {
  auto* xobjects = static_cast<PdfDictionary*>(Find(kNameXObject));
  if (xobjects != nullptr && xobjects->GetType() == PdfKind::kDictionary) return xobjects;
  return SetOwned(*this, kNameXObject, std::make_unique<PdfDictionary>());
}

bool PdfResource::AddXObject(std::unique_ptr<PdfReference> reference, uint32_t* name) {
  PdfDictionary* xobjects = XObjects();
  if (xobjects == nullptr) return false;
  if (*name == 0) *name = PdfNewResourceName(nullptr);
  return *name != 0 && xobjects->Set(*name, std::move(reference));
}

PdfReference* PdfResource::AddImage(PdfImageKey& key, const std::function<bool(PdfImageData*)>& samples, bool ascii) {
  PdfOutput* document = PdfObject::owner();
  if (key.number == 0) {
    // The XObject lives only while it is written; the key keeps what later
    // pages refer to.
    // The samples come first: a picture that cannot give them leaves no
    // name behind that would refer to no object.
    PdfImageData data;
    if (document == nullptr || !samples(&data)) return nullptr;
    PdfImage image;
    uint32_t name = 0;
    if (!image.MakeIndirect(this, false) || !AddXObject(std::make_unique<PdfReference>(image.number(), 0), &name))
      return nullptr;
    const int32_t mode = data.mode;
    if (!image.InitFromData(std::move(data), name, ascii) || !image.Write(*document)) {
      XObjects()->Remove(name);
      return nullptr;
    }
    key = PdfImageKey{name, image.number(), mode};
  } else {
    PdfDictionary* xobjects = XObjects();
    auto* known = xobjects != nullptr ? static_cast<PdfReference*>(xobjects->Find(key.name)) : nullptr;
    if (known != nullptr && known->GetType() == PdfKind::kReference) return known;
    uint32_t name = key.name;
    if (!AddXObject(std::make_unique<PdfReference>(key.number, 0), &name)) return nullptr;
  }
  auto* reference = static_cast<PdfReference*>(XObjects()->Find(key.name));
  const bool grey = key.mode == kPdfImageBitmap || key.mode == kPdfImageGrey;
  if (reference == nullptr || !SetProcSetId(grey ? kNameImageB : kNameImageC)) return nullptr;
  return reference;
}

}  // namespace lm::docpress

#include "pdf_objects.h"

namespace lm::import {

const PdfValue* PdfArray::At(int32_t index) const {
  if (index < 1) index = 1;
  return index <= Count() ? &elements[size_t(index - 1)] : nullptr;
}

const PdfValue* PdfDictionary::Find(std::string_view key) const {
  for (const auto& [name, value] : entries)
    if (name == key) return &value;
  return nullptr;
}

}  // namespace lm::import

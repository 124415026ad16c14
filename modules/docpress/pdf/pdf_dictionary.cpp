#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"

namespace lm::docpress {

using exportkit::PushError;

bool PdfDictionary::Append(uint32_t key, std::unique_ptr<PdfObject> value) {
  if (value == nullptr) return false;
  pairs_.emplace_back(key, std::move(value));
  return true;
}

bool PdfDictionary::Set(uint32_t key, std::unique_ptr<PdfObject> value) {
  if (value == nullptr) return false;
  size_t index = 0;
  if (Find(key, &index) != nullptr) {
    pairs_[index].second = std::move(value);
    return true;
  }
  return Append(key, std::move(value));
}

bool PdfDictionary::Remove(uint32_t key) {
  size_t index = 0;
  if (Find(key, &index) == nullptr) return false;
  pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

PdfObject* PdfDictionary::Find(uint32_t key, size_t* index) const {
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i].first == key) {
      if (index != nullptr) *index = i;
      return pairs_[i].second.get();
    }
  }
  return nullptr;
}

PdfKind PdfDictionary::TypeOf(uint32_t key, bool resolve) const {
  PdfObject* value = Find(key);
  if (value == nullptr) return PdfKind::kMissing;
  if (resolve && value->GetType() == PdfKind::kReference) {
    PdfObject* target = static_cast<PdfReference*>(value)->Resolve(owner());
    return target != nullptr ? target->GetType() : PdfKind::kMissing;
  }
  return value->GetType();
}

PdfObject* PdfDictionary::GetTyped(uint32_t key, PdfKind kind, PdfLookup mode) const {
  PdfObject* value = Find(key);
  if (value == nullptr) {
    PushError(kPdfErrDictItemMissing, IsDynamicName(key) ? nullptr : PdfStdNameText(key));
    return nullptr;
  }
  const bool isReference = value->GetType() == PdfKind::kReference;
  PdfObject* target = isReference ? static_cast<PdfReference*>(value)->Resolve(owner()) : nullptr;
  switch (mode) {
    case PdfLookup::kThroughReference: return target != nullptr && target->GetType() == kind ? target : nullptr;
    case PdfLookup::kDirectOrReference:
      if (value->GetType() == kind) return value;
      return target != nullptr && target->GetType() == kind ? target : nullptr;
    case PdfLookup::kDirectOnly:
      if (value->GetType() == kind) return value;
      PushError(kPdfErrInvalidType);
      return nullptr;
  }
  return nullptr;
}

int32_t PdfDictionary::GetLong(uint32_t key, PdfLookup mode) const {
  auto* number = static_cast<PdfNumber*>(GetTyped(key, PdfKind::kNumber, mode));
  return number != nullptr ? number->AsInteger() : 0;
}

uint32_t PdfDictionary::GetNameId(uint32_t key, PdfLookup mode) const {
  auto* name = static_cast<PdfName*>(GetTyped(key, PdfKind::kName, mode));
  return name != nullptr ? name->id() : 0;
}

PdfDictionary* PdfDictionary::GetDictionary(uint32_t key, PdfLookup mode) const {
  return static_cast<PdfDictionary*>(GetTyped(key, PdfKind::kDictionary, mode));
}

PdfArray* PdfDictionary::GetArray(uint32_t key, PdfLookup mode) const {
  return static_cast<PdfArray*>(GetTyped(key, PdfKind::kArray, mode));
}

PdfObject* PdfDictionary::ExistingForSet(uint32_t key, PdfKind kind, const char* setter, bool* failed) const {
  *failed = false;
  if (Find(key) == nullptr) return nullptr;
  exportkit::SuppressErrors(1);
  PdfObject* value = GetTyped(key, kind, PdfLookup::kDirectOrReference);
  exportkit::SuppressErrors(0);
  if (value == nullptr) {
    PushError(exportkit::kErrorUnexpectedState, setter);
    *failed = true;
  }
  return value;
}

bool PdfDictionary::SetLong(uint32_t key, int32_t value) {
  bool failed = false;
  auto* number = static_cast<PdfNumber*>(ExistingForSet(key, PdfKind::kNumber, "CPdfDictionary::SetLong", &failed));
  if (failed) return false;
  if (number != nullptr) {
    number->SetInteger(value);
    return true;
  }
  return Append(key, PdfNumber::Integer(value));
}

bool PdfDictionary::SetReal(uint32_t key, float value) {
  bool failed = false;
  auto* number = static_cast<PdfNumber*>(ExistingForSet(key, PdfKind::kNumber, "CPdfDictionary::SetReal", &failed));
  if (failed) return false;
  if (number != nullptr) {
    number->SetReal(value);
    return true;
  }
  return Append(key, PdfNumber::Real(value));
}

bool PdfDictionary::SetNameId(uint32_t key, uint32_t id) {
  bool failed = false;
  auto* name = static_cast<PdfName*>(ExistingForSet(key, PdfKind::kName, "CPdfDictionary::SetNameId", &failed));
  if (failed) return false;
  if (name != nullptr) {
    name->SetId(id);
    return true;
  }
  return Append(key, std::make_unique<PdfName>(id));
}

bool PdfDictionary::SetBoolean(uint32_t key, bool value) {
  bool failed = false;
  auto* boolean =
      static_cast<PdfBoolean*>(ExistingForSet(key, PdfKind::kBoolean, "CPdfDictionary::SetBoolean", &failed));
  if (failed) return false;
  if (boolean != nullptr) {
    boolean->set(value);
    return true;
  }
  return Append(key, std::make_unique<PdfBoolean>(value));
}

bool PdfDictionary::SetString(uint32_t key, const char* text) {
  bool failed = false;
  auto* string = static_cast<PdfString*>(ExistingForSet(key, PdfKind::kString, "CPdfDictionary::SetString", &failed));
  if (failed) return false;
  if (string != nullptr) {
    string->SetText(text);
    return true;
  }
  return Append(key, std::make_unique<PdfString>(text));
}

bool PdfDictionary::SetString(uint32_t key, const std::u16string& text) {
  bool failed = false;
  auto* string = static_cast<PdfString*>(ExistingForSet(key, PdfKind::kString, "CPdfDictionary::SetString", &failed));
  if (failed) return false;
  if (string != nullptr) {
    string->SetWideText(text);
    return true;
  }
  return Append(key, std::make_unique<PdfString>(text));
}

void PdfDictionary::Clear() { pairs_.clear(); }

bool PdfDictionary::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  const bool inline_ = !indirect() && pairs_.size() < 4 && out.Column() < 40;
  return WritePairs(out, inline_);
}

bool PdfDictionary::WritePairs(PdfOutput& out, bool inline_) {
  if (!inline_) {
    if (!out.EndLineIfNeeded() || !out.WriteText("<<", true)) return false;
  } else if (!out.WriteText("<<")) {
    return false;
  }
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const char* keyText = PdfNameText(pairs_[i].first);
    if (keyText == nullptr) continue;
    PdfName key(pairs_[i].first);
    if (!key.WriteBody(out) || !out.WriteText(" ") || !pairs_[i].second->WriteBody(out)) return false;
    if (!inline_) {
      if (!out.EndLine()) return false;
    } else if (i + 1 < pairs_.size() && !out.WriteText(" ")) {
      return false;
    }
  }
  return out.WriteText(">>", !inline_);
}

bool PdfResource::HasProcSet(uint32_t id) const {
  auto* procSet = static_cast<PdfArray*>(Find(kNameProcSet));
  if (procSet == nullptr || procSet->GetType() != PdfKind::kArray) return false;
  for (size_t i = 0; i < procSet->size(); ++i) {
    PdfObject* item = procSet->At(i);
    if (item != nullptr && item->GetType() == PdfKind::kName && static_cast<PdfName*>(item)->id() == id) return true;
  }
  return false;
}

bool PdfResource::SetProcSetId(uint32_t id) {
  exportkit::SuppressErrors(1);
  PdfArray* procSet = GetArray(kNameProcSet);
  exportkit::SuppressErrors(0);
  if (procSet == nullptr) {
    procSet = SetOwned(*this, kNameProcSet, std::make_unique<PdfArray>());
    if (procSet == nullptr) return false;
  }
  if (HasProcSet(id)) return true;
  return procSet->AddName(id) != nullptr;
}

}  // namespace lm::docpress

#include "pdf/pdf_object.h"

#include <cstring>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {

using exportkit::PushError;

namespace {

std::function<void(uint32_t, uint32_t)>& ProgressHook() {
  static std::function<void(uint32_t, uint32_t)> hook;
  return hook;
}
int gProgressCountdown = 100;
int64_t gLiveObjects = 0;

constexpr uint32_t kBreakColumn = 70;

bool BreakIfPastColumn(PdfOutput& out) { return out.Column() <= kBreakColumn || out.EndLine(); }

}  // namespace

void SetPdfProgressHook(std::function<void(uint32_t, uint32_t)> hook) {
  ProgressHook() = std::move(hook);
  gProgressCountdown = 100;
}

void PdfProgressTick() {
  if (--gProgressCountdown > 0) return;
  gProgressCountdown = 100;
  if (ProgressHook()) ProgressHook()(4097, 100);
}

int64_t PdfLiveObjectCount() { return gLiveObjects; }

PdfObject::PdfObject() { ++gLiveObjects; }

PdfObject::~PdfObject() {
  if (owner_ != nullptr && number_ != 0) owner_->table().Forget(number_);
  --gLiveObjects;
}

bool PdfObject::SetIndirect(uint32_t number, PdfOutput& out, bool owned) {
  number_ = number;
  generation_ = 0;
  owner_ = &out;
  return out.table().SetObject(number, this, owned);
}

bool PdfObject::MakeIndirect(PdfObject* peer, bool owned) {
  if (peer == nullptr || peer->owner_ == nullptr) return false;
  const uint32_t number = peer->owner_->NextNumber();
  if (number == 0) return false;
  return SetIndirect(number, *peer->owner_, owned);
}

bool PdfObject::Write(PdfOutput& out) {
  PdfXrefEntry* entry = owner_ != nullptr && number_ != 0 ? owner_->table().Find(number_) : nullptr;
  if (entry != nullptr) {
    if (!out.EndLineIfNeeded()) return false;
    entry->offset = out.Tell();
    if (!out.WriteInt(entry->number) || !out.WriteText(" ") || !out.WriteInt(entry->generation) ||
        !out.WriteText(" obj", true))
      return false;
  }
  if (!WriteBody(out)) return false;
  if (entry != nullptr) {
    if (!out.EndLineIfNeeded() || !out.WriteText("endobj", true)) return false;
    // The entry may have moved while the body wrote other objects.
    if (PdfXrefEntry* again = owner_->table().Find(number_)) again->written = true;
  }
  return WriteAfter(out);
}

bool PdfNull::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  return out.WriteText("null");
}

bool PdfBoolean::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  return out.WriteText(value_ ? "true" : "false");
}

std::unique_ptr<PdfNumber> PdfNumber::Integer(int32_t value) {
  auto number = std::make_unique<PdfNumber>();
  number->SetInteger(value);
  return number;
}

std::unique_ptr<PdfNumber> PdfNumber::Real(float value) {
  auto number = std::make_unique<PdfNumber>();
  number->SetReal(value);
  return number;
}

bool PdfNumber::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  if (!BreakIfPastColumn(out)) return false;
  return isInteger_ ? out.WriteInt(integer_) : out.WriteReal(static_cast<double>(real_));
}

const char* PdfName::GetText() const { return PdfNameText(id_); }

bool PdfName::Equals(const char* text) const {
  const char* own = GetText();
  return text != nullptr && own != nullptr && std::strcmp(own, text) == 0;
}

bool PdfName::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  if (id_ == 0) return true;
  const char* text = GetText();
  if (text == nullptr) {
    PushError(kPdfErrUnknownName);
    return false;
  }
  if (id_ == kNameEmpty) return out.EndLine();
  if (!BreakIfPastColumn(out) || !out.WriteText("/")) return false;
  if (!IsDynamicName(id_)) return out.WriteText(text);
  char escaped[128];
  PdfEscapeName(text, escaped, sizeof escaped);
  return out.WriteText(escaped);
}

PdfReference::PdfReference(const PdfObject* target)
    : target_(const_cast<PdfObject*>(target)),
      targetNumber_(target != nullptr ? target->number() : 0),
      targetGeneration_(target != nullptr ? target->generation() : 0) {}

PdfObject* PdfReference::Resolve(PdfOutput* out) const {
  if (target_ != nullptr) return target_;
  if (out == nullptr) return nullptr;
  PdfXrefEntry* entry = out->table().Find(targetNumber_);
  return entry != nullptr ? entry->object : nullptr;
}

bool PdfReference::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  if (!BreakIfPastColumn(out) || !out.WriteInt(targetNumber_) || !out.WriteText(" ") ||
      !out.WriteInt(targetGeneration_))
    return false;
  return out.WriteText(" R");
}

bool PdfArray::WriteBody(PdfOutput& out) {
  PdfProgressTick();
  if (!out.WriteText("[")) return false;
  bool first = true;
  for (const auto& item : items_) {
    if (item == nullptr) continue;
    if (!first && !out.WriteText(" ")) return false;
    first = false;
    if (!item->WriteBody(out)) return false;
  }
  return out.WriteText("]");
}

bool PdfArray::Add(std::unique_ptr<PdfObject> item, bool atEnd) {
  if (item == nullptr) return false;
  if (atEnd)
    items_.push_back(std::move(item));
  else
    items_.insert(items_.begin(), std::move(item));
  return true;
}

PdfName* PdfArray::AddName(uint32_t id, bool atEnd) { return AddOwned(*this, std::make_unique<PdfName>(id), atEnd); }

PdfString* PdfArray::AddString(const char* text, bool atEnd) {
  return AddOwned(*this, std::make_unique<PdfString>(text), atEnd);
}

PdfNumber* PdfArray::AddInteger(int32_t value, bool atEnd) { return AddOwned(*this, PdfNumber::Integer(value), atEnd); }

PdfNumber* PdfArray::AddReal(float value, bool atEnd) { return AddOwned(*this, PdfNumber::Real(value), atEnd); }

bool PdfArray::AddRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  AddInteger(x1);
  AddInteger(y1);
  AddInteger(x2);
  AddInteger(y2);
  return true;
}

void PdfArray::Clear() { items_.clear(); }

}  // namespace lm::docpress

#include "exportkit/control_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "exportkit/host_access.h"

namespace lm::exportkit {
namespace {

template <typename T>
T Load(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <typename T>
void Store(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

// Truncation toward zero that stays defined for values no integer holds.
int64_t Truncate(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kLimit = 9.2e18;
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

// strtod, with an overflow (or nothing to convert) read as 0.
double TextToDouble(const char* text) {
  const double value = std::strtod(text, nullptr);
  return value == HUGE_VAL || value == -HUGE_VAL ? 0.0 : value;
}

}  // namespace

void ControlBinding::Set(const ControlDescription& entry, void* base, const void* defaultsBase) {
  controlId_ = entry.controlId;
  kind_ = entry.kind;
  size_ = entry.size;
  value_ = entry.value;
  flags_ = entry.flags;
  base_ = base;
  defaultsBase_ = defaultsBase;
}

void ControlBinding::CopyRebased(const ControlBinding& other, void* newBase) {
  Assign(other);
  if (newBase != nullptr) Rebase(newBase);
}

void ControlBinding::Rebase(void* newBase) {
  if (newBase == base_) return;
  if (value_ != nullptr) value_ = ValueAddress(newBase);
  base_ = newBase;
}

void* ControlBinding::ValueAddress(const void* recordBase) const {
  if (recordBase == nullptr || value_ == nullptr) return value_;
  const ptrdiff_t offset = static_cast<const char*>(value_) - static_cast<const char*>(base_);
  return const_cast<char*>(static_cast<const char*>(recordBase)) + offset;
}

bool ControlBinding::Equals(int32_t value) const {
  if (!IsValid()) return false;
  const int32_t low = value & 0xFF;
  if (kind_ == kValueText) return static_cast<uint8_t>(*static_cast<const char*>(value_)) == low;
  return GetInt() == low;
}

double ControlBinding::GetDouble(const void* recordBase) const {
  const void* at = ValueAddress(recordBase);
  if (at == nullptr) return 0.0;
  switch (kind_) {
    case kValueInt8: return Load<int8_t>(at);
    case kValueUInt8: return Load<uint8_t>(at);
    case kValueInt16: return Load<int16_t>(at);
    case kValueUInt16: return Load<uint16_t>(at);
    case kValueInt32: return Load<int32_t>(at);
    case kValueUInt32: return Load<uint32_t>(at);
    case kValueFloat: return Load<float>(at);
    case kValueDouble: return Load<double>(at);
    case kValueText: return TextToDouble(static_cast<const char*>(at));
    default: return 0.0;
  }
}

int32_t ControlBinding::GetInt(const void* recordBase) const {
  return static_cast<int32_t>(Truncate(GetDouble(recordBase)));
}

void ControlBinding::StoreText(const char* text, void* recordBase) {
  char* at = static_cast<char*>(ValueAddress(recordBase));
  if (at == nullptr || size_ == 0) return;
  const size_t length = std::min<size_t>(std::strlen(text), size_ - 1);
  std::memmove(at, text, length);
  at[length] = '\0';
}

void ControlBinding::SetInt(int32_t value, void* recordBase) {
  void* at = ValueAddress(recordBase);
  if (at == nullptr) return;
  switch (kind_) {
    case kValueInt8:
    case kValueUInt8: Store(at, static_cast<uint8_t>(value)); break;
    case kValueInt16:
    case kValueUInt16: Store(at, static_cast<uint16_t>(value)); break;
    case kValueInt32:
    case kValueUInt32: Store(at, static_cast<uint32_t>(value)); break;
    case kValueFloat: Store(at, static_cast<float>(value)); break;
    case kValueDouble: Store(at, static_cast<double>(value)); break;
    case kValueText: {
      char text[40];
      if (std::snprintf(text, sizeof text, "%d", value) <= 0) text[0] = '\0';
      StoreText(text, recordBase);
      break;
    }
    default: break;
  }
}

void ControlBinding::SetDouble(double value, void* recordBase) {
  void* at = ValueAddress(recordBase);
  if (at == nullptr) return;
  switch (kind_) {
    case kValueInt8:
    case kValueUInt8: Store(at, static_cast<uint8_t>(Truncate(value))); break;
    case kValueInt16:
    case kValueUInt16: Store(at, static_cast<uint16_t>(Truncate(value))); break;
    case kValueInt32:
    case kValueUInt32: Store(at, static_cast<uint32_t>(Truncate(value))); break;
    case kValueFloat: Store(at, static_cast<float>(value)); break;
    case kValueDouble: Store(at, value); break;
    case kValueText: {
      // Room for the largest double in %f.
      char text[320];
      if (std::snprintf(text, sizeof text, "%f", value) <= 0) text[0] = '\0';
      StoreText(text, recordBase);
      break;
    }
    default: break;
  }
}

void ControlBinding::SetText(const char* text, void* recordBase) {
  if (kind_ == kValueNone) return;
  if (kind_ == kValueText) return StoreText(text, recordBase);
  if (text[0] == '\0') return SetInt(0, recordBase);
  SetDouble(TextToDouble(text), recordBase);
}

void ControlBinding::CopyValueFrom(const void* recordBase) {
  const void* from = ValueAddress(recordBase);
  if (from == nullptr || value_ == nullptr || Size() == 0 || from == value_) return;
  std::memmove(value_, from, Size());
}

void ControlBinding::SwapBytes(void* recordBase) {
  auto* at = static_cast<uint8_t*>(ValueAddress(recordBase));
  if (at == nullptr || kind_ == kValueText) return;
  if (size_ == 2 || size_ == 4 || size_ == 8) std::reverse(at, at + size_);
}

int32_t ControlBinding::RepairValue(void* recordBase) {
  void* at = ValueAddress(recordBase);
  if (at == nullptr) return 0;
  const int32_t value = GetInt(recordBase);
  bool outOfRange = false;
  if ((flags_ & kBindCheckBox) != 0) {
    outOfRange = value < 0 || value > 1;
  } else if ((flags_ & kBindPopUp) != 0 && (flags_ & kBindNumberAsText) == 0) {
    outOfRange = value < 1 || value > static_cast<int32_t>(flags_ & 0xFF);
  }
  if (!outOfRange) return 0;
  // The checked record takes the default, whichever record the binding points at.
  const void* from = ValueAddress(defaultsBase_);
  if (from != nullptr && from != at && Size() != 0) std::memmove(at, from, Size());
  return 1;
}

void ControlBinding::Transfer(DialogWindow* window, bool toControls) {
  if (!HasControl()) return;
  const auto id = static_cast<int32_t>(controlId_);
  if (toControls) {
    if (kind_ == kValueText) return Host().SetDialogItemText(window, id, static_cast<const char*>(value_));
    if (NumberAsText()) {
      char text[40];
      if (kind_ == kValueFloat || kind_ == kValueDouble)
        std::snprintf(text, sizeof text, "%.2f", GetDouble());
      else
        std::snprintf(text, sizeof text, "%d", GetInt());
      return Host().SetDialogItemText(window, id, text);
    }
    return Host().SetDialogItemValue(window, id, GetDouble());
  }
  if (kind_ == kValueText) return Host().GetDialogItemText(window, id, static_cast<char*>(value_), size_);
  if (NumberAsText()) {
    char text[40] = {};
    Host().GetDialogItemText(window, id, text, sizeof text);
    return SetText(text);
  }
  SetDouble(Host().GetDialogItemValue(window, id));
}

}  // namespace lm::exportkit

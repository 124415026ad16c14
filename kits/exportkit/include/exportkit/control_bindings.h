// A binding ties one dialog control to one field of an options record: it
// knows the field's kind, size and place, moves the value between control and
// record, repairs it against the control's range, swaps its byte order, and
// reaches the same field in any other record of the same layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::exportkit {

enum ValueKind : int32_t {
  kValueNone = 0,
  kValueInt8 = 1,
  kValueUInt8 = 2,
  kValueInt16 = 3,
  kValueUInt16 = 4,
  kValueInt32 = 5,
  kValueUInt32 = 6,
  kValueFloat = 7,
  kValueDouble = 8,
  kValueText = 9,
};

enum BindingFlags : uint32_t {
  kBindCheckBox = 0x100,
  kBindPopUp = 0x400,  // plus the entry count in the low 8 bits
  kBindNumberAsText = 0x10000,
  kBindNumberCombo = 0x20000,
};

// Marks the end of a table; 0 binds a record field without a control.
inline constexpr uint32_t kNoControl = 65535;

// One entry of a dialog's control description.
struct ControlDescription {
  uint32_t controlId;
  int32_t kind;
  uint32_t size;  // text: the room of the field, NUL included
  void* value;    // the field in the module's default record
  uint32_t flags;
};

class ControlBinding {
 public:
  ControlBinding() = default;

  void Set(const ControlDescription& entry, void* base, const void* defaultsBase);
  void Assign(const ControlBinding& other) { *this = other; }
  void CopyRebased(const ControlBinding& other, void* newBase);
  void Rebase(void* newBase);
  // The same field in the record at `recordBase`; null: the bound field.
  void* ValueAddress(const void* recordBase = nullptr) const;

  int32_t Kind() const { return kind_; }
  uint32_t Size() const { return kind_ == kValueNone ? 0 : size_; }
  uint32_t ControlId() const { return controlId_; }
  uint32_t Flags() const { return flags_; }

  bool IsValid() const { return kind_ != kValueNone && value_ != nullptr && controlId_ != kNoControl; }
  bool IsBound() const { return controlId_ != kNoControl; }
  bool HasControl() const { return IsValid() && flags_ != 0 && controlId_ != 0; }
  bool Equals(int32_t value) const;

  double GetDouble(const void* recordBase = nullptr) const;
  int32_t GetInt(const void* recordBase = nullptr) const;
  void SetInt(int32_t value, void* recordBase = nullptr);
  void SetDouble(double value, void* recordBase = nullptr);
  void SetText(const char* text, void* recordBase = nullptr);
  void CopyValueFrom(const void* recordBase);
  void SwapBytes(void* recordBase);
  // 1 when the field of that record was out of range and took the default.
  int32_t RepairValue(void* recordBase = nullptr);
  void Transfer(DialogWindow* window, bool toControls);

 private:
  void StoreText(const char* text, void* recordBase);
  bool NumberAsText() const { return (flags_ & (kBindPopUp | kBindNumberAsText)) == (kBindPopUp | kBindNumberAsText); }

  uint32_t controlId_ = kNoControl;
  int32_t kind_ = kValueNone;
  uint32_t size_ = 0;
  void* value_ = nullptr;
  uint32_t flags_ = 0;
  void* base_ = nullptr;
  const void* defaultsBase_ = nullptr;
};

}  // namespace lm::exportkit

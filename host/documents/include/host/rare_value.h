// A value that most of its holders leave at its default, kept on the heap
// only once someone edits it: a holder that never does pays one pointer.
// Copies copy the value (holders are value types the model copies for undo);
// reading one that was never edited reads a shared default.
#pragma once

#include <memory>

namespace lm::host {

template <typename T>
class RareValue {
 public:
  RareValue() = default;
  RareValue(const RareValue& other) : value_(Clone(other)) {}
  RareValue(RareValue&&) noexcept = default;
  // A value that is there takes the other's in place, as a member of its
  // own would: references to it stay good (and it stays on the heap).
  RareValue& operator=(const RareValue& other) {
    if (this == &other) return *this;
    if (value_) {
      *value_ = other.get();
    } else {
      value_ = Clone(other);
    }
    return *this;
  }
  RareValue& operator=(RareValue&& other) {
    if (this == &other) return *this;
    if (value_ && other.value_) {
      *value_ = std::move(*other.value_);
    } else if (value_) {
      *value_ = T{};
    } else {
      value_ = std::move(other.value_);
    }
    return *this;
  }

  // The value, or the default when it was never edited. A reference taken
  // here does not follow a later Edit of an unedited value.
  const T& get() const { return value_ ? *value_ : Default(); }
  // The value to change, made from the default on first use.
  T& Edit() {
    if (!value_) value_ = std::make_unique<T>();
    return *value_;
  }
  // The value to change where it was edited before; null where it was not.
  T* Find() { return value_.get(); }
  bool edited() const { return value_ != nullptr; }

 private:
  static const T& Default() {
    static const T value{};
    return value;
  }
  static std::unique_ptr<T> Clone(const RareValue& other) {
    return other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
  }

  std::unique_ptr<T> value_;
};

}  // namespace lm::host

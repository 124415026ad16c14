// A host suite held for one call: acquired through the suite broker when
// made, released when the scope ends.
#pragma once

#include <cstdint>

#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm {

template <typename Suite>
class HeldSuite {
 public:
  HeldSuite(const char* name, int32_t version) : name_(name), version_(version) {
    if (Host().GetSuiteBroker(&broker_) != 0 || broker_ == nullptr) {
      status_ = -1;
      return;
    }
    status_ = broker_->AcquireSuite(name, version, reinterpret_cast<void**>(&suite_));
    if (status_ != 0) suite_ = nullptr;
  }
  ~HeldSuite() {
    if (suite_ != nullptr) broker_->ReleaseSuite(name_, version_);
  }
  HeldSuite(const HeldSuite&) = delete;
  HeldSuite& operator=(const HeldSuite&) = delete;

  Suite* get() const { return suite_; }
  Suite* operator->() const { return suite_; }
  Suite& operator*() const { return *suite_; }
  explicit operator bool() const { return suite_ != nullptr; }
  // 0 when held; the broker's error otherwise.
  int32_t status() const { return status_; }

 private:
  const char* name_;
  int32_t version_;
  SuiteBroker* broker_ = nullptr;
  Suite* suite_ = nullptr;
  int32_t status_ = 0;
};

}  // namespace lm

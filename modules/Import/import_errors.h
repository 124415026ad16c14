// The failures an import throws, and the alert they become. Failures are
// thrown inside the module and turned into an alert or an import error only
// by the tool's dispatcher and by an importer's run.
#pragma once

#include <cstdint>
#include <exception>
#include <new>

namespace lm::import {

// The error code every failure of the module carries: -108 out of memory,
// -1 a failure whose text is a module string.
class LmErrorCode {
 public:
  int32_t code() const { return code_; }

 protected:
  explicit LmErrorCode(int32_t code) : code_(code) {}

 private:
  int32_t code_;
};

class LmException : public std::exception, public LmErrorCode {
 public:
  // The message text is not kept.
  explicit LmException(int32_t code, const char* message = nullptr) : LmErrorCode(code) { (void)message; }
};

// Out of memory. It is a bad_alloc, as the runtime requires of what a
// new-handler throws, so that code between the module and the failing
// allocation (the host's own included) sees the failure it expects.
class LmBadAllocException : public std::bad_alloc, public LmErrorCode {
 public:
  LmBadAllocException() : LmErrorCode(kOutOfMemory) {}
  LmBadAllocException(int32_t code, const char* message) : LmErrorCode(code) { (void)message; }
  static constexpr int32_t kOutOfMemory = -108;
};

// A failure the user is told about: the text of a module string (the host's
// string of that id when the module has none).
class CToolErrException : public LmException {
 public:
  CToolErrException(int32_t code, int32_t messageId) : LmException(code), messageId_(messageId) {}
  int32_t GetMessageId() const { return messageId_; }
  // The text of the message string, valid until seven more strings load.
  const char* what() const noexcept override;

 private:
  int32_t messageId_;
};

// The module's new-handler while a message is handled: throws
// LmBadAllocException.
[[noreturn]] void ThrowOutOfMemory();
// A record whose layout does not hold what it claims (message 710).
[[noreturn]] void ThrowDamagedRecord();

// A modal alert with up to three buttons (an empty text leaves a button
// out); the number of the button pressed.
int16_t ShowImportAlert(const char* message, const char* button1, const char* button2, const char* button3);

// Nonzero while the Control key is held.
int16_t IsControlKeyDown();

}  // namespace lm::import

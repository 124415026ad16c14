// Action records (frame and button scripts), the DoAction tag that attaches
// them to a frame and the condition-action record of a button.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/basic_records.h"
#include "swfkit/tag.h"

namespace lm::swf {

// An action with no payload: one code byte.
class SwfActionSimple : public SwfRecord {
 public:
  explicit SwfActionSimple(uint8_t code) : code_(code) {}
  void Write(SwfBitWriter& writer) override { writer.WriteU8(code_); }

 private:
  uint8_t code_;
};

class SwfActionNextFrame : public SwfActionSimple {
 public:
  SwfActionNextFrame() : SwfActionSimple(0x04) {}
};

class SwfActionGotoFrame : public SwfRecord {
 public:
  explicit SwfActionGotoFrame(uint16_t frame) : frame_(frame) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t frame_;
};

class SwfActionGetUrl : public SwfRecord {
 public:
  SwfActionGetUrl(SwfString* url, SwfString* target) : url_(url), target_(target) {}
  void Write(SwfBitWriter& writer) override;

 private:
  std::unique_ptr<SwfString> url_, target_;
};

class SwfActionWaitForFrame : public SwfRecord {
 public:
  SwfActionWaitForFrame(uint16_t frame, uint8_t skipCount) : frame_(frame), skipCount_(skipCount) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t frame_;
  uint8_t skipCount_;
};

// SetTarget (0x8B) and GoToLabel (0x8C): one zero-terminated string.
class SwfActionStringPayload : public SwfRecord {
 public:
  SwfActionStringPayload(uint8_t code, SwfString* text) : code_(code), text_(text) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint8_t code_;
  std::unique_ptr<SwfString> text_;
};

class SwfActionSetTarget : public SwfActionStringPayload {
 public:
  explicit SwfActionSetTarget(SwfString* target) : SwfActionStringPayload(0x8B, target) {}
};

class SwfActionGoToLabel : public SwfActionStringPayload {
 public:
  explicit SwfActionGoToLabel(SwfString* label) : SwfActionStringPayload(0x8C, label) {}
};

// Actions with a one- or two-byte payload.
class SwfActionValue : public SwfRecord {
 public:
  SwfActionValue(uint8_t code, uint16_t value, uint8_t width) : code_(code), value_(value), width_(width) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint8_t code_;
  uint16_t value_;
  uint8_t width_;
};

class SwfActionWaitForFrame2 : public SwfActionValue {
 public:
  explicit SwfActionWaitForFrame2(uint8_t skipCount) : SwfActionValue(0x8D, skipCount, 1) {}
};
class SwfActionJump : public SwfActionValue {
 public:
  explicit SwfActionJump(int16_t offset) : SwfActionValue(0x99, static_cast<uint16_t>(offset), 2) {}
};
class SwfActionGetUrl2 : public SwfActionValue {
 public:
  explicit SwfActionGetUrl2(uint8_t method) : SwfActionValue(0x9A, method, 1) {}
};
class SwfActionIf : public SwfActionValue {
 public:
  explicit SwfActionIf(int16_t offset) : SwfActionValue(0x9D, static_cast<uint16_t>(offset), 2) {}
};
class SwfActionGotoFrame2 : public SwfActionValue {
 public:
  explicit SwfActionGotoFrame2(uint8_t flags) : SwfActionValue(0x9F, flags, 1) {}
};

// Pushes a string (left to the caller) or a single-precision number.
class SwfActionPush : public SwfRecord {
 public:
  explicit SwfActionPush(const SwfString* text) : type_(0), text_(text) {}
  explicit SwfActionPush(float number) : type_(1), number_(number) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint8_t type_;
  const SwfString* text_ = nullptr;
  float number_ = 0;
};

class SwfDoAction : public SwfControlTag {
 public:
  void AddAction(SwfRecord* action) { actions_.Add(action); }
  void Write(SwfBitWriter& writer) override;

 private:
  SwfList<SwfRecord> actions_;
};

class SwfButtonCondAction : public SwfObject {
 public:
  void AddAction(SwfRecord* action) { actions_.Add(action); }
  // 1..9 select one button transition; any other number changes nothing.
  void SetCondition(uint16_t condition);
  // The 7-bit key code field.
  void SetKeyPress(uint32_t keyCode) { conditions_ |= static_cast<uint16_t>((keyCode & 0x7F) << 9); }
  void ClearActions() { actions_.Clear(); }
  uint16_t Conditions() const { return conditions_; }
  // A record followed by another: its size field gives the offset to the next.
  void Write(SwfBitWriter& writer);
  // The last record of a button: size field 0.
  void WriteLast(SwfBitWriter& writer);

 private:
  SwfList<SwfRecord> actions_;
  uint16_t conditions_ = 0;
};

}  // namespace lm::swf

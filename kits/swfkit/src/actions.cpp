#include "swfkit/actions.h"

#include <bit>

namespace lm::swf {

void SwfActionGotoFrame::Write(SwfBitWriter& writer) {
  writer.WriteU8(0x81);
  writer.WriteU16(2);
  writer.WriteU16(frame_);
}

void SwfActionGetUrl::Write(SwfBitWriter& writer) {
  SwfBitWriter payload;
  if (url_ != nullptr) url_->Write(payload, true);
  if (target_ != nullptr) target_->Write(payload, true);
  writer.WriteU8(0x83);
  writer.WriteU16(payload.TotalLength());
  writer.Append(payload);
}

void SwfActionWaitForFrame::Write(SwfBitWriter& writer) {
  writer.WriteU8(0x8A);
  writer.WriteU16(3);
  writer.WriteU16(frame_);
  writer.WriteU8(skipCount_);
}

void SwfActionStringPayload::Write(SwfBitWriter& writer) {
  const uint32_t length = text_ != nullptr ? text_->Length() : 0;
  writer.WriteU8(code_);
  writer.WriteU16(length + 1);
  if (text_ != nullptr) {
    text_->Write(writer, true);
  } else {
    writer.WriteU8(0);
  }
}

void SwfActionValue::Write(SwfBitWriter& writer) {
  writer.WriteU8(code_);
  writer.WriteU16(width_);
  if (width_ == 2) {
    writer.WriteU16(value_);
  } else {
    writer.WriteU8(value_);
  }
}

void SwfActionPush::Write(SwfBitWriter& writer) {
  writer.WriteU8(0x96);
  if (type_ == 0) {
    const uint32_t length = text_ != nullptr ? text_->Length() : 0;
    writer.WriteU16(length + 2);
    writer.WriteU8(0);
    if (text_ != nullptr) {
      text_->Write(writer, true);
    } else {
      writer.WriteU8(0);
    }
  } else {
    writer.WriteU16(5);
    writer.WriteU8(1);
    writer.WriteU32(std::bit_cast<uint32_t>(number_));
  }
}

void SwfDoAction::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  for (SwfRecord* action : actions_) action->Write(body);
  body.WriteU8(0);
  WriteTagBody(writer, 12, body);
}

void SwfButtonCondAction::SetCondition(uint16_t condition) {
  if (condition >= 1 && condition <= 9) conditions_ |= static_cast<uint16_t>(0x0100 >> (condition - 1));
}

void SwfButtonCondAction::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(conditions_);
  for (SwfRecord* action : actions_) action->Write(body);
  body.WriteU8(0);
  writer.WriteU16(body.TotalLength() + 2);
  writer.Append(body);
}

void SwfButtonCondAction::WriteLast(SwfBitWriter& writer) {
  writer.WriteU16(0);
  writer.WriteU16(conditions_);
  for (SwfRecord* action : actions_) action->Write(writer);
  writer.Flush();
  writer.WriteU8(0);
}

}  // namespace lm::swf

#include "swfkit/buttons.h"

#include <initializer_list>

namespace lm::swf {

SwfButtonRecordBase::SwfButtonRecordBase(uint8_t hitTest, uint8_t down, uint8_t over, uint8_t up, uint16_t characterId,
                                         uint16_t depth, SwfMatrix* matrix)
    : hitTest_(hitTest), down_(down), over_(over), up_(up), depth_(depth), matrix_(matrix), characterId_(characterId) {}

void SwfButtonRecordBase::WritePlacement(SwfBitWriter& writer) {
  writer.WriteBits(0, 4);
  for (uint8_t flag : {hitTest_, down_, over_, up_}) writer.WriteBits(flag != 0 ? 1 : 0, 1);
  writer.WriteU16(characterId_);
  writer.WriteU16(depth_);
  WriteMatrixOrIdentity(writer, matrix_.get());
}

void SwfButtonRecord::Write(SwfBitWriter& writer) {
  WritePlacement(writer);
  if (cxform_ != nullptr) {
    cxform_->Write(writer);
  } else {
    SwfCxformWithAlpha(0, 0, 0, 0, 0, 0, 0, 0, 0, 0).Write(writer);
  }
}

// The actions go before the records that they may refer to.
SwfDefineButton2::~SwfDefineButton2() { actions_.Clear(); }

void SwfDefineButton2::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  body.WriteU8(menuFlags_);
  SwfBitWriter records;
  for (SwfButtonRecord* record : records_) record->Write(records);
  records.WriteU8(0);
  // The offset runs from its own field to the first condition action; a
  // button without actions has none to point at.
  body.WriteU16(actions_.Count() != 0 ? records.TotalLength() + 2 : 0);
  body.Append(records);
  for (uint32_t i = 0; i < actions_.Count(); ++i) {
    if (i + 1 < actions_.Count()) {
      actions_.At(i)->Write(body);
    } else {
      actions_.At(i)->WriteLast(body);
    }
  }
  WriteTagBody(writer, 34, body);
}

SwfDefineButton::~SwfDefineButton() { actions_.Clear(); }

void SwfDefineButton::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  for (SwfPlainButtonRecord* record : records_) record->Write(body);
  body.WriteU8(0);
  for (SwfRecord* action : actions_) action->Write(body);
  body.WriteU8(0);
  WriteTagBody(writer, 7, body);
}

void SwfDefineButtonCxform::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(buttonId_);
  if (cxform_ != nullptr) {
    cxform_->Write(body);
  } else {
    SwfCxform(0, 0, 0, 0, 0, 0, 0, 0).Write(body);
  }
  WriteTagBody(writer, 23, body);
}

SwfDefineButtonSound::SwfDefineButtonSound(uint16_t buttonId, uint16_t sound0, SwfSoundInfo* info0, uint16_t sound1,
                                           SwfSoundInfo* info1, uint16_t sound2, SwfSoundInfo* info2, uint16_t sound3,
                                           SwfSoundInfo* info3)
    : buttonId_(buttonId),
      soundIds_{sound0, sound1, sound2, sound3},
      infos_{std::unique_ptr<SwfSoundInfo>(info0), std::unique_ptr<SwfSoundInfo>(info1),
             std::unique_ptr<SwfSoundInfo>(info2), std::unique_ptr<SwfSoundInfo>(info3)} {}

void SwfDefineButtonSound::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(buttonId_);
  for (int i = 0; i < kTransitions; ++i) {
    body.WriteU16(soundIds_[i]);
    if (soundIds_[i] == 0) continue;
    if (infos_[i] != nullptr) {
      infos_[i]->Write(body);
    } else {
      body.WriteU8(0);  // no flags: play the sound as it is
    }
  }
  WriteTagBody(writer, 17, body);
}

}  // namespace lm::swf

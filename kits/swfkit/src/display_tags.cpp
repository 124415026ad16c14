#include "swfkit/display_tags.h"

namespace lm::swf {

SwfPlaceObject::SwfPlaceObject(uint16_t characterId, uint16_t depth, SwfMatrix* matrix, SwfCxformBase* colourTransform)
    : characterId_(characterId), depth_(depth), matrix_(matrix), colourTransform_(colourTransform) {
  SwfDiagnostic(matrix != nullptr);
}

void SwfPlaceObject::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(characterId_);
  body.WriteU16(depth_);
  // The record requires a matrix; a missing one is written as the identity.
  if (matrix_ != nullptr) {
    matrix_->Write(body);
  } else {
    SwfMatrix().Write(body);
  }
  if (colourTransform_ != nullptr) colourTransform_->Write(body);
  WriteTagBody(writer, 4, body);
}

void SwfRemoveObject::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(characterId_);
  body.WriteU16(depth_);
  WriteTagBody(writer, 5, body);
}

SwfSetBackgroundColor::SwfSetBackgroundColor(SwfRgb* colour) : colour_(colour) {
  if (colour_ != nullptr) colour_->SetHasAlpha(false);
}

void SwfSetBackgroundColor::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  if (colour_ != nullptr) colour_->Write(body);
  WriteTagBody(writer, 9, body);
}

SwfPlaceObject2::SwfPlaceObject2(uint16_t hasClipDepth, uint16_t hasRatio, uint16_t hasCharacter, uint16_t move,
                                 uint16_t depth, uint16_t characterId, SwfMatrix* matrix,
                                 SwfCxformBase* colourTransform, uint16_t ratio, SwfString* name, uint16_t clipDepth)
    : hasClipDepth_(hasClipDepth),
      hasRatio_(hasRatio),
      hasCharacter_(hasCharacter),
      move_(move),
      depth_(depth),
      characterId_(characterId),
      matrix_(matrix),
      colourTransform_(colourTransform),
      ratio_(ratio),
      name_(name),
      clipDepth_(clipDepth) {}

void SwfPlaceObject2::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteBits(0, 1);  // no clip actions
  body.WriteBits(hasClipDepth_ & 1, 1);
  body.WriteBits(name_ != nullptr ? 1 : 0, 1);
  body.WriteBits(hasRatio_ & 1, 1);
  body.WriteBits(colourTransform_ != nullptr ? 1 : 0, 1);
  body.WriteBits(matrix_ != nullptr ? 1 : 0, 1);
  body.WriteBits(hasCharacter_ & 1, 1);
  body.WriteBits(move_ & 1, 1);
  body.WriteU16(depth_);
  if (hasCharacter_ != 0) body.WriteU16(characterId_);
  if (matrix_ != nullptr) matrix_->Write(body);
  if (colourTransform_ != nullptr) colourTransform_->Write(body);
  if (hasRatio_ != 0) body.WriteU16(ratio_);
  if (name_ != nullptr) name_->Write(body, true);
  if (hasClipDepth_ != 0) body.WriteU16(clipDepth_);
  WriteTagBody(writer, 26, body);
}

void SwfRemoveObject2::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(depth_);
  WriteTagBody(writer, 28, body);
}

void SwfFrameLabel::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  if (label_ != nullptr) {
    label_->Write(body, true);
  } else {
    body.WriteU8(0);
  }
  WriteTagBody(writer, 43, body);
}

void SwfDefineSprite::AddTag(SwfTag* tag) {
  if (tag != nullptr && tag->IsShowFrame() != 0) ++frameCount_;
  tags_.Add(tag);
}

void SwfDefineSprite::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  body.WriteU16(frameCount_ & 0xFFFF);
  for (SwfTag* tag : tags_) tag->Write(body);
  body.WriteTag(0, 0, nullptr);
  WriteTagBody(writer, 39, body);
}

}  // namespace lm::swf

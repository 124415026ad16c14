// Tags that place, move and remove characters, mark and label frames, set the
// background and protect the file; the sprite with a timeline of its own.
// Each tag owns the records it is given.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/basic_records.h"
#include "swfkit/cxform.h"
#include "swfkit/tag.h"

namespace lm::swf {

class SwfEnd : public SwfControlTag {
 public:
  void Write(SwfBitWriter& writer) override { writer.WriteTag(0, 0, nullptr); }
};

class SwfShowFrame : public SwfControlTag {
 public:
  void Write(SwfBitWriter& writer) override { writer.WriteTag(1, 0, nullptr); }
  int32_t IsShowFrame() override { return 1; }
};

class SwfProtect : public SwfControlTag {
 public:
  void Write(SwfBitWriter& writer) override { writer.WriteTag(24, 0, nullptr); }
};

class SwfPlaceObject : public SwfControlTag {
 public:
  SwfPlaceObject(uint16_t characterId, uint16_t depth, SwfMatrix* matrix, SwfCxformBase* colourTransform);
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t characterId_, depth_;
  std::unique_ptr<SwfMatrix> matrix_;
  std::unique_ptr<SwfCxformBase> colourTransform_;
};

class SwfRemoveObject : public SwfControlTag {
 public:
  SwfRemoveObject(uint16_t characterId, uint16_t depth) : characterId_(characterId), depth_(depth) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t characterId_, depth_;
};

// Always written as RGB.
class SwfSetBackgroundColor : public SwfControlTag {
 public:
  explicit SwfSetBackgroundColor(SwfRgb* colour);
  void Write(SwfBitWriter& writer) override;

 private:
  std::unique_ptr<SwfRgb> colour_;
};

class SwfPlaceObject2 : public SwfControlTag {
 public:
  // The four flags hold 0 or 1; matrix, colour transform and name may be null.
  SwfPlaceObject2(uint16_t hasClipDepth, uint16_t hasRatio, uint16_t hasCharacter, uint16_t move, uint16_t depth,
                  uint16_t characterId, SwfMatrix* matrix, SwfCxformBase* colourTransform, uint16_t ratio,
                  SwfString* name, uint16_t clipDepth);
  void Write(SwfBitWriter& writer) override;
  uint16_t GetDepth() override { return depth_; }
  // A clipping shape learns how far its clip reaches once the clipped objects are placed.
  void SetClipDepth(uint16_t clipDepth) {
    hasClipDepth_ = 1;
    clipDepth_ = clipDepth;
  }

 private:
  uint16_t hasClipDepth_, hasRatio_, hasCharacter_, move_;
  uint16_t depth_, characterId_;
  std::unique_ptr<SwfMatrix> matrix_;
  std::unique_ptr<SwfCxformBase> colourTransform_;
  uint16_t ratio_;
  std::unique_ptr<SwfString> name_;
  uint16_t clipDepth_;
};

class SwfRemoveObject2 : public SwfControlTag {
 public:
  explicit SwfRemoveObject2(uint16_t depth) : depth_(depth) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint16_t depth_;
};

class SwfFrameLabel : public SwfControlTag {
 public:
  explicit SwfFrameLabel(SwfString* label) : label_(label) {}
  void Write(SwfBitWriter& writer) override;

 private:
  std::unique_ptr<SwfString> label_;
};

class SwfDefineSprite : public SwfDefinitionTag {
 public:
  SwfDefineSprite() : id_(NextCharacterId()) {}
  // Takes ownership; a ShowFrame adds a frame.
  void AddTag(SwfTag* tag);
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }
  uint32_t FrameCount() const { return frameCount_; }

 private:
  uint16_t id_;
  SwfList<SwfTag> tags_;
  uint32_t frameCount_ = 0;
};

// Ready-made tags inserted by reference; the data is not owned.
class SwfRawData : public SwfTag {
 public:
  SwfRawData(const uint8_t* data, uint32_t length) : data_(data), length_(length) {}
  void Write(SwfBitWriter& writer) override { writer.AttachData(data_, length_); }

 private:
  const uint8_t* data_;
  uint32_t length_;
};

}  // namespace lm::swf

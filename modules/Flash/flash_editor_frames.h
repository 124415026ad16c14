// In editor mode an animated object's frames stand in the movie's own
// timeline: each frame's pictures are placed when the frame begins and
// taken away when the next one begins, at ten frames a second.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swfkit/memory.h"
#include "swfkit/tag.h"

namespace lm::swf {
class SwfMovie;
}

namespace lm::flash {

// Placements waiting for the frame that shows them, written as one.
class HeldTags : public lm::swf::SwfTag {
 public:
  void Add(lm::swf::SwfTag* tag);
  void Write(lm::swf::SwfBitWriter& writer) override;
  const std::vector<uint16_t>& depths() const { return depths_; }

 private:
  lm::swf::SwfList<lm::swf::SwfTag> tags_;
  std::vector<uint16_t> depths_;
};

class EditorFrames {
 public:
  static constexpr int32_t kFrameRate = 10;

  void BeginObject() { objects_.emplace_back(); }
  // A frame of the current object shown for `delay` hundredths of a second;
  // its placements go to the answer.
  HeldTags* BeginFrame(uint32_t delay);
  // The object's first frame shows from the movie's first frame on.
  void EndObject(lm::swf::SwfMovie& movie);
  bool Empty() const { return objects_.empty(); }
  // The longest delay among the objects' frame `frame` (from 1); 0 when no
  // object has that many frames.
  uint32_t MaxFrameWork(uint32_t frame) const;
  // Adds every later frame's placements and removals with the frames they
  // show for; answers the frame rate. Frames whose times would pass the
  // movie's frame count are left out and `tooLong` set: the objects keep
  // their first frames.
  int32_t WriteFrames(lm::swf::SwfMovie& movie, bool* tooLong);
  void Clear() { objects_.clear(); }

 private:
  struct Frame {
    uint32_t delay = 0;
    std::unique_ptr<HeldTags> tags;
    std::vector<uint16_t> depths;
  };
  std::vector<std::vector<Frame>> objects_;
};

}  // namespace lm::flash

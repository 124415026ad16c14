#include "flash_editor_frames.h"

#include <algorithm>

#include "swfkit/display_tags.h"
#include "swfkit/movie.h"

namespace lm::flash {

using namespace lm::swf;

void HeldTags::Add(SwfTag* tag) {
  if (tag == nullptr) return;
  const uint16_t depth = tag->GetDepth();
  if (tags_.Add(tag) && depth != 0) depths_.push_back(depth);
}

void HeldTags::Write(SwfBitWriter& writer) {
  for (SwfTag* tag : tags_) tag->Write(writer);
}

HeldTags* EditorFrames::BeginFrame(uint32_t delay) {
  if (objects_.empty()) BeginObject();
  Frame frame;
  frame.delay = delay;
  frame.tags = std::make_unique<HeldTags>();
  objects_.back().push_back(std::move(frame));
  return objects_.back().back().tags.get();
}

void EditorFrames::EndObject(SwfMovie& movie) {
  if (objects_.empty() || objects_.back().empty()) return;
  Frame& first = objects_.back().front();
  first.depths = first.tags->depths();
  movie.AddTag(first.tags.release());
}

uint32_t EditorFrames::MaxFrameWork(uint32_t frame) const {
  uint32_t most = 0;
  for (const std::vector<Frame>& frames : objects_)
    if (frame >= 1 && frame <= frames.size()) most = std::max(most, frames[frame - 1].delay);
  return most;
}

int32_t EditorFrames::WriteFrames(SwfMovie& movie, bool* tooLong) {
  size_t count = 0;
  for (const std::vector<Frame>& frames : objects_) count = std::max(count, frames.size());
  // Counted in 64 bits first: a movie holds at most 65,535 frames.
  uint64_t total = 0;
  for (size_t i = 1; i <= count; ++i) total += MaxFrameWork(uint32_t(i));
  const bool fits = total / 10 <= 0xFFFF - movie.FrameCount();
  if (tooLong != nullptr) *tooLong = !fits;
  uint64_t accumulated = 0, added = 0;
  for (size_t i = 1; fits && i <= count; ++i) {
    if (i > 1) {
      for (std::vector<Frame>& frames : objects_) {
        if (frames.size() < i) continue;
        for (uint16_t depth : frames[i - 2].depths) movie.AddTag(new SwfRemoveObject2(depth));
        Frame& frame = frames[i - 1];
        frame.depths = frame.tags->depths();
        movie.AddTag(frame.tags.release());
      }
    }
    accumulated += MaxFrameWork(uint32_t(i));
    for (const uint64_t shown = accumulated / 10; added < shown; ++added) movie.AddTag(new SwfShowFrame);
  }
  // A movie shows at least its first frame.
  if (added == 0) movie.AddTag(new SwfShowFrame);
  objects_.clear();
  return kFrameRate;
}

}  // namespace lm::flash

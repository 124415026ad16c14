// Editor-mode frames of animated objects in the movie's own timeline: when
// each frame's placements come, what they take away, and the frames shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash_editor_frames.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"

namespace {

using namespace lm::flash;

// The movie as "p<depth>", "r<depth>" and "|" for a shown frame.
std::string EditorTimeline(lm::swf::SwfMovie& movie) {
  std::string out;
  for (uint32_t i = 0; i < movie.TagCount(); ++i) {
    lm::swf::SwfBitWriter writer;
    movie.TagAt(i)->Write(writer);
    std::vector<uint8_t> b(writer.TotalLength());
    EXPECT_TRUE(writer.CopyTo(b.data()));
    // A held frame writes its placements one after the other.
    for (size_t at = 0; at + 2 <= b.size();) {
      const uint32_t word = b[at] | b[at + 1] << 8;
      const uint32_t code = word >> 6, length = word & 0x3F;
      if (code == 1) out += "|";
      if (code == 26) out += "p" + std::to_string(b[at + 3] | b[at + 4] << 8) + " ";
      if (code == 28) out += "r" + std::to_string(b[at + 2] | b[at + 3] << 8) + " ";
      at += 2 + length;
    }
  }
  return out;
}

void AddAnimatedObject(EditorFrames& frames, lm::swf::SwfMovie& movie, const std::vector<uint32_t>& delays,
                       uint16_t& depth) {
  frames.BeginObject();
  for (uint32_t delay : delays)
    frames.BeginFrame(delay)->Add(
        new lm::swf::SwfPlaceObject2(0, 0, 1, 0, depth++, 1, nullptr, nullptr, 0, nullptr, 0));
  frames.EndObject(movie);
}

TEST(FlashEditorFrames, EachFrameReplacesTheOneBeforeForItsTimeAtTenFramesASecond) {
  lm::swf::SwfMovie movie;
  EditorFrames frames;
  uint16_t depth = 1;
  // 0.2 s, 0.4 s, 0.2 s and a shorter object of two 0.1 s frames: the
  // longer delay of each frame sets its time.
  AddAnimatedObject(frames, movie, {20, 40, 20}, depth);
  AddAnimatedObject(frames, movie, {10, 10}, depth);
  EXPECT_EQ(frames.MaxFrameWork(1), 20u);
  EXPECT_EQ(frames.MaxFrameWork(2), 40u);
  EXPECT_EQ(frames.MaxFrameWork(3), 20u);
  EXPECT_EQ(frames.MaxFrameWork(4), 0u);
  bool tooLong = true;
  EXPECT_EQ(frames.WriteFrames(movie, &tooLong), 10);
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(EditorTimeline(movie), "p1 p4 ||r1 p2 r4 p5 ||||r2 p3 ||");
  EXPECT_EQ(movie.FrameCount(), 8u);
  EXPECT_TRUE(frames.Empty());
}

TEST(FlashEditorFrames, AnimationsLongerThanAMovieKeepTheirFirstFrames) {
  lm::swf::SwfMovie movie;
  EditorFrames frames;
  uint16_t depth = 1;
  AddAnimatedObject(frames, movie, {400000, 300000, 10}, depth);
  bool tooLong = false;
  frames.WriteFrames(movie, &tooLong);
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(EditorTimeline(movie), "p1 |");
  // Frames too short for a tenth still leave the movie one frame.
  lm::swf::SwfMovie quick;
  AddAnimatedObject(frames, quick, {2, 3}, depth);
  frames.WriteFrames(quick, &tooLong);
  EXPECT_EQ(EditorTimeline(quick), "p4 r4 p5 |");
}

}  // namespace

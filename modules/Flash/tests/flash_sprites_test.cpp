// The main timeline that drives animated objects' sprites: its step, rate
// and length from the sprites' timing, and the actions in each frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash_sprites.h"
#include "swfkit/bit_writer.h"
#include "swfkit/movie.h"
#include "swfkit/tag.h"

namespace {

using namespace lm::flash;

// The main timeline as frames, each the list of what its DoActions do:
// "Sprite1:goto0", "Sprite0:next".
std::vector<std::vector<std::string>> Timeline(lm::swf::SwfMovie& movie) {
  std::vector<std::vector<std::string>> frames(1);
  for (uint32_t i = 0; i < movie.TagCount(); ++i) {
    lm::swf::SwfBitWriter writer;
    movie.TagAt(i)->Write(writer);
    std::vector<uint8_t> b(writer.TotalLength());
    EXPECT_TRUE(writer.CopyTo(b.data()));
    const uint16_t code = uint16_t((b[0] | b[1] << 8) >> 6);
    size_t at = (b[0] & 0x3F) == 0x3F ? 6 : 2;
    if (code == 1) {
      frames.emplace_back();
      continue;
    }
    if (code != 12) {
      frames.back().push_back("tag" + std::to_string(code));
      continue;
    }
    // SetTarget name, one action, SetTarget "": one entry "name:action";
    // a last target other than the main timeline shows as "name:action!".
    std::vector<std::string> targets;
    std::string what;
    while (at < b.size() && b[at] != 0) {
      const uint8_t action = b[at];
      const size_t length = action >= 0x80 ? size_t(b[at + 1] | b[at + 2] << 8) : 0;
      const size_t body = at + (action >= 0x80 ? 3 : 1);
      if (action == 0x8B) targets.emplace_back(reinterpret_cast<const char*>(&b[body]));
      if (action == 0x81) what = "goto" + std::to_string(b[body] | b[body + 1] << 8);
      if (action == 0x04) what = "next";
      at = body + length;
    }
    const bool back = targets.size() == 2 && targets[1].empty();
    const std::string target = targets.empty() ? "" : targets[0];
    frames.back().push_back(target + ":" + what + (back ? "" : "!"));
  }
  frames.pop_back();  // after the last ShowFrame
  return frames;
}

TEST(FlashSprites, TheStepRateAndLengthFollowTheSpritesTiming) {
  EXPECT_EQ(Gcd(12, 8), 4);
  EXPECT_EQ(Gcd(0, 6), 6);
  EXPECT_EQ(Gcd(7, 0), 7);
  {
    // No sprites: one frame at one a second.
    SpriteTimeline timeline;
    lm::swf::SwfMovie movie;
    EXPECT_EQ(timeline.WriteFrames(movie), 1u);
    EXPECT_EQ(movie.FrameCount(), 1u);
  }
  // Frame times 0, 4, 8 (cycle 12) and 0, 6 (cycle 20): a step of 2, five
  // frames a second, ten frames for the longer cycle. A sprite leaves a
  // frame once the cycle reaches its time and starts again with each cycle.
  SpriteTimeline timeline;
  timeline.AddSprite({0, 4, 8}, 120);
  timeline.AddSprite({0, 6}, 200);
  lm::swf::SwfMovie movie;
  EXPECT_EQ(timeline.WriteFrames(movie), 5u);
  using Frames = std::vector<std::vector<std::string>>;
  EXPECT_EQ(Timeline(movie), (Frames{{"Sprite0:goto0", "Sprite1:goto0"},
                                     {"Sprite0:next", "Sprite1:next"},
                                     {"Sprite0:next"},
                                     {},
                                     {},
                                     {},
                                     {"Sprite0:goto0"},
                                     {"Sprite0:next"},
                                     {"Sprite0:next"},
                                     {}}));
}

TEST(FlashSprites, StillUntimedAndOverlongSpritesGetOnlyWhatTheyCanShow) {
  using Frames = std::vector<std::vector<std::string>>;
  {
    // A one-frame sprite is only sent to its frame; one whose cycle is
    // below 10 or whose later frame time is 0 gets nothing; the timed one
    // keeps its timing (step 5, two frames a second).
    SpriteTimeline timeline;
    timeline.AddSprite({3}, 100);
    timeline.AddSprite({0, 2}, 9);
    timeline.AddSprite({0, 0, 4}, 100);
    timeline.AddSprite({0, 5}, 100);
    lm::swf::SwfMovie movie;
    EXPECT_EQ(timeline.WriteFrames(movie), 2u);
    EXPECT_EQ(Timeline(movie), (Frames{{"Sprite0:goto0", "Sprite3:goto0"}, {"Sprite3:next"}}));
  }
  {
    // Only sprites that never move on: their first frames alone.
    SpriteTimeline timeline;
    timeline.AddSprite({0}, 300);
    lm::swf::SwfMovie movie;
    EXPECT_EQ(timeline.WriteFrames(movie), 1u);
    EXPECT_EQ(Timeline(movie), (Frames{{"Sprite0:goto0"}}));
  }
  {
    // Ten thousand frames of one step: as many main frames, each one action.
    std::vector<uint32_t> times;
    for (uint32_t i = 0; i < 10000; ++i) times.push_back(i + 1);
    SpriteTimeline timeline;
    timeline.AddSprite(times, 100000);
    lm::swf::SwfMovie movie;
    EXPECT_EQ(timeline.WriteFrames(movie), 10u);
    EXPECT_EQ(movie.FrameCount(), 10000u);
    EXPECT_EQ(movie.TagCount(), 20000u);
  }
  {
    // A cycle of more frames than a movie counts keeps its first frame.
    SpriteTimeline timeline;
    timeline.AddSprite({1, 2}, 4000000);
    lm::swf::SwfMovie movie;
    bool tooLong = false;
    EXPECT_EQ(timeline.WriteFrames(movie, &tooLong), 1u);
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(Timeline(movie), (Frames{{"Sprite0:goto0"}}));
  }
  {
    // Steps that do not divide a second's ten tenths are played at one that
    // does, so the movie keeps time: 0.4 s frames at five frames a second,
    // 3 s frames at one.
    SpriteTimeline quick;
    quick.AddSprite({4, 8}, 80);
    lm::swf::SwfMovie quickMovie;
    EXPECT_EQ(quick.WriteFrames(quickMovie), 5u);
    EXPECT_EQ(Timeline(quickMovie), (Frames{{"Sprite0:goto0"}, {}, {"Sprite0:next"}, {}}));
    SpriteTimeline slow;
    slow.AddSprite({30, 60}, 600);
    lm::swf::SwfMovie slowMovie;
    EXPECT_EQ(slow.WriteFrames(slowMovie), 1u);
    EXPECT_EQ(Timeline(slowMovie), (Frames{{"Sprite0:goto0"}, {}, {}, {"Sprite0:next"}, {}, {}}));
  }
  // Names count from 0 without leading zeros.
  SpriteTimeline named;
  for (int i = 0; i <= 12; ++i) named.AddSprite({0}, 10);
  EXPECT_EQ(named.Current()->Name(), "Sprite12");
}

}  // namespace

// Animated objects as sprites of the movie, and the main timeline that
// drives them: at the right times DoAction tags send each sprite back to its
// first frame or on to its next, and the movie's frame rate follows from the
// sprites' timing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lm::swf {
class SwfDefineSprite;
class SwfDoAction;
class SwfMovie;
}  // namespace lm::swf

namespace lm::flash {

// The greatest common divisor; Gcd(a, 0) is a.
int32_t Gcd(int32_t a, int32_t b);

class AnimatedSprite {
 public:
  // `frameTimes`: for each frame, the point of the cycle (in tenths of the
  // duration's units) at which the sprite leaves it; `duration` the cycle.
  AnimatedSprite(uint32_t number, std::vector<uint32_t> frameTimes, uint32_t duration);
  virtual ~AnimatedSprite();
  AnimatedSprite(const AnimatedSprite&) = delete;
  AnimatedSprite& operator=(const AnimatedSprite&) = delete;

  // "Sprite" and the number: the instance's name and its actions' target.
  std::string Name() const;
  // The sprite's own tags go here; null once the movie has taken it.
  lm::swf::SwfDefineSprite* container() const { return container_; }
  // Hands the container to the movie, placed at `depth` under Name().
  void PlaceInMovie(lm::swf::SwfMovie& movie, uint16_t depth);
  // A cycle of at least 10 and positive times after the first: a sprite
  // that breaks this gets no timeline actions and shows its first frame.
  bool Timed() const;
  uint32_t Cycle() const { return duration_ / 10; }
  // The divisor of all frame times, 1 as soon as it is 1.
  int32_t FrameTimeGcd() const;
  size_t FrameCount() const { return times_.size(); }

  // To the first frame (the current frame becomes 0).
  lm::swf::SwfDoAction* Restart();
  // To the next frame.
  lm::swf::SwfDoAction* Advance();
  // What the sprite needs at main-timeline time `t`, or null.
  lm::swf::SwfDoAction* ActionsAt(uint32_t t);

 private:
  uint32_t number_;
  std::vector<uint32_t> times_;
  uint32_t duration_;
  size_t current_ = 0;
  lm::swf::SwfDefineSprite* container_;
  bool placed_ = false;
};

class SpriteTimeline {
 public:
  virtual ~SpriteTimeline();
  // A new sprite numbered after those before it; it becomes the current one.
  AnimatedSprite& AddSprite(std::vector<uint32_t> frameTimes, uint32_t duration);
  AnimatedSprite* Current() const { return current_ >= 0 ? sprites_[size_t(current_)].get() : nullptr; }
  void EndCurrent() { current_ = -1; }
  bool Empty() const { return sprites_.empty(); }
  // Writes the main timeline's frames for every timed sprite and answers the
  // frame rate; without sprites one frame at rate 1. A timeline longer than
  // a movie's frames keeps only its first frame (`*tooLong` set).
  uint32_t WriteFrames(lm::swf::SwfMovie& movie, bool* tooLong = nullptr);
  void Clear();

 private:
  std::vector<std::unique_ptr<AnimatedSprite>> sprites_;
  int32_t current_ = -1;
};

}  // namespace lm::flash

#include "flash_sprites.h"

#include "flash_settings.h"

#include "swfkit/actions.h"
#include "swfkit/basic_records.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"

namespace lm::flash {

using namespace lm::swf;

namespace {

SwfDoAction* TargetedAction(const std::string& target, SwfRecord* action) {
  auto* tag = new SwfDoAction;
  tag->AddAction(new SwfActionSetTarget(new SwfString(std::string_view(target))));
  tag->AddAction(action);
  // The empty target is the main timeline again.
  tag->AddAction(new SwfActionSetTarget(new SwfString("")));
  return tag;
}

}  // namespace

int32_t Gcd(int32_t a, int32_t b) {
  while (b != 0) {
    const int32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

AnimatedSprite::AnimatedSprite(uint32_t number, std::vector<uint32_t> frameTimes, uint32_t duration)
    : number_(number), times_(std::move(frameTimes)), duration_(duration), container_(new SwfDefineSprite) {}

AnimatedSprite::~AnimatedSprite() {
  if (!placed_) delete container_;
}

std::string AnimatedSprite::Name() const { return "Sprite" + std::to_string(number_); }

void AnimatedSprite::PlaceInMovie(SwfMovie& movie, uint16_t depth) {
  if (placed_) return;
  const uint16_t id = container_->GetCharacterId();
  movie.AddTag(container_);
  placed_ = true;
  const std::string name = Name();
  movie.AddTag(
      new SwfPlaceObject2(0, 0, 1, 0, depth, id, nullptr, nullptr, 0, new SwfString(std::string_view(name)), 0));
}

bool AnimatedSprite::Timed() const {
  if (duration_ < 10 || times_.empty()) return false;
  for (size_t i = 1; i < times_.size(); ++i)
    if (times_[i] == 0 || times_[i] > uint32_t(INT32_MAX)) return false;
  return times_[0] <= uint32_t(INT32_MAX);
}

int32_t AnimatedSprite::FrameTimeGcd() const {
  int32_t g = times_.empty() ? 1 : int32_t(times_[0]);
  for (size_t i = 1; i < times_.size() && g != 1; ++i) g = Gcd(g, int32_t(times_[i]));
  return g;
}

SwfDoAction* AnimatedSprite::Restart() {
  current_ = 0;
  return TargetedAction(Name(), new SwfActionGotoFrame(0));
}

SwfDoAction* AnimatedSprite::Advance() {
  ++current_;
  return TargetedAction(Name(), new SwfActionNextFrame);
}

SwfDoAction* AnimatedSprite::ActionsAt(uint32_t t) {
  if (times_.size() <= 1) return nullptr;
  const uint32_t p = t % Cycle();
  if (current_ + 1 >= times_.size()) return p == 0 ? Restart() : nullptr;
  return p < times_[current_] ? nullptr : Advance();
}

SpriteTimeline::~SpriteTimeline() = default;

AnimatedSprite& SpriteTimeline::AddSprite(std::vector<uint32_t> frameTimes, uint32_t duration) {
  sprites_.push_back(std::make_unique<AnimatedSprite>(uint32_t(sprites_.size()), std::move(frameTimes), duration));
  current_ = int32_t(sprites_.size()) - 1;
  return *sprites_.back();
}

void SpriteTimeline::Clear() {
  sprites_.clear();
  current_ = -1;
}

uint32_t SpriteTimeline::WriteFrames(SwfMovie& movie, bool* tooLong) {
  if (tooLong != nullptr) *tooLong = false;
  std::vector<AnimatedSprite*> timed;
  for (const auto& sprite : sprites_)
    if (sprite->Timed()) timed.push_back(sprite.get());
  if (timed.empty()) {
    movie.AddTag(new SwfShowFrame);
    return 1;
  }
  // The longest cycle, and the step that meets every sprite's frame times;
  // sprites of one frame never move on and set no step.
  uint32_t longest = 0;
  int32_t step = 0;
  for (AnimatedSprite* sprite : timed) {
    if (sprite->Cycle() > longest) longest = sprite->Cycle();
    if (sprite->FrameCount() > 1 && step != 1)
      step = step == 0 ? sprite->FrameTimeGcd() : Gcd(step, sprite->FrameTimeGcd());
  }
  // The header holds whole frames a second and times count tenths, so the
  // step is one that divides ten: a step of 4 played at 10 / 4 frames a second
  // would be cut to 2, and one above 10 to none.
  if (step > 0) step = Gcd(step, 10);
  const uint32_t frames = step > 0 ? longest / uint32_t(step) : 1;
  const bool fits = int64_t{frames} + movie.FrameCount() <= kMaxMovieFrames;
  if (!fits && tooLong != nullptr) *tooLong = true;
  for (AnimatedSprite* sprite : timed) movie.AddTag(sprite->Restart());
  movie.AddTag(new SwfShowFrame);
  // Nothing moves on, or the timeline would not fit: the first frame alone.
  if (step <= 0 || !fits) return 1;
  for (uint32_t k = 1; k < frames; ++k) {
    const uint32_t t = k * uint32_t(step);
    for (AnimatedSprite* sprite : timed)
      if (SwfDoAction* actions = sprite->ActionsAt(t)) movie.AddTag(actions);
    movie.AddTag(new SwfShowFrame);
  }
  return 10 / uint32_t(step);
}

}  // namespace lm::flash

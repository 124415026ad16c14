// The user after a press's release, for a tool that keeps tracking with the
// button up (a polygon drawn click by click): the played script's next
// pointer and key steps, one a look.
#include <algorithm>

#include "host/host.h"
#include "host/messages.h"
#include "host/painting.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "platform/messages.h"
#include "sdk/procs/ui_types.h"

namespace lm::host {
namespace {

constexpr uint64_t kUserStepMilliseconds = 16;

bool IsPointer(UserAction::Kind kind) {
  using Kind = UserAction::Kind;
  return kind == Kind::kPointerDown || kind == Kind::kPointerMove || kind == Kind::kPointerUp;
}

}  // namespace

void Painting::PollAfterRelease() {
  using Kind = UserAction::Kind;
  if (!current_ || ButtonHeld()) return;
  if (!releaseSeen_) {
    releaseSeen_ = true;
    return;
  }
  Ui& ui = host_.ui();
  const ImageRecord* record = Record(current_->image);
  const auto moveTo = [&](const UserAction& action) {
    PointerSample sample;
    ApplyViewMatrix(record->windowToImage, action.point[0], action.point[1], &sample.h, &sample.v);
    pointer_ = sample;
  };
  std::optional<UserAction> next = ui.NextModalAction();
  if (next && next->kind == Kind::kAdvanceClock) {
    host_.messages().Spend(uint64_t(std::max(0.0, next->value)));
    return;
  }
  if (!next || (!IsPointer(next->kind) && next->kind != Kind::kPressKey)) {
    if (endPosted_) return;
    endPosted_ = true;
    ui.SetModifiers(pressModifiers_);
    platform::PostMessageA(nullptr, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    return;
  }
  host_.messages().Spend(kUserStepMilliseconds);
  ui.SetModifiers(next->modifiers | pressModifiers_);
  if (next->kind == Kind::kPressKey) {
    platform::PostMessageA(nullptr, platform::WM_KEYDOWN, VirtualKeyOf(next->key, next->text), 0);
    return;
  }
  moveTo(*next);
  if (next->kind != Kind::kPointerDown) return;
  // A click: its release (and what it moved on the way) is taken with it,
  // and the next look sees that release first.
  for (std::optional<UserAction> rest = ui.NextModalAction(); rest; rest = ui.NextModalAction()) {
    if (rest->kind == Kind::kPressKey)
      platform::PostMessageA(nullptr, platform::WM_KEYDOWN, VirtualKeyOf(rest->key, rest->text), 0);
    if (rest->kind != Kind::kPointerMove && rest->kind != Kind::kPointerUp) break;
    moveTo(*rest);
    if (rest->kind == Kind::kPointerUp) break;
  }
  releaseSeen_ = false;
  const std::optional<Point16> window = PointerWindowPoint();
  platform::PostMessageA(nullptr, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                         window ? platform::MAKELPARAM(window->h, window->v) : 0);
}

void Painting::EndPressInput() {
  host_.ui().SetModifiers(pressModifiers_);
  platform::MSG message{};
  while (platform::PeekMessageA(&message, nullptr, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDOWN,
                                platform::PM_REMOVE)) {
  }
  if (endPosted_) {
    while (platform::PeekMessageA(&message, nullptr, platform::WM_KEYDOWN, platform::WM_KEYDOWN, platform::PM_REMOVE)) {
    }
  }
}

}  // namespace lm::host

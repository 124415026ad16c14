#include "svg_web_objects.h"

#include <cstring>

#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fourcc.h"
#include "sdk/services/render_service.h"

namespace lm::vectorweb {
namespace {

// The record: the counts of the normal, rollover and pressed drawings (a
// look exists when its count is above 0), then the look word.
constexpr uint32_t kRolloverCountWord = 1, kPressedCountWord = 2, kLookWord = 3, kButtonWords = 4;

int32_t* ButtonRecordOf(lm::ObjectRef object) {
  if (Host().GetObjectField(object, lm::kFieldOwner) != int32_t(lm::FourCC("CWEB"))) return nullptr;
  if (Host().GetPluginObjectDataSize(object) < kButtonWords * sizeof(int32_t)) return nullptr;
  return static_cast<int32_t*>(Host().LockObject(object));
}

}  // namespace

WebButtonLooks::WebButtonLooks(lm::ObjectRef object) : object_(object) {
  int32_t* record = ButtonRecordOf(object);
  if (record == nullptr) return;
  int32_t words[kButtonWords];
  std::memcpy(words, record, sizeof words);
  Host().UnlockObject(object);
  valid_ = true;
  rollover_ = words[kRolloverCountWord] > 0;
  pressed_ = words[kPressedCountWord] > 0;
  saved_ = words[kLookWord];
}

WebButtonLooks::~WebButtonLooks() { Show(saved_); }

void WebButtonLooks::Show(int32_t look) {
  int32_t* record = valid_ ? ButtonRecordOf(object_) : nullptr;
  if (record == nullptr) return;
  std::memcpy(record + kLookWord, &look, sizeof look);
  Host().UnlockObject(object_);
}

int32_t RenderObjectPixels(lm::ObjectRef object, const lm::Rect32& area, std::vector<uint8_t>& rgb) {
  const int32_t w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return -1;
  rgb.assign(static_cast<size_t>(w) * h * 3, 255);
  lm::RenderService& render = *Services().render;
  lm::RenderSession* session = nullptr;
  int32_t status = render.NewRenderSession(&session, nullptr);
  if (status != 0) return status;
  render.SetRenderOption(session, 1, 3);
  Host().SaveDrawingState();
  const lm::RenderRequest request{lm::kRenderRgb, 0, 0, 0, h, w, rgb.data(), w * 3, 3, 1, {}};
  status = render.RenderSessionDraw(session, &request);
  if (status == 0) {
    lm::DrawPortProcs& port = lm::exportkit::LmGate::HostPort();
    lm::FixedPoint origin{}, topLeft{area.top * 65536, area.left * 65536};
    port.GetPortOrigin(&origin);
    port.SetPortOrigin(&topLeft);
    status = Host().DrawObjectInPort(3, object);
    port.SetPortOrigin(&origin);
    render.EndRenderSession(session, status);
  }
  Host().RestoreDrawingState(0);
  render.DisposeRenderSession(session);
  return status;
}

StoredGif::StoredGif(lm::ObjectRef object) : object_(object) {
  if (Host().GetObjectField(object, lm::kFieldOwner) != int32_t(lm::FourCC("AnGf"))) return;
  bytes_ = static_cast<uint8_t*>(Host().LockObject(object));
  if (bytes_ == nullptr) return;
  size_ = Host().GetPluginObjectDataSize(object);
  lm::AnimatedGifData data(std::span<uint8_t>(bytes_, size_));
  savedFrame_ = data.CurrentFrame();
  data.SetCurrentFrame(0xFFFFFFFFu);
  // Stored data that is no GIF is not written as one.
  const std::span<const uint8_t> gif = data.Sound() ? data.Gif() : std::span<const uint8_t>();
  if (gif.size() >= 6 && std::memcmp(gif.data(), "GIF8", 4) == 0) gif_ = gif;
}

StoredGif::~StoredGif() {
  if (bytes_ == nullptr) return;
  lm::AnimatedGifData(std::span<uint8_t>(bytes_, size_)).SetCurrentFrame(savedFrame_);
  Host().UnlockObject(object_);
}

}  // namespace lm::vectorweb

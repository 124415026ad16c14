#include "htmlkit/web_buttons.h"

#include <cstring>

#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/render_service.h"

namespace lm::htmlkit {
namespace {

// The record: the counts of the normal, rollover and pressed drawings (a
// look exists when its count is above 0), then the look word.
constexpr uint32_t kRolloverCountWord = 1, kPressedCountWord = 2, kLookWord = 3, kRecordWords = 4;

int32_t* WebRecordOf(lm::ObjectRef object) {
  if (Host().GetObjectField(object, lm::kFieldOwner) != int32_t(lm::FourCC("CWEB"))) return nullptr;
  if (Host().GetPluginObjectDataSize(object) < kRecordWords * sizeof(int32_t)) return nullptr;
  return static_cast<int32_t*>(Host().LockObject(object));
}

}  // namespace

bool IsWebObject(lm::ObjectRef object) {
  if (WebRecordOf(object) == nullptr) return false;
  Host().UnlockObject(object);
  return true;
}

WebObjectLooks::WebObjectLooks(lm::ObjectRef object) : object_(object) {
  int32_t* record = WebRecordOf(object);
  if (record == nullptr) return;
  int32_t words[kRecordWords];
  std::memcpy(words, record, sizeof words);
  Host().UnlockObject(object);
  valid_ = true;
  rollover_ = words[kRolloverCountWord] > 0;
  pressed_ = words[kPressedCountWord] > 0;
  saved_ = words[kLookWord];
}

WebObjectLooks::~WebObjectLooks() { Show(WebLook(saved_)); }

void WebObjectLooks::Show(WebLook look) {
  int32_t* record = valid_ ? WebRecordOf(object_) : nullptr;
  if (record == nullptr) return;
  const int32_t value = look;
  std::memcpy(record + kLookWord, &value, sizeof value);
  Host().UnlockObject(object_);
}

int32_t DrawObjectPixels(lm::ObjectRef object, const lm::Rect32& area, uint8_t* corner, int32_t rowBytes) {
  return DrawObjectPixels(std::span<const lm::ObjectRef>(&object, 1), area, corner, rowBytes);
}

int32_t DrawObjectPixels(std::span<const lm::ObjectRef> objects, const lm::Rect32& area, uint8_t* corner,
                         int32_t rowBytes) {
  const int32_t w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return 0;
  lm::RenderService& render = *Services().render;
  lm::RenderSession* session = nullptr;
  int32_t status = render.NewRenderSession(&session, nullptr);
  if (status != 0) return status;
  render.SetRenderOption(session, 1, 3);
  Host().SaveDrawingState();
  // The session covers the area only and lays its drawing over the pixels there.
  const lm::RenderRequest request{lm::kRenderRgb, 0, 0, 0, h, w, corner, rowBytes, 3, 1, {}};
  status = render.RenderSessionDraw(session, &request);
  if (status == 0) {
    lm::DrawPortProcs& port = lm::exportkit::LmGate::HostPort();
    lm::FixedPoint origin{}, topLeft{area.top * 65536, area.left * 65536};
    port.GetPortOrigin(&origin);
    port.SetPortOrigin(&topLeft);
    for (size_t i = 0; status == 0 && i < objects.size(); ++i) status = Host().DrawObjectInPort(3, objects[i]);
    port.SetPortOrigin(&origin);
    render.EndRenderSession(session, status);
  }
  Host().RestoreDrawingState(0);
  render.DisposeRenderSession(session);
  return status;
}

}  // namespace lm::htmlkit

// The colour bar control.
#include "color_bar.h"

#include <algorithm>

#include "palettekit/pane_drawing.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int32_t kThumbBitmap = 1501;
constexpr int32_t kThumbWidth = 7;
constexpr int32_t kScaleBitmap = 1502;

}  // namespace

void DrawColorBar(platform::HDC dc, const Rect16& item, const RampEnds& ends, double percent) {
  using namespace platform;
  if (dc == nullptr) return;
  const RECT client{item.left, item.top, item.right, item.bottom};
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT ramp{client.left + 3, client.top + 4, client.right - 3, client.bottom - 4};
  DrawRamp(dc, ramp, ramp, ends);
  InflateRect(&ramp, 1, 1);
  DrawEdge(dc, &ramp, BDR_SUNKENOUTER, BF_RECT);
  const int16_t x = int16_t(client.left + int32_t(percent * (client.right - client.left - kThumbWidth) / 100));
  const Rect16 thumb{item.top, x, item.bottom, int16_t(x + kThumbWidth)};
  palettekit::DrawBitmapResource(dc, thumb, kThumbBitmap, palettekit::kRopCopy, false);
}

std::string FieldText(DialogWindow* pane, int32_t item) {
  char text[256] = {};
  Host().GetDialogItemText(pane, item, text, sizeof text);
  return text;
}

void SetNumberField(DialogWindow* pane, int32_t item, int32_t value) {
  Host().SetDialogItemText(pane, item, std::to_string(value).c_str());
}

void DrawBarScale(platform::HDC dc, const Rect16& item) {
  palettekit::DrawBitmapResource(dc, item, kScaleBitmap, palettekit::kRopCopy, false);
}

void FollowPointer(DialogWindow* pane, int32_t item, const DialogMouseRecord& press,
                   const std::function<bool(Point16 at)>& moved) {
  HostProcs& host = Host();
  Point16 at = press.point;
  if (!moved(at)) return;
  while (host.IsMouseButtonDown() != 0) {
    Point16 next{};
    host.GetMousePoint(&next);
    host.GlobalToItemPoint(pane, item, &next);
    if (next == at) continue;
    at = next;
    if (!moved(at)) return;
  }
}

void FollowBarThumb(DialogWindow* pane, int32_t item, const DialogMouseRecord& press,
                    const std::function<bool(int32_t x, int32_t width)>& moved) {
  const int32_t width = press.rect.right - press.rect.left;
  FollowPointer(pane, item, press,
                [&](Point16 at) { return moved(std::clamp(at.h - press.rect.left, 0, width), width); });
}

}  // namespace lm::colors

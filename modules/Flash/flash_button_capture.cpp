#include "flash_button_capture.h"

#include <cmath>
#include <cstring>

#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/render_service.h"
#include "sdk/services/view_draw_service.h"
#include "shell/module_globals.h"

namespace lm::flash {
namespace {

constexpr int32_t kViewKind = 3;
constexpr int32_t kRenderAntialias = 1;

lm::DrawState& CaptureState() { return *ModuleHostGlobals->hostContext->drawState; }
lm::DrawPortProcs& CapturePort() { return *ModuleHostGlobals->hostContext->drawPort; }

// Whole units of 16.16 values, down or up.
lm::Fixed Floor(lm::Fixed v) { return static_cast<lm::Fixed>(static_cast<int32_t>(uint32_t(v) & 0xFFFF0000u)); }
lm::Fixed Ceil(lm::Fixed v) { return Floor(v) == v ? v : static_cast<lm::Fixed>(int64_t(Floor(v)) + 0x10000); }

TamboraError Failure(int32_t code, int32_t hostError) { return {code, static_cast<int16_t>(hostError)}; }

// The record's state index put back however the capture ends.
class StateIndexKeeper {
 public:
  explicit StateIndexKeeper(WebButtonRecord* record) : record_(record), kept_(record->currentState) {}
  ~StateIndexKeeper() { record_->currentState = kept_; }
  StateIndexKeeper(const StateIndexKeeper&) = delete;
  StateIndexKeeper& operator=(const StateIndexKeeper&) = delete;

 private:
  WebButtonRecord* record_;
  int32_t kept_;
};

}  // namespace

lm::PixelMapRecord ButtonStateImage::AsPixelMap() const {
  lm::PixelMapRecord record{};
  record.top = 0;
  record.left = 0;
  record.bottom = bottom - top;
  record.right = width;
  record.mode = lm::kModeRGB;
  record.rowBytes = width * 3;
  record.pixelStep = 3;
  record.planeStep = 1;
  record.baseAddr = pixels;
  return record;
}

void ButtonStates::Release() {
  for (int i = 0; i < 3; ++i) {
    if (blocks_[i] != nullptr) lm::Host().FreeMemBlock(blocks_[i]);
    blocks_[i] = nullptr;
    images_[i] = ButtonStateImage{};
  }
}

void GetSnappedObjectBounds(lm::ObjectRef object, lm::FixedRect* bounds) {
  lm::FixedRect r{};
  lm::Services().object->GetObjectFrameRect(object, &r);
  const lm::DrawState& s = CaptureState();
  const double sx = s.viewTransformed != 0 ? s.viewMatrix.m[0] : 1.0;
  const double sy = s.viewTransformed != 0 ? s.viewMatrix.m[4] : 1.0;
  if ((sx == 1.0 && sy == 1.0) || sx <= 0 || sy <= 0) {
    *bounds = {Floor(r.top), Floor(r.left), Ceil(r.bottom), Ceil(r.right)};
    return;
  }
  // Whole device pixels of the scaled view, given back in points.
  const auto snap = [](lm::Fixed v, double scale, bool up) {
    const double pixels = lm::FixedToDouble(v) * scale;
    const double whole = up ? std::ceil(pixels) : std::floor(pixels);
    return lm::DoubleToFixed(whole / scale) + (up ? -1 : 1);
  };
  *bounds = {snap(r.top, sy, false), snap(r.left, sx, false), snap(r.bottom, sy, true), snap(r.right, sx, true)};
}

bool RenderButtonState(lm::ObjectRef object, lm::PageRef page, ButtonStates& states, ButtonStates::Slot slot,
                       TamboraError* error) {
  const auto fail = [error](int32_t code, int32_t host) {
    if (error != nullptr) *error = Failure(code, host);
    return false;
  };
  lm::FixedRect area{}, pageRect{};
  GetSnappedObjectBounds(object, &area);
  lm::Services().page->GetPageRect(page, &pageRect);
  // Only the part on the page is captured: a button beside the page has
  // nothing to show, and a huge one is no larger than the page.
  if (area.bottom <= pageRect.top || area.right <= pageRect.left || area.top >= pageRect.bottom ||
      area.left >= pageRect.right)
    return fail(0, 0);
  area.top = std::max(area.top, pageRect.top);
  area.left = std::max(area.left, pageRect.left);
  area.bottom = std::min(area.bottom, pageRect.bottom);
  area.right = std::min(area.right, pageRect.right);
  lm::Rect16 r{};
  lm::Host().FixedRectToShortRect(&area, &r);
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return fail(0, 0);
  lm::MemBlock& block = states.blocks_[slot];
  if (block != nullptr) lm::Host().FreeMemBlock(block);
  block = nullptr;
  const int16_t made = lm::Host().NewMemBlock(&block, uint32_t(width) * uint32_t(height) * 3);
  if (made != 0 || block == nullptr) {
    block = nullptr;
    return fail(1, made);
  }
  // White where nothing is drawn, as on the page.
  std::memset(block, 0xFF, size_t(width) * size_t(height) * 3);
  lm::RenderService& render = *lm::Services().render;
  lm::ViewDrawService& views = *lm::Services().viewDraw;
  lm::RenderSession* session = nullptr;
  if (int32_t e = render.NewRenderSession(&session, nullptr); e != 0 || session == nullptr) return fail(2, e);
  lm::View* view = nullptr;
  if (int32_t e = views.NewView(&view, kViewKind, lm::Host().GetScreenResolution()); e != 0 || view == nullptr) {
    render.DisposeRenderSession(session);
    return fail(3, e);
  }
  views.SetViewFlags(view, 0);
  views.SetViewMode(view, 3);
  views.SetViewExtraFlags(view, 0);
  lm::DocumentSetup setup{};
  if (lm::Services().document->GetDocumentSetup(&setup) == 0) views.SetViewSetup(view, &setup);
  render.SetRenderOption(session, kRenderAntialias, 4);
  const auto undo = [&](bool restore) {
    if (restore) lm::Host().RestoreDrawingState(0);
    views.DisposeView(view);
    render.DisposeRenderSession(session);
  };
  if (int32_t e = lm::Host().SaveDrawingState(); e != 0) {
    undo(false);
    return fail(4, e);
  }
  lm::RenderRequest request{};
  request.mode = lm::kRenderRgb;
  request.top = 0;
  request.left = 0;
  request.bottom = height;
  request.right = width;
  request.baseAddr = static_cast<uint8_t*>(block);
  request.rowBytes = width * 3;
  request.colBytes = 3;
  request.planeBytes = 1;
  if (int32_t e = render.RenderSessionDraw(session, &request); e != 0) {
    undo(true);
    return fail(5, e);
  }
  lm::FixedPoint origin{}, topLeft{lm::Fixed(int32_t(r.top) << 16), lm::Fixed(int32_t(r.left) << 16)};
  CapturePort().GetPortOrigin(&origin);
  CapturePort().SetPortOrigin(&topLeft);
  const lm::FixedRect drawn{topLeft.v, topLeft.h, lm::Fixed(int32_t(r.bottom) << 16),
                            lm::Fixed(int32_t(r.right) << 16)};
  const int32_t drew = views.DrawView(view, page, &drawn, 1, 1);
  CapturePort().SetPortOrigin(&origin);
  render.EndRenderSession(session, drew);
  undo(true);
  if (drew != 0) return fail(6, drew);
  ButtonStateImage& image = states.images_[slot];
  image.top = r.top;
  image.left = r.left;
  image.bottom = r.top + height;
  image.right = r.left + width;
  image.mode = 3;
  image.width = width;
  image.planes = 1;
  image.pixelCount = width * height;
  image.pixels = static_cast<uint8_t*>(lm::Host().LockHandleTracked(block, 1, 0, 0, __LINE__, "TamboraBtn"));
  return true;
}

bool CaptureButtonStates(lm::ObjectRef object, lm::PageRef page, ButtonStates& states, TamboraError* error) {
  auto* record = static_cast<WebButtonRecord*>(lm::Host().GetObjectRecord(object));
  if (record == nullptr || lm::Host().GetPluginObjectDataSize(object) < sizeof(WebButtonRecord)) {
    if (error != nullptr) *error = Failure(0, 0);
    return false;
  }
  lm::DrawState& s = CaptureState();
  const uint8_t transformed = s.transformed;
  StateIndexKeeper keeper(record);
  const struct {
    int32_t count;
    int32_t index;
    ButtonStates::Slot slot;
  } order[] = {{record->counts[0], kStateNormal, ButtonStates::kNormal},
               {record->counts[1], kStateRollover, ButtonStates::kRollover},
               {record->counts[2], kStatePressed, ButtonStates::kPressed}};
  bool captured = true;
  for (const auto& state : order) {
    if (state.count <= 0) continue;
    record->currentState = state.index;
    captured = RenderButtonState(object, page, states, state.slot, error);
    if (!captured) break;
  }
  s.transformed = transformed;
  return captured;
}

}  // namespace lm::flash

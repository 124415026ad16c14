// Design: the outline is made once per brush and view (the affine part of
// the image's view matrix): the brush's coverage is resampled through the
// view into window pixels, thresholded at half coverage into a 1-bit map,
// and reduced to its edge. Drawing it inverts the host window's pixels under
// the edge, so drawing it again at the same place erases it; `drawn` keeps
// that place. An outline no larger than the system's cursors becomes a
// cursor instead and nothing is drawn.
#include "brush_pointer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "brush_options.h"
#include "paint_helpers.h"
#include "paint_matrix.h"
#include "paint_module_record.h"
#include "pixelkit/mask_bits.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/channel_service.h"
#include "session_commands.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr double kMoveInterval = 20.0;  // milliseconds between redraws of a moving pointer

// The image's view as the outline was made for it: the view matrix and the
// four words after the window-to-image matrix (this host keeps none: 0).
struct ViewTransform {
  Matrix view{};
  int32_t words[4]{};
};

struct Cache {
  int32_t valid = 0;
  int32_t rows = 0, columns = 0;
  Brush* brush = nullptr;
  Matrix matrix{};
  Offscreen* outline = nullptr;
  int16_t lastStatus = 0;
  platform::HCURSOR cursor = nullptr;
  ViewTransform viewTransform{};
  int32_t drawn = 0;
  int32_t drawnLeft = 0, drawnTop = 0;
  double lastTick = -1e300;
  int32_t lastV = INT32_MIN, lastH = INT32_MIN;
  int16_t pointerOn = 1;
  int16_t alwaysRedraw = 0;
  int32_t builds = 0, draws = 0, tracks = 0;
};

Cache& C() {
  static Cache cache;
  return cache;
}

Matrix ToMatrix(const double m[3][3]) {
  Matrix out{};
  for (int i = 0; i < 9; ++i) out.m[i] = m[i / 3][i % 3];
  return out;
}

ViewTransform ReadViewTransform(const ImageRecord& record) { return {ToMatrix(record.viewMatrix), {}}; }

// A window point through the window-to-image matrix, in 16.16 (truncated,
// held to the range of 16.16).
void WindowToImagePoint(const ImageRecord& record, Fixed out[2], const Point16& window) {
  double point[2] = {double(window.h), double(window.v)};
  TransformPointByMatrix(point, ToMatrix(record.windowToImage));
  const auto fixed = [](double value) {
    return std::isfinite(value) ? Fixed(std::clamp(value * 65536.0, double(INT32_MIN), double(INT32_MAX))) : 0;
  };
  out[1] = fixed(point[0]);
  out[0] = fixed(point[1]);
}

bool IsPointInImage(const ImageRecord& record, const Point16& window) {
  double point[2] = {double(window.h), double(window.v)};
  TransformPointByMatrix(point, ToMatrix(record.windowToImage));
  const double first = std::floor(point[0]), second = std::floor(point[1]);
  return first >= 0 && second >= 0 && first < record.columns && second < record.rows;
}

// A request at the mouse on the edited image; false without one.
bool RequestAtMouse(BrushPointerRequest& request) {
  ImageDoc* image = GetPaintEditSession();
  if (image == nullptr) return false;
  const ImageRecord* record = Host().GetImageRecord(image);
  if (record == nullptr) return false;
  Point16 window{};
  Host().GetMouseWindowPoint(&window);
  Fixed at[2] = {};
  WindowToImagePoint(*record, at, window);
  request.v = at[0];
  request.h = at[1];
  request.image = image;
  request.filled = 1;
  return true;
}

// Inverts the outline at (left, top) of the window's device context.
void Invert(platform::HDC dc, int32_t left, int32_t top) {
  Cache& c = C();
  OffscreenPixMap* map = Host().GetOffscreenPixMap(c.outline);
  if (map == nullptr) return;
  const Rect32 source{0, 0, c.rows, c.columns};
  const Rect32 destination{top, left, top + c.rows, left + c.columns};
  if (Host().InvertPixMapOnDC(dc, map, &source, &destination) == 0) ++c.draws;
}

// Takes a drawn outline off the screen.
void EraseDrawn() {
  Cache& c = C();
  if (c.drawn == 0 || c.outline == nullptr) {
    c.drawn = 0;
    return;
  }
  const platform::HWND window = Host().GetMainWindow();
  const platform::HDC dc = window != nullptr ? platform::GetDC(window) : nullptr;
  if (dc != nullptr) {
    Invert(dc, c.drawnLeft, c.drawnTop);
    platform::ReleaseDC(window, dc);
  }
  c.drawn = 0;
}

// Frees the outline and the cursor; `erase` takes a drawn outline off first.
void FreeOutline(bool erase) {
  Cache& c = C();
  if (erase) EraseDrawn();
  if (c.outline != nullptr) {
    Host().DisposeOffscreen(c.outline);
    c.outline = nullptr;
  }
  if (c.cursor != nullptr) {
    if (platform::GetCursor() == c.cursor) platform::SetCursor(nullptr);
    platform::DestroyCursor(c.cursor);
    c.cursor = nullptr;
  }
  c.valid = 0;
}

// The outline's set pixels: the smallest and largest row and column.
Rect32 MeasureOutlineBounds(const uint8_t* bits, int32_t rowBytes, int32_t rows, int32_t columns) {
  std::vector<uint8_t> bytes(static_cast<size_t>(columns));
  Rect32 bounds{rows, columns, -1, -1};
  for (int32_t r = 0; r < rows; ++r) {
    pixelkit::ExpandMaskBitsToBytes(1, columns, bits + intptr_t(r) * rowBytes, rowBytes, bytes.data(), columns, 0);
    for (int32_t x = 0; x < columns; ++x) {
      if (bytes[size_t(x)] != 0) continue;
      bounds.top = std::min(bounds.top, r);
      bounds.bottom = std::max(bounds.bottom, r);
      bounds.left = std::min(bounds.left, x);
      bounds.right = std::max(bounds.right, x);
    }
  }
  return bounds;
}

void CreateBrushCursor(int32_t columns, int32_t rows) {
  Cache& c = C();
  const int cx = platform::GetSystemMetrics(platform::SM_CXCURSOR);
  const int cy = platform::GetSystemMetrics(platform::SM_CYCURSOR);
  if (columns > cx || rows > cy) return;
  OffscreenPixMap* map = Host().GetOffscreenPixMap(c.outline);
  const uint8_t* bits = map != nullptr ? Host().GetPixMapBaseAddress(map) : nullptr;
  if (bits == nullptr) return;
  const int32_t rowBytes = Host().GetPixMapRowBytes(map);
  const Rect32 bounds = MeasureOutlineBounds(bits, rowBytes, rows, columns);
  platform::HCURSOR made = nullptr;
  if (bounds.right - bounds.left <= cx && bounds.bottom - bounds.top <= cy) {
    std::vector<uint8_t> andPlane(size_t(cx) * size_t(cy) / 8, 0xFF), xorPlane(andPlane.size(), 0);
    for (int32_t r = 0; r < rows; ++r)
      std::memcpy(xorPlane.data() + size_t(r) * size_t(cx / 8), bits + intptr_t(r) * rowBytes, size_t(columns + 7) / 8);
    made = platform::CreateCursor(ModuleHostGlobals->appInstance, columns / 2, rows / 2, cx, cy, andPlane.data(),
                                  xorPlane.data());
  }
  if (made == nullptr) {
    if (c.cursor != nullptr) platform::DestroyCursor(c.cursor);
    c.cursor = nullptr;
    return;
  }
  c.cursor = made;
  platform::SetCursor(made);
}

bool SameAffine(const Matrix& a, const Matrix& b) {
  for (int i : {0, 1, 3, 4, 6, 7}) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

}  // namespace

bool BrushPointerOn() { return C().pointerOn != 0; }

int16_t HasBrushCursor() { return C().cursor != nullptr ? 1 : 0; }

BrushOutlineState BrushOutline() {
  const Cache& c = C();
  return {c.valid != 0, c.rows,       c.columns, c.drawn != 0, c.drawnLeft,
          c.drawnTop,   c.lastStatus, c.builds,  c.draws,      c.tracks};
}

void ForgetBrushPointer() { C() = Cache{}; }

int16_t BuildBrushOutline(const ImageDoc* image, int16_t* status) {
  if (image == nullptr) return 0;
  Cache& c = C();
  const ImageRecord* record = Host().GetImageRecord(image);
  if (record == nullptr) return kImageBadArgument;
  uint16_t settings[3] = {};
  GetBrushSettings(settings);
  Brush* brush = GetBrushByIndex(int16_t(settings[2]));
  const ViewTransform view = ReadViewTransform(*record);
  if (c.valid == 1 && brush == c.brush && SameAffine(view.view, c.matrix) && c.outline != nullptr) {
    *status = c.lastStatus;
    return 0;
  }
  HeldSuite<BrushSuite> brushes(kBrushSuiteName, 1);
  if (!brushes) return int16_t(brushes.status() != 0 ? brushes.status() : -1);
  ChannelService& channels = *Services().channel;
  *status = 0;
  c.viewTransform = view;
  c.valid = 0;
  Channel* mask = brush != nullptr ? brushes->GetBrushMask(brush) : nullptr;
  if (mask == nullptr) return kBrushBadArgument;
  BrushInfo info{};
  brushes->GetBrushInfo(brush, &info);
  // The coverage's own size: the preview bounds of the brush record are where
  // a palette draws it, not its pixels.
  const int32_t maskRows = channels.GetChannelDataSize(mask), maskColumns = channels.GetChannelRowBytes(mask);
  const double width = maskColumns, height = maskRows;
  double corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  TransformPoints(view.view, 4, corners);
  double box[4];
  BoundingBoxOfPoints(corners, 4, box);
  Matrix shift{}, identity{}, placement{}, toMask{};
  IdentityMatrix(&identity);
  AddTranslation(&shift, identity, -box[1], -box[0]);
  MultiplyMatrices(view.view, shift, &placement);
  if (!InvertMatrix3x3(placement, &toMask)) return kBrushBadArgument;
  double spanV = std::ceil(box[2] - box[0]), spanH = std::ceil(box[3] - box[1]);
  if (!std::isfinite(spanV) || !std::isfinite(spanH)) spanV = spanH = kOutlineLimit + 1.0;
  // The size is judged before any pixels are made for it: an outline larger
  // than the limit is never drawn, so it is not made.
  int16_t sized = 0;
  if (spanV > kOutlineLimit || spanH > kOutlineLimit) sized = kOutlineTooLarge;
  if (spanV < kOutlineMinimum || spanH < kOutlineMinimum) sized = kOutlineTooSmall;
  c.lastStatus = *status = sized;
  if (spanV > kOutlineLimit || spanH > kOutlineLimit || spanV < 1 || spanH < 1) {
    FreeOutline(true);
    return 0;
  }
  const int32_t rows = int32_t(spanV), columns = int32_t(spanH);

  std::vector<uint8_t> coverage(size_t(maskRows) * size_t(maskColumns)), resampled(size_t(rows) * size_t(columns));
  const Rect32 whole{0, 0, maskRows, maskColumns};
  if (const int32_t error = channels.ReadChannelRect(mask, &whole, coverage.data(), maskColumns, 1); error != 0)
    return int16_t(error);
  const int32_t sourceBounds[4] = {0, 0, maskRows, maskColumns};
  const double destination[4] = {0, 0, double(columns), double(rows)};
  ResampleThroughMatrix(sourceBounds, destination, toMask, coverage.data(), maskColumns, 1, resampled.data(), columns,
                        1);
  // Set bits where the coverage is half or more.
  const int32_t rowBytes = (columns + 31) / 32 * 4;
  std::vector<uint8_t> shape(size_t(rowBytes) * size_t(rows));
  pixelkit::PackBytesToMaskBits(rows, columns, resampled.data(), columns, shape.data(), rowBytes);
  pixelkit::InvertMaskBits(rows, columns, shape.data(), rowBytes, 0);

  FreeOutline(true);
  Offscreen* outline = nullptr;
  const FixedRect bounds{0, 0, IntToFixed(rows), IntToFixed(columns)};
  if (const int32_t error = Host().NewOffscreen(&bounds, &outline, 0, 1); error != 0) return int16_t(error);
  OffscreenPixMap* map = Host().GetOffscreenPixMap(outline);
  uint8_t* bits = map != nullptr ? Host().GetPixMapBaseAddress(map) : nullptr;
  if (bits == nullptr) {
    Host().DisposeOffscreen(outline);
    return kImageBadArgument;
  }
  const int32_t mapRowBytes = Host().GetPixMapRowBytes(map);
  std::fill_n(bits, size_t(mapRowBytes) * size_t(rows), uint8_t(0));
  pixelkit::ExtractMaskOutline(rows, columns, shape.data(), bits, rowBytes, mapRowBytes);
  c.valid = 1;
  c.rows = rows;
  c.columns = columns;
  c.brush = brush;
  c.matrix = view.view;
  c.outline = outline;
  ++c.builds;
  CreateBrushCursor(columns, rows);
  return 0;
}

void TrackBrushPointer(int16_t force, BrushPointerRequest& request) {
  Cache& c = C();
  ++c.tracks;
  const double now = double(Host().GetTickCount());
  const bool due = now - c.lastTick > kMoveInterval;
  if (due) c.lastTick = now;
  const bool moved = request.v != c.lastV || request.h != c.lastH;
  if (!((moved && due) || force != 0 || c.alwaysRedraw != 0)) return;
  c.lastV = request.v;
  c.lastH = request.h;
  if (c.pointerOn == 0) return;
  const platform::HWND window = Host().GetMainWindow();
  const platform::HDC dc = window != nullptr ? platform::GetDC(window) : nullptr;
  if (dc == nullptr) return;
  int16_t status = 0;
  const int16_t error = request.image != nullptr ? BuildBrushOutline(request.image, &status) : int16_t(-1);
  if (error == 0 && status == 0) {
    SetPointerOverride(0);
    if (c.cursor != nullptr) {
      if (platform::GetCursor() != c.cursor) platform::SetCursor(c.cursor);
    } else {
      if (platform::HCURSOR blank =
              platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(kBlankCursor)));
          blank != nullptr) {
        platform::SetCursor(blank);
      }
      double point[2] = {request.h / 65536.0, request.v / 65536.0};
      TransformPointByMatrix(point, c.viewTransform.view);
      point[0] -= c.columns / 2;
      point[1] -= c.rows / 2;
      const auto pixel = [](double value) {
        return std::isfinite(value) ? int32_t(std::clamp(std::floor(value + 0.5), -1e9, 1e9)) : 0;
      };
      const int32_t left = pixel(point[0]), top = pixel(point[1]);
      if (c.drawn == 1) {
        Invert(dc, c.drawnLeft, c.drawnTop);
        c.drawn = 0;
      }
      if (force == 0) {
        Invert(dc, left, top);
        c.drawn = 1;
        c.drawnLeft = left;
        c.drawnTop = top;
      }
    }
  } else {
    // An outline that cannot stand in for the pointer leaves the screen.
    if (c.drawn == 1) {
      Invert(dc, c.drawnLeft, c.drawnTop);
      c.drawn = 0;
    }
    SetPointerOverride(status == kOutlineTooSmall ? 2 : 1);
  }
  platform::ReleaseDC(window, dc);
}

void ShowBrushPointer(BrushPointerRequest& request) {
  if (IsPaintPreviewEnabled() == 0) return;
  BrushPointerRequest at = request;
  if (!RequestAtMouse(at)) return;
  request = at;
  TrackBrushPointer(0, request);
}

void UpdateTransparencyPreview() {
  if (GetPaintToolMode() != kPointerBrushSize || IsPaintPreviewEnabled() == 0) return;
  BrushPointerRequest request{};
  if (!RequestAtMouse(request)) return;
  TrackBrushPointer(0, request);
  C().alwaysRedraw = 0;
}

void EndPaintSession() {
  if (GetPaintToolMode() != kPointerBrushSize) return;
  BrushPointerRequest request{};
  if (!RequestAtMouse(request)) return;
  TrackBrushPointer(1, request);
}

void HideBrushPointerIfShown() {
  if (GetPaintToolMode() == kPointerBrushSize && IsPaintPreviewEnabled() != 0 && C().drawn == 1) EndPaintSession();
}

void UpdatePaintbrushPreview(const FixedPoint* docPoint) {
  if (docPoint == nullptr || IsPaintPreviewEnabled() == 0 || GetPaintToolMode() != kPointerBrushSize) return;
  ImageDoc* image = GetPaintEditSession();
  const ImageRecord* record = image != nullptr ? Host().GetImageRecord(image) : nullptr;
  if (record == nullptr) return;
  Point16 window{};
  Host().DocToWindowPoint(docPoint, &window);
  if (!IsPointInImage(*record, window)) return;
  Fixed at[2] = {};
  WindowToImagePoint(*record, at, window);
  BrushPointerRequest request{at[0], at[1], image, 1};
  C().alwaysRedraw = 1;
  TrackBrushPointer(0, request);
  C().alwaysRedraw = 0;
}

void SetBrushPointerMode(int16_t on) {
  Cache& c = C();
  c.alwaysRedraw = 1;
  if (on == 0) {
    HideBrushPointerIfShown();
    c.pointerOn = 0;
  } else {
    c.pointerOn = on;
    UpdateTransparencyPreview();
  }
  c.alwaysRedraw = 0;
}

void ResetBrushPointer() {
  // A new session's screen holds nothing of the last one: what was made is
  // freed, nothing is erased.
  FreeOutline(false);
  Cache& c = C();
  c.rows = c.columns = 0;
  c.drawn = 0;
}

void DisposeBrushOutline() { FreeOutline(true); }

}  // namespace lm::brushwork

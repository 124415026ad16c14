// Drawings recorded as pictures: while a capture is begun, the live port's
// path shape procedures write PictureShape records into it, so that a module
// can draw a small figure (an arrowhead) with the ordinary port calls and
// hand the result back to the host as a picture.
#include <algorithm>
#include <cstring>

#include "host/drawing.h"
#include "host/host.h"
#include "host/picture_format.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

Drawing::Capture* Find(DrawingCapture handle) {
  for (const auto& capture : CurrentDrawing().captures()) {
    if (reinterpret_cast<DrawingCapture>(capture.get()) == handle) return capture.get();
  }
  return nullptr;
}

void Append32(std::vector<std::byte>& out, uint32_t value) {
  uint8_t bytes[4];
  StoreLE32(bytes, value);
  const auto* first = reinterpret_cast<const std::byte*>(bytes);
  out.insert(out.end(), first, first + 4);
}

// Every subpath becomes one shape of the innermost capture; only the paint
// flags that a picture keeps are noted.
int32_t Record(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves) {
  if (CurrentDrawing().capturing().empty() || points == nullptr || counts == nullptr) return 0;
  std::vector<std::byte>& picture = CurrentDrawing().capturing().back()->picture;
  const int32_t kept = (flags & (kPathStroke | kPathFill)) | (curves ? kPictureCurves : 0);
  for (int16_t i = 0; i < subpaths; ++i) {
    const int32_t count = counts[i];
    if (count > 0) {
      Append32(picture, uint32_t(kept));
      Append32(picture, uint32_t(count));
      for (int32_t k = 0; k < count; ++k) {
        Append32(picture, uint32_t(DoubleToFixed(points[k].v)));
        Append32(picture, uint32_t(DoubleToFixed(points[k].h)));
      }
    }
    points += std::max(count, 0);
  }
  return 0;
}

int32_t CapturePolygons(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return Record(flags, points, counts, subpaths, false);
}
int32_t CaptureCurves(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return Record(flags, points, counts, subpaths, true);
}

DrawingCapture NewDrawingCapture(int32_t, int32_t) {
  auto& captures = CurrentDrawing().captures();
  captures.push_back(std::make_unique<Drawing::Capture>());
  return reinterpret_cast<DrawingCapture>(captures.back().get());
}

int32_t BeginDrawingCapture(DrawingCapture handle, int32_t /*mode*/) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr || capture->begun) return kResultRefused;
  capture->begun = true;
  CurrentDrawing().capturing().push_back(capture);
  DrawPortProcs* port = CurrentDrawing().BeginPortHooks();
  port->DrawPolygonPaths = &CapturePolygons;
  port->DrawBezierPaths = &CaptureCurves;
  return kResultOk;
}

int32_t EndDrawingCapture(int32_t keep) {
  auto& capturing = CurrentDrawing().capturing();
  if (capturing.empty()) return kResultRefused;
  Drawing::Capture* capture = capturing.back();
  capturing.pop_back();
  capture->begun = false;
  if (keep == 0) capture->picture.clear();
  CurrentDrawing().RestoreDrawProcs();
  return kResultOk;
}

MemBlock GetCapturedDrawing(DrawingCapture handle) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr) return nullptr;
  // A capture still begun ends here, and the ones begun inside it with it.
  while (capture->begun) EndDrawingCapture(1);
  MemBlock block = nullptr;
  if (!capture->picture.empty()) {
    block = CurrentHost().procs().AllocMemBlock(uint32_t(capture->picture.size()), 0);
    if (block != nullptr) std::memcpy(block, capture->picture.data(), capture->picture.size());
  }
  std::erase_if(CurrentDrawing().captures(), [capture](const auto& owned) { return owned.get() == capture; });
  return block;
}

// Objects are recorded as the host's picture of them, which keeps them whole
// (text included) so that they can be made again.
int32_t DrawObjectsIntoCapture(DrawingCapture handle, int32_t, const ObjectRef* objects, int32_t count, int32_t,
                               int32_t, int32_t) {
  Drawing::Capture* capture = Find(handle);
  if (capture == nullptr || objects == nullptr || count <= 0) return kResultRefused;
  const auto picture = PictureOfObjects(CurrentHost(), std::span<const ObjectRef>(objects, size_t(count)));
  if (!picture) return kResultRefused;
  capture->picture = *picture;
  return kResultOk;
}

}  // namespace

void InstallCaptureProcs(HostProcs& procs) {
  procs.DrawObjectsIntoCapture = &DrawObjectsIntoCapture;
  procs.NewDrawingCapture = &NewDrawingCapture;
  procs.BeginDrawingCapture = &BeginDrawingCapture;
  procs.EndDrawingCapture = &EndDrawingCapture;
  procs.GetCapturedDrawing = &GetCapturedDrawing;
}

}  // namespace lm::host

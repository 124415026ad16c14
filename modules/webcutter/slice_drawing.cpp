// Slices draw only what the slices above them leave visible, and keep the
// number of visible pieces in their records for the export.
#include <cstring>
#include <vector>

#include "htmlkit/visible_rects.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "shell/module_globals.h"
#include "slice_layer.h"
#include "slice_objects.h"
#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

void DrawRects(int32_t verb, const FixedRect* rects, uint32_t count) {
  HostContext& context = *ModuleHostGlobals->hostContext;
  context.viewProcs->BeginViewDrawing();
  for (uint32_t i = 0; i < count; ++i) context.drawPort->DrawRect(verb, &rects[i]);
  context.viewProcs->EndViewDrawing();
}

FixedRect PieceAt(MemBlock pieces, uint32_t index) {
  int32_t v[4];
  std::memcpy(v, static_cast<const uint8_t*>(pieces) + 16 * index, 16);
  return FixedRect{v[0], v[1], v[2], v[3]};
}

}  // namespace

void DrawSlice(ObjectRef object) {
  FixedRect rect{};
  if (Services().object->GetObjectRect(object, &rect) != 0) return;
  MemBlock above = ListSlices(0, true, object);
  MemBlock pieces = nullptr;
  int32_t count = 1;
  if (above != nullptr) {
    count = htmlkit::SplitVisibleRect(&rect, above, &pieces, SplitPreference());
    Host().FreeMemBlock(above);
  }
  int32_t visible = 0;
  if (pieces != nullptr) {
    visible = count - 1;
    std::vector<FixedRect> shown;
    for (int32_t i = 0; i < visible; ++i) shown.push_back(PieceAt(pieces, uint32_t(i)));
    DrawRects(kVerbFrame, shown.data(), uint32_t(shown.size()));
    Host().FreeMemBlock(pieces);
  } else if (count == 1) {
    DrawRects(kVerbFrame, &rect, 1);
  } else {
    visible = -1;
  }
  if (SliceRecord* record = GetSliceRecord(object, true)) record->setVisiblePieces(visible);
}

int32_t GetVisibleSliceParts(PageRef page, ObjectRef object, FixedRect* rect, MemBlock* pieces, bool requireVisible,
                             const SliceRecord* record) {
  if (rect != nullptr) *rect = FixedRect{};
  if (pieces != nullptr) *pieces = nullptr;
  if (record == nullptr) record = GetSliceRecord(object, true);
  if (record == nullptr || record->visiblePieces() < 0) return 0;
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return 0;
  if (rect != nullptr) *rect = bounds;
  if (record->visiblePieces() == 0) return 1;
  MemBlock above = ListSlices(page, requireVisible, object);
  if (above == nullptr) return 1;
  MemBlock block = nullptr;
  const int32_t count = htmlkit::SplitVisibleRect(&bounds, above, &block, SplitPreference());
  Host().FreeMemBlock(above);
  if (count <= 1) return 1;
  if (count == 2) {
    if (rect != nullptr) *rect = PieceAt(block, 0);
    Host().FreeMemBlock(block);
    return 1;
  }
  if (pieces != nullptr) {
    *pieces = block;
  } else {
    Host().FreeMemBlock(block);
  }
  return count - 1;
}

}  // namespace lm::webcutter

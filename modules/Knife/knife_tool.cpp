#include "knife_tool.h"

#include <algorithm>
#include <cstring>

#include "knife_outline.h"
#include "knife_walk.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

// The samples of the drag: a point block {word, count, points}.
class TrackList {
 public:
  ~TrackList() { Host().FreeMemBlock(block_); }
  int32_t Start() {
    block_ = Host().AllocMemBlock(sizeof(PointBlockHeader), kMemFlagZeroed);
    return block_ != nullptr ? 0 : kResultOutOfMemory;
  }
  bool started() const { return block_ != nullptr; }
  int32_t count() const { return static_cast<const PointBlockHeader*>(block_)->count; }
  FixedPoint* points() {
    return reinterpret_cast<FixedPoint*>(static_cast<std::byte*>(block_) + sizeof(PointBlockHeader));
  }
  int32_t Append(const FixedPoint& p) {
    const int32_t n = count();
    if (Host().ResizeMemBlock(&block_, uint32_t(sizeof(PointBlockHeader) + sizeof(FixedPoint) * (n + 1))) != 0)
      return kResultOutOfMemory;
    points()[n] = p;
    static_cast<PointBlockHeader*>(block_)->count = n + 1;
    return 0;
  }
  MemBlock* block() { return &block_; }

 private:
  MemBlock block_ = nullptr;
};

// The XOR trail of the drag in the view.
void DrawTrail(const FixedPoint* points, int32_t count) {
  if (count >= 2) ModuleHostGlobals->hostContext->drawPort->DrawPolygon(kVerbFrame, points, count);
}

// The pointer once it has moved and the sampling interval has passed, or
// where the button was let go (`released` then set).
FixedPoint WaitForPointerMove(const FixedPoint& previous, uint32_t& tick, bool& released) {
  FixedPoint p = previous;
  while (Host().IsMouseButtonDown() != 0) {
    Host().GetMousePosition(&p, 0);
    if (p == previous) continue;
    const uint32_t now = Host().GetTickCount();
    if (now - tick >= kSampleMilliseconds) {
      tick = now;
      return p;
    }
  }
  released = true;
  Host().GetMousePosition(&p, 0);
  return p;
}

void Widen(FixedRect& r, const FixedPoint& p) {
  r.top = std::min(r.top, p.v);
  r.bottom = std::max(r.bottom, p.v);
  r.left = std::min(r.left, p.h);
  r.right = std::max(r.right, p.h);
}

}  // namespace

int32_t KnifeInit() { return RegisterKnifeTool(); }

uint8_t ReadScope() {
  const PrefBlock block = Host().FindPrefBlock(kKnifeToolCode, kPrefId, 1);
  const auto* byte = block != 0 ? static_cast<const uint8_t*>(Host().GetPrefBlockData(block)) : nullptr;
  return byte != nullptr ? *byte : uint8_t(kScopeLayer);
}

int32_t TrackKnifeDrag(KnifePath& knife, const WindowPoint& window, FixedRect& bounds) {
  uint32_t tick = Host().GetTickCount();
  knife = KnifePath{};
  FixedPoint p{};
  Host().WindowToDocPoint(&window, &p);
  bounds = FixedRect{p.v, p.h, p.v, p.h};
  Host().SetDragStartPosition(&p);
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  port.ResetPen();
  port.SetPenMode(kPenXor);

  TrackList track;
  int32_t status = track.Start();
  if (status == 0) status = track.Append(p);
  bool released = status != 0;
  while (!released && status == 0) {
    const FixedPoint previous = p;
    p = WaitForPointerMove(previous, tick, released);
    if (p == previous) continue;
    status = track.Append(p);
    if (status != 0) break;
    Widen(bounds, p);
    // Only the tail changes: with the XOR pen the old tail goes and the new
    // one comes.
    const int32_t n = track.count();
    const int32_t m = std::min(n, 5);
    DrawTrail(track.points() + (n - m), m - 1);
    DrawTrail(track.points() + (n - m), m);
    if (Host().IsAltKeyDown() == 0) Host().SetDragStartPosition(&previous);
  }
  // The whole trail goes, even when the drag ended on a failure.
  if (track.started()) {
    DrawTrail(track.points(), track.count());
    if (track.count() > 2) Host().EndDragFeedback();
  }

  if (status == 0) {
    if (Host().TrackToBezierPath(track.block()) == 0) status = kResultOutOfMemory;
  }
  const int32_t n = status == 0 ? track.count() : 0;
  if (status == 0 && n > 2) {
    knife.counts = static_cast<int32_t*>(Host().AllocMemBlock(sizeof(int32_t), kMemFlagZeroed));
    knife.points = static_cast<double*>(Host().AllocMemBlock(uint32_t(16 * n), kMemFlagZeroed));
    if (knife.counts == nullptr || knife.points == nullptr) {
      status = kResultOutOfMemory;
    } else {
      const FixedPoint* points = track.points();
      for (int32_t i = 0; i < n; ++i) {
        knife.points[2 * i] = FixedToDouble(points[i].h);
        knife.points[2 * i + 1] = FixedToDouble(points[i].v);
      }
      knife.subpathCount = 1;
      knife.counts[0] = n;
      knife.totalPoints = n;
    }
  }
  if (status != 0) FreeKnifePath(knife);
  return status;
}

void KnifeMouseDown(const WindowPoint& window) {
  if (Host().IsPaintEditMode() != nullptr) {
    ShowKnifeAlert(kStrPaintEditMode);
    return;
  }
  // Cutting replaces the objects an edit session may be holding.
  if (Host().IsInEditSession() != 0) {
    ShowKnifeAlert(kStrEditSession);
    return;
  }
  const uint8_t scope = ReadScope();
  KnifeWalk walk;
  Services().selection->HideSelection();
  ViewProcs& view = *ModuleHostGlobals->hostContext->viewProcs;
  view.BeginViewDrawing();
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    KnifePath knife{};
    FixedRect bounds{};
    status = TrackKnifeDrag(knife, window, bounds);
    if (status == 0) {
      bool walked = true;
      if (scope != kScopeSelected) {
        Host().BeginObjectChanges();
        status = walk.CutLayerObjects(knife, bounds);
      } else if (Services().selection->GetSelectionCount() > 0) {
        status = walk.CutSelectedObjects(knife, bounds);
        Host().BeginObjectChanges();
      } else {
        ShowKnifeAlert(kStrOnlySelected);
        walked = false;
      }
      // A press that cut nothing is told why, unless a refusal said so; it
      // did not do what the user asked.
      if (walked && status == 0 && walk.SaidNothingCutNothing())
        ShowKnifeStop(knife.subpathCount == 0 ? kStrNoKnifePath : kStrCrossedNothing);
    }
    FreeKnifePath(knife);
  }
  view.EndViewDrawing();
  undo.SetUndoText(ToolString().FromResource(kStrUndo).Text(), ToolString().FromResource(kStrRedo).Text());
  status = undo.EndUndoGroup(status);
  if (status != 0 && status != kQuietStatus) {
    Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrOperation), ToolString(nullptr));
  }
}

}  // namespace lm::knife

#include "exportkit/gate.h"

#include <cstring>

#include "exportkit/export_driver.h"
#include "exportkit/host_access.h"
#include "sdk/stroke_effect_kind.h"
#include "shell/module_globals.h"

namespace lm::exportkit::LmGate {

ExFilter* filter = nullptr;
RestoreList* restoreList = nullptr;
int32_t enabled = 0;
int32_t inShape = 0;

namespace {

// The one fill call held back inside a shape procedure.
struct HeldPath {
  int32_t curved;
  int32_t flags;
  lm::MemBlock points;  // 16 bytes a point
  lm::MemBlock counts;  // 32 bits a subpath
  int16_t subpaths;
  uint8_t transformed;  // the drawing state's object transformation when held
  Matrix objectMatrix;
};
HeldPath held{};

DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }

int32_t DrawOnFilter(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  return filter != nullptr && filter->DrawPath(curved, flags, points, counts, n) != 0 ? 0 : -1;
}

int32_t PointCount(const int32_t* counts, int16_t n) {
  int64_t total = 0;
  for (int16_t i = 0; i < n; ++i) total += counts[i] > 0 ? counts[i] : 0;
  return total > INT32_MAX / int64_t{sizeof(DoublePoint)} ? -1 : static_cast<int32_t>(total);
}

lm::MemBlock CopyToBlock(const void* data, uint32_t size) {
  lm::MemBlock block = nullptr;
  const int16_t status = Host().CheckAllocResult(Host().NewMemBlock(&block, size), 0, &block, 1, __LINE__, __FILE__);
  if (status != 0 || block == nullptr) return nullptr;
  std::memcpy(Host().LockHandleTracked(block, 1, 0, 0, __LINE__, __FILE__), data, size);
  return block;
}

// The host's procedure that the hook `Proc` replaced, or null when the gate
// has none.
template <auto Proc>
decltype(Proc) ReplacedProc() {
  return restoreList != nullptr ? restoreList->Replaced<Proc>() : nullptr;
}

}  // namespace

void Open(ExFilter& owner) {
  filter = &owner;
  restoreList = &owner.restoreList();
}

void Close() {
  DropHeldPath();
  if (restoreList != nullptr) restoreList->RestoreAll();
  filter = nullptr;
  restoreList = nullptr;
}

DrawPortProcs& HostPort() { return *ModuleHostGlobals->hostContext->drawPort; }
ViewProcs& HostViewProcs() { return *ModuleHostGlobals->hostContext->viewProcs; }

void InstallStructureAndPathHooks(RestoreList& list) {
  DrawPortProcs& port = HostPort();
  ViewProcs& view = HostViewProcs();
  list.Hook<&EnterContainer>(&view.EnterContainer);
  list.Hook<&LeaveContainer>(&view.LeaveContainer);
  list.Hook<&BeginObject>(&view.BeginObjectDraw);
  list.Hook<&EndObject>(&view.EndObjectDraw);
  list.Hook<&PolyPath>(&port.DrawPolyPath);
  list.Hook<&CurvePath>(&port.DrawCurvePath);
  list.Hook<&SaveState>(&port.SavePortState);
  list.Hook<&ClipState>(&port.ClipPortState);
  list.Hook<&RestoreState>(&port.RestorePortState);
}

int16_t EnterContainer(PageRef page, LayerRef layer) {
  FlushPending(0);
  if (filter != nullptr) filter->EnterContainer(page, layer);
  auto host = ReplacedProc<&EnterContainer>();
  return host != nullptr ? host(page, layer) : int16_t{-1};
}

int16_t LeaveContainer(PageRef page, LayerRef layer) {
  FlushPending(0);
  if (filter != nullptr) filter->LeaveContainer(page, layer);
  auto host = ReplacedProc<&LeaveContainer>();
  return host != nullptr ? host(page, layer) : int16_t{-1};
}

int32_t BeginObject(ObjectRef object, void* word) {
  FlushPending(0);
  // A writer that took the object's beginning keeps the host's own from running.
  if (filter != nullptr && filter->BeginObject(object, reinterpret_cast<uintptr_t>(word)) == 0) return 0;
  auto host = ReplacedProc<&BeginObject>();
  return host != nullptr ? host(object, word) : -1;
}

int32_t EndObject(int32_t word1, ObjectRef object, int32_t word2) {
  FlushPending(0);
  if (filter != nullptr) {
    const int32_t r = filter->EndObject(word1, object, word2);
    if (r != 0) return r;
  }
  auto host = ReplacedProc<&EndObject>();
  return host != nullptr ? host(word1, object, word2) : 0;
}

int32_t TextQuery(int32_t a, int32_t b) {
  return filter != nullptr ? filter->AnswerTextQuery(static_cast<uint32_t>(a), b) : 1;
}
int32_t StateQuery() { return filter != nullptr ? filter->AnswerStateQuery() : 1; }
int32_t StrokeQuery(int32_t closeFlag) { return filter != nullptr ? filter->AnswerStrokeQuery(closeFlag) : 1; }
int32_t ModeQuery(int32_t word) { return filter != nullptr ? filter->AnswerModeQuery(word) : 1; }

namespace {

// A fill in an ink that a module owns (a gradient) is the owner's to draw:
// the host's path procedure hands it over, and what the owner draws comes
// back through these hooks to the writer. The rest of the paint stays here.
// True when the fill went to its owner.
bool HandOwnedFill(int32_t curved, int32_t& flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  const DrawState& state = State();
  const uint32_t kind = static_cast<uint32_t>(state.fillInkKind);
  if (!(flags & kPathFill) || (flags & kPathClip) || !state.fillInkOn || kind <= 0xFFFF || kind == kInkPattern)
    return false;
  auto host = curved ? ReplacedProc<&CurvePath>() : ReplacedProc<&PolyPath>();
  if (host == nullptr) return false;
  FlushPending(0);
  host(kPathFill, points, counts, n);
  flags &= ~kPathFill;
  return true;
}

// A stroke that is a module's effect (a neon tube, say) is the owner's to
// draw, as on screen.
bool IsOwnedStroke(int32_t flags) {
  const DrawState& state = State();
  if (!(flags & kPathStroke) || (flags & kPathClip) || state.effectByte != 0) return false;
  const auto kind = static_cast<uint32_t>(Host().GetStrokeType(state.stroke));
  return IsStrokeEffectKind(kind) && Host().FindToolByCode(kind) >= 0;
}

// The host's path procedure sends the stroke to its owner, whose passes (or,
// when it declines, the plain stroke) come back through these hooks with the
// effect marked as drawing. Meanwhile the drawing is marked as an export, so
// the owner draws straight to the port rather than through off-screen
// buffers the writer would never see. False when the gate has no host
// procedure to hand it to.
bool HandStrokeToOwner(int32_t curved, const DoublePoint* points, const int32_t* counts, int16_t n) {
  auto host = curved ? ReplacedProc<&CurvePath>() : ReplacedProc<&PolyPath>();
  if (host == nullptr) return false;
  FlushPending(0);
  DrawState& state = State();
  const uint32_t keptFlags = state.flags;
  state.flags |= kDrawExporting;
  host(kPathStroke, points, counts, n);
  state.flags = keptFlags;
  return true;
}

int32_t DrawWriterPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  const int32_t r = HoldOrMerge(curved, flags, points, counts, n);
  return r != kNotTaken ? r : DrawOnFilter(curved, flags, points, counts, n);
}

int32_t DrawGatedPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  if (HandOwnedFill(curved, flags, points, counts, n) && (flags & (kPathStroke | kPathPenFill)) == 0) return 0;
  if (!IsOwnedStroke(flags)) return DrawWriterPath(curved, flags, points, counts, n);
  // The rest of the paint first, the owner's stroke over it.
  const int32_t rest = flags & ~kPathStroke;
  const int32_t r = (rest & (kPathFill | kPathPenFill)) != 0 ? DrawWriterPath(curved, rest, points, counts, n) : 0;
  if (!HandStrokeToOwner(curved, points, counts, n)) return DrawWriterPath(curved, kPathStroke, points, counts, n);
  return r;
}

}  // namespace

int32_t CurvePath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return DrawGatedPath(1, flags, points, counts, subpaths);
}

int32_t PolyPath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  return DrawGatedPath(0, flags, points, counts, subpaths);
}

int32_t SaveState() {
  FlushPending(0);
  int32_t state = 0;
  if (filter != nullptr) filter->BeginClip(&state);
  return state;
}
int32_t ClipState() {
  FlushPending(0);
  return filter != nullptr ? filter->FlushClip() : 0;
}
int32_t RestoreState(int32_t state) {
  FlushPending(0);
  return filter != nullptr ? filter->EndClip(state) : 0;
}
int32_t TransparencyStep(int32_t step) {
  FlushPending(0);
  return filter != nullptr ? filter->TransparencyStep(step) : 0;
}

int32_t Pixmap(const PixelMapRecord* image, int32_t /*reserved*/, int32_t v, int32_t h, const uint8_t* colorTable,
               const PixelMapRecord* mask, int16_t mode) {
  FlushPending(0);
  return filter != nullptr && filter->DrawImage(image, v, h, colorTable, mask, mode) != 0 ? 0 : -1;
}

int32_t TextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t word,
                int32_t flags) {
  FlushPending(0);
  if (filter == nullptr) return -1;
  // A run that lies wholly off the page is left out: its cost would not
  // follow what the page shows (a long text flows far below its page).
  if (filter->RunLiesOffPage(h, v, text, length) != 0) return 0;
  // The writer decides whether the host draws the run (as glyph paths) or it takes the characters.
  if ((filter->AnswerTextQuery(reinterpret_cast<uintptr_t>(text), length) & 0xFFFF) != 0) {
    auto host = ReplacedProc<&TextRun>();
    if (filter->ReusesGlyphs() != 0 &&
        filter->DrawRunByGlyphs(host, context, h, v, text, length, advance, word, flags) != 0)
      return 0;
    return host != nullptr ? host(context, h, v, text, length, advance, word, flags) : -1;
  }
  return filter->DrawTextRun(context, h, v, text, length, advance, word, flags) != 0 ? 0 : -1;
}

int32_t TextSetup(int32_t font, int16_t size, uint8_t style, int32_t resolution) {
  FlushPending(0);
  if (filter != nullptr && filter->SaveResolution(font, size, style, resolution) != 0) return 0;
  auto host = ReplacedProc<&TextSetup>();
  return host != nullptr ? host(font, size, style, resolution) : -1;
}

int32_t TextLine(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t c) {
  FlushPending(0);
  if (filter != nullptr && filter->TextLine(word, a, b, line, c) != 0) return 0;
  auto host = ReplacedProc<&TextLine>();
  return host != nullptr ? host(word, a, b, line, c) : -1;
}

int32_t Spare(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  FlushPending(0);
  if (filter != nullptr && filter->SpareDrawHook(a, b, c, d, e) != 0) return 0;
  auto host = ReplacedProc<&Spare>();
  return host != nullptr ? host(a, b, c, d, e) : -1;
}

int32_t PassOnShort(int16_t a, int32_t b, int32_t c) {
  FlushPending(0);
  auto host = ReplacedProc<&PassOnShort>();
  return host != nullptr ? host(a, b, c) : -1;
}

int32_t PassOnLong(int32_t a, int32_t b, int16_t c, int32_t d, int32_t e, int32_t f) {
  FlushPending(0);
  auto host = ReplacedProc<&PassOnLong>();
  return host != nullptr ? host(a, b, c, d, e, f) : -1;
}

int32_t PolyShapePassOn(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  auto host = ReplacedProc<&PolyShapePassOn>();
  inShape = 1;
  const int32_t r = host != nullptr ? host(flags, points, counts, subpaths) : -1;
  inShape = 0;
  FlushPending(0);
  return r;
}

int32_t CurveShapePassOn(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  auto host = ReplacedProc<&CurveShapePassOn>();
  inShape = 1;
  const int32_t r = host != nullptr ? host(flags, points, counts, subpaths) : -1;
  inShape = 0;
  FlushPending(0);
  return r;
}

void Enable(int32_t on) {
  DropHeldPath();
  enabled = on;
  inShape = 0;
}

int32_t HasHeldPath() {
  return held.flags != 0 && held.points != nullptr && held.counts != nullptr && held.subpaths > 0 ? 1 : 0;
}

void ClearHeldPath() { held = HeldPath{}; }

void DropHeldPath() {
  if (held.points != nullptr) Host().FreeMemBlock(held.points);
  if (held.counts != nullptr) Host().FreeMemBlock(held.counts);
  ClearHeldPath();
}

int32_t FlushPending(int32_t flags) {
  if (HasHeldPath() == 0) return 0;
  const auto* points =
      static_cast<const DoublePoint*>(Host().LockHandleTracked(held.points, 1, 0, 0, __LINE__, __FILE__));
  const auto* counts = static_cast<const int32_t*>(Host().LockHandleTracked(held.counts, 1, 0, 0, __LINE__, __FILE__));
  if (flags == 0) flags = held.flags;
  DrawState& state = State();
  const uint8_t keptFlag = state.transformed;
  const Matrix keptMatrix = state.objectMatrix;
  if (held.transformed != 0 || keptFlag != 0) {
    state.transformed = held.transformed;
    if (held.transformed != 0) state.objectMatrix = held.objectMatrix;
  }
  const int32_t r = DrawOnFilter(held.curved, flags, points, counts, held.subpaths);
  DropHeldPath();
  state.transformed = keptFlag;
  state.objectMatrix = keptMatrix;
  return r;
}

int32_t MatchesHeldPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts,
                        int16_t subpaths) {
  if (inShape != 1 || flags != kPathStroke || HasHeldPath() == 0) return 0;
  if (curved != held.curved || subpaths != held.subpaths || counts == nullptr || points == nullptr) return 0;
  if (std::memcmp(counts, held.counts, sizeof(int32_t) * static_cast<size_t>(subpaths)) != 0) return 0;
  // Only the stroke of the same path merges: another outline with the same
  // structure is a shape of its own.
  const int32_t n = PointCount(counts, subpaths);
  if (n < 0 || std::memcmp(points, held.points, sizeof(DoublePoint) * static_cast<size_t>(n)) != 0) return 0;
  const DrawState& state = State();
  if (state.transformed != held.transformed) return 0;
  if (held.transformed != 0 && std::memcmp(&state.objectMatrix, &held.objectMatrix, sizeof(Matrix)) != 0) return 0;
  return 1;
}

int32_t HoldOrMerge(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  if (enabled == 0 || inShape == 0) return kNotTaken;
  if (HasHeldPath() != 0) {
    if (MatchesHeldPath(curved, flags, points, counts, subpaths) != 0) {
      const int32_t r = DrawOnFilter(curved, flags | held.flags, points, counts, subpaths);
      DropHeldPath();
      return r;
    }
    const int32_t r = FlushPending(held.flags);
    return r == 0 ? HoldOrMerge(curved, flags, points, counts, subpaths) : r;
  }
  if ((flags != kPathFill && flags != kPathPenFill) || counts == nullptr || points == nullptr || subpaths <= 0)
    return kNotTaken;
  const int32_t n = PointCount(counts, subpaths);
  if (n <= 0) return kNotTaken;
  held.counts = CopyToBlock(counts, sizeof(int32_t) * static_cast<uint32_t>(subpaths));
  held.points = held.counts != nullptr ? CopyToBlock(points, sizeof(DoublePoint) * static_cast<uint32_t>(n)) : nullptr;
  if (held.points == nullptr) {
    DropHeldPath();  // drawn at once, as without holding
    return kNotTaken;
  }
  const DrawState& state = State();
  held.curved = curved;
  held.flags = flags;
  held.subpaths = subpaths;
  held.transformed = state.transformed;
  held.objectMatrix = state.objectMatrix;
  return 0;
}

}  // namespace lm::exportkit::LmGate

// The recording port's trampolines: one generic procedure per member, made
// from the member's own type, with the arguments described by overloads on
// their types (every drawing signature of the port is distinct).
#include "host/draw_recording.h"

#include "host/drawing.h"
#include "host/host.h"

namespace lm::host {
namespace {

RecordingPort* gCurrent = nullptr;

// --- what a call's arguments say

template <typename... A>
void Describe(DrawCall&, A...) {}
// A rectangle is noted by its top left and bottom right corners.
void Describe(DrawCall& c, int32_t verb, const FixedRect* r) {
  c.flags = verb;
  if (r)
    c.points = {{FixedToDouble(r->left), FixedToDouble(r->top)}, {FixedToDouble(r->right), FixedToDouble(r->bottom)}};
}
// A single word (a pen mode, join, cap, port mode or state) is kept in flags.
void Describe(DrawCall& c, int32_t value) { c.flags = value; }
// An arc: its oval's corners, then {start angle, arc angle} in degrees.
void Describe(DrawCall& c, int32_t verb, const FixedRect* r, Fixed start, Fixed sweep) {
  Describe(c, verb, r);
  c.points.push_back({FixedToDouble(start), FixedToDouble(sweep)});
}
void Describe(DrawCall& c, int32_t verb, const FixedPoint* points, int32_t count) {
  c.flags = verb;
  for (int32_t i = 0; points && i < count; ++i)
    c.points.push_back({FixedToDouble(points[i].h), FixedToDouble(points[i].v)});
}
void Describe(DrawCall& c, int32_t verb, const FixedPoint* points, const int32_t* counts, int32_t contours) {
  c.flags = verb;
  int32_t total = 0;
  for (int32_t i = 0; counts && i < contours; ++i) {
    c.counts.push_back(counts[i]);
    total += std::max(counts[i], 0);
  }
  Describe(c, verb, points, total);
  c.flags = verb;
}
void Describe(DrawCall& c, const FixedPoint* from, const FixedPoint* to) {
  c.flags = kPathStroke;
  if (from && to)
    c.points = {{FixedToDouble(from->h), FixedToDouble(from->v)}, {FixedToDouble(to->h), FixedToDouble(to->v)}};
}
void Describe(DrawCall& c, const FixedPoint*) { c.flags = kPathStroke; }
void Describe(DrawCall& c, int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  c.flags = flags;
  size_t total = 0;
  for (int16_t i = 0; counts && i < n; ++i) {
    c.counts.push_back(counts[i]);
    total += static_cast<size_t>(std::max(counts[i], 0));
  }
  if (points) c.points.assign(points, points + total);
}
void Describe(DrawCall& c, void*, int16_t, int16_t, const char* text, int32_t length, Fixed, int32_t, int32_t flags) {
  c.flags = flags;
  if (text && length > 0) c.text.assign(text, static_cast<size_t>(length));
}
// A run of text measured, or PostScript handed through: its bytes.
void Describe(DrawCall& c, const char* text, int32_t length) {
  if (text && length > 0) c.text.assign(text, static_cast<size_t>(length));
}
void Describe(DrawCall& c, ObjectRef object, void*) { c.object = object; }
// PushPortMatrix: the matrix pushed takes the place of the object's.
void Describe(DrawCall& c, const Matrix* matrix) {
  if (matrix) c.matrix = *matrix;
}

template <typename Table, typename F>
struct Trampoline;

template <typename Table, typename R, typename... A>
struct Trampoline<Table, R (*)(A...)> {
  template <R (*Table::*Member)(A...), const char* Name>
  static R Call(A... args) {
    RecordingPort* rec = gCurrent;
    constexpr bool kView = std::is_same_v<Table, ViewProcs>;
    DrawCall& call = rec->Note(Name, kView);
    Describe(call, args...);
    rec->Close(call);
    if (!rec->handOn()) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else if constexpr (std::is_pointer_v<R>) {
        return nullptr;
      } else if constexpr (kView) {
        // Without handing on, objects are still drawn: their content is what is recorded.
        return static_cast<R>(std::string_view(Name) == "BeginObjectDraw" ||
                              std::string_view(Name) == "IsObjectDrawable");
      } else {
        return R{};
      }
    }
    const Table& previous = [&]() -> const Table& {
      if constexpr (kView) {
        return rec->previousView();
      } else {
        return rec->previousPort();
      }
    }();
    return (previous.*Member)(args...);
  }
};

#define LM_NAME(name, offset, result, args) constexpr char k##name[] = #name;
#define LM_NAME_ALIAS(name, alias, offset, result, args) constexpr char k##name[] = #name;
LM_DRAW_PORT_PROCS(LM_NAME, LM_NAME_ALIAS)
LM_VIEW_PROCS(LM_NAME)
#undef LM_NAME
#undef LM_NAME_ALIAS

void InstallPort(DrawPortProcs& port) {
#define LM_SET(name, offset, result, args) \
  port.name = &Trampoline<DrawPortProcs, result(*) args>::Call<&DrawPortProcs::name, k##name>;
#define LM_SET_ALIAS(name, alias, offset, result, args) LM_SET(name, offset, result, args)
  LM_DRAW_PORT_PROCS(LM_SET, LM_SET_ALIAS)
#undef LM_SET
#undef LM_SET_ALIAS
  // A recording keeps every image as the whole map DrawPixmap is handed,
  // as a port without the repeated-row road gets it.
  port.DrawPixmapRows = nullptr;
}

void InstallView(ViewProcs& view) {
#define LM_SET(name, offset, result, args) \
  view.name = &Trampoline<ViewProcs, result(*) args>::Call<&ViewProcs::name, k##name>;
  LM_VIEW_PROCS(LM_SET)
#undef LM_SET
}

}  // namespace

RecordingPort::RecordingPort(bool handOn) : handOn_(handOn) {
  Drawing& drawing = CurrentHost().drawing();
  previousPort_ = drawing.port();
  previousView_ = drawing.viewProcs();
  outer_ = gCurrent;
  gCurrent = this;
  InstallPort(drawing.port());
  InstallView(drawing.viewProcs());
}

RecordingPort::~RecordingPort() {
  Drawing& drawing = CurrentHost().drawing();
  drawing.port() = previousPort_;
  drawing.viewProcs() = previousView_;
  gCurrent = outer_;
}

RecordingPort* RecordingPort::current() { return gCurrent; }

DrawCall& RecordingPort::Note(const char* proc, bool view) {
  const DrawState& state = CurrentHost().drawing().state();
  DrawCall call;
  call.proc = proc;
  call.view = view;
  call.object = brackets_.empty() ? kNoObject : brackets_.back();
  call.depth = static_cast<int32_t>(brackets_.size());
  call.transformed = state.transformed != 0;
  if (call.transformed) call.matrix = state.objectMatrix;
  calls_.push_back(std::move(call));
  return calls_.back();
}

void RecordingPort::Close(const DrawCall& call) {
  if (call.proc == "BeginObjectDraw") {
    brackets_.push_back(call.object);
  } else if (call.proc == "EndObjectDraw" && !brackets_.empty()) {
    calls_.back().object = brackets_.back();
    brackets_.pop_back();
    calls_.back().depth = static_cast<int32_t>(brackets_.size());
  }
}

std::vector<DrawCall> RecordingPort::Of(const std::string& proc) const {
  std::vector<DrawCall> out;
  for (const DrawCall& call : calls_)
    if (call.proc == proc) out.push_back(call);
  return out;
}

}  // namespace lm::host

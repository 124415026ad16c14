#include "stream_draw.h"

#include <cstring>
#include <vector>

#include "curve_text_draw.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"
#include "stored_form.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

std::vector<std::byte> StoredBytes(const ObjectStreamDrawRecord& record) {
  std::vector<std::byte> bytes(record.size);
  if (record.storedData != nullptr) {
    std::memcpy(bytes.data(), record.storedData, record.size);
  } else if (record.input == nullptr ||
             Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    bytes.clear();
  }
  return bytes;
}

// Inks and strokes are stored as places in the tables of the file they were
// written into, which name nothing once its reading is over: the styles
// that hold one take the default paint instead.
void DropStoredReferences(CurveTextRecord* record) {
  CurveTextStyleElement* styles = StyleTable(record);
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    TextStyle& style = styles[i].style;
    for (uint32_t* field : {&style.ink, &style.frameInk, &style.frameStroke}) {
      if (int32_t(*field) < -99) *field = 0;
    }
  }
}

// The layout of a record of no object borrows the tool state's path, anchor
// and path copy, and gives them back as they were.
class BorrowedLayoutState {
 public:
  explicit BorrowedLayoutState(CurveTextToolState& state) : state_(state), saved_(state), path_(PathCopy()) {
    PathCopy() = nullptr;
  }
  ~BorrowedLayoutState() {
    FreePathCopy();
    const int32_t pathHeld = saved_.pathHeld;
    state_ = saved_;
    PathCopy() = path_;
    state_.pathHeld = pathHeld;
  }
  BorrowedLayoutState(const BorrowedLayoutState&) = delete;
  BorrowedLayoutState& operator=(const BorrowedLayoutState&) = delete;

 private:
  CurveTextToolState& state_;
  const CurveTextToolState saved_;
  MemBlock path_;
};

// Lays the copy out along the stored points (the record's own anchor on
// them, no binding's point) and draws it.
void LayOutAndDraw(std::vector<std::byte>& copy, const std::byte* points) {
  CurveTextToolState* state = ToolState();
  if (state == nullptr) return;
  BorrowedLayoutState borrowed(*state);
  state->path = -1;
  state->pointIndex = 0;
  // The layout may grow the record: it works on a block of the host's.
  auto* record = static_cast<CurveTextRecord*>(Host().AllocMemBlock(uint32_t(copy.size()), 2));
  if (record == nullptr) return;
  std::memcpy(record, copy.data(), copy.size());
  ScopeExit freeRecord([&record] { FreeCurveTextRecord(record); });
  if (!AnchorOnPoints(record, PointBlockPoints(points), PointBlockCount(points))) return;
  LayoutRequest layout;
  layout.remeasure = true;
  layout.standalone = true;
  CurveTextLayout(&record, layout);
  DrawCurveTextChars(record, -1, 0, 8, false, kDrawNoSpellMark | kDrawDefaultPaint);
}

}  // namespace

int32_t DrawCurveTextFromStream(ObjectStreamDrawRecord& record) {
  Host().SetStreamDrawTarget(record.drawTarget);
  ScopeExit endTarget([] { Host().SetStreamDrawTarget(nullptr); });
  std::vector<std::byte> bytes = StoredBytes(record);
  StoredFormLayout layout;
  if (bytes.empty() || ReadStoredFormLayout(bytes.data(), record.size, &layout) != nullptr) return 1;
  std::vector<std::byte> copy(bytes.begin() + layout.recordAt, bytes.begin() + layout.recordAt + layout.recordSize);
  auto* curve = reinterpret_cast<CurveTextRecord*>(copy.data());
  DropStoredReferences(curve);
  if (layout.kind != StoredFormKind::kFull) {
    // An earlier session's form: the places it holds, as they were stored.
    DrawCurveTextChars(curve, -1, 0, 8, false, kDrawNoSpellMark | kDrawDefaultPaint);
    return 1;
  }
  ResolveStoredFonts(curve, bytes.data() + layout.fontsAt, layout.fontCount);
  LayOutAndDraw(copy, bytes.data() + layout.pathAt);
  return 1;
}

}  // namespace lm::pathglyph

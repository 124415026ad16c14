// Drags of a palette's own data: a pair of arrowheads dragged out of a panel
// and let go over the document, where it lands on a path and joins the
// stroke window's list of arrowheads; a stroke effect, which lands on an
// object (ui_palette_drag_stroke.cpp); and an entry of the arrowhead list
// dragged onto an item of an open palette.
#include <cstring>

#include "host/host.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/arrowhead_picture.h"
#include "sdk/fixed.h"
#include "sdk/stroke_effect_drag.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

constexpr uint32_t kArrowheadHeader = 24;
constexpr int32_t kPairWord = 3;

// The bytes of a record the host takes: its header and the picture its size
// field counts, all inside the block; empty for a block that is not one.
std::vector<std::byte> ArrowheadBytes(MemBlock record) {
  if (record == nullptr) return {};
  const uint32_t block = CurrentHost().procs().GetBlockSize(record);
  if (block < kArrowheadHeader) return {};
  const uint64_t size = uint64_t(kArrowheadHeader) + LoadArrowheadPicture(record).pictureSize;
  if (size > block) return {};
  const auto* bytes = static_cast<const std::byte*>(record);
  return std::vector<std::byte>(bytes, bytes + size);
}

bool SoundPair(const ArrowheadPairRecord* pair) {
  return pair != nullptr && pair->first == kPairWord && pair->second == kPairWord;
}

MemBlock BlockOf(const std::vector<std::byte>& bytes) {
  if (bytes.empty()) return nullptr;
  MemBlock block = CurrentHost().procs().AllocMemBlock(uint32_t(bytes.size()), 0);
  if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

}  // namespace

std::optional<FixedPoint> Ui::DragOutOfPalette() {
  using Kind = UserAction::Kind;
  paletteDrop_.reset();
  if (!itemPointer_.held) return std::nullopt;
  // The user's next steps move the held pointer over the page and let go there.
  for (std::optional<UserAction> next = NextModalAction(); next; next = NextModalAction()) {
    if (next->kind == Kind::kPointerMove) continue;
    if (next->kind != Kind::kPointerUp) break;
    double h = 0, v = 0;
    if (!PointOnPage(*next, h, v).empty()) break;
    itemPointer_.held = false;
    paletteDrop_ = FixedPoint{DoubleToFixed(v), DoubleToFixed(h)};
    return paletteDrop_;
  }
  return std::nullopt;
}

int32_t Ui::FinishPaletteDrag(const PaletteDragRecord& drag) {
  const std::optional<FixedPoint> at = paletteDrop_;
  paletteDrop_.reset();
  if (!at) return kResultRefused;
  HostProcs& procs = host_.procs();
  // The picture that follows the pointer, as the source draws it.
  if (drag.picture != nullptr && drag.pictureKind != 0) {
    MemBlock picture = drag.picture(&drag, drag.pictureKind);
    draggedPictureSize_ = picture != nullptr ? procs.GetBlockSize(picture) : 0;
    if (picture != nullptr) procs.FreeMemBlock(picture);
  }
  if (drag.kind == kDragStrokeEffect) return DropStrokeEffect(host_, drag, *at);
  if (drag.kind != kDragArrowheadPair) return kResultRefused;
  const auto* pair = static_cast<const ArrowheadPairRecord*>(drag.data);
  if (!SoundPair(pair)) return kResultRefused;
  ArrowheadPair taken{ArrowheadBytes(pair->start), ArrowheadBytes(pair->end)};
  if ((pair->start != nullptr && taken.start.empty()) || (pair->end != nullptr && taken.end.empty()) ||
      (taken.start.empty() && taken.end.empty())) {
    return kResultRefused;
  }
  const ObjectRef hit = ObjectUnderPoint(host_.documents(), at->h, at->v);
  const ObjectRef target = hit != kNoObject ? hit : procs.CountSelectedObjects() > 0 ? kSelectionObject : kNoObject;
  if (target == kNoObject) return kResultRefused;
  Undo& undo = host_.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Arrowheads", "Redo Arrowheads");
  bool done = true;
  if (!taken.start.empty()) done = procs.SetStartArrowhead(target, taken.start.data(), uint32_t(taken.start.size()));
  if (done && !taken.end.empty()) done = procs.SetEndArrowhead(target, taken.end.data(), uint32_t(taken.end.size()));
  undo.EndGroup(done ? kResultOk : kResultRefused);
  if (!done) return kResultRefused;
  arrowheadList_.push_back(std::move(taken));
  // The stroke window's panel shows what the path now carries.
  const ObjectRef shown = hit != kNoObject ? hit : kSelectionObject;
  StrokeArrowheadsRecord record{procs.GetObjectStroke(shown)};
  DialogWindow* source = drag.source != nullptr ? Live(drag.source) : nullptr;
  if (DialogWindow* stroke = record.stroke != kNoStroke ? source : nullptr) {
    Event(*stroke, 0, TM_PANEL_SHOW_STROKE_ARROWHEADS, &record);
  }
  return kResultOk;
}

bool Ui::DropArrowheadPair(int32_t item, int32_t entry, bool* taken) {
  *taken = false;
  if (entry < 1 || size_t(entry) > arrowheadList_.size()) return false;
  for (auto at = palettes_.rbegin(); at != palettes_.rend(); ++at) {
    DialogWindow* palette = *at;
    const DialogItem* target = Live(palette) ? palette->Item(item) : nullptr;
    if (target == nullptr || !target->visible) continue;
    const Point16 point{int16_t((target->rect.top + target->rect.bottom) / 2),
                        int16_t((target->rect.left + target->rect.right) / 2)};
    PaletteDropQueryRecord query{kDragArrowheadPair, point, {}, 0};
    Event(*palette, item, TM_PALETTE_DROP_QUERY, &query);
    if (query.accept != 1 || !Live(palette)) return true;
    const ArrowheadPair& chosen = arrowheadList_[size_t(entry - 1)];
    ArrowheadPairRecord pair{kPairWord, kPairWord, nullptr, BlockOf(chosen.start), BlockOf(chosen.end)};
    PaletteDropRecord drop{point.v, point.h, kDragArrowheadPair, &pair};
    *taken = Event(*palette, item, TM_PALETTE_DROP, &drop) != 0;
    // The palette keeps copies of what it took.
    for (MemBlock block : {pair.start, pair.end}) {
      if (block != nullptr) host_.procs().FreeMemBlock(block);
    }
    return true;
  }
  return false;
}

int32_t StartPaletteDrag(const PaletteDragRecord* drag) {
  return drag != nullptr ? CurrentUi().FinishPaletteDrag(*drag) : kResultRefused;
}

uint8_t DragHasKind(const PaletteDragRecord* drag, uint32_t kind) {
  return drag != nullptr && kind != 0 && (drag->kind == kind || drag->pictureKind == kind) ? 1 : 0;
}

}  // namespace lm::host

// Ruler editing with the mouse.
#include "ruler_editing.h"

#include <cstring>

#include "fontstyler_ids.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "shell/module_globals.h"
#include "tab_dialog.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

// Which ruler a press is on. The vertical one is the horizontal one
// standing: its item's y is the ruler's x and its x the ruler's y, so the
// edits work on the ruler's own coordinates and turn them back to draw.
struct RulerAxis {
  int32_t item = kRulerItem;
  bool vertical = false;
  Rect16 device{};  // the item's rectangle as the window has it

  Point16 Along(Point16 point) const { return vertical ? Point16{point.h, point.v} : point; }
  Rect16 Along(const Rect16& rect) const {
    return vertical ? Rect16{rect.left, rect.top, rect.right, rect.bottom} : rect;
  }
};

// Where a press or the pointer stands on the ruler.
struct RulerPlace {
  Rect16 strip;
  Fixed pixel;
  RulerPoint at;
  Fixed tolerance;
};
RulerPlace PlaceOf(const RulerReading& reading, const Rect16& item, Point16 point) {
  RulerPlace place;
  place.pixel = Host().PixelsToDocumentUnits(1);
  place.strip = RulerStrip(reading, item, place.pixel);
  place.at =
      RulerPoint{Host().PixelsToDocumentUnits(point.h - place.strip.left), item.bottom - point.v, reading.length};
  place.tolerance = Host().PixelsToDocumentUnits(kMarkerTolerance);
  return place;
}

// Follows the pointer while the button is down; the last position within
// `limits`, and whether the release was above the ruler (when that may be).
struct Tracked {
  Fixed position;
  bool moved = false;
  bool off = false;
};
// The ruler drawn at once with the dragged marker where the pointer has it.
void DrawDrag(DialogWindow* window, const RulerAxis& axis, const RulerDrag& drag, Fixed interval) {
  ItemDrawState state{};
  if (Host().BeginItemDrawing(window, axis.item, nullptr, 0, &state) == 0) return;
  if (axis.vertical) {
    DrawVerticalRuler(state.target, axis.device, interval, &drag);
  } else {
    DrawHorizontalRuler(state.target, axis.device, interval, &drag);
  }
  Host().EndItemDrawing(window, &state);
}

// The guide line: a column of the host's main window (over the document
// view) at the pointer's x (a row at its y on the vertical ruler), inverted
// while a marker is dragged and inverted back when it moves on or the drag
// ends.
class GuideLine {
 public:
  explicit GuideLine(bool row) : window_(static_cast<platform::HWND>(Host().GetMainWindow())), row_(row) {}
  ~GuideLine() { Show(-1); }
  GuideLine(const GuideLine&) = delete;
  GuideLine& operator=(const GuideLine&) = delete;

  // -1: none.
  void Show(int32_t x) {
    if (x == x_ || window_ == nullptr) return;
    platform::HDC dc = platform::GetDC(window_);
    if (dc == nullptr) return;
    if (x_ >= 0) Invert(dc, x_);
    if (x >= 0) Invert(dc, x);
    x_ = x;
    platform::ReleaseDC(window_, dc);
  }

 private:
  void Invert(platform::HDC dc, int32_t at) const {
    if (row_) {
      platform::PatBlt(dc, -100, at, 32100, 1, platform::DSTINVERT);
    } else {
      platform::PatBlt(dc, at, -100, 1, 32100, platform::DSTINVERT);
    }
  }

  platform::HWND window_;
  bool row_;
  int32_t x_ = -1;
};

Tracked TrackMarker(DialogWindow* window, const RulerAxis& axis, const Rect16& item, const RulerPlace& place,
                    RulerDrag drag, const DragLimits& limits, bool mayLeave, Fixed* interval = nullptr,
                    int32_t mark = 0) {
  HostProcs& host = Host();
  Tracked tracked{drag.position};
  GuideLine guide(axis.vertical);
  while (host.IsMouseButtonDown() != 0) {
    Point16 at{};
    host.GetMousePoint(&at);
    guide.Show(axis.vertical ? at.v : at.h);
    host.GlobalToItemPoint(window, axis.item, &at);
    at = axis.Along(at);
    const Fixed position = Clamp(limits, host.PixelsToDocumentUnits(at.h - place.strip.left));
    const bool off = mayLeave && at.v < item.top;
    if (position == tracked.position && off == tracked.off) continue;
    tracked.moved = true;
    tracked.position = position;
    tracked.off = off;
    if (interval != nullptr) *interval = IntervalForMark(position, mark);
    drag.position = position;
    drag.off = off;
    DrawDrag(window, axis, drag, interval != nullptr ? *interval : 0);
  }
  return tracked;
}

bool StillEditing(ObjectRef object) {
  const HostContext* context = ModuleHostGlobals->hostContext;
  return context != nullptr && context->editObject == object && EditedText() != nullptr;
}

// The indents of the selected paragraphs take the dragged marker's place;
// the first-line indent keeps its distance from a dragged left margin.
void ApplyIndent(IndentHit marker, const Indents& before, Fixed position, Fixed length) {
  TextRecord** text = EditedText();
  ParagraphFormat format{};
  if (text == nullptr) return;
  Host().GetParagraphFormatAt(text, (*text)->selStart, &format);
  uint32_t mask = 0;
  switch (marker) {
    case kHitFirstLine: format.firstLine = position, mask = kParaFirstLine; break;
    case kHitRightMargin: format.rightMargin = length - position, mask = kParaRightMargin; break;
    case kHitLeftMargin:
      format.leftMargin = position;
      format.firstLine = before.firstLine + position - before.left;
      mask = kParaLeftMargin | kParaFirstLine;
      break;
    default: return;
  }
  Host().ApplyParagraphStyle(text, mask, &format);
}

// A locked text, or one on a layer that may not be changed: the host's alert.
bool ObjectRefused(ObjectRef object) {
  HostProcs& host = Host();
  if (host.IsObjectProtected(object) == 0) return false;
  const int32_t message = (host.GetObjectFlags(object) & kObjectLocked) ? kHostStrObjectLocked : kHostStrLayerLocked;
  host.ShowAlert(ToolString().FromResource(message), ToolString().FromResource(kHostStrLockedButton), ToolString(""),
                 ToolString(""));
  return true;
}

void Beep() { Host().MessageBeep(0); }

// The press once the text is open: at most one edit.
int32_t EditAt(DialogWindow* window, const RulerAxis& axis, Point16 point, bool doubleClick) {
  const Rect16 item = axis.Along(axis.device);
  point = axis.Along(point);
  const RulerReading reading = ReadOpenRuler(axis.vertical);
  if (!reading.shown || !reading.hasFormat) {
    Beep();
    return 1;
  }
  const RulerPlace place = PlaceOf(reading, item, point);
  const RulerPoint& at = place.at;
  if (at.position < 0 || at.position > reading.length) {
    Beep();
    return 1;
  }
  if (ObjectRefused(reading.object)) return 1;
  TypeModule& module = Module();
  if (const IndentHit hit = HitIndent(reading.indents, at, place.tolerance); hit != kHitNone) {
    module.rulerSelected = hit;
    const Fixed start = hit == kHitFirstLine    ? reading.indents.firstLine
                        : hit == kHitLeftMargin ? reading.indents.left
                                                : reading.length - reading.indents.right;
    const Tracked tracked = TrackMarker(window, axis, item, place, RulerDrag{hit, start, start, false},
                                        MarkerDragLimits(hit, reading.indents, reading.length), false);
    if (tracked.moved && StillEditing(reading.object))
      ApplyIndent(hit, reading.indents, tracked.position, reading.length);
    return 0;
  }
  const DragLimits tabLimits = TabDragLimits(reading.indents, reading.length);
  // A tab stop: dragged to its new place (off the ruler: removed), or its settings.
  auto dragTab = [&](const TabStop& tab, bool added) {
    const Tracked tracked = TrackMarker(window, axis, item, place,
                                        RulerDrag{kTabMarker, tab.position, tab.position, false}, tabLimits, true);
    if (!tracked.moved || !StillEditing(reading.object)) return;
    TabChange change{tab.position, tab, tracked.off};
    change.to.position = tracked.position;
    // The reading before a tab stop was added does not hold it yet.
    const RulerReading now = added ? ReadOpenRuler(axis.vertical) : reading;
    SetParagraphRulers(now, ChangedRulers(now.paragraphs, change), kHostStrChangeTabs);
  };
  if (const int32_t tab = HitTab(reading.tabs.tabs, at.position, place.tolerance); tab != 0) {
    module.rulerSelected = kTabMarker + tab;
    const TabStop& hit = reading.tabs.tabs[size_t(tab - 1)];
    if (doubleClick) {
      EditTabInDialog(reading, hit);
    } else {
      dragTab(hit, false);
    }
    return 0;
  }
  if (const int32_t n =
          HitDefaultMark(reading.interval, reading.tabs.last, at, Host().PixelsToDocumentUnits(kDefaultMarkTolerance));
      n > 0) {
    Fixed interval = reading.interval;
    const Tracked tracked = TrackMarker(window, axis, item, place, RulerDrag{0, at.position, at.position, false},
                                        DragLimits{0, reading.length}, false, &interval, n);
    if (!tracked.moved || !StillEditing(reading.object)) return 0;
    std::vector<Ruler> rulers = reading.paragraphs;
    for (Ruler& ruler : rulers) ruler.header.tabInterval = interval;
    SetParagraphRulers(reading, rulers, kHostStrChangeTabs);
    return 0;
  }
  if (!MayAddTabAt(reading.indents, at, place.tolerance)) {
    Beep();
    return 1;
  }
  const TabStop added{at.position, CurrentTabKind(), 0, 0};
  std::vector<Ruler> rulers = reading.paragraphs;
  int32_t index = 0;
  for (Ruler& ruler : rulers) index = InsertTab(ruler, added);
  if (!SetParagraphRulers(reading, rulers, kHostStrAddTab)) return 0;
  module.rulerSelected = kTabMarker + index;
  // A held button goes on as a drag of the new tab stop.
  if (Host().IsMouseButtonDown() != 0) dragTab(added, true);
  return 0;
}

}  // namespace

std::vector<Ruler> ChangedRulers(const std::vector<Ruler>& paragraphs, const TabChange& change) {
  std::vector<Ruler> rulers = paragraphs;
  for (Ruler& ruler : rulers) {
    for (size_t i = 0; i < ruler.tabs.size(); ++i) {
      if (ruler.tabs[i].position == change.from) {
        RemoveTab(ruler, int32_t(i) + 1);
        break;
      }
    }
    if (!change.remove) InsertTab(ruler, change.to);
  }
  return rulers;
}

bool SetParagraphRulers(const RulerReading& reading, const std::vector<Ruler>& rulers, int32_t operation) {
  HostProcs& host = Host();
  TextRecord** text = EditedText();
  if (text == nullptr || rulers.size() != reading.rulerIndexes.size()) return false;
  // The block grows paragraph by paragraph; nothing is applied until it is whole.
  MemBlock block = nullptr;
  int16_t error = host.NewMemBlock(&block, sizeof(int32_t));
  uint32_t size = sizeof(int32_t);
  for (size_t i = 0; error == 0 && i < rulers.size(); ++i) {
    const std::vector<std::byte> bytes = RulerBytes(rulers[i]);
    const uint32_t head[2] = {uint32_t(reading.rulerIndexes[i]), uint32_t(bytes.size())};
    const uint32_t grown = size + uint32_t(sizeof head + bytes.size());
    error = host.ResizeMemBlock(&block, grown);
    if (error != 0) break;
    auto* at = static_cast<std::byte*>(block) + size;
    std::memcpy(at, head, sizeof head);
    std::memcpy(at + sizeof head, bytes.data(), bytes.size());
    size = grown;
  }
  if (error != 0 || block == nullptr) {
    if (block != nullptr) host.FreeMemBlock(block);
    host.ShowErrorAlert(error != 0 ? error : int16_t(-108), ToolString().FromResource(operation), ToolString(""));
    return false;
  }
  const int32_t count = int32_t(rulers.size());
  std::memcpy(block, &count, sizeof count);
  const bool applied = host.SetParagraphRulers(text, block) == 0;
  host.FreeMemBlock(block);
  return applied;
}

int16_t CurrentTabKind() {
  const TypeToolData* data = Module().data;
  return data != nullptr && data->currentTabKind >= kTabLeft && data->currentTabKind <= kTabComma ? data->currentTabKind
                                                                                                  : int16_t(kTabLeft);
}

void SetCurrentTabKind(int16_t kind) {
  if (TypeToolData* data = Module().data; data != nullptr && kind >= kTabLeft && kind <= kTabComma)
    data->currentTabKind = kind;
}

namespace {

void ShowRulerCursor(platform::HINSTANCE instance, uint32_t id) {
  if (const platform::HCURSOR cursor = platform::LoadCursorA(instance, platform::MAKEINTRESOURCEA(id)))
    platform::SetCursor(cursor);
}

}  // namespace

bool RulerMouseMove(const Rect16& device, Point16 pointer, bool vertical) {
  const RulerAxis axis{vertical ? kVerticalRulerItem : kRulerItem, vertical, device};
  const Rect16 item = axis.Along(device);
  const Point16 point = axis.Along(pointer);
  const RulerReading reading = ReadCurrentRuler(vertical);
  const bool readable = reading.shown && reading.hasFormat;
  const RulerPlace place = readable ? PlaceOf(reading, item, point) : RulerPlace{};
  if (!readable || point.h < place.strip.left || point.h > place.strip.right || point.v < item.top ||
      point.v >= item.bottom) {
    ShowRulerCursor(nullptr, platform::IDC_ARROW);
    return false;
  }
  // The cursor and the status text say what a press there does: each indent
  // marker its own, tab stops and default marks the one of the right margin,
  // free space the kind of tab stop it adds.
  const int16_t kind = CurrentTabKind();
  int32_t text = kHostStrAddTabOfKind + kind;
  uint32_t cursor = kCursorAddTab + uint32_t(kind);
  const uint32_t standing = vertical ? kCursorVerticalOffset : 0;
  if (const IndentHit hit = HitIndent(reading.indents, place.at, place.tolerance); hit != kHitNone) {
    text = kHostStrDragIndent + hit;
    cursor = kCursorIndent + uint32_t(hit);
  } else if (HitTab(reading.tabs.tabs, place.at.position, place.tolerance) != 0) {
    text = kHostStrDragTab;
    cursor = kCursorIndent + uint32_t(kHitRightMargin);
  } else if (HitDefaultMark(reading.interval, reading.tabs.last, place.at,
                            Host().PixelsToDocumentUnits(kDefaultMarkTolerance)) != 0) {
    text = kHostStrDefaultMark;
    cursor = kCursorIndent + uint32_t(kHitRightMargin);
  }
  ShowRulerCursor(ModuleInstance, cursor + standing);
  Host().SetStatusText(ToolString().FromResource(text).Text(), 3, 1);
  return true;
}

namespace {

int32_t MouseDownOn(DialogWindow* window, const RulerAxis& axis, Point16 point, bool doubleClick) {
  int32_t result = 0;
  bool changed = false;
  InUndoGroup(
      [&] {
        const int32_t state = BeginTemporaryTextEdit();
        if (state == 0) {
          Beep();
          result = 1;
          return;
        }
        Host().PrepareTextRulerEdit();
        result = EditAt(window, axis, point, doubleClick);
        changed = result == 0;
        EndTemporaryTextEdit(state);
      },
      kStrUndoTabSettings, kStrRedoTabSettings);
  if (changed) BroadcastTypeChange();
  Host().InvalidateDialogItem(window, axis.item);
  return result;
}

}  // namespace

int32_t RulerMouseDown(DialogWindow* window, const Rect16& item, Point16 point, bool doubleClick) {
  return MouseDownOn(window, RulerAxis{kRulerItem, false, item}, point, doubleClick);
}

int32_t VerticalRulerMouseDown(DialogWindow* window, const Rect16& item, Point16 point, bool doubleClick) {
  return MouseDownOn(window, RulerAxis{kVerticalRulerItem, true, item}, point, doubleClick);
}

}  // namespace lm::fontstyler

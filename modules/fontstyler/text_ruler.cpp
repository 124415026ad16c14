// Reading and drawing the text ruler.
#include "text_ruler.h"

#include <algorithm>

#include "palettekit/lines.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "ruler_place.h"
#include "shell/module_globals.h"
#include "type_tool.h"
#include "vertical_ruler.h"

namespace lm::fontstyler {
namespace {

ObjectRef SelectedTextObject() {
  HostProcs& host = Host();
  if (host.CountSelectedObjects() != 1) return -1;
  const ObjectRef object = host.GetMemberObject(kSelectionObject, 0);
  return host.GetObjectKind(object) == kObjectText ? object : -1;
}

// The ruler of a paragraph: its entry in the paragraph table, else the
// text's own ruler, else a ruler of the default interval.
Ruler ParagraphRuler(const TextRecord& record, int32_t index) {
  Ruler ruler;
  if (index > 0) {
    if (const RulerEntryHeader* entry = Host().GetRulerEntry(record.paragraphs, index)) {
      if (ReadRuler(entry + 1, entry->length, ruler)) return ruler;
    }
  }
  if (record.ruler != nullptr && ReadRuler(record.ruler, Host().GetBlockSize(MemBlock(record.ruler)), ruler))
    return ruler;
  return NewRuler();
}

int32_t Pixels(Fixed distance, Fixed pixel) { return pixel > 0 ? int32_t(int64_t(distance) / pixel) : 0; }

// Markers drawn as the module's bitmaps ANDed onto the ruler, in the item's
// pixels, clipped to the text's strip. Standing, each marker is its
// picture turned on the diagonal (the id plus kStandingPicture).
class GdiRulerCanvas : public RulerCanvas {
 public:
  // `standing`: the layout's x runs down the item and its y across it.
  GdiRulerCanvas(void* dc, bool standing) : dc_(static_cast<platform::HDC>(dc)), standing_(standing) {}
  ~GdiRulerCanvas() override {
    if (saved_ != 0) platform::RestoreDC(dc_, saved_);
  }

  void Face(const Rect16& ruler, const Rect16& strip) override {
    const platform::RECT all = Device(ruler.left, ruler.top, ruler.right, ruler.bottom);
    platform::FillRect(dc_, &all, platform::GetSysColorBrush(platform::COLOR_BTNFACE));
    Line(ruler.left, ruler.bottom - 1, ruler.right, ruler.bottom - 1, kShadow);
    Line(ruler.right - 1, ruler.top, ruler.right - 1, ruler.bottom, kShadow);
    if (strip.right <= strip.left) return;
    platform::RECT text = Device(strip.left - 8, ruler.top + 1, strip.right + 8, ruler.bottom - 1);
    platform::HBRUSH white = platform::CreateSolidBrush(0xFFFFFF);
    platform::FillRect(dc_, &text, white);
    platform::DeleteObject(white);
    platform::DrawEdge(dc_, &text, platform::BDR_SUNKENOUTER, platform::BF_RECT);
    // The markers stay on the text's strip (those at its ends whole).
    saved_ = platform::SaveDC(dc_);
    const platform::RECT clip = Device(strip.left - 6, ruler.top, strip.right + 7, ruler.bottom);
    platform::IntersectClipRect(dc_, clip.left, clip.top, clip.right, clip.bottom);
  }

  void Indent(IndentHit marker, int32_t x, int32_t top, bool mixed) override {
    const int32_t picture = marker == kHitFirstLine    ? kFirstLinePicture
                            : marker == kHitLeftMargin ? kLeftMarginPicture
                                                       : kRightMarginPicture;
    Picture(picture + (mixed ? kMixedPicture : 0), x, top);
  }

  void Tab(int16_t kind, int32_t x, int32_t top, bool mixed) override {
    const int32_t known = kind >= kTabLeft && kind <= kTabComma ? int32_t(kind) : int32_t(kTabLeft);
    Picture(kTabPicture + known + (mixed ? kMixedPicture : 0), x, top);
  }

  void DefaultMark(int32_t x, int32_t top) override { Picture(kDefaultMarkPicture, x, top); }

  void Underline(int32_t x, int32_t top) override { Picture(kUnderlinePicture, x, top); }

 private:
  static constexpr uint32_t kShadow = 0x808080;

  platform::RECT Device(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return standing_ ? platform::RECT{top, left, bottom, right} : platform::RECT{left, top, right, bottom};
  }
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    if (standing_) std::swap(x0, y0), std::swap(x1, y1);
    const palettekit::Rgb rgb{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)};
    palettekit::DrawLineRgb(dc_, Point16{int16_t(y0), int16_t(x0)}, Point16{int16_t(y1), int16_t(x1)}, &rgb, 0);
  }
  // Black ink stays black, white leaves the ruler as it was.
  void Picture(int32_t id, int32_t x, int32_t y) {
    if (standing_) std::swap(x, y);
    Host().DrawBitmapResourceAt(dc_, x, y, ModuleInstance, id + (standing_ ? kStandingPicture : 0), platform::SRCAND);
  }

  platform::HDC dc_;
  bool standing_;
  int saved_ = 0;
};

}  // namespace

TextRecord** EditedText() {
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return nullptr;
  return &context->activeText;
}

int32_t BeginTemporaryTextEdit() {
  HostProcs& host = Host();
  int32_t state = 0;
  if (EditedText() != nullptr) {
    state = 2;
  } else if (const ObjectRef object = SelectedTextObject(); object != -1 && host.SetEditObject(object) == 0) {
    if (TextRecord** text = EditedText()) {
      host.SetTextSelection(0, (*text)->length, text);
      state = 1;
    }
  }
  return state;
}

void EndTemporaryTextEdit(int32_t state) {
  HostProcs& host = Host();
  if (state == 1) {
    host.UpdateTextObject();
  } else if (state == 3) {
    HostContext* context = ModuleHostGlobals->hostContext;
    if (context != nullptr && context->editObject != -1) host.EndEditObject(context->editObject, 0);
  }
}

RulerReading ReadOpenRuler(bool vertical) {
  RulerReading reading;
  TextRecord** text = EditedText();
  if (text == nullptr) return reading;
  HostProcs& host = Host();
  const TextRecord& record = **text;
  // Each direction of text shows on its own ruler only.
  if (((record.flags & kTextVertical) != 0) != vertical) return reading;
  reading.shown = true;
  reading.vertical = vertical;
  reading.object = ModuleHostGlobals->hostContext->editObject;
  reading.start = RulerTextStart(reading.object, vertical);
  reading.length =
      IntToFixed(std::max(0, vertical ? record.rect.bottom - record.rect.top : record.rect.right - record.rect.left));
  if (int32_t* indexes = host.GetSelectedRulerIndexes(text)) {
    const size_t count = host.GetBlockSize(MemBlock(indexes)) / sizeof(int32_t);
    reading.rulerIndexes.assign(indexes, indexes + count);
    host.FreeMemBlock(MemBlock(indexes));
  }
  for (int32_t index : reading.rulerIndexes) reading.paragraphs.push_back(ParagraphRuler(record, index));
  if (!reading.paragraphs.empty()) reading.interval = reading.paragraphs.front().header.tabInterval;
  reading.tabs = MergeTabs(reading.paragraphs);
  ParagraphFormat format{};
  const uint32_t same = host.GetContinuousTextStyle(text, kParaFirstLine | kParaLeftMargin | kParaRightMargin, &format);
  reading.hasFormat = !reading.paragraphs.empty();
  reading.indents = Indents{format.firstLine, format.leftMargin, format.rightMargin};
  reading.indentsMixed[0] = !(same & kParaFirstLine);
  reading.indentsMixed[1] = !(same & kParaLeftMargin);
  reading.indentsMixed[2] = !(same & kParaRightMargin);
  return reading;
}

RulerReading ReadCurrentRuler(bool vertical) {
  const int32_t state = BeginTemporaryTextEdit();
  if (state == 0) return {};
  RulerReading reading = ReadOpenRuler(vertical);
  EndTemporaryTextEdit(state == 1 ? 3 : 0);
  return reading;
}

Rect16 RulerStrip(const RulerReading& reading, const Rect16& ruler, Fixed pixel) {
  Rect16 strip = ruler;
  if (!reading.shown) {
    strip.right = strip.left;
    return strip;
  }
  const int32_t left = std::clamp<int32_t>(ruler.left + reading.start, -30000, 30000);
  const int32_t right = left + Pixels(reading.length, pixel);
  strip.left = int16_t(left);
  strip.right = int16_t(right > 30000 || right < left ? 30000 : right);
  return strip;
}

void LayOutRuler(const RulerReading& reading, const Rect16& ruler, Fixed pixel, int32_t selected, Fixed interval,
                 RulerCanvas& canvas) {
  const Rect16 strip = RulerStrip(reading, ruler, pixel);
  canvas.Face(ruler, strip);
  if (!reading.shown || !reading.hasFormat) return;
  // Each marker's picture by its top left corner: the tall ones stand on
  // the row above the ruler's bottom line, the underline below its top.
  const int32_t tall = ruler.bottom - 13;
  auto underline = [&](int32_t marker, int32_t x) {
    if (marker == selected) canvas.Underline(x, ruler.top + 1);
  };
  const Indents& in = reading.indents;
  const int32_t first = strip.left + Pixels(in.firstLine, pixel);
  const int32_t left = strip.left + Pixels(in.left, pixel);
  // The right margin's stem is its picture's last column.
  const int32_t right = strip.right - Pixels(in.right, pixel) - 6;
  canvas.Indent(kHitFirstLine, first, tall, reading.indentsMixed[0]);
  underline(kHitFirstLine, first);
  canvas.Indent(kHitLeftMargin, left, ruler.bottom - 6, reading.indentsMixed[1]);
  underline(kHitLeftMargin, left);
  canvas.Indent(kHitRightMargin, right, tall, reading.indentsMixed[2]);
  underline(kHitRightMargin, right);
  for (size_t i = 0; i < reading.tabs.tabs.size(); ++i) {
    const TabStop& tab = reading.tabs.tabs[i];
    // The tab marker's stem, its fourth column, stands on the position.
    const int32_t x = strip.left + Pixels(tab.position, pixel) - 3;
    canvas.Tab(tab.kind, x, tall, tab.mark != 0);
    underline(kTabMarker + int32_t(i) + 1, x);
  }
  const Fixed end = Fixed(int64_t(strip.right - 5 - strip.left) * pixel);
  for (Fixed at : DefaultMarks(interval != 0 ? interval : reading.interval, reading.tabs.last, end)) {
    canvas.DefaultMark(strip.left - 2 + Pixels(at, pixel), ruler.bottom - 4);
  }
}

RulerReading DraggedReading(const RulerReading& reading, const RulerDrag& drag) {
  RulerReading shown = reading;
  Indents& in = shown.indents;
  switch (drag.marker) {
    case kHitFirstLine: in.firstLine = drag.position; break;
    case kHitLeftMargin:
      in.firstLine = reading.indents.firstLine + drag.position - reading.indents.left;
      in.left = drag.position;
      break;
    case kHitRightMargin: in.right = reading.length - drag.position; break;
    case kTabMarker: {
      std::vector<TabStop>& tabs = shown.tabs.tabs;
      const auto found =
          std::find_if(tabs.begin(), tabs.end(), [&](const TabStop& tab) { return tab.position == drag.from; });
      if (found == tabs.end()) break;
      TabStop moved = *found;
      tabs.erase(found);
      if (drag.off) break;
      moved.position = drag.position;
      tabs.insert(std::upper_bound(tabs.begin(), tabs.end(), moved,
                                   [](const TabStop& a, const TabStop& b) { return a.position < b.position; }),
                  moved);
      break;
    }
    default: break;
  }
  return shown;
}

namespace {

void DrawRuler(void* dc, const Rect16& ruler, Fixed interval, const RulerDrag* drag, bool standing) {
  if (dc == nullptr || ruler.right <= ruler.left || ruler.bottom <= ruler.top) return;
  const RulerReading read = ReadCurrentRuler(standing);
  const RulerReading reading = drag != nullptr ? DraggedReading(read, *drag) : read;
  auto* target = static_cast<platform::HDC>(dc);
  const int width = ruler.right - ruler.left;
  const int height = ruler.bottom - ruler.top;
  // One strip drawn aside and copied over at once: the ruler never shows half drawn.
  platform::HDC aside = platform::CreateCompatibleDC(target);
  platform::HBITMAP strip = aside != nullptr ? platform::CreateCompatibleBitmap(target, width, height) : nullptr;
  const Fixed pixel = Host().PixelsToDocumentUnits(1);
  if (strip == nullptr) {
    if (aside != nullptr) platform::DeleteDC(aside);
    GdiRulerCanvas canvas(dc, standing);
    const Rect16 along = standing ? Rect16{ruler.left, ruler.top, ruler.right, ruler.bottom} : ruler;
    LayOutRuler(reading, along, pixel, Module().rulerSelected, interval, canvas);
    return;
  }
  platform::HGDIOBJ old = platform::SelectObject(aside, strip);
  {
    GdiRulerCanvas canvas(aside, standing);
    const Rect16 along =
        standing ? Rect16{0, 0, int16_t(width), int16_t(height)} : Rect16{0, 0, int16_t(height), int16_t(width)};
    LayOutRuler(reading, along, pixel, Module().rulerSelected, interval, canvas);
  }
  platform::BitBlt(target, ruler.left, ruler.top, width, height, aside, 0, 0, platform::SRCCOPY);
  platform::SelectObject(aside, old);
  platform::DeleteObject(strip);
  platform::DeleteDC(aside);
}

}  // namespace

void DrawHorizontalRuler(void* dc, const Rect16& ruler, Fixed interval, const RulerDrag* drag) {
  DrawRuler(dc, ruler, interval, drag, false);
}

void DrawVerticalRuler(void* dc, const Rect16& ruler, Fixed interval, const RulerDrag* drag) {
  DrawRuler(dc, ruler, interval, drag, true);
}

bool RefreshRulers(DialogWindow* palette, bool force) {
  TypeToolData* data = Module().data;
  if (palette == nullptr || data == nullptr || data->rulerRefreshGuard != 0) return false;
  // Reading may open the selected text for the moment; what that tells is not news.
  data->rulerRefreshGuard = 1;
  DialogWindow* standing = VerticalRulerWindow();
  RulerReading reading = ReadCurrentRuler();
  if (!reading.shown && standing != nullptr) reading = ReadCurrentRuler(true);
  data->rulerRefreshGuard = 0;
  FixedRect rect{};
  if (reading.shown) Host().GetObjectBounds(reading.object, &rect);
  // The merged list stands for the paragraphs' rulers.
  Ruler shown;
  if (!reading.paragraphs.empty()) shown.header = reading.paragraphs.front().header;
  shown.tabs = reading.tabs.tabs;
  RulerSnapshot& before = Module().rulerShown;
  // A mixed list is merged anew each time, so it repaints every time.
  if (reading.tabs.mixed) before.view = -1;
  const RulerSnapshot now =
      TakeSnapshot(0, reading.shown && !reading.paragraphs.empty() ? &shown : nullptr, rect, reading.indents);
  const bool changed = SnapshotDiffers(before, now);
  before = now;
  if (standing != nullptr && changed) Host().InvalidateDialogItem(standing, kVerticalRulerItem);
  if (!changed && !force) return false;
  Host().InvalidateDialogItem(palette, kRulerItem);
  return true;
}

void BroadcastTypeChange() {
  Module().rulerShown.view = -1;
  TypeToolData* data = Module().data;
  const uint8_t before = data != nullptr ? data->rulerRefreshGuard : 0;
  if (data != nullptr) data->rulerRefreshGuard = 1;
  Host().BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
  if (data != nullptr) data->rulerRefreshGuard = before;
}

}  // namespace lm::fontstyler

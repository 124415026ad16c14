// Undo items and lists of the paint suites. A list joins the host's history
// as one step when its first item joins it; undoing the step takes its
// items back in reverse order, dropping it frees them. An item or list that
// is disposed before is freed at once, and with a list go its items, so no
// path leaves one behind. Also the channels palette's suite, which only
// keeps what modules tell it.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_color.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/painting.h"
#include "host/render.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/undo.h"

namespace lm::host {
namespace {

// One list in the history.
class ListStep final : public UndoState {
 public:
  ListStep(Painting& painting, const void* list) : painting_(painting), list_(list) {}
  void Undo() override { Walk(kPaintUndoUndo); }
  void Redo() override { Walk(kPaintUndoRedo); }
  void Discard(bool changeInEffect) override {
    Painting::List* list = painting_.FindList(list_);
    if (list == nullptr) return;
    for (Painting::Item* item : list->items) {
      painting_.CallItem(*item, changeInEffect ? kPaintUndoFreeDone : kPaintUndoFreeUndone);
      item->inList = false;
      painting_.Dispose(item->data.get());
    }
    list->items.clear();
    painting_.Dispose(const_cast<void*>(list_));
  }

 private:
  void Walk(uint32_t code) {
    Painting::List* list = painting_.FindList(list_);
    if (list == nullptr) return;
    if (code == kPaintUndoUndo) {
      for (auto it = list->items.rbegin(); it != list->items.rend(); ++it) painting_.CallItem(**it, code);
    } else {
      for (Painting::Item* item : list->items) painting_.CallItem(*item, code);
    }
  }
  Painting& painting_;
  const void* list_;
};

// A change the session records itself (a float, a fill, a paint run, a
// tool's own change with its record, which goes with the step). When only
// the state before holds pixels, undo and redo trade those planes' tiles
// with the image's: the history takes a step back only from the state the
// step left, so what the image holds then is the state after.
class SnapshotStep final : public UndoState {
 public:
  SnapshotStep(Painting& painting, PaintSnapshot before, PaintSnapshot after, std::unique_ptr<uint8_t[]> kept)
      : painting_(painting),
        before_(std::move(before)),
        after_(std::move(after)),
        kept_(std::move(kept)),
        trades_(after_.planes.empty() && !before_.planes.empty()) {}
  ~SnapshotStep() override {
    painting_.Free(before_);
    painting_.Free(after_);
  }
  void Undo() override { Put(before_); }
  void Redo() override { Put(after_); }
  void Discard(bool) override {}

 private:
  void Put(const PaintSnapshot& state) {
    if (trades_) painting_.TradePlanes(before_.planes);
    painting_.Restore(state, !trades_);
  }

  Painting& painting_;
  PaintSnapshot before_, after_;
  std::unique_ptr<uint8_t[]> kept_;
  bool trades_;
};

// The host's own items: the session's state before and after the change.
uint8_t SelectionUndoProc(PaintUndoItem* data, void*, uint32_t code) {
  Painting& painting = CurrentPainting();
  Painting::Item* item = painting.FindItem(data);
  if (item == nullptr || !item->filled) return 0;
  if (code == kPaintUndoUndo) painting.Restore(item->before);
  if (code == kPaintUndoRedo) painting.Restore(item->after);
  return 1;
}

int32_t NewUndoList(PaintUndoList** out) { return out ? CurrentPainting().NewList(out) : kPaintBadRequest; }
void DisposeUndoList(PaintUndoList* list) {
  if (CurrentPainting().FindList(list)) CurrentPainting().Dispose(list);
}
int32_t AddUndoItem(PaintUndoList* list, PaintUndoItem* item) { return CurrentPainting().AddToList(list, item); }
int32_t NewUndoItem(PaintUndoProc proc, uint32_t size, PaintUndoItem** out) {
  return out ? CurrentPainting().NewItem(proc, size, out) : kPaintBadRequest;
}
void DisposeUndoItem(void* itemOrList) { CurrentPainting().Dispose(itemOrList); }

int32_t CombineSelectionTile(const SelectionCombineRecord* record, int32_t tile) {
  Images& images = CurrentHost().images();
  if (record == nullptr) return kPaintBadRequest;
  Channel* source = images.FindChannel(record->source);
  Channel* result = images.FindChannel(record->result);
  Channel* selection = record->selection ? images.FindChannel(record->selection) : nullptr;
  if (source == nullptr || result == nullptr || (record->selection != nullptr && selection == nullptr) ||
      source->depth() != 8 || result->depth() != 8 || result->rows() != source->rows() ||
      result->columns() != source->columns() ||
      (selection && (selection->rows() != source->rows() || selection->columns() != source->columns())) ||
      !source->ValidTile(tile) || (record->operation < 1 || record->operation > 3)) {
    return kPaintBadRequest;
  }
  const Rect32 r = source->TileRect(tile);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      uint8_t s = source->Get(y, x);
      if (record->invert) s = uint8_t(255 - s);
      const uint8_t o = selection ? selection->Get(y, x) : 0;
      const uint8_t v = record->operation == 1 ? s : record->operation == 3 ? std::max(o, s) : std::min(o, s);
      result->Set(y, x, v);
    }
  }
  return 0;
}

void SetTracking(int32_t tracking) { CurrentPainting().SetTracking(tracking != 0); }

int32_t AddToolShortcut(PaletteTool* tool, char key) {
  if (tool == nullptr || key == 0) return kPaintBadRequest;
  CurrentPainting().AddShortcut(tool, key);
  return 0;
}

uint8_t IsPenPressureAvailable() { return CurrentPainting().host().ui().penPressure() ? 1 : 0; }
uint8_t IsTrackingButtonDown() { return CurrentPainting().ButtonHeld() ? 1 : 0; }

uint8_t GetMouseEvent(PaintMouseEvent* event) {
  if (event == nullptr) return 0;
  const std::optional<PointerSample> sample = CurrentPainting().NextSample();
  if (!sample) return 0;
  event->v = DoubleToFixed(sample->v);
  event->h = DoubleToFixed(sample->h);
  event->windowPoint = {int16_t(sample->v), int16_t(sample->h)};
  return 1;
}

int32_t DrawPixelMap(void* target, const PixelMap* map, const Point16* where, const uint8_t* colorTable) {
  const bool lab = map != nullptr && map->imageMode == kModeLab;
  if (map == nullptr || where == nullptr || map->baseAddr == nullptr ||
      ((map->imageMode < kModeBitmap || map->imageMode > kModeCMYK) && !lab)) {
    return kImageBadArgument;
  }
  const int64_t rows = int64_t(map->bounds.bottom) - map->bounds.top;
  const int64_t columns = int64_t(map->bounds.right) - map->bounds.left;
  if (rows <= 0 || columns <= 0 || rows > 32767 || columns > 32767) return kImageBadArgument;
  // Rows and pixels must not overlap their neighbours.
  const int64_t planes = map->imageMode == kModeCMYK ? 4 : map->imageMode == kModeRGB || lab ? 3 : 1;
  const int64_t rowNeeded = map->imageMode == kModeBitmap ? (columns + 7) / 8 : columns * map->colBytes;
  if (map->rowBytes < rowNeeded || (map->imageMode != kModeBitmap && map->colBytes < 1) ||
      (planes > 1 && map->planeBytes < 1)) {
    return kImageBadArgument;
  }
  // A Lab map is shown through its colours: each pixel made RGB first.
  std::vector<uint8_t> converted;
  if (lab) {
    converted.resize(size_t(rows * columns * 3));
    const auto* base = static_cast<const uint8_t*>(map->baseAddr);
    for (int64_t y = 0; y < rows; ++y) {
      for (int64_t x = 0; x < columns; ++x) {
        const uint8_t* pixel = base + y * map->rowBytes + x * map->colBytes;
        const uint8_t in[3] = {pixel[0], pixel[map->planeBytes], pixel[2 * map->planeBytes]};
        LabToRgb(in, &converted[size_t((y * columns + x) * 3)]);
      }
    }
  }
  const PixelMapRecord record{0,
                              0,
                              0,
                              int32_t(rows),
                              int32_t(columns),
                              lab ? int32_t(kModeRGB) : map->imageMode,
                              lab ? int32_t(columns * 3) : map->rowBytes,
                              lab ? 3 : map->colBytes,
                              lab ? 1 : map->planeBytes,
                              lab ? converted.data() : static_cast<const uint8_t*>(map->baseAddr),
                              {}};
  const std::vector<uint8_t> rgba = PixelMapToRgba(record, colorTable, nullptr);
  return BlendPixelsOntoDC(target, where->v, where->h, int32_t(rows), int32_t(columns), rgba.data());
}

// The channels palette: one model, the session's.
ChannelPalette* GetPalette() { return reinterpret_cast<ChannelPalette*>(&CurrentPainting()); }
bool IsPalette(ChannelPalette* palette) { return palette == GetPalette(); }
void Refresh(ChannelPalette* palette) {
  if (IsPalette(palette)) CurrentPainting().NotePalette("refresh");
}
void ChannelAdded(ChannelPalette* palette, int32_t index) {
  if (IsPalette(palette)) CurrentPainting().NotePalette("added " + std::to_string(index));
}
void ChannelRemoved(ChannelPalette* palette, int32_t index) {
  if (IsPalette(palette)) CurrentPainting().NotePalette("removed " + std::to_string(index));
}
void ShowChannel(ChannelPalette* palette, int32_t index) {
  if (IsPalette(palette)) CurrentPainting().NotePalette("shown " + std::to_string(index));
}

}  // namespace

void FillChanPalSuite(ChanPalSuite& suite) {
  suite.GetPalette = &GetPalette;
  suite.Refresh = &Refresh;
  suite.ChannelAdded = &ChannelAdded;
  suite.ChannelRemoved = &ChannelRemoved;
  suite.ShowChannel = &ShowChannel;
}

void FillUtilsSuite(PaintUtilsSuite& suite) {
  suite.NewUndoList = &NewUndoList;
  suite.DisposeUndoList = &DisposeUndoList;
  suite.AddUndoItem = &AddUndoItem;
  suite.NewUndoItem = &NewUndoItem;
  suite.DisposeUndoItem = &DisposeUndoItem;
  suite.selectionUndoProc = &SelectionUndoProc;
  suite.CombineSelectionTile = &CombineSelectionTile;
  suite.SetTracking = &SetTracking;
  suite.AddToolShortcut = &AddToolShortcut;
  suite.GetMouseEvent = &GetMouseEvent;
  suite.DrawPixelMap = &DrawPixelMap;
  suite.IsPenPressureAvailable = &IsPenPressureAvailable;
  suite.IsTrackingButtonDown = &IsTrackingButtonDown;
}

// Items hold at most this much of a module's data.
constexpr uint32_t kMaxItemSize = 1u << 20;

int32_t Painting::NewItem(PaintUndoProc proc, uint32_t size, PaintUndoItem** out) {
  *out = nullptr;
  if (proc == nullptr || size == 0 || size > kMaxItemSize) return kPaintBadRequest;
  if (proc == utils_.selectionUndoProc && size != kSelectionUndoItemSize) return kPaintBadRequest;
  auto item = std::make_unique<Item>();
  item->data.reset(new (std::nothrow) uint8_t[size]());
  if (!item->data) return kResultOutOfMemory;
  item->proc = proc;
  item->size = size;
  item->owner = host_.memory().CurrentOwner();
  item->toolId = proc == utils_.selectionUndoProc ? int16_t(-1) : host_.tools().caller();
  *out = item->data.get();
  items_.emplace(*out, std::move(item));
  return 0;
}

Painting::Item* Painting::FindItem(const void* data) const {
  auto it = items_.find(data);
  return it == items_.end() ? nullptr : it->second.get();
}

Painting::List* Painting::FindList(const void* list) const {
  auto it = lists_.find(list);
  return it == lists_.end() ? nullptr : it->second.get();
}

PaintUndoItem* Painting::NewHostItem() {
  PaintUndoItem* item = nullptr;
  NewItem(utils_.selectionUndoProc, kSelectionUndoItemSize, &item);
  return item;
}

void Painting::FillItem(PaintUndoItem* data, PaintSnapshot before, PaintSnapshot after) {
  Item* item = FindItem(data);
  if (item == nullptr) {
    Free(before);
    Free(after);
    return;
  }
  Free(item->before);
  Free(item->after);
  item->before = std::move(before);
  item->after = std::move(after);
  item->filled = true;
}

int32_t Painting::NewList(PaintUndoList** out) {
  auto list = std::make_unique<List>();
  // The list's address is its own record: nothing else is ever at it.
  *out = reinterpret_cast<PaintUndoList*>(list.get());
  lists_.emplace(*out, std::move(list));
  return 0;
}

int32_t Painting::AddToList(PaintUndoList* handle, PaintUndoItem* data) {
  List* list = FindList(handle);
  Item* item = FindItem(data);
  if (list == nullptr || item == nullptr || item->inList) return kPaintBadRequest;
  // A host item that no change filled has nothing to take back.
  if (item->proc == utils_.selectionUndoProc && !item->filled) return kPaintBadRequest;
  list->items.push_back(item);
  item->inList = true;
  if (!list->posted) {
    list->posted = true;
    host_.undo().AddState(std::make_unique<ListStep>(*this, handle));
  }
  return 0;
}

void Painting::Dispose(void* target) {
  if (List* list = FindList(target)) {
    // A list in the history goes with its step; one that never got there
    // takes its items with it.
    std::vector<Item*> items = std::move(list->items);
    lists_.erase(target);
    for (Item* item : items) {
      CallItem(*item, kPaintUndoFreeDone);
      item->inList = false;
      Dispose(item->data.get());
    }
    return;
  }
  Item* item = FindItem(target);
  if (item == nullptr || item->inList) return;
  Free(item->before);
  Free(item->after);
  items_.erase(target);
}

void Painting::CallItem(Item& item, uint32_t code) {
  if (item.toolId < 0) {
    item.proc(item.data.get(), nullptr, code);
    return;
  }
  Tools::CallerScope scope(host_.tools(), item.toolId);
  item.proc(item.data.get(), nullptr, code);
}

int32_t Painting::PostStep(PaintSnapshot before, PaintSnapshot after, std::unique_ptr<uint8_t[]> kept) {
  return host_.undo().AddState(
      std::make_unique<SnapshotStep>(*this, std::move(before), std::move(after), std::move(kept)));
}

}  // namespace lm::host

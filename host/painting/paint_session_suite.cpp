// "QZX LM PESession Suite": the members modules call on the session of the
// image being edited. Each checks that it is given the live session's image.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/painting.h"
#include "host/ui.h"
#include "host/ui_status.h"

namespace lm::host {
namespace {

ImageRecord* Record(const ImageDoc* image) { return CurrentPainting().Record(image); }

int32_t GetChannelCount(const ImageDoc* image) {
  const Images::Document* document = CurrentHost().images().FindImage(image);
  return document == nullptr ? 0 : document->record.channelCount;
}

void BeginProgress(ImageDoc* image, const char* text) {
  if (Record(image)) CurrentHost().ui().status().Begin(text ? text : "", 0.0);
}
void UpdateProgress(ImageDoc* image, int32_t done, int32_t total) {
  if (Record(image)) CurrentHost().ui().status().Set(done, total);
}
int32_t TestAbort(ImageDoc* image) {
  if (!Record(image)) return kImageBadArgument;
  return CurrentHost().ui().status().cancelled() ? kResultCancelled : 0;
}
void EndProgress(ImageDoc* image) {
  if (Record(image)) CurrentHost().ui().status().End();
}
void ReportError(ImageDoc* image, int16_t status, const char* action) {
  if (!Record(image) || status == 0 || status == kResultCancelled) return;
  CurrentPainting().Report("could not " + std::string(action ? action : "do that") + ": " + std::to_string(status));
}

int32_t FloatSelection(ImageDoc* image, int32_t copy) {
  return Record(image) ? CurrentPainting().Float(copy != 0, nullptr) : kImageBadArgument;
}
int32_t DefloatSelection(ImageDoc* image, PaintUndoItem** item) {
  return Record(image) ? CurrentPainting().Defloat(item) : kImageBadArgument;
}
int32_t MoveFloatingSelection(ImageDoc* image, int32_t dv, int32_t dh) {
  return Record(image) ? CurrentPainting().MoveFloat(dv, dh) : kImageBadArgument;
}
void NoteFloatForTransform(ImageDoc* image) {
  if (Record(image)) CurrentPainting().NoteFloatForTransform();
}

int32_t CopySelectionToImageDoc(ImageDoc* image, ImageDoc** out) {
  ImageRecord* record = Record(image);
  if (out) *out = nullptr;
  if (record == nullptr || out == nullptr) return kImageBadArgument;
  const Rect16 b =
      record->selectionMask ? record->selectionBounds : Rect16{0, 0, int16_t(image->height), int16_t(image->width)};
  ImageDocService& docs = *CurrentHost().services().imageDoc;
  ImageDoc* copy = nullptr;
  const int32_t status = docs.NewImageDoc(image->mode, b.bottom - b.top, b.right - b.left, &copy);
  if (status != 0) return status;
  // The copy keeps the image's resolution, and so its size on the page.
  copy->horizontalResolution = image->horizontalResolution;
  copy->verticalResolution = image->verticalResolution;
  copy->resolution = image->resolution;
  // A shaped selection (any pixel within its bounds selected less than
  // fully) stays with the copy as its pending mask: the pixels are copied as
  // they are wherever they are selected at all, and the coverage is what an
  // object made from the copy is masked by. A plain rectangle has nothing to
  // mask. Without a mask to carry them (no room for one), partly selected
  // pixels are laid over white instead.
  const Channel* selection = record->selectionMask;
  std::vector<uint8_t> coverage;
  if (selection != nullptr) {
    bool shaped = false;
    for (int32_t y = b.top; y < b.bottom && !shaped; ++y) {
      for (int32_t x = b.left; x < b.right && !shaped; ++x) shaped = selection->Get(y, x) != 255;
    }
    if (shaped) {
      try {
        coverage.resize(size_t(b.bottom - b.top) * size_t(b.right - b.left));
      } catch (const std::bad_alloc&) {
        coverage.clear();
      }
      size_t at = 0;
      for (int32_t y = b.top; y < b.bottom && !coverage.empty(); ++y) {
        for (int32_t x = b.left; x < b.right; ++x) coverage[at++] = selection->Get(y, x);
      }
    }
  }
  const bool masked = !coverage.empty();
  for (int16_t c = 0; c < record->colorChannels; ++c) {
    Channel& to = *copy->channels[c].channel;
    const Channel& from = *image->channels[c].channel;
    for (int32_t y = b.top; y < b.bottom; ++y) {
      for (int32_t x = b.left; x < b.right; ++x) {
        const uint8_t m = selection ? selection->Get(y, x) : 255;
        const uint8_t v = from.Get(y, x);
        to.Set(y - b.top, x - b.left, masked ? (m == 0 ? 255 : v) : uint8_t((v * m + 255 * (255 - m) + 127) / 255));
      }
    }
  }
  if (masked) CurrentHost().images().FindImage(copy)->pendingMask = std::move(coverage);
  *out = copy;
  return 0;
}

int16_t GetPendingMaskFlag(const ImageDoc* image) {
  const Images::Document* document = CurrentHost().images().FindImage(image);
  return document != nullptr && !document->pendingMask.empty() ? 1 : 0;
}

void ClearPendingMaskFlag(ImageDoc* image) {
  if (Images::Document* document = CurrentHost().images().FindImage(image)) {
    document->pendingMask.clear();
    document->pendingMask.shrink_to_fit();
  }
}

int32_t MakePendingMask(ImageDoc* image, ImageDoc** mask) {
  if (mask == nullptr) return kImageBadArgument;
  *mask = nullptr;
  const Images::Document* document = CurrentHost().images().FindImage(image);
  if (document == nullptr) return kImageBadArgument;
  const std::vector<uint8_t>& coverage = document->pendingMask;
  if (coverage.empty() || coverage.size() != size_t(image->height) * size_t(image->width)) return kPaintNoSelection;
  ImageDocService& docs = *CurrentHost().services().imageDoc;
  ImageDoc* made = nullptr;
  if (const int32_t status = docs.NewImageDoc(kModeGray, image->height, image->width, &made)) return status;
  made->horizontalResolution = image->horizontalResolution;
  made->verticalResolution = image->verticalResolution;
  made->resolution = image->resolution;
  Channel& to = *made->channels[0].channel;
  size_t at = 0;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) to.Set(y, x, coverage[at++]);
  }
  *mask = made;
  return 0;
}

int32_t SettleFloatingSelection(ImageDoc* image, PaintUndoItem** item) {
  ImageRecord* record = Record(image);
  if (item) *item = nullptr;
  if (record == nullptr) return kImageBadArgument;
  return record->floating ? CurrentPainting().Defloat(item) : 0;
}

uint8_t IsSelectionAvailable(const ImageDoc* image) {
  const ImageRecord* record = Record(image);
  return record && (record->selectionMask != nullptr || record->floating) ? 1 : 0;
}
uint8_t IsSelectionFloating(const ImageDoc* image) {
  const ImageRecord* record = Record(image);
  return record && record->floating ? 1 : 0;
}
Channel* GetSelectionMask(const ImageDoc* image) {
  const ImageRecord* record = Record(image);
  return record ? record->selectionMask : nullptr;
}
int32_t GetSelectionBounds(const ImageDoc* image, Rect16* bounds) {
  const ImageRecord* record = Record(image);
  if (record == nullptr || bounds == nullptr) return kImageBadArgument;
  *bounds = record->selectionBounds;
  return 0;
}

int32_t SetSelectionMask(ImageDoc* image, PaintUndoItem* item, Channel* mask, const Rect16*, int32_t, int32_t) {
  return Record(image) ? CurrentPainting().InstallSelection(mask, item) : kImageBadArgument;
}

// A new host-owned mask of the image's size filled by `value(row, column)`.
template <typename Value>
Channel* NewMask(const ImageDoc* image, Value value) {
  Memory::OwnerScope host(CurrentHost().memory(), Memory::kHostOwner);
  Channel* mask = CurrentHost().images().NewChannel(image->height, image->width, 8);
  if (mask == nullptr) return nullptr;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      if (const uint8_t v = value(y, x); v != 0) mask->Set(y, x, v);
    }
  }
  return mask;
}

int32_t Install(Channel* mask, PaintUndoItem* item) {
  if (mask == nullptr) return kResultOutOfMemory;
  const int32_t status = CurrentPainting().InstallSelection(mask, item);
  if (status != 0) CurrentHost().images().DisposeChannel(mask);
  return status;
}

// A change that makes its own item: the item is the caller's on success and
// gone on failure.
template <typename Value>
int32_t ChangeWithItem(ImageDoc* image, PaintUndoItem** out, Value value) {
  if (out) *out = nullptr;
  if (!Record(image)) return kImageBadArgument;
  PaintUndoItem* item = out ? CurrentPainting().NewHostItem() : nullptr;
  if (out && item == nullptr) return kResultOutOfMemory;
  const int32_t status = Install(NewMask(image, value), item);
  if (status != 0) {
    CurrentPainting().Dispose(item);
    return status;
  }
  if (out) *out = item;
  return 0;
}

int32_t SelectRect(ImageDoc* image, PaintUndoItem* item, const Rect16* rect) {
  if (!Record(image) || rect == nullptr) return kImageBadArgument;
  const Rect16 r = *rect;
  return Install(NewMask(image,
                         [&](int32_t y, int32_t x) -> uint8_t {
                           return y >= r.top && y < r.bottom && x >= r.left && x < r.right ? 255 : 0;
                         }),
                 item);
}
int32_t SelectAll(ImageDoc* image, PaintUndoItem** item) {
  return ChangeWithItem(image, item, [](int32_t, int32_t) -> uint8_t { return 255; });
}
int32_t SelectNone(ImageDoc* image, PaintUndoItem** item) {
  return ChangeWithItem(image, item, [](int32_t, int32_t) -> uint8_t { return 0; });
}
int32_t InvertSelection(ImageDoc* image, PaintUndoItem** item) {
  const ImageRecord* record = Record(image);
  if (record == nullptr) return kImageBadArgument;
  const Channel* old = record->selectionMask;
  return ChangeWithItem(image, item,
                        [&](int32_t y, int32_t x) -> uint8_t { return uint8_t(255 - (old ? old->Get(y, x) : 0)); });
}

int32_t FillSelection(ImageDoc* image, PaintPlugIn* fill, int32_t, int32_t, int32_t) {
  if (!Record(image)) return kImageBadArgument;
  CurrentPainting().NoteFill(fill);
  if (fill != nullptr) return CurrentPainting().Run(image, fill, nullptr);
  return CurrentPainting().FillSelection(nullptr);
}

int32_t GetEditedObject(const ImageDoc* image) { return Record(image) ? CurrentPainting().currentObject() : 0; }
int32_t GetEditingFlags(const ImageDoc* image, PaintEditingFlags* out) {
  if (!Record(image) || out == nullptr) return kImageBadArgument;
  *out = CurrentPainting().editingFlags();
  return 0;
}

// The host's commands on the current session: the selection into a new
// channel, and the last extra channel back into the selection.
void SaveSelection() {
  ImageDoc* image = CurrentPainting().current();
  const ImageRecord* record = Record(image);
  if (record == nullptr || record->selectionMask == nullptr) return;
  Channel* copy = nullptr;
  if (CurrentHost().services().imageDoc->AddChannel(image, &copy) != 0 || copy == nullptr) return;
  for (int32_t t = 1; t <= copy->TileCount(); ++t) copy->CopyTileFrom(*record->selectionMask, t);
}
void LoadSelection() {
  ImageDoc* image = CurrentPainting().current();
  const ImageRecord* record = Record(image);
  if (record == nullptr || image->channelCount <= record->colorChannels) return;
  const Channel* saved = image->channels[image->channelCount - 1].channel;
  Channel* mask = CurrentPainting().Copy(*saved);
  if (mask == nullptr) return;
  PaintUndoItem* item = CurrentPainting().NewHostItem();
  PaintUndoList* list = nullptr;
  CurrentPainting().NewList(&list);
  if (Install(mask, item) == 0) {
    CurrentPainting().AddToList(list, item);
  } else {
    CurrentPainting().Dispose(list);
    CurrentPainting().Dispose(item);
  }
}

void UpdateSelectionDisplay(ImageDoc* image) {
  if (Record(image)) CurrentPainting().NoteRefresh();
}
void HideSelectionEdges(ImageDoc* image) {
  if (ImageRecord* record = Record(image)) record->edgesShown = 0;
}
void ToggleSelectionEdges(ImageDoc* image) {
  if (ImageRecord* record = Record(image)) record->edgesShown = record->edgesShown ? 0 : 1;
}
void RefreshView(ImageDoc* image) {
  if (Record(image)) CurrentPainting().NoteRefresh();
}
void InvalidateImageRect(ImageDoc* image, const Rect16*) {
  if (Record(image)) CurrentPainting().NoteRefresh();
}

int32_t CountChannels(const ImageDoc* image) { return Record(image) ? image->channelCount : 0; }
Channel* GetChannel(const ImageDoc* image, int32_t index) {
  if (!Record(image) || index < 0 || index >= image->channelCount) return nullptr;
  return image->channels[index].channel;
}
void ChannelListChanged(ImageDoc* image) { RefreshView(image); }
void ChannelDisplayChanged(ImageDoc* image) { RefreshView(image); }

void WindowPointToImage(const ImageDoc* image, const Point16* window, FixedPoint* out) {
  const ImageRecord* record = Record(image);
  if (record == nullptr || window == nullptr || out == nullptr) return;
  double h = 0, v = 0;
  ApplyViewMatrix(record->windowToImage, window->h, window->v, &h, &v);
  *out = {DoubleToFixed(v), DoubleToFixed(h)};
}
void ImageToWindowPoint(const ImageDoc* image, const FixedPoint* point, Point16* out) {
  const ImageRecord* record = Record(image);
  if (record == nullptr || point == nullptr || out == nullptr) return;
  double h = 0, v = 0;
  ApplyViewMatrix(record->viewMatrix, FixedToDouble(point->h), FixedToDouble(point->v), &h, &v);
  *out = {int16_t(std::clamp(std::floor(v), -32768.0, 32767.0)), int16_t(std::clamp(std::floor(h), -32768.0, 32767.0))};
}

uint8_t TrackPoint(ImageDoc* image, Point16* window, int32_t*) {
  if (!Record(image) || window == nullptr) return 0;
  Painting& painting = CurrentPainting();
  const std::optional<PointerSample> sample = painting.NextSample();
  // With the button up the pointer goes where the user moves it next.
  if (!sample) painting.PollAfterRelease();
  if (const std::optional<Point16> at = painting.PointerWindowPoint(); at) *window = *at;
  return sample ? 1 : 0;
}
uint8_t GetAutoScroll(ImageDoc* image, const Point16* window, int32_t* dv, int32_t* dh) {
  const ImageRecord* record = Record(image);
  if (record == nullptr || window == nullptr || dv == nullptr || dh == nullptr) return 0;
  *dv = window->v < 0 ? window->v : window->v >= record->rows ? window->v - record->rows + 1 : 0;
  *dh = window->h < 0 ? window->h : window->h >= record->columns ? window->h - record->columns + 1 : 0;
  return *dv != 0 || *dh != 0 ? 1 : 0;
}
void ScrollView(ImageDoc* image, int32_t dv, int32_t dh) {
  ImageRecord* record = Record(image);
  if (record == nullptr) return;
  record->viewMatrix[2][0] -= dh;
  record->viewMatrix[2][1] -= dv;
  record->windowToImage[2][0] += dh;
  record->windowToImage[2][1] += dv;
}

int16_t RunPaintFilter(ImageDoc* image, PaintPlugIn* plugIn, void* data, int32_t, int32_t) {
  return CurrentPainting().Run(image, plugIn, data);
}

}  // namespace

void FillSessionSuite(PESessionSuite& s) {
  s.GetChannelCount = &GetChannelCount;
  s.BeginProgress = &BeginProgress;
  s.UpdateProgress = &UpdateProgress;
  s.TestAbort = &TestAbort;
  s.EndProgress = &EndProgress;
  s.ReportError = &ReportError;
  s.FloatSelection = &FloatSelection;
  s.DefloatSelection = &DefloatSelection;
  s.SettleFloatingSelection = &SettleFloatingSelection;
  s.MoveFloatingSelection = &MoveFloatingSelection;
  s.NoteFloatForTransform = &NoteFloatForTransform;
  s.CopySelectionToImageDoc = &CopySelectionToImageDoc;
  s.IsSelectionAvailable = &IsSelectionAvailable;
  s.IsSelectionFloating = &IsSelectionFloating;
  s.GetSelectionMask = &GetSelectionMask;
  s.GetSelectionBounds = &GetSelectionBounds;
  s.SetSelectionMask = &SetSelectionMask;
  s.SelectRect = &SelectRect;
  s.SelectAll = &SelectAll;
  s.SelectNone = &SelectNone;
  s.InvertSelection = &InvertSelection;
  s.FillSelection = &FillSelection;
  s.LoadSelection = &LoadSelection;
  s.SaveSelection = &SaveSelection;
  s.UpdateSelectionDisplay = &UpdateSelectionDisplay;
  s.HideSelectionEdges = &HideSelectionEdges;
  s.ToggleSelectionEdges = &ToggleSelectionEdges;
  s.RefreshView = &RefreshView;
  s.InvalidateImageRect = &InvalidateImageRect;
  s.CountChannels = &CountChannels;
  s.GetChannel = &GetChannel;
  s.ChannelListChanged = &ChannelListChanged;
  s.ChannelDisplayChanged = &ChannelDisplayChanged;
  s.WindowPointToImage = &WindowPointToImage;
  s.ImageToWindowPoint = &ImageToWindowPoint;
  s.TrackPoint = &TrackPoint;
  s.GetAutoScroll = &GetAutoScroll;
  s.ScrollView = &ScrollView;
  s.RunPaintFilter = &RunPaintFilter;
  s.GetEditedObject = &GetEditedObject;
  s.GetEditingFlags = &GetEditingFlags;
  s.GetPendingMaskFlag = &GetPendingMaskFlag;
  s.ClearPendingMaskFlag = &ClearPendingMaskFlag;
  s.MakePendingMask = &MakePendingMask;
  FillSessionCommands(s);
  FillSessionStatus(s);
}

}  // namespace lm::host

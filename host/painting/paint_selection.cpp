// The session's selection and floating selection: installing a new mask,
// lifting the selected pixels into a floating selection and putting them
// down, filling, and the snapshots their undo items keep.
#include <algorithm>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/painting.h"

namespace lm::host {
namespace {

bool SelectionEmpty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

uint8_t SelectionMix(uint8_t under, uint8_t over, uint32_t coverage) {
  return uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
}

}  // namespace

Channel* Painting::Copy(const Channel& channel) const {
  Memory::OwnerScope host(host_.memory(), Memory::kHostOwner);
  Channel* copy = host_.images().NewChannel(channel.rows(), channel.columns(), channel.depth());
  if (copy == nullptr) return nullptr;
  for (int32_t t = 1; t <= channel.TileCount(); ++t) copy->CopyTileFrom(channel, t);
  return copy;
}

Rect16 Painting::MaskBounds(const Channel& mask) {
  int32_t top = mask.rows(), left = mask.columns(), bottom = 0, right = 0;
  for (int32_t t = 1; t <= mask.TileCount(); ++t) {
    const int32_t state = mask.TileState(t);
    if (state == kTileEmpty || state == 0) continue;
    const Rect32 r = mask.TileRect(t);
    if (state != kTileVarying) {
      top = std::min(top, r.top), left = std::min(left, r.left);
      bottom = std::max(bottom, r.bottom), right = std::max(right, r.right);
      continue;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        if (mask.Get(y, x) == 0) continue;
        top = std::min(top, y), left = std::min(left, x);
        bottom = std::max(bottom, y + 1), right = std::max(right, x + 1);
      }
    }
  }
  if (top >= bottom || left >= right) return {};
  return {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

PaintSnapshot Painting::Take(bool pixels) const {
  PaintSnapshot snapshot;
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (record == nullptr) return snapshot;
  if (pixels) {
    for (int16_t c = 0; c < image->channelCount; ++c) snapshot.planes.push_back(Copy(*image->channels[c].channel));
  }
  if (record->selectionMask != nullptr) snapshot.selection = Copy(*record->selectionMask);
  snapshot.selectionBounds = record->selectionBounds;
  if (float_) {
    PaintSnapshot::Float copy = *float_;
    for (Channel*& plane : copy.planes) plane = Copy(*plane);
    copy.mask = Copy(*float_->mask);
    snapshot.floating = std::move(copy);
  }
  return snapshot;
}

void Painting::Free(PaintSnapshot& snapshot) {
  for (Channel* plane : snapshot.planes) host_.images().DisposeChannel(plane);
  snapshot.planes.clear();
  if (snapshot.selection) host_.images().DisposeChannel(snapshot.selection);
  snapshot.selection = nullptr;
  if (snapshot.floating) {
    for (Channel* plane : snapshot.floating->planes) host_.images().DisposeChannel(plane);
    host_.images().DisposeChannel(snapshot.floating->mask);
    snapshot.floating.reset();
  }
}

void Painting::TradePlanes(std::vector<Channel*>& planes) {
  ImageDoc* image = current();
  if (image == nullptr) return;
  for (size_t c = 0; c < planes.size() && c < size_t(image->channelCount); ++c) {
    Channel* plane = image->channels[c].channel;
    if (plane->TradeTiles(*planes[c])) continue;
    // A plane that cannot trade (another size, a locked tile) is copied.
    for (int32_t t = 1; t <= plane->TileCount(); ++t) plane->CopyTileFrom(*planes[c], t);
  }
}

void Painting::Restore(const PaintSnapshot& snapshot, bool pixels) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (record == nullptr) return;
  for (size_t c = 0; pixels && c < snapshot.planes.size() && c < size_t(image->channelCount); ++c) {
    Channel* plane = image->channels[c].channel;
    for (int32_t t = 1; t <= plane->TileCount(); ++t) plane->CopyTileFrom(*snapshot.planes[c], t);
  }
  if (record->selectionMask) host_.images().DisposeChannel(record->selectionMask);
  record->selectionMask = snapshot.selection ? Copy(*snapshot.selection) : nullptr;
  record->selectionBounds = snapshot.selectionBounds;
  if (float_) {
    for (Channel* plane : float_->planes) host_.images().DisposeChannel(plane);
    host_.images().DisposeChannel(float_->mask);
    float_.reset();
  }
  if (snapshot.floating) {
    PaintSnapshot::Float copy = *snapshot.floating;
    for (Channel*& plane : copy.planes) plane = Copy(*plane);
    copy.mask = Copy(*snapshot.floating->mask);
    float_ = std::move(copy);
  }
  record->floating = float_ ? 1 : 0;
  record->floatOffset = float_ ? float_->offset : Point16{};
  record->selectionChanged = 1;
  NoteRefresh();
}

int32_t Painting::InstallSelection(Channel* mask, PaintUndoItem* item) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  Item* undo = item ? FindItem(item) : nullptr;
  if (record == nullptr) return kImageBadArgument;
  if (mask == nullptr || host_.images().FindChannel(mask) == nullptr || mask->depth() != 8 ||
      mask->rows() != image->height || mask->columns() != image->width || (item != nullptr && undo == nullptr) ||
      (undo != nullptr && (undo->proc != utils_.selectionUndoProc || undo->filled))) {
    return kPaintBadRequest;
  }
  if (float_) {
    const int32_t status = Defloat(nullptr);
    if (status != 0) return status;
  }
  PaintSnapshot before = undo ? Take(false) : PaintSnapshot{};
  // The host keeps its own channel: the tiles move into it.
  Channel* owned = nullptr;
  {
    Memory::OwnerScope host(host_.memory(), Memory::kHostOwner);
    owned = host_.images().NewChannel(mask->rows(), mask->columns(), 8);
  }
  if (owned == nullptr) {
    Free(before);
    return kResultOutOfMemory;
  }
  owned->TakeTiles(*mask);
  host_.images().DisposeChannel(mask);
  if (record->selectionMask) host_.images().DisposeChannel(record->selectionMask);
  record->selectionBounds = MaskBounds(*owned);
  record->selectionMask = SelectionEmpty(record->selectionBounds) ? nullptr : owned;
  if (record->selectionMask == nullptr) host_.images().DisposeChannel(owned);
  record->selectionChanged = 1;
  record->edgesShown = record->selectionMask != nullptr ? 1 : 0;
  if (undo) FillItem(item, std::move(before), Take(false));
  NoteRefresh();
  return 0;
}

int32_t Painting::Float(bool copy, PaintUndoItem** item) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (record == nullptr) return kImageBadArgument;
  if (record->selectionMask == nullptr) return kPaintNoSelection;
  if (float_) return 0;
  PaintSnapshot before = Take(true);
  const Rect16 b = record->selectionBounds;
  const int32_t rows = b.bottom - b.top, columns = b.right - b.left;
  PaintSnapshot::Float lifted;
  lifted.bounds = b;
  lifted.offset = {b.top, b.left};
  {
    Memory::OwnerScope host(host_.memory(), Memory::kHostOwner);
    lifted.mask = host_.images().NewChannel(rows, columns, 8);
    for (int16_t c = 0; c < record->colorChannels; ++c)
      lifted.planes.push_back(host_.images().NewChannel(rows, columns, 8));
  }
  const Channel& mask = *record->selectionMask;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const uint8_t m = mask.Get(b.top + y, b.left + x);
      lifted.mask->Set(y, x, m);
      for (int16_t c = 0; c < record->colorChannels; ++c) {
        Channel& plane = *image->channels[c].channel;
        const uint8_t v = plane.Get(b.top + y, b.left + x);
        lifted.planes[size_t(c)]->Set(y, x, v);
        if (!copy && m != 0) plane.Set(b.top + y, b.left + x, SelectionMix(v, record->penColor[c < 4 ? c : 3], m));
      }
    }
  }
  float_ = std::move(lifted);
  record->floating = 1;
  record->floatOffset = float_->offset;
  record->floatLevel = 255;
  record->floatMode = 1;
  NoteRefresh();
  if (item != nullptr) {
    *item = NewHostItem();
    FillItem(*item, std::move(before), Take(true));
  } else {
    PostStep(std::move(before), Take(true));
  }
  return 0;
}

int32_t Painting::MoveFloat(int32_t dv, int32_t dh) {
  ImageRecord* record = Record(current());
  if (record == nullptr) return kImageBadArgument;
  if (!float_) return kPaintNoSelection;
  float_->offset = {int16_t(float_->offset.v + dv), int16_t(float_->offset.h + dh)};
  record->floatOffset = float_->offset;
  NoteRefresh();
  return 0;
}

int32_t Painting::Defloat(PaintUndoItem** item) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (item) *item = nullptr;
  if (record == nullptr) return kImageBadArgument;
  if (!float_) return kPaintNoSelection;
  PaintSnapshot before = item ? Take(true) : PaintSnapshot{};
  // The pixels go down where the floating selection lies now, and the
  // selection follows them; what lies outside the image is cut off.
  Channel* selection = nullptr;
  {
    Memory::OwnerScope host(host_.memory(), Memory::kHostOwner);
    selection = host_.images().NewChannel(image->height, image->width, 8);
  }
  if (selection == nullptr) return kResultOutOfMemory;
  const Channel& mask = *float_->mask;
  for (int32_t y = 0; y < mask.rows(); ++y) {
    const int32_t row = float_->offset.v + y;
    if (row < 0 || row >= image->height) continue;
    for (int32_t x = 0; x < mask.columns(); ++x) {
      const int32_t column = float_->offset.h + x;
      if (column < 0 || column >= image->width) continue;
      const uint8_t m = mask.Get(y, x);
      if (m == 0) continue;
      selection->Set(row, column, m);
      const uint32_t coverage = uint32_t(m) * float_->level / 255;
      for (size_t c = 0; c < float_->planes.size(); ++c) {
        Channel& plane = *image->channels[c].channel;
        plane.Set(row, column, SelectionMix(plane.Get(row, column), float_->planes[c]->Get(y, x), coverage));
      }
    }
  }
  for (Channel* plane : float_->planes) host_.images().DisposeChannel(plane);
  host_.images().DisposeChannel(float_->mask);
  float_.reset();
  if (record->selectionMask) host_.images().DisposeChannel(record->selectionMask);
  record->selectionBounds = MaskBounds(*selection);
  record->selectionMask = SelectionEmpty(record->selectionBounds) ? nullptr : selection;
  if (record->selectionMask == nullptr) host_.images().DisposeChannel(selection);
  record->floating = 0;
  record->floatOffset = {};
  record->selectionChanged = 1;
  NoteRefresh();
  if (item) {
    *item = NewHostItem();
    FillItem(*item, std::move(before), Take(true));
  }
  return 0;
}

int32_t Painting::FillSelection(PaintUndoItem** item) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (record == nullptr) return kImageBadArgument;
  if (float_) {
    const int32_t status = Defloat(nullptr);
    if (status != 0) return status;
  }
  PaintSnapshot before = Take(true);
  const Channel* mask = record->selectionMask;
  for (int16_t c = 0; c < record->colorChannels; ++c) {
    Channel& plane = *image->channels[c].channel;
    const uint8_t colour = record->fillColor[c < 4 ? c : 3];
    for (int32_t y = 0; y < image->height; ++y) {
      for (int32_t x = 0; x < image->width; ++x) {
        const uint8_t m = mask ? mask->Get(y, x) : 255;
        if (m != 0) plane.Set(y, x, SelectionMix(plane.Get(y, x), colour, m));
      }
    }
  }
  NoteRefresh();
  if (item) {
    *item = NewHostItem();
    FillItem(*item, std::move(before), Take(true));
  } else {
    PostStep(std::move(before), Take(true));
  }
  return 0;
}

}  // namespace lm::host

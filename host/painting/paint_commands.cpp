// The host's paint commands on the session's image: the pixel clipboard
// (cut, copy, paste, paste into), the repeated fill, the free-form
// transform and the transparency preview, and the states they give the
// paint tools' menu items.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/painting.h"
#include "host/ui.h"
#include "sdk/services/image_doc_service.h"

namespace lm::host {
namespace {

uint8_t Mix(uint8_t under, uint8_t over, uint32_t coverage) {
  return uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
}

}  // namespace

int32_t Painting::CopyPixels(bool cut, bool intoClipboard) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (record == nullptr) return kImageBadArgument;
  if (float_) {
    if (const int32_t status = Defloat(nullptr); status != 0) return status;
  }
  const Channel* mask = record->selectionMask;
  const Rect16 b = mask ? record->selectionBounds : Rect16{0, 0, int16_t(image->height), int16_t(image->width)};
  ImageDoc* copy = nullptr;
  {
    Memory::OwnerScope host(host_.memory(), Memory::kHostOwner);
    if (const int32_t status =
            host_.services().imageDoc->NewImageDoc(image->mode, b.bottom - b.top, b.right - b.left, &copy);
        status != 0) {
      return status;
    }
  }
  PaintSnapshot before = cut ? Take(true) : PaintSnapshot{};
  for (int16_t c = 0; c < record->colorChannels; ++c) {
    Channel& from = *image->channels[c].channel;
    Channel& to = *copy->channels[c].channel;
    for (int32_t y = b.top; y < b.bottom; ++y) {
      for (int32_t x = b.left; x < b.right; ++x) {
        const uint8_t v = from.Get(y, x);
        to.Set(y - b.top, x - b.left, v);
        const uint8_t m = mask ? mask->Get(y, x) : 255;
        if (cut && m != 0) from.Set(y, x, Mix(v, record->penColor[c < 4 ? c : 3], m));
      }
    }
  }
  if (intoClipboard) {
    if (clipboard_ != nullptr) host_.images().DisposeImage(clipboard_);
    clipboard_ = copy;
  } else {
    host_.images().DisposeImage(copy);
  }
  if (cut) {
    PostStep(std::move(before), Take(true));
    NoteRefresh();
  }
  return 0;
}

int32_t Painting::PastePixels(bool intoSelection) {
  ImageDoc* image = current();
  ImageRecord* record = Record(image);
  if (record == nullptr) return kImageBadArgument;
  if (clipboard_ == nullptr || host_.images().FindImage(clipboard_) == nullptr) return kPaintBadRequest;
  if (intoSelection && record->selectionMask == nullptr) return kPaintNoSelection;
  if (float_) {
    if (const int32_t status = Defloat(nullptr); status != 0) return status;
  }
  PaintSnapshot before = Take(true);
  const Rect16 where = intoSelection ? record->selectionBounds : Rect16{};
  const int32_t rows = clipboard_->height, columns = clipboard_->width;
  PaintSnapshot::Float pasted;
  pasted.bounds = {where.top, where.left, int16_t(where.top + rows), int16_t(where.left + columns)};
  pasted.offset = {where.top, where.left};
  {
    Memory::OwnerScope host(host_.memory(), Memory::kHostOwner);
    pasted.mask = host_.images().NewChannel(rows, columns, 8);
    for (int16_t c = 0; c < record->colorChannels; ++c)
      pasted.planes.push_back(Copy(*clipboard_->channels[std::min<int16_t>(c, clipboard_->channelCount - 1)].channel));
  }
  if (pasted.mask == nullptr || std::find(pasted.planes.begin(), pasted.planes.end(), nullptr) != pasted.planes.end()) {
    for (Channel* plane : pasted.planes) host_.images().DisposeChannel(plane);
    host_.images().DisposeChannel(pasted.mask);
    Free(before);
    return kResultOutOfMemory;
  }
  const Channel* selection = record->selectionMask;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t row = where.top + y, column = where.left + x;
      uint8_t m = 255;
      if (intoSelection) {
        m = row < image->height && column < image->width ? selection->Get(row, column) : 0;
      }
      pasted.mask->Set(y, x, m);
    }
  }
  float_ = std::move(pasted);
  record->floating = 1;
  record->floatOffset = float_->offset;
  record->floatLevel = 255;
  record->floatMode = 1;
  NoteRefresh();
  PostStep(std::move(before), Take(true));
  return 0;
}

void Painting::NoteFill(PaintPlugIn* plugIn) {
  againName_ = "Fill";
  againPlugIn_ = plugIn;
}

int32_t Painting::RepeatFill() {
  ImageDoc* image = current();
  if (againName_.empty() || Record(image) == nullptr) return kPaintBadRequest;
  if (againPlugIn_ != nullptr) return Run(image, againPlugIn_, nullptr);
  return FillSelection(nullptr);
}

namespace {

void CutPixels() { CurrentPainting().CopyPixels(true); }
void CopyPixels(const PixelCopyOptions*) { CurrentPainting().CopyPixels(false); }
void PastePixels() { CurrentPainting().PastePixels(false); }
void PasteIntoSelection() { CurrentPainting().PastePixels(true); }

void StartFreeformTransform() {
  if (ImageRecord* record = CurrentPainting().Record(CurrentPainting().current());
      record != nullptr && record->floating)
    CurrentPainting().NoteFreeformTransform();
}

void ToggleTransparencyPreview(ImageDoc* image) {
  if (ImageRecord* record = CurrentPainting().Record(image)) {
    record->transparencyPreview = record->transparencyPreview ? 0 : 1;
    CurrentPainting().NoteRefresh();
  }
}

void RepeatLastPaintCommand() { CurrentPainting().RepeatFill(); }

uint8_t GetAgainCommandName(char* name, int32_t size) {
  const std::string& again = CurrentPainting().againName();
  if (again.empty() || CurrentPainting().Record(CurrentPainting().current()) == nullptr) return 0;
  if (name != nullptr && size > 0) {
    const size_t n = std::min(again.size(), size_t(size - 1));
    std::memcpy(name, again.data(), n);
    name[n] = 0;
  }
  return 1;
}

void SetCutCopyItemState(MenuNode* item, int32_t) {
  const ImageRecord* record = CurrentPainting().Record(CurrentPainting().current());
  CurrentHost().procs().SetMenuItemEnabled(item, record != nullptr && (record->selectionMask || record->floating));
}

void SetPasteItemState(MenuNode* item) {
  const bool can =
      CurrentPainting().Record(CurrentPainting().current()) != nullptr && CurrentPainting().HasClipboardPixels();
  CurrentHost().procs().SetMenuItemEnabled(item, can);
}

int32_t PrepareNewPaintObject() { return 0; }

}  // namespace

void FillSessionCommands(PESessionSuite& suite) {
  suite.CutPixels = &CutPixels;
  suite.CopyPixels = &CopyPixels;
  suite.PastePixels = &PastePixels;
  suite.PasteIntoSelection = &PasteIntoSelection;
  suite.StartFreeformTransform = &StartFreeformTransform;
  suite.ToggleTransparencyPreview = &ToggleTransparencyPreview;
  suite.RepeatLastPaintCommand = &RepeatLastPaintCommand;
  suite.GetAgainCommandName = &GetAgainCommandName;
  suite.SetCutCopyItemState = &SetCutCopyItemState;
  suite.SetPasteItemState = &SetPasteItemState;
  suite.PrepareNewPaintObject = &PrepareNewPaintObject;
}

}  // namespace lm::host

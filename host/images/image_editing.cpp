// What the host edits of an image: the editing record (the mode and colour
// channels filters see, each channel's target and shown flags, and the paint
// editing state, host/painting).
#include "host/host.h"
#include "host/images.h"

namespace lm::host {
namespace {

ImageRecord* GetImageRecord(const ImageDoc* image) {
  Images::Document* document = CurrentHost().images().FindImage(image);
  if (document == nullptr) return nullptr;
  if (!document->editing) {
    document->editing = std::make_unique<ImageRecord>();
    for (ImageChannelState& channel : document->editing->channels) channel.target = channel.shown = 1;
  }
  // The mode may have changed since: the record follows the image.
  ImageRecord& record = *document->editing;
  record.mode = document->record.mode;
  record.colorChannels = CurrentHost().procs().GetModeChannelCount(document->record.mode);
  record.document = &document->record;
  record.rows = document->record.height;
  record.columns = document->record.width;
  return &record;
}

}  // namespace

void InstallImageEditing(Host& host) { host.procs().GetImageRecord = &GetImageRecord; }

}  // namespace lm::host

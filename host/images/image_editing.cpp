// What the host edits of an image: the editing record filters read (the
// mode and colour channels they see, each channel's target and shown flags)
// and the paint editing session suite.
#include "host/broker.h"
#include "host/host.h"
#include "host/images.h"
#include "sdk/services/paint_suites.h"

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
  return &record;
}

int32_t GetChannelCount(const ImageDoc* image) {
  const Images::Document* document = CurrentHost().images().FindImage(image);
  return document == nullptr ? 0 : document->record.channelCount;
}

PESessionSuite gSession{&GetChannelCount};

}  // namespace

void InstallImageEditing(Host& host) {
  host.procs().GetImageRecord = &GetImageRecord;
  host.broker().PublishHostSuite(kPESessionSuiteName, 1, &gSession, sizeof(gSession) / sizeof(SuiteProc));
}

}  // namespace lm::host

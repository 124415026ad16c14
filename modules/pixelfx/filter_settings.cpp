#include "filter_settings.h"

#include "sdk/fourcc.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr uint32_t kOwner = FourCC("filt");

}  // namespace

int32_t LoadFilterSettings(int32_t id, int32_t version, void* record, int32_t size) {
  PrefBlock block = Host().FindPrefBlock(kOwner, id, size + 4);
  if (block == 0) return 0;
  const auto* data = static_cast<const uint8_t*>(Host().GetPrefBlockData(block));
  if (data == nullptr) return 0;
  int32_t stored = 0;
  Host().MoveBytes(data, &stored, 4);
  if (stored != version) {
    Host().DeletePrefBlock(block);
    return 0;
  }
  Host().MoveBytes(data + 4, record, size);
  return 1;
}

void DeleteFilterSettings(int32_t id, int32_t size) {
  if (PrefBlock block = Host().FindPrefBlock(kOwner, id, size + 4); block != 0) Host().DeletePrefBlock(block);
}

int16_t SaveFilterSettings(int32_t id, int32_t version, const void* record, int32_t size) {
  if (record == nullptr || size < 0) return -1;
  PrefBlock block = Host().FindPrefBlock(kOwner, id, size + 4);
  if (block == 0) {
    block = Host().NewPrefBlock(kOwner, id);
    if (block == 0) return -1;
    if (!Host().SetPrefBlockSize(block, size + 4)) {
      Host().DeletePrefBlock(block);
      return kResultOutOfMemory;
    }
  }
  if (!Host().SetPrefBlockSize(block, size + 4)) return kResultOutOfMemory;
  auto* data = static_cast<uint8_t*>(Host().GetPrefBlockData(block));
  if (data == nullptr) return 0;
  Host().MoveBytes(&version, data, 4);
  Host().MoveBytes(record, data + 4, size);
  return 0;
}

Channel* GetTargetChannelWord(const ImageDoc* image) {
  if (image == nullptr) return nullptr;
  const ImageRecord* record = Host().GetImageRecord(image);
  if (record == nullptr || record->document == nullptr || !(record->document->imageFlags & 1)) return nullptr;
  int16_t mode = 0;
  Services().imageDoc->GetImageMode(record->document, &mode);
  const int16_t colours = Host().GetModeChannelCount(mode);
  if (colours < 0 || colours >= record->document->channelCount) return nullptr;
  return record->document->channels[colours].channel;
}

int16_t CountActiveChannels(const ImageDoc* image, int16_t* extra, int16_t* colour, int16_t* total) {
  *extra = *colour = *total = 0;
  SuiteBroker* broker = nullptr;
  if (const int32_t status = Host().GetSuiteBroker(&broker); status != 0 || broker == nullptr) {
    return int16_t(status != 0 ? status : -1);
  }
  void* table = nullptr;
  if (const int32_t status = broker->AcquireSuite(kPESessionSuiteName, 1, &table); status != 0) return int16_t(status);
  const int32_t count = static_cast<PESessionSuite*>(table)->GetChannelCount(image);
  const ImageRecord* record = Host().GetImageRecord(image);
  for (int32_t i = 0; record != nullptr && i < count && i < kMaxImageChannels; ++i) {
    if (!record->channels[i].target) continue;
    ++*(i >= record->colorChannels ? extra : colour);
    ++*total;
  }
  broker->ReleaseSuite(kPESessionSuiteName, 1);
  return 0;
}

void GetImageChannelInfo(const ImageDoc* image, int16_t totalActive, int16_t colourActive, int16_t* planes,
                         int16_t* mode) {
  const ImageRecord* record = Host().GetImageRecord(image);
  const int16_t colours = record != nullptr ? record->colorChannels : 0;
  const int16_t ownMode = record != nullptr ? record->mode : int16_t(kModeGray);
  if (colourActive == 1 && colours == 1) {
    *planes = colours;
    *mode = ownMode;
  } else if (totalActive == 1) {
    *planes = 1;
    *mode = kModeGray;
  } else if (colourActive != 0) {
    *planes = colours;
    *mode = ownMode;
  } else {
    *planes = 1;
    *mode = kModeMultichannel;
  }
}

Channel* TransparencyForColourWork(const ImageDoc* image) {
  Channel* channel = GetTargetChannelWord(image);
  if (channel == nullptr) return nullptr;
  int16_t extra = 0, colour = 0, total = 0, planes = 0, mode = 0;
  CountActiveChannels(image, &extra, &colour, &total);
  GetImageChannelInfo(image, 0, colour, &planes, &mode);
  const ImageRecord* record = Host().GetImageRecord(image);
  return record != nullptr && planes == record->colorChannels ? channel : nullptr;
}

bool FilterHookAvailable() { return false; }
uint32_t FilterHookOpen() { return 0; }
void FilterHookUpdate(int32_t, int32_t, void*) {}
void FilterHookClose(uint32_t) {}
void FilterHookRelease(uint32_t) {}

}  // namespace lm::pixelfx

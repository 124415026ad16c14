// The images theme: the registries of live images, channels, tagged data
// lists and offscreens, and the installation of its tables.
#include "host/images.h"

#include <algorithm>
#include <new>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_offscreen.h"
#include "host/image_tagged_data.h"
#include "host/memory.h"
#include "host/pixel_ops.h"
#include "host/polygon_render.h"

namespace lm::host {

Images::Images(Host& host) : host_(host) {
  FillImageDocService(imageDoc_);
  FillChannelService(channel_);
  FillImageModeService(imageMode_);
  FillAcceleratorService(accelerator_);
  FillPixelOpsService(pixelOps_);
  host.services().imageDoc = &imageDoc_;
  host.services().channel = &channel_;
  host.services().imageMode = &imageMode_;
  host.services().accelerator = &accelerator_;
  host.services().pixelOps = &pixelOps_;
  InstallTaggedDataProcs(host.procs());
  InstallOffscreenProcs(host.procs());
  InstallImageModeProcs(host.procs());
  InstallColorBytesProcs(host.procs());
  PublishPaintSuites(host);
  InstallImageEditing(host);
  PublishImageMapSuites(host);
  RegisterPaintContentCodec();
}

Images::~Images() {
  while (!images_.empty()) DisposeImage(const_cast<ImageDoc*>(images_.begin()->first));
  HostServices& services = host_.services();
  if (services.imageDoc == &imageDoc_) services.imageDoc = nullptr;
  if (services.channel == &channel_) services.channel = nullptr;
  if (services.imageMode == &imageMode_) services.imageMode = nullptr;
  if (services.accelerator == &accelerator_) services.accelerator = nullptr;
  if (services.pixelOps == &pixelOps_) services.pixelOps = nullptr;
}

uint32_t Images::CurrentOwner() const { return host_.memory().CurrentOwner(); }

Channel* Images::NewChannel(int32_t rows, int32_t columns, int32_t depth) {
  auto channel = std::unique_ptr<Channel>(new (std::nothrow) Channel(rows, columns, depth, CurrentOwner()));
  if (!channel) return nullptr;
  Channel* raw = channel.get();
  channels_.emplace(raw, std::move(channel));
  return raw;
}

Channel* Images::FindChannel(const Channel* channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : it->second.get();
}

void Images::DisposeChannel(Channel* channel) { channels_.erase(channel); }

Images::Document* Images::FindImage(const ImageDoc* image) const {
  auto it = images_.find(image);
  return it == images_.end() ? nullptr : it->second.get();
}

Images::Document& Images::AddImage() {
  auto document = std::make_unique<Document>();
  document->owner = CurrentOwner();
  Document& ref = *document;
  images_.emplace(&ref.record, std::move(document));
  return ref;
}

void Images::DisposeImage(ImageDoc* image) {
  auto it = images_.find(image);
  if (it == images_.end()) return;
  ImageDoc& record = it->second->record;
  const int32_t count = record.channelCount < 0 ? 0 : std::min<int32_t>(record.channelCount, kMaxImageChannels);
  for (int32_t i = 0; i < count; ++i)
    if (record.channels[i].channel) DisposeChannel(record.channels[i].channel);
  if (record.colorTable && host_.procs().FreeMemBlock) host_.procs().FreeMemBlock(record.colorTable);
  if (record.taggedData) DisposeTaggedList(record.taggedData);
  images_.erase(it);
}

TaggedDataList* Images::NewTaggedList() {
  auto list = std::unique_ptr<TaggedDataList>(new (std::nothrow) TaggedDataList());
  if (!list) return nullptr;
  list->creator = CurrentOwner();
  TaggedDataList* raw = list.get();
  taggedLists_.emplace(raw, std::move(list));
  return raw;
}

TaggedDataList* Images::FindTaggedList(const TaggedDataList* list) const {
  auto it = taggedLists_.find(list);
  return it == taggedLists_.end() ? nullptr : it->second.get();
}

void Images::DisposeTaggedList(TaggedDataList* list) { taggedLists_.erase(list); }

Offscreen* Images::AddOffscreen(std::unique_ptr<Offscreen> offscreen) {
  offscreen->owner = CurrentOwner();
  Offscreen* raw = offscreen.get();
  offscreens_.emplace(raw, std::move(offscreen));
  return raw;
}

Offscreen* Images::FindOffscreen(const Offscreen* offscreen) const {
  auto it = offscreens_.find(offscreen);
  return it == offscreens_.end() ? nullptr : it->second.get();
}

void Images::DisposeOffscreen(Offscreen* offscreen) { offscreens_.erase(offscreen); }

ImageUsage Images::Usage(uint32_t owner) const {
  ImageUsage usage;
  for (const auto& [key, image] : images_) usage.images += image->owner == owner;
  for (const auto& [key, channel] : channels_) usage.channels += channel->owner() == owner;
  for (const auto& [key, list] : taggedLists_) usage.taggedLists += list->creator == owner;
  for (const auto& [key, offscreen] : offscreens_) usage.offscreens += offscreen->owner == owner;
  return usage;
}

}  // namespace lm::host

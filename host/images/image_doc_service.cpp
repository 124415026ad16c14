// ImageDocService: image documents over the host's channels.
#include <algorithm>
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_color.h"
#include "host/image_tagged_data.h"
#include "host/images.h"

namespace lm::host {
namespace {

Images::Document* Find(const ImageDoc* image) { return image ? CurrentImages().FindImage(image) : nullptr; }

ChannelEntry* Entry(const ImageDoc* image, int16_t index) {
  Images::Document* document = Find(image);
  if (!document || index < 0 || index >= document->record.channelCount || index >= kMaxImageChannels) return nullptr;
  return &document->record.channels[index];
}

uint8_t* NewColorTable() {
  auto* table = static_cast<uint8_t*>(CurrentHost().procs().AllocMemBlock(kColorTableSize, 2));
  if (table)
    for (int plane = 0; plane < 3; ++plane)
      for (int i = 0; i < 256; ++i) table[plane * 256 + i] = uint8_t(i);
  return table;
}

int32_t NewImageDocEx(int16_t mode, int32_t rows, int32_t columns, int32_t withMask, ImageDoc** out) {
  if (!out) return kImageBadArgument;
  *out = nullptr;
  const int16_t colours = ModeChannelCount(mode);
  if (colours == 0) return kImageBadMode;
  if (rows <= 0 || columns <= 0) return kImageBadArgument;
  Images& images = CurrentImages();
  Images::Document& document = images.AddImage();
  ImageDoc& record = document.record;
  record.mode = mode;
  record.depth = mode == kModeBitmap ? 1 : 8;
  record.width = columns;
  record.height = rows;
  record.bounds = {0, 0, rows, columns};
  record.horizontalResolution = record.verticalResolution = record.resolution = IntToFixed(72);
  record.nextChannelNumber = 1;
  const int16_t count = int16_t(colours + (withMask ? 1 : 0));
  bool ok = true;
  for (int16_t i = 0; i < count && ok; ++i) {
    // A mask is 8-bit even beside a bitmap.
    const int32_t depth = i < colours ? record.depth : 8;
    ChannelEntry& entry = record.channels[i];
    entry.channel = images.NewChannel(rows, columns, depth);
    entry.channelNumber = record.nextChannelNumber++;
    record.channelCount = int16_t(i + 1);
    ok = entry.channel != nullptr;
  }
  if (ok && (mode == kModeIndexed || mode == kModeDuotone)) ok = (record.colorTable = NewColorTable()) != nullptr;
  if (!ok) {
    images.DisposeImage(&record);
    return kResultOutOfMemory;
  }
  if (withMask) {
    record.imageFlags |= kImageHasTransparency;
    record.lastIsTransparency = -1;
  }
  *out = &record;
  return 0;
}

int32_t NewImageDoc(int16_t mode, int32_t rows, int32_t columns, ImageDoc** out) {
  return NewImageDocEx(mode, rows, columns, 0, out);
}

Channel* CopyOfChannel(const Channel& source) {
  Channel* copy = CurrentImages().NewChannel(source.rows(), source.columns(), source.depth());
  if (!copy) return nullptr;
  try {
    for (int32_t t = 1; t <= source.TileCount(); ++t) copy->CopyTileFrom(source, t);
  } catch (const std::bad_alloc&) {
    CurrentImages().DisposeChannel(copy);
    return nullptr;
  }
  return copy;
}

int32_t DuplicateImageDoc(const ImageDoc* image, ImageDoc** out) {
  const Images::Document* source = Find(image);
  if (!source || !out) return kImageBadArgument;
  *out = nullptr;
  Images& images = CurrentImages();
  Images::Document& copy = images.AddImage();
  copy.record = source->record;
  copy.name = source->name;
  // Until each is copied the entries and blocks must not point at the source's.
  for (ChannelEntry& entry : copy.record.channels) entry.channel = nullptr;
  copy.record.colorTable = nullptr;
  copy.record.taggedData = nullptr;
  bool ok = true;
  const int32_t count = std::clamp<int32_t>(source->record.channelCount, 0, kMaxImageChannels);
  for (int32_t i = 0; i < count && ok; ++i) {
    const Channel* from = source->record.channels[i].channel;
    if (!from || !images.FindChannel(from)) continue;
    ok = (copy.record.channels[i].channel = CopyOfChannel(*from)) != nullptr;
  }
  if (ok && source->record.colorTable) {
    copy.record.colorTable = static_cast<uint8_t*>(CurrentHost().procs().AllocMemBlock(kColorTableSize, 2));
    ok = copy.record.colorTable != nullptr;
    if (ok) std::memcpy(copy.record.colorTable, source->record.colorTable, kColorTableSize);
  }
  if (ok && source->record.taggedData) {
    const TaggedDataList* list = images.FindTaggedList(source->record.taggedData);
    if (list) {
      copy.record.taggedData = images.NewTaggedList();
      ok = copy.record.taggedData != nullptr;
      if (ok) copy.record.taggedData->entries = list->entries;
    }
  }
  if (!ok) {
    images.DisposeImage(&copy.record);
    return kResultOutOfMemory;
  }
  *out = &copy.record;
  return 0;
}

int32_t DisposeImageDoc(ImageDoc* image) {
  if (!Find(image)) return kImageBadArgument;
  CurrentImages().DisposeImage(image);
  return 0;
}

template <typename T, typename Get>
int32_t Getter(const ImageDoc* image, T* out, Get get) {
  const Images::Document* document = Find(image);
  if (!document || !out) return kImageBadArgument;
  *out = get(document->record);
  return 0;
}

int32_t GetImageMode(const ImageDoc* i, int16_t* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.mode; });
}
int32_t GetBitDepth(const ImageDoc* i, int16_t* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.depth; });
}
int32_t GetImageWidth(const ImageDoc* i, int32_t* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.width; });
}
int32_t GetImageHeight(const ImageDoc* i, int32_t* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.height; });
}
int32_t GetChannelCount(const ImageDoc* i, int16_t* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.channelCount; });
}
int32_t GetHorizontalResolution(const ImageDoc* i, Fixed* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.horizontalResolution; });
}
int32_t GetVerticalResolution(const ImageDoc* i, Fixed* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.verticalResolution; });
}
int32_t GetThirdResolution(const ImageDoc* i, Fixed* out) {
  return Getter(i, out, [](const ImageDoc& r) { return r.resolution; });
}

template <typename Set>
int32_t Setter(ImageDoc* image, Fixed value, Set set) {
  Images::Document* document = Find(image);
  if (!document || value <= 0) return kImageBadArgument;
  set(document->record, value);
  return 0;
}

int32_t SetHorizontalResolution(ImageDoc* i, Fixed v) {
  return Setter(i, v, [](ImageDoc& r, Fixed f) { r.horizontalResolution = f; });
}
int32_t SetVerticalResolution(ImageDoc* i, Fixed v) {
  return Setter(i, v, [](ImageDoc& r, Fixed f) { r.verticalResolution = f; });
}
int32_t SetThirdResolution(ImageDoc* i, Fixed v) {
  return Setter(i, v, [](ImageDoc& r, Fixed f) { r.resolution = f; });
}

int32_t GetImageChannel(const ImageDoc* image, int16_t index, Channel** out) {
  const ChannelEntry* entry = Entry(image, index);
  if (!entry || !out) return kImageBadArgument;
  *out = entry->channel;
  return 0;
}

int32_t GetChannelId(const ImageDoc* image, int16_t index, uint32_t* out) {
  const ChannelEntry* entry = Entry(image, index);
  if (!entry || !out) return kImageBadArgument;
  *out = entry->channelNumber;
  return 0;
}

void CopyName(char* to, const char* from, size_t size) {
  const size_t n = strnlen(from, size - 1);
  std::memcpy(to, from, n);
  to[n] = 0;
}

int32_t GetChannelName(const ImageDoc* image, int16_t index, char* name) {
  const ChannelEntry* entry = Entry(image, index);
  if (!entry || !name) return kImageBadArgument;
  CopyName(name, entry->name, kChannelNameLength);
  return 0;
}

int32_t SetChannelName(ImageDoc* image, int16_t index, const char* name) {
  ChannelEntry* entry = Entry(image, index);
  if (!entry || !name) return kImageBadArgument;
  std::memset(entry->name, 0, sizeof entry->name);
  CopyName(entry->name, name, kChannelNameLength);
  return 0;
}

int32_t GetChannelColor(const ImageDoc* image, int16_t index, ChannelColor* out) {
  const ChannelEntry* entry = Entry(image, index);
  if (!entry || !out) return kImageBadArgument;
  *out = ChannelColor{
      0,
      {uint16_t(entry->overlayRed * 257), uint16_t(entry->overlayGreen * 257), uint16_t(entry->overlayBlue * 257), 0},
      int16_t((entry->overlayOpacity * 100 + 127) / 255),
      uint8_t(entry->showsMaskedAreas ? 1 : 0),
      0};
  return 0;
}

int32_t AddChannel(ImageDoc* image, Channel** out) {
  Images::Document* document = Find(image);
  if (!document || !out) return kImageBadArgument;
  ImageDoc& record = document->record;
  if (record.channelCount >= kMaxImageChannels) return kImageBadArgument;
  Channel* channel = CurrentImages().NewChannel(record.height, record.width, 8);
  if (!channel) return kResultOutOfMemory;
  ChannelEntry& entry = record.channels[record.channelCount++];
  entry = ChannelEntry{};
  entry.channel = channel;
  entry.channelNumber = record.nextChannelNumber++;
  *out = channel;
  return 0;
}

int32_t GetImageDocName(const ImageDoc* image, char* name, int32_t size) {
  const Images::Document* document = Find(image);
  if (!document || !name || size <= 0) return kImageBadArgument;
  CopyName(name, document->name.c_str(), size_t(size));
  return 0;
}

int32_t SetImageDocName(ImageDoc* image, const char* name) {
  Images::Document* document = Find(image);
  if (!document || !name) return kImageBadArgument;
  document->name = name;
  return 0;
}

int32_t GetPixelColor(const ImageDoc* image, int32_t h, int32_t v, ColorRecord* out) {
  const Images::Document* document = Find(image);
  if (!document || !out) return kImageBadArgument;
  const ImageDoc& record = document->record;
  if (h < 0 || v < 0 || h >= record.width || v >= record.height) return kImageBadArgument;
  const int16_t count = ModeChannelCount(record.mode);
  uint8_t components[6] = {};
  for (int16_t i = 0; i < count && i < record.channelCount; ++i) {
    const Channel* channel = CurrentImages().FindChannel(record.channels[i].channel);
    if (!channel) return kImageBadArgument;
    components[i] = channel->Get(v, h);
  }
  *out = ColorRecord{};
  out->tint = 65535;
  if (record.mode == kModeCMYK) {
    out->model = FourCC("cmyk");
    for (int i = 0; i < 4; ++i) out->components[i] = uint16_t((255 - components[i]) * 257);
    return 0;
  }
  uint8_t rgb[3];
  ModePixelToRgb(record.mode, components, record.colorTable, rgb);
  out->model = FourCC("rgb ");
  for (int i = 0; i < 3; ++i) out->components[i] = uint16_t(rgb[i] * 257);
  return 0;
}

int32_t GetColorTable(const ImageDoc* image, uint8_t* table) {
  const Images::Document* document = Find(image);
  if (!document || !table || !document->record.colorTable) return kImageBadArgument;
  std::memcpy(table, document->record.colorTable, kColorTableSize);
  return 0;
}

int32_t SetColorTable(ImageDoc* image, const uint8_t* table) {
  Images::Document* document = Find(image);
  if (!document || !table || !document->record.colorTable) return kImageBadArgument;
  std::memcpy(document->record.colorTable, table, kColorTableSize);
  return 0;
}

}  // namespace

void FillImageDocService(ImageDocService& s) {
  s.NewImageDoc = NewImageDoc;
  s.NewImageDocEx = NewImageDocEx;
  s.DuplicateImageDoc = DuplicateImageDoc;
  s.DisposeImageDoc = DisposeImageDoc;
  s.GetImageMode = GetImageMode;
  s.GetBitDepth = GetBitDepth;
  s.GetImageWidth = GetImageWidth;
  s.GetImageHeight = GetImageHeight;
  s.GetChannelCount = GetChannelCount;
  s.GetImageChannel = GetImageChannel;
  s.GetChannelId = GetChannelId;
  s.GetChannelName = GetChannelName;
  s.SetChannelName = SetChannelName;
  s.GetChannelColor = GetChannelColor;
  s.AddChannel = AddChannel;
  s.GetHorizontalResolution = GetHorizontalResolution;
  s.GetVerticalResolution = GetVerticalResolution;
  s.GetThirdResolution = GetThirdResolution;
  s.SetHorizontalResolution = SetHorizontalResolution;
  s.SetVerticalResolution = SetVerticalResolution;
  s.SetThirdResolution = SetThirdResolution;
  s.GetImageDocName = GetImageDocName;
  s.SetImageDocName = SetImageDocName;
  s.GetPixelColor = GetPixelColor;
  s.GetColorTable = GetColorTable;
  s.SetColorTable = SetColorTable;
}

}  // namespace lm::host

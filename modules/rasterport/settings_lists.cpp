#include "settings_lists.h"

#include <new>

#include "shell/module_globals.h"

namespace lm::rasterport {

ColorDataObject::ColorDataObject(const DataObject& other) : DataObject(kColorKind, kColorTag) {
  if (other.Tag() == kColorTag && other.Kind() == kColorKind) Assign(other);
}

ColorDataObject::ColorDataObject(const RGBColor16& color)
    : DataObject(kColorKind, kColorTag),
      red_(int32_t(uint32_t(color.red) * 255 / 65535)),
      green_(int32_t(uint32_t(color.green) * 255 / 65535)),
      blue_(int32_t(uint32_t(color.blue) * 255 / 65535)) {}

int32_t ColorDataObject::Equals(const DataObject& other) const {
  if (other.Tag() != tag_ || other.Kind() != kind_) return 0;
  const auto& o = static_cast<const ColorDataObject&>(other);
  return red_ == o.red_ && green_ == o.green_ && blue_ == o.blue_ ? 1 : 0;
}

int32_t ColorDataObject::Assign(const DataObject& other) {
  if (other.Tag() != tag_ || other.Kind() != kind_) return 0;
  const auto& o = static_cast<const ColorDataObject&>(other);
  red_ = o.red_;
  green_ = o.green_;
  blue_ = o.blue_;
  flag_ = o.flag_;
  return 0;
}

RGBColor16 ColorDataObject::GetRgb16() const {
  const auto wide = [](int32_t c) { return uint16_t(uint32_t(c) * 65535 / 255); };
  return {wide(red_), wide(green_), wide(blue_)};
}

void ColorDataObject::SetRgb(int32_t r, int32_t g, int32_t b) {
  red_ = r & 0xFF;
  green_ = g & 0xFF;
  blue_ = b & 0xFF;
}

void ColorDataObject::SetRgbBytes(const uint8_t* rgb) {
  if (rgb != nullptr) SetRgb(rgb[0], rgb[1], rgb[2]);
}

int32_t ColorList::CopyFrom(const ColorList& other) {
  if (Count() != 0) RemoveRange(0, Count() - 1, true, nullptr);
  for (uint32_t i = 0; i < other.Count(); ++i) {
    const DataObject* item = other.At(i);
    if (item == nullptr) continue;
    auto* copy = new (std::nothrow) ColorDataObject(*item);
    if (copy == nullptr) return kDataNoMemory;
    if (int32_t status = Append(copy)) {
      delete copy;
      return status;
    }
  }
  return kDataOk;
}

int32_t FindColorInList(const ColorList& list, const ColorDataObject& color, int32_t* index) {
  for (uint32_t i = 0; i < list.Count(); ++i) {
    const DataObject* item = list.At(i);
    if (item == nullptr || item->Kind() != kColorKind || item->Tag() != kColorTag) continue;
    const auto& c = static_cast<const ColorDataObject&>(*item);
    if (c.Blue() == color.Blue() && c.Green() == color.Green() && c.Red() == color.Red()) {
      if (index != nullptr) *index = int32_t(i);
      return 1;
    }
  }
  return 0;
}

uint32_t FrameList::StreamSize() {
  uint32_t size = 16;
  for (uint32_t i = 0; i < Count(); ++i)
    if (DataObject* item = At(i)) size += item->StreamSize();
  return size;
}

int32_t FrameList::Write(OutputPipe* pipe) {
  const HostProcs& host = *ModuleHostProcs;
  const uint32_t header[] = {Tag(), Kind(), Capacity(), Count()};
  for (uint32_t word : header) {
    uint32_t value = word;
    if (int32_t status = host.WritePipeLong(pipe, &value)) return status;
  }
  int32_t status = 0;
  for (uint32_t i = 0; i < Count(); ++i)
    if (DataObject* item = At(i)) status = item->Write(pipe);
  return status;
}

int32_t FrameList::Read(InputPipe* pipe) {
  const HostProcs& host = *ModuleHostProcs;
  uint32_t tag = 0, kind = 0, capacity = 0, count = 0;
  if (int32_t status = host.ReadPipeLong(pipe, &tag)) return status;
  if (tag != kListTag) return kDataBad;
  if (int32_t status = host.ReadPipeLong(pipe, &kind)) return status;
  if (kind != kFrameListKind) return 0;
  if (int32_t status = host.ReadPipeLong(pipe, &capacity)) return status;
  if (int32_t status = host.ReadPipeLong(pipe, &count)) return status;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t itemTag = 0, itemKind = 0;
    if (int32_t status = host.ReadPipeLong(pipe, &itemTag)) return status;
    if (int32_t status = host.ReadPipeLong(pipe, &itemKind)) return status;
    DataObject* item = nullptr;
    switch (itemKind) {
      case kJpegSettingsKind: item = new (std::nothrow) JpegSettings; break;
      case kGifSettingsKind: item = new (std::nothrow) GifSettings; break;
      case kColorKind: item = new (std::nothrow) ColorDataObject; break;
      default: return kDataBad;
    }
    if (item == nullptr) return kDataNoMemory;
    const int32_t status = item->Read(pipe, itemTag);
    if (status != 0) {
      delete item;
      return status;
    }
    if (int32_t appended = Append(item)) {
      delete item;
      return appended;
    }
  }
  return 0;
}

int32_t FrameList::FindEqual(const WebSettings& settings, StringDataObject* name, int32_t* index) const {
  const uint32_t kind = settings.Kind();
  if (kind == kJpegSettingsKind || kind == kGifSettingsKind) {
    for (uint32_t i = 0; i < Count(); ++i) {
      const DataObject* item = At(i);
      if (item == nullptr || item->Kind() != kind) continue;
      const auto& candidate = static_cast<const WebSettings&>(*item);
      if (candidate.Equals(settings) == 0) continue;
      if (name != nullptr) name->Assign(candidate.Name());
      if (index != nullptr) *index = int32_t(i);
      return 1;
    }
  }
  if (index != nullptr) *index = -1;
  return 0;
}

}  // namespace lm::rasterport

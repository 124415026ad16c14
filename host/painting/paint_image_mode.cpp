// Image > Mode > NAME: the edited image is converted to another colour mode
// in place (its colour planes replaced, its other channels kept after them),
// and the paint tool in use is told, so that its option bar offers the blend
// modes the new mode can take.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_color.h"
#include "host/images.h"
#include "host/painting.h"

namespace lm::host {
namespace {

constexpr char kModeItem[] = "Mode/";

struct ModeName {
  const char* name;
  int16_t mode;
};
constexpr ModeName kModeNames[] = {
    {"Grayscale", kModeGray},  {"Indexed Color", kModeIndexed}, {"RGB Color", kModeRGB},
    {"CMYK Color", kModeCMYK}, {"Lab Color", kModeLab},
};

bool Convertible(int16_t mode) {
  return std::any_of(std::begin(kModeNames), std::end(kModeNames), [&](const ModeName& m) { return m.mode == mode; });
}

// The colours of an indexed image: every colour the picture holds when there
// are 256 or fewer, else a cube of 6 levels a component.
struct Palette {
  std::array<uint8_t, kColorTableSize> table{};
  std::map<uint32_t, uint8_t> exact;
  bool cube = false;
  uint8_t Index(const uint8_t rgb[3]) const {
    if (!cube) return exact.at(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
    const auto level = [](uint8_t c) { return (c + 25) / 51; };
    return uint8_t(level(rgb[0]) * 36 + level(rgb[1]) * 6 + level(rgb[2]));
  }
};

// The picture's pixels as RGB, row after row.
std::vector<uint8_t> RgbPixels(const ImageDoc& image) {
  const int32_t colours = ModeChannelCount(image.mode), width = image.width;
  std::vector<uint8_t> rgb(size_t(width) * size_t(image.height) * 3);
  std::vector<uint8_t> planes(size_t(colours) * size_t(width));
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t p = 0; p < colours; ++p)
      image.channels[p].channel->ReadSegment(y, 0, width, planes.data() + size_t(p) * size_t(width), 1);
    for (int32_t x = 0; x < width; ++x) {
      uint8_t components[4] = {};
      for (int32_t p = 0; p < colours; ++p) components[p] = planes[size_t(p) * size_t(width) + size_t(x)];
      ModePixelToRgb(image.mode, components, image.colorTable, &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]);
    }
  }
  return rgb;
}

Palette MakePalette(const std::vector<uint8_t>& rgb) {
  Palette palette;
  for (size_t i = 0; i < rgb.size() && palette.exact.size() <= 256; i += 3)
    palette.exact.emplace(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2], 0);
  palette.cube = palette.exact.size() > 256;
  int32_t next = 0;
  const auto put = [&](int32_t index, uint32_t colour) {
    for (int plane = 0; plane < 3; ++plane)
      palette.table[size_t(plane * 256 + index)] = uint8_t(colour >> (16 - 8 * plane));
  };
  if (palette.cube) {
    for (int32_t r = 0; r < 6; ++r)
      for (int32_t g = 0; g < 6; ++g)
        for (int32_t b = 0; b < 6; ++b)
          put(r * 36 + g * 6 + b, uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
    return palette;
  }
  for (auto& [colour, index] : palette.exact) {
    index = uint8_t(next);
    put(next++, colour);
  }
  return palette;
}

void ComponentsOf(int16_t mode, const uint8_t rgb[3], const Palette& palette, uint8_t out[4]) {
  if (mode == kModeGray) out[0] = RgbToGray(rgb);
  if (mode == kModeIndexed) out[0] = palette.Index(rgb);
  if (mode == kModeRGB) std::memcpy(out, rgb, 3);
  if (mode == kModeCMYK) RgbToCmyk(rgb, out);
  if (mode == kModeLab) RgbToLab(rgb, out);
}

// Replaces the image's colour planes by those of `mode`; false (nothing
// changed) when memory runs out.
bool ConvertImage(Host& host, ImageDoc& image, int16_t mode) {
  const std::vector<uint8_t> rgb = RgbPixels(image);
  const Palette palette = mode == kModeIndexed ? MakePalette(rgb) : Palette{};
  const int32_t oldColours = ModeChannelCount(image.mode), colours = ModeChannelCount(mode);
  const int32_t others = image.channelCount - oldColours;
  if (colours + others > kMaxImageChannels) return false;
  uint8_t* table = nullptr;
  if (mode == kModeIndexed) {
    table = static_cast<uint8_t*>(host.procs().AllocMemBlock(kColorTableSize, 2));
    if (table == nullptr) return false;
    std::memcpy(table, palette.table.data(), kColorTableSize);
  }
  std::vector<Channel*> planes;
  for (int32_t p = 0; p < colours; ++p) {
    Channel* plane = host.images().NewChannel(image.height, image.width, 8);
    if (plane == nullptr) {
      for (Channel* made : planes) host.images().DisposeChannel(made);
      if (table != nullptr) host.procs().FreeMemBlock(table);
      return false;
    }
    planes.push_back(plane);
  }
  std::vector<uint8_t> row(size_t(colours) * size_t(image.width));
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      uint8_t out[4] = {};
      ComponentsOf(mode, &rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3], palette, out);
      for (int32_t p = 0; p < colours; ++p) row[size_t(p) * size_t(image.width) + size_t(x)] = out[p];
    }
    for (int32_t p = 0; p < colours; ++p)
      planes[size_t(p)]->WriteSegment(y, 0, image.width, row.data() + size_t(p) * size_t(image.width), 1);
  }
  // The other channels move up or down behind the new colour planes.
  ChannelEntry kept[kMaxImageChannels] = {};
  std::copy(image.channels + oldColours, image.channels + image.channelCount, kept);
  for (int32_t p = 0; p < oldColours; ++p) host.images().DisposeChannel(image.channels[p].channel);
  for (int32_t p = 0; p < colours; ++p) {
    ChannelEntry& entry = image.channels[p];
    entry = ChannelEntry{};
    entry.channel = planes[size_t(p)];
    entry.channelNumber = image.nextChannelNumber++;
  }
  std::copy(kept, kept + others, image.channels + colours);
  std::fill(image.channels + colours + others, image.channels + kMaxImageChannels, ChannelEntry{});
  image.channelCount = int16_t(colours + others);
  if (image.colorTable != nullptr) host.procs().FreeMemBlock(image.colorTable);
  image.colorTable = table;
  image.mode = mode;
  return true;
}

}  // namespace

bool Painting::IsImageModeItem(const std::string& item) { return item.starts_with(kModeItem); }

std::string Painting::ChooseImageMode(const std::string& item) {
  const std::string name = item.substr(std::strlen(kModeItem));
  const ModeName* chosen =
      std::find_if(std::begin(kModeNames), std::end(kModeNames), [&](const ModeName& m) { return name == m.name; });
  if (chosen == std::end(kModeNames)) {
    std::string items;
    for (const ModeName& m : kModeNames) items += std::string(items.empty() ? "" : ", ") + "\"Mode/" + m.name + "\"";
    return "the menu \"Image\" has no item \"" + item + "\" (its items: " + items + ")";
  }
  ImageDoc* image = current();
  if (image == nullptr) return "the menu \"Image\" has no enabled item \"" + item + "\": no image is edited";
  if (image->mode == chosen->mode) return "";
  if (!Convertible(image->mode) || image->depth != 8)
    return "the menu \"Image\" has no enabled item \"" + item + "\": the image's mode cannot be converted";
  // A floating selection goes down in the mode it was lifted in.
  Defloat(nullptr);
  ImageRecord* record = Record(image);
  // An indexed image's colours are kept as RGB, not as indices.
  const auto rgbOf = [&](const uint8_t* bytes, uint8_t out[3]) {
    if (image->mode == kModeIndexed)
      std::memcpy(out, bytes, 3);
    else
      ModePixelToRgb(image->mode, bytes, image->colorTable, out);
  };
  uint8_t fill[3], pen[3];
  rgbOf(record->fillColor, fill);
  rgbOf(record->penColor, pen);
  if (!ConvertImage(host_, *image, chosen->mode)) return "the image could not be converted: out of memory";
  // The colours the tools paint with keep their look in the new mode.
  const uint8_t fillRgb[4] = {fill[0], fill[1], fill[2], 0}, penRgb[4] = {pen[0], pen[1], pen[2], 0};
  SetColors(2, fillRgb, 2, penRgb);
  NoteRefresh();
  if (activeTool_ != nullptr) {
    PaintImageModeRecord mode{0, image->mode};
    host_.procs().DeliverMessage(activeTool_, TM_PAINT_IMAGE_MODE_CHANGED, &mode);
  }
  return "";
}

}  // namespace lm::host

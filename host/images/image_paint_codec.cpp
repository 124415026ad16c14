// The document file's form of a paint object: its image (mode, size,
// resolutions, colour table, every channel with its name, overlay and id)
// and its transparency mask, each channel's pixels one byte per pixel, row
// after row, deflated and in base64. Loading checks every size against the
// data before the image is made (the pixels are inflated once to be counted,
// then again into the channels), so a damaged file refuses by name and a size
// the data do not fill allocates nothing.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/document_model.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/image_color.h"
#include "host/image_pixel_deflate.h"
#include "host/images.h"
#include "sdk/services/paint_suites.h"

namespace lm::host {
namespace {

using docfile::DecodeBase64;
using docfile::EncodeBase64;
using nlohmann::json;

// Largest image side a file may ask for; keeps a bad size from allocating.
constexpr int32_t kMaxSide = 1 << 16;

// The channel's pixels, one byte each, row after row, deflated and in
// base64, given to `sink` a piece at a time. Runs (flat areas, masks) are
// what a channel's pixels repeat: the run-length strategy finds them at a
// third of the cost of the full match search, which gains little on
// photographic channels.
void WritePixels(const Channel& channel, const docfile::TextSink& sink) {
  docfile::Base64Writer text(sink);
  DeflateChannelPixels(channel, [&text](const uint8_t* bytes, size_t size) { text.Put(bytes, size); });
  text.Finish();
}

// Inflates `packed` piece by piece into `sink` (bytes, count); true when the
// stream is whole and gives exactly `expected` bytes. Stops as soon as it
// gives more.
template <typename Sink>
bool InflatePieces(const std::vector<std::byte>& packed, size_t expected, Sink sink) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(packed.data()));
  size_t given = 0;
  uint8_t piece[16384];
  int status = Z_OK;
  size_t left = packed.size();
  while (status == Z_OK) {
    if (stream.avail_in == 0 && left > 0) {
      stream.avail_in = uInt(std::min<size_t>(left, 1u << 30));
      left -= stream.avail_in;
    }
    stream.next_out = piece;
    stream.avail_out = sizeof piece;
    status = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = sizeof piece - stream.avail_out;
    if (status != Z_OK && status != Z_STREAM_END) break;
    if (produced > expected - given) {
      status = Z_DATA_ERROR;
      break;
    }
    if (produced > 0) sink(piece, produced);
    given += produced;
    if (status == Z_OK && produced == 0 && stream.avail_in == 0 && left == 0) status = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END && given == expected;
}

// The channel's pixels from their text: counted first, then written row by row.
bool FitsPixels(const std::vector<std::byte>& packed, size_t expected) {
  return InflatePieces(packed, expected, [](const uint8_t*, size_t) {});
}

void InflateIntoChannel(const std::vector<std::byte>& packed, Channel& channel) {
  const size_t columns = size_t(channel.columns());
  std::vector<uint8_t> row(columns);
  size_t filled = 0;
  int32_t r = 0;
  InflatePieces(packed, columns * size_t(channel.rows()), [&](const uint8_t* bytes, size_t count) {
    while (count > 0) {
      const size_t n = std::min(count, columns - filled);
      std::memcpy(row.data() + filled, bytes, n);
      filled += n, bytes += n, count -= n;
      if (filled < columns) continue;
      if (channel.depth() == 8) {
        channel.WriteSegment(r, 0, int32_t(columns), row.data(), 1);
      } else {
        for (size_t c = 0; c < columns; ++c) channel.Set(r, int32_t(c), row[c] ? 1 : 0);
      }
      filled = 0;
      ++r;
    }
  });
}

json ImageJson(const ImageDoc& image) {
  json out;
  out["mode"] = image.mode;
  out["width"] = image.width;
  out["height"] = image.height;
  out["resolution"] = {image.horizontalResolution, image.verticalResolution, image.resolution};
  out["flags"] = image.imageFlags;
  out["lastIsTransparency"] = image.lastIsTransparency != 0;
  if (image.colorTable != nullptr) out["colorTable"] = EncodeBase64(image.colorTable, 768);
  json channels = json::array();
  for (int16_t i = 0; i < image.channelCount; ++i) {
    const ChannelEntry& entry = image.channels[i];
    json channel;
    channel["depth"] = entry.channel->depth();
    channel["id"] = entry.channelNumber;
    channel["name"] = std::string(entry.name, strnlen(entry.name, sizeof entry.name));
    channel["overlay"] = {entry.overlayRed, entry.overlayGreen, entry.overlayBlue, entry.overlayOpacity};
    channel["showsMaskedAreas"] = entry.showsMaskedAreas;
    const Channel* pixels = entry.channel;
    channel["pixels"] = docfile::DeferText([pixels](const docfile::TextSink& sink) { WritePixels(*pixels, sink); });
    channels.push_back(std::move(channel));
  }
  out["channels"] = std::move(channels);
  out["nextChannelId"] = image.nextChannelNumber;
  return out;
}

bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

template <class T>
bool ReadNumber(const json& value, const char* key, T& out, std::string& error, const std::string& where) {
  const json* member = value.contains(key) ? &value.at(key) : nullptr;
  if (member == nullptr || !member->is_number_integer())
    return Fail(error, where + "." + key + ": expected an integer");
  const auto v = member->get<int64_t>();
  if (v < int64_t(std::numeric_limits<T>::min()) || v > int64_t(std::numeric_limits<T>::max())) {
    return Fail(error, where + "." + key + ": out of range");
  }
  out = T(v);
  return true;
}

// Disposes the half-made image when loading stops.
struct ImageGuard {
  Images& images;
  ImageDoc* image = nullptr;
  ~ImageGuard() {
    if (image) images.DisposeImage(image);
  }
  ImageDoc* Release() { return std::exchange(image, nullptr); }
};

bool LoadImage(Host& host, const json& value, ImageDoc** out, std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where + ": expected an object");
  int16_t mode = 0;
  int32_t width = 0, height = 0;
  if (!ReadNumber(value, "mode", mode, error, where) || !ReadNumber(value, "width", width, error, where) ||
      !ReadNumber(value, "height", height, error, where)) {
    return false;
  }
  if (ModeChannelCount(mode) == 0) return Fail(error, where + ".mode: not an image mode");
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return Fail(error, where + ": width and height must lie in 1.." + std::to_string(kMaxSide));
  }
  const json* channels = value.contains("channels") ? &value.at("channels") : nullptr;
  const int16_t colours = ModeChannelCount(mode);
  if (channels == nullptr || !channels->is_array() || channels->size() < size_t(colours) ||
      channels->size() > size_t(kMaxImageChannels)) {
    return Fail(error, where + ".channels: expected " + std::to_string(colours) + " to " +
                           std::to_string(kMaxImageChannels) + " channels");
  }
  // Every channel's pixels must fill the size before the image is made.
  const size_t pixels = size_t(width) * size_t(height);
  std::vector<std::vector<std::byte>> packed(channels->size());
  for (size_t i = 0; i < channels->size(); ++i) {
    const std::string at = where + ".channels[" + std::to_string(i) + "]";
    const json& channel = (*channels)[i];
    if (!channel.is_object()) return Fail(error, at + ": expected an object");
    std::optional<std::vector<std::byte>> bytes;
    if (channel.contains("pixels") && channel["pixels"].is_string())
      bytes = DecodeBase64(channel["pixels"].get<std::string>());
    if (!bytes || !FitsPixels(*bytes, pixels)) {
      return Fail(error, at + ".pixels: not " + std::to_string(pixels) + " deflated pixels in base64");
    }
    packed[i] = std::move(*bytes);
  }
  ImageGuard guard{host.images()};
  if (host.services().imageDoc->NewImageDocEx(mode, height, width, 0, &guard.image) != 0) {
    return Fail(error, where + ": the image cannot be made");
  }
  ImageDoc& image = *guard.image;
  for (size_t i = 0; i < channels->size(); ++i) {
    const std::string at = where + ".channels[" + std::to_string(i) + "]";
    const json& channel = (*channels)[i];
    if (!channel.is_object()) return Fail(error, at + ": expected an object");
    if (i >= size_t(colours)) {
      Channel* added = nullptr;
      if (host.services().imageDoc->AddChannel(&image, &added) != 0) return Fail(error, at + ": cannot be added");
    }
    ChannelEntry& entry = image.channels[i];
    int32_t depth = 0;
    if (!ReadNumber(channel, "depth", depth, error, at)) return false;
    if (depth != entry.channel->depth())
      return Fail(error, at + ".depth: the mode gives " + std::to_string(entry.channel->depth()));
    if (!ReadNumber(channel, "id", entry.channelNumber, error, at)) return false;
    if (channel.contains("name")) {
      if (!channel["name"].is_string()) return Fail(error, at + ".name: expected a text");
      const std::string name = channel["name"].get<std::string>();
      if (name.size() >= sizeof entry.name) return Fail(error, at + ".name: longer than a channel name");
      std::memset(entry.name, 0, sizeof entry.name);
      std::memcpy(entry.name, name.data(), name.size());
    }
    if (channel.contains("overlay")) {
      const json& overlay = channel["overlay"];
      if (!overlay.is_array() || overlay.size() != 4) return Fail(error, at + ".overlay: expected four numbers");
      uint8_t* targets[4] = {&entry.overlayRed, &entry.overlayGreen, &entry.overlayBlue, &entry.overlayOpacity};
      for (size_t k = 0; k < 4; ++k) {
        if (!overlay[k].is_number_integer() || overlay[k].get<int64_t>() < 0 || overlay[k].get<int64_t>() > 255) {
          return Fail(error, at + ".overlay: components lie in 0..255");
        }
        *targets[k] = uint8_t(overlay[k].get<int64_t>());
      }
    }
    if (channel.contains("showsMaskedAreas") &&
        !ReadNumber(channel, "showsMaskedAreas", entry.showsMaskedAreas, error, at)) {
      return false;
    }
    InflateIntoChannel(packed[i], *entry.channel);
    packed[i] = {};
  }
  if (value.contains("resolution")) {
    const json& r = value["resolution"];
    if (!r.is_array() || r.size() != 3 || !r[0].is_number_integer() || !r[1].is_number_integer() ||
        !r[2].is_number_integer()) {
      return Fail(error, where + ".resolution: expected three 16.16 numbers");
    }
    image.horizontalResolution = r[0].get<Fixed>();
    image.verticalResolution = r[1].get<Fixed>();
    image.resolution = r[2].get<Fixed>();
  }
  if (value.contains("flags") && !ReadNumber(value, "flags", image.imageFlags, error, where)) return false;
  if (value.contains("lastIsTransparency")) {
    if (!value["lastIsTransparency"].is_boolean())
      return Fail(error, where + ".lastIsTransparency: expected true or false");
    image.lastIsTransparency = value["lastIsTransparency"].get<bool>() ? -1 : 0;
  }
  if (value.contains("nextChannelId") && !ReadNumber(value, "nextChannelId", image.nextChannelNumber, error, where)) {
    return false;
  }
  if (image.colorTable != nullptr) {
    const auto table = value.contains("colorTable") && value["colorTable"].is_string()
                           ? DecodeBase64(value["colorTable"].get<std::string>())
                           : std::nullopt;
    if (!table || table->size() != 768) return Fail(error, where + ".colorTable: expected 768 bytes in base64");
    std::memcpy(image.colorTable, table->data(), 768);
  } else if (value.contains("colorTable")) {
    return Fail(error, where + ".colorTable: this mode has no colour table");
  }
  *out = guard.Release();
  return true;
}

void Save(Host& host, const DrawingObject& object, json& content) {
  if (const ImageDoc* image = host.images().PaintImage(object.ref)) content["image"] = ImageJson(*image);
  if (const ImageDoc* mask = host.images().ObjectMask(object.ref)) content["mask"] = ImageJson(*mask);
  const Images::PaintBlend blend = host.images().PaintBlendOf(object.ref);
  if (blend.opacity != Images::PaintBlend{}.opacity) content["opacity"] = blend.opacity;
  if (blend.mode != Images::PaintBlend{}.mode) content["blendMode"] = blend.mode;
}

bool Load(Host& host, const json& content, DrawingObject& object, std::string& error) {
  if (!content.is_object()) return Fail(error, "expected an object");
  // Written from version 5 on; older paint objects are opaque and Normal.
  Images::PaintBlend blend;
  if (content.contains("opacity")) {
    const json& value = content["opacity"];
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 255)
      return Fail(error, "opacity: expected a whole number from 0 to 255");
    blend.opacity = value.get<int32_t>();
  }
  if (content.contains("blendMode")) {
    const json& value = content["blendMode"];
    if (!value.is_number_integer() || !IsPaintBlendMode(int32_t(value.get<int64_t>())))
      return Fail(error, "blendMode: expected one of the paint blend modes 1-6, 8, 9 and 12");
    blend.mode = value.get<int32_t>();
  }
  ImageDoc* image = nullptr;
  ImageDoc* mask = nullptr;
  if (content.contains("image") && !LoadImage(host, content["image"], &image, error, "image")) return false;
  if (content.contains("mask") && !LoadImage(host, content["mask"], &mask, error, "mask")) {
    if (image) host.images().DisposeImage(image);
    return false;
  }
  if (image) host.images().SetPaintImage(object.ref, image);
  if (mask) host.images().SetObjectMask(object.ref, mask);
  host.images().SetPaintBlend(object.ref, blend);
  return true;
}

}  // namespace

void RegisterPaintContentCodec() { RegisterObjectContentCodec(kObjectPaint, ObjectContentCodec{&Save, &Load}); }

}  // namespace lm::host

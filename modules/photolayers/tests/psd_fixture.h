// The module on the stand-in host, and documents of the format built byte
// by byte for the cases an outside writer does not make.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace psdtest {

struct Bytes {
  std::vector<uint8_t> data;
  Bytes& U8(uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(uint8_t(v >> 8)).U8(uint8_t(v)); }
  Bytes& U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }
  Bytes& Raw(const std::vector<uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }
  Bytes& Text(const std::string& text) {
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
};

// An image resource block with a counted name and even padding.
inline std::vector<uint8_t> Resource(uint16_t id, const std::string& name, const std::vector<uint8_t>& data) {
  Bytes b;
  b.Text("8BIM").U16(id).U8(uint8_t(name.size())).Text(name);
  if (name.size() % 2 == 0) b.U8(0);
  b.U32(uint32_t(data.size())).Raw(data);
  if (data.size() % 2 == 1) b.U8(0);
  return b.data;
}

// A vector mask block (version 3, `flags`) of rectangles, each a closed
// subpath of four corner knots given as fractions of the canvas {top, left,
// bottom, right} with how it meets the ones before it.
struct MaskRect {
  double top, left, bottom, right;
  int16_t operation = 1;
};
inline std::vector<uint8_t> VectorMaskBlock(const std::vector<MaskRect>& rects, uint32_t flags = 0) {
  const auto fraction = [](double v) { return uint32_t(int32_t(v * 16777216.0)); };
  Bytes b;
  b.U32(3).U32(flags).U16(6).Raw(std::vector<uint8_t>(24, 0));
  for (const MaskRect& r : rects) {
    b.U16(0).U16(4).U16(uint16_t(r.operation)).Raw(std::vector<uint8_t>(20, 0));
    const double corners[4][2] = {{r.top, r.left}, {r.top, r.right}, {r.bottom, r.right}, {r.bottom, r.left}};
    for (const auto& corner : corners) {
      b.U16(1);
      for (int i = 0; i < 3; ++i) b.U32(fraction(corner[0])).U32(fraction(corner[1]));
    }
  }
  return b.data;
}

// A solid colour block of an RGB colour: version 16, then its descriptor.
inline std::vector<uint8_t> SolidColourBlock(double red, double green, double blue) {
  Bytes b;
  b.U32(16).U32(0).U32(0).Text("null").U32(1).U32(0).Text("Clr Objc").U32(0).U32(0).Text("RGBC").U32(3);
  for (auto [key, value] : {std::pair{"Rd  ", red}, {"Grn ", green}, {"Bl  ", blue}}) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    b.U32(0).Text(key).Text("doub").U32(uint32_t(bits >> 32)).U32(uint32_t(bits));
  }
  return b.data;
}

// Descriptor items as the writer lays them out.
struct Descriptor {
  Bytes b;
  Descriptor& Key(const std::string& key) {
    b.U32(key.size() == 4 ? 0 : uint32_t(key.size())).Text(key);
    return *this;
  }
  Descriptor& Double(const std::string& key, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Key(key).b.Text("doub").U32(uint32_t(bits >> 32)).U32(uint32_t(bits));
    return *this;
  }
  Descriptor& Long(const std::string& key, int32_t value) {
    Key(key).b.Text("long").U32(uint32_t(value));
    return *this;
  }
  Descriptor& Bool(const std::string& key, bool value) {
    Key(key).b.Text("bool").U8(value ? 1 : 0);
    return *this;
  }
  Descriptor& Enum(const std::string& key, const std::string& type, const std::string& value) {
    Key(key).b.Text("enum");
    Key(type);
    Key(value);
    return *this;
  }
  // An object's head: its (empty) name, class and item count.
  Descriptor& Object(const std::string& key, const std::string& type, const std::string& cls, uint32_t items) {
    if (!key.empty()) Key(key);
    b.Text(type).U32(0);
    Key(cls).b.U32(items);
    return *this;
  }
  Descriptor& List(const std::string& key, uint32_t count) {
    Key(key).b.Text("VlLs").U32(count);
    return *this;
  }
};

// A gradient fill block: two red-to-blue colour stops (the second at
// 4096ths `second`, the midpoint between them `midpoint` percent, kept by
// the second) and opaque to clear opacity stops, of `style` and `form`.
inline std::vector<uint8_t> GradientBlock(const std::string& style, const std::string& form, int32_t midpoint = 50,
                                          int32_t second = 4096) {
  Descriptor d;
  d.b.U32(16).U32(0);
  d.Key("null").b.U32(6);
  d.Double("Angl", 30).Enum("Type", "GrdT", style).Bool("Rvrs", true).Double("Scl ", 50).Bool("Algn", false);
  d.Object("Grad", "Objc", "Grdn", 4).Enum("GrdF", "GrdF", form).Double("Intr", 0);
  d.List("Clrs", 2);
  const double colours[2][3] = {{255, 0, 0}, {0, 0, 255}};
  for (int i = 0; i < 2; ++i) {
    d.Object("", "Objc", "Clrt", 4).Object("Clr ", "Objc", "RGBC", 3);
    d.Double("Rd  ", colours[i][0]).Double("Grn ", colours[i][1]).Double("Bl  ", colours[i][2]);
    d.Enum("Type", "Clry", "UsrS").Long("Lctn", i == 0 ? 0 : second).Long("Mdpn", i == 0 ? 50 : midpoint);
  }
  d.List("Trns", 2);
  for (int i = 0; i < 2; ++i) {
    d.Object("", "Objc", "TrnS", 3).Key("Opct").b.Text("UntF").Text("#Prc");
    uint64_t bits = 0;
    const double opacity = i == 0 ? 100 : 0;
    std::memcpy(&bits, &opacity, sizeof bits);
    d.b.U32(uint32_t(bits >> 32)).U32(uint32_t(bits));
    d.Long("Lctn", i == 0 ? 0 : 4096).Long("Mdpn", 50);
  }
  return d.b.data;
}

struct PsdFile {
  uint16_t version = 1;
  uint16_t channels = 3;
  uint32_t rows = 2, cols = 3;
  uint16_t depth = 8, mode = 3;
  std::vector<uint8_t> colourData;
  std::vector<uint8_t> resources;
  uint16_t compression = 0;
  // Raw: every channel's rows; PackBits: the count table and the rows.
  std::vector<uint8_t> image;
  // The layer and mask section's bytes after its length.
  std::vector<uint8_t> layers;

  // Raw rows in which channel c, row r, column x holds c * 50 + r * 10 + x.
  void FillRaw() {
    image.clear();
    const uint32_t rowBytes = (cols * depth + 7) / 8;
    for (uint32_t c = 0; c < channels; ++c)
      for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t x = 0; x < rowBytes; ++x) image.push_back(uint8_t(c * 50 + r * 10 + x));
  }
  std::vector<uint8_t> Build() const {
    Bytes b;
    b.Text("8BPS").U16(version).U32(0).U16(0).U16(channels).U32(rows).U32(cols).U16(depth).U16(mode);
    b.U32(uint32_t(colourData.size())).Raw(colourData);
    b.U32(uint32_t(resources.size())).Raw(resources);
    b.U32(uint32_t(layers.size())).Raw(layers);
    b.U16(compression).Raw(image);
    return b.data;
  }
};

class PhotolayersTest : public ::testing::Test {
 protected:
  PhotolayersTest() {
    modules.Start({"photolayers"});
    tool = modules.host().tools().Find(lm::FourCC("phly"));
  }
  lm::HostServices& services() { return *modules.host().globals().hostServices; }
  lm::ImageDocService& images() { return *services().imageDoc; }
  lm::ChannelService& channels() { return *services().channel; }

  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = folder / name;
    lm::testing::WriteFile(path, bytes);
    return path;
  }

  // The acquire module call on `bytes`: its status and the image (owned by the caller).
  int32_t Acquire(const std::vector<uint8_t>& bytes, lm::ImageDoc** image) {
    const std::filesystem::path path = Write("in.psd", bytes);
    lm::FileSpec spec = 0;
    services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec);
    lm::ReadImageRequest request{spec, nullptr, 0};
    const int32_t status = modules.Send(tool, lm::TM_RUN_ACQUIRE_MODULE, &request);
    services().fileSystem->DisposeFileSpec(spec);
    *image = request.image;
    return status;
  }

  // The export module call of `image` to `name`; the file's bytes.
  std::vector<uint8_t> Export(lm::ImageDoc* image, const std::string& name, int32_t* status) {
    const std::filesystem::path path = folder / name;
    lm::FileSpec spec = 0;
    services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec);
    lm::WriteImageRequest request{spec, image, 0, 0};
    *status = modules.Send(tool, lm::TM_RUN_EXPORT_MODULE, &request);
    services().fileSystem->DisposeFileSpec(spec);
    return lm::testing::ReadBytes(path);
  }

  std::vector<uint8_t> Row(const lm::ImageDoc* image, int16_t channel, int32_t row) {
    std::vector<uint8_t> out(size_t(image->width));
    const lm::Rect32 rect{row, 0, row + 1, image->width};
    EXPECT_EQ(channels().ReadChannelRect(image->channels[channel].channel, &rect, out.data(), image->width, 1), 0);
    return out;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  int16_t tool = -1;
};

}  // namespace psdtest

// Export settings objects in place: their fixed record form, their stream
// form through the host's pipes, the list of settings and the colours.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/host.h"
#include "sdk/byte_order.h"
#include "settings_lists.h"
#include "shell/module_globals.h"
#include "web_settings.h"

namespace {

using namespace lm::rasterport;

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
  }
  ~SettingsTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }

  // The stream form of `write`, written into a buffer.
  template <typename Writes>
  std::vector<uint8_t> Stream(Writes write) {
    std::vector<uint8_t> bytes(1024);
    lm::OutputPipe* out = nullptr;
    EXPECT_EQ(host.procs().NewOutputPipe(&out, bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ(write(out), 0);
    bytes.resize(host.procs().GetOutputPipePosition(out));
    host.procs().CloseOutputPipe(out);
    return bytes;
  }

  int32_t ReadList(const std::vector<uint8_t>& bytes, FrameList& list) {
    lm::InputPipe* in = nullptr;
    EXPECT_EQ(host.procs().NewInputPipe(&in, bytes.data(), uint32_t(bytes.size())), 0);
    const int32_t status = list.Read(in);
    host.procs().CloseInputPipe(in);
    return status;
  }

  lm::host::Host host;
};

TEST_F(SettingsTest, ListsOfSettingsStreamAndReadBackIntoTheirClasses) {
  FrameList list;
  auto* jpeg = new JpegSettings;
  jpeg->SetName("photo");
  jpeg->quality = 0.55f;
  jpeg->progressive = 1;
  jpeg->includeExif = 1;
  auto* gif = new GifSettings;
  gif->SetName("flat");
  gif->transparency = 1;
  ASSERT_EQ(gif->SetMaxColors(64), 0);
  gif->ditherAmount = 0.25f;
  ASSERT_EQ(list.Append(jpeg), 0);
  ASSERT_EQ(list.Append(gif), 0);

  const std::vector<uint8_t> bytes = Stream([&](lm::OutputPipe* out) { return list.Write(out); });
  EXPECT_EQ(bytes.size(), 16 + jpeg->StreamSize() + gif->StreamSize());
  EXPECT_EQ(bytes.size(), list.StreamSize());
  EXPECT_EQ(lm::LoadLE32(bytes.data()), kListTag);
  EXPECT_EQ(lm::LoadLE32(bytes.data() + 4), 2u);
  EXPECT_EQ(lm::LoadLE32(bytes.data() + 12), 2u);

  FrameList back;
  ASSERT_EQ(ReadList(bytes, back), 0);
  ASSERT_EQ(back.Count(), 2u);
  ASSERT_EQ(back.At(0)->Kind(), kJpegSettingsKind);
  ASSERT_EQ(back.At(1)->Kind(), kGifSettingsKind);
  const auto& jpegBack = static_cast<const JpegSettings&>(*back.At(0));
  const auto& gifBack = static_cast<const GifSettings&>(*back.At(1));
  EXPECT_EQ(jpegBack.Equals(*jpeg), 1);
  EXPECT_STREQ(jpegBack.Name().Text(), "photo");
  EXPECT_EQ(gifBack.Equals(*gif), 1);
  EXPECT_EQ(gifBack.MaxColors(), 64);
  // A stored transparency does not come back.
  EXPECT_EQ(gifBack.transparency, 0);

  // FindEqual ignores names and answers the stored item's name and place.
  GifSettings probe;
  probe.SetMaxColors(64);
  probe.ditherAmount = 0.25f;
  StringDataObject name;
  int32_t index = 7;
  EXPECT_EQ(back.FindEqual(probe, &name, &index), 1);
  EXPECT_STREQ(name.Text(), "flat");
  EXPECT_EQ(index, 1);
  probe.SetMaxColors(32);
  EXPECT_EQ(back.FindEqual(probe, &name, &index), 0);
  EXPECT_EQ(index, -1);
}

TEST_F(SettingsTest, BrokenListStreamsAreRefused) {
  JpegSettings jpeg;
  FrameList list;
  list.Append(new JpegSettings);
  std::vector<uint8_t> bytes = Stream([&](lm::OutputPipe* out) { return list.Write(out); });

  std::vector<uint8_t> wrongTag = bytes;
  lm::StoreLE32(wrongTag.data(), 0x11111111);
  FrameList a;
  EXPECT_EQ(ReadList(wrongTag, a), -1);

  // An item of a kind the list does not hold.
  std::vector<uint8_t> wrongKind = bytes;
  lm::StoreLE32(wrongKind.data() + 20, 9);
  FrameList b;
  EXPECT_EQ(ReadList(wrongKind, b), -1);
  EXPECT_EQ(b.Count(), 0u);

  // A stream cut short fails instead of producing a half-read item.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 6);
  FrameList c;
  EXPECT_NE(ReadList(cut, c), 0);
  EXPECT_EQ(c.Count(), 0u);
}

TEST_F(SettingsTest, OlderJpegStreamsCarryNoExifFlag) {
  JpegSettings jpeg;
  jpeg.includeExif = 1;
  jpeg.quality = 0.4f;
  std::vector<uint8_t> bytes = Stream([&](lm::OutputPipe* out) { return jpeg.Write(out); });
  EXPECT_EQ(bytes.size(), jpeg.StreamSize());
  // Under the older tag the stream has no EXIF word: drop it from the bytes.
  const size_t exifAt = 8 + jpeg.Name().StreamSize() + 4 * 5;
  bytes.erase(bytes.begin() + long(exifAt), bytes.begin() + long(exifAt) + 4);
  lm::InputPipe* in = nullptr;
  ASSERT_EQ(host.procs().NewInputPipe(&in, bytes.data() + 8, uint32_t(bytes.size() - 8)), 0);
  JpegSettings back;
  back.includeExif = 1;
  EXPECT_EQ(back.Read(in, kGifSettingsTag), 0);
  host.procs().CloseInputPipe(in);
  EXPECT_EQ(back.includeExif, 0);
  EXPECT_FLOAT_EQ(back.quality, 0.4f);
}

TEST_F(SettingsTest, RecordFormsKeepTheFieldsAtTheirOffsets) {
  JpegSettings jpeg;
  jpeg.SetName("q");
  jpeg.quality = 0.755f;
  jpeg.smoothing = 2;
  const auto record = jpeg.Record();
  EXPECT_EQ(lm::LoadLE32(record.data()), kJpegSettingsKind);
  EXPECT_EQ(lm::LoadLE32(record.data() + 4), kJpegSettingsTag);
  EXPECT_EQ(lm::LoadLE32(record.data() + 8), 75u);
  EXPECT_EQ(lm::LoadLE32(record.data() + 12), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 32), "q");
  JpegSettings fromRecord;
  fromRecord.LoadRecord(record.data());
  EXPECT_EQ(fromRecord.smoothing, 2);
  EXPECT_FLOAT_EQ(fromRecord.quality, 0.75f);
  EXPECT_STREQ(fromRecord.Name().Text(), "q");

  GifSettings gif;
  gif.transparency = 1;
  EXPECT_EQ(gif.SetMaxColors(256), 0);
  EXPECT_EQ(gif.MaxColors(), 255);
  EXPECT_EQ(gif.SetMaxColors(0), -1);
  EXPECT_EQ(gif.SetMaxColors(257), -1);
  gif.ditherAmount = 0.5f;
  const auto gifRecord = gif.Record();
  EXPECT_EQ(lm::LoadLE32(gifRecord.data() + 12), 255u);
  EXPECT_EQ(lm::LoadLE32(gifRecord.data() + 24), 50u);
  EXPECT_EQ(lm::LoadLE32(gifRecord.data() + 96), 0u);

  // The host block form is the same bytes.
  lm::MemBlock block = nullptr;
  ASSERT_EQ(gif.ToRecord(&block), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(host.procs().GetBlockSize(block), kSettingsRecordSize);
  EXPECT_EQ(std::memcmp(block, gifRecord.data(), kSettingsRecordSize), 0);
  host.procs().FreeMemBlock(block);
}

TEST_F(SettingsTest, ColoursConvertCompareAndCopy) {
  const ColorDataObject wide(lm::RGBColor16{65535, 32768, 0});
  EXPECT_EQ(wide.Red(), 255);
  EXPECT_EQ(wide.Green(), 127);
  EXPECT_EQ(wide.Blue(), 0);
  const lm::RGBColor16 back = wide.GetRgb16();
  EXPECT_EQ(back.red, 65535);
  EXPECT_EQ(back.green, 32639);
  EXPECT_EQ(back.blue, 0);

  ColorDataObject a, b;
  a.SetRgb(0x1FF, 2, 3);
  EXPECT_EQ(a.Red(), 0xFF);
  const uint8_t rgb[] = {0xFF, 2, 3};
  b.SetRgbBytes(rgb);
  b.SetRgbBytes(nullptr);
  b.SetFlag(1);
  EXPECT_EQ(a.Equals(b), 1);  // the flag is not compared
  EXPECT_EQ(a.Equals(JpegSettings()), 0);
  EXPECT_EQ(a.Assign(b), 0);
  EXPECT_EQ(a.Flag(), 1);
  EXPECT_EQ(a.StreamSize(), 0u);

  ColorList colours, other;
  colours.Append(new ColorDataObject(a));
  other.Append(new ColorDataObject(wide));
  other.Append(new ColorDataObject(b));
  ASSERT_EQ(colours.CopyFrom(other), 0);
  ASSERT_EQ(colours.Count(), 2u);
  int32_t index = -5;
  EXPECT_EQ(FindColorInList(colours, b, &index), 1);
  EXPECT_EQ(index, 1);
  ColorDataObject missing;
  missing.SetRgb(9, 9, 9);
  EXPECT_EQ(FindColorInList(colours, missing, &index), 0);
  EXPECT_EQ(index, 1);
}

}  // namespace

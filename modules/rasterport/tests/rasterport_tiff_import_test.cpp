// TIFF files through the import: the colour channels as the imaging library
// reads them, the extra samples as named alpha channels, the module's own
// decode of the same files, the requests of other modules, and the camera
// data of JPEG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "camera_data.h"
#include "coders/exif_record.h"
#include "coders/tiff_reader.h"
#include "host/files.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "layer_objects.h"
#include "sdk/file_messages.h"
#include "sdk/filter_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "tiff_channels.h"
#include "tiff_test_support.h"

namespace lm::rasterport {
namespace {

using lm::testing::ModuleHost;
using testing::LibTiffPicture;
using testing::WriteWithLibTiff;

// Photoshop image resources: an 8BIM block per resource, big-endian.
std::vector<uint8_t> PhotoshopBlock(uint16_t id, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {'8', 'B', 'I', 'M', uint8_t(id >> 8), uint8_t(id), 0, 0};
  const uint32_t n = uint32_t(data.size());
  out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  out.insert(out.end(), data.begin(), data.end());
  if (n % 2) out.push_back(0);
  return out;
}

class TiffImportTest : public ::testing::Test {
 public:
  TiffImportTest() {
    modules.Start({"rasterport"});
    tool = modules.tools().Find(FourCC("gear"));
    modules.host().procs().NewDocumentOfKind(kDocumentIllustration);
    // The module's code called straight from the test reaches this host.
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
  }
  ~TiffImportTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  HostServices& services() { return modules.host().services(); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  // The image of the last object placed from `path`.
  const ImageDoc* Place(const std::string& path, host::FileOperationResult* result = nullptr) {
    const host::FileOperationResult r = modules.host().files().ImportFile(path, kFileImportAddToDocument << 16);
    if (result != nullptr) *result = r;
    const std::vector<ObjectRef> objects = testing::CurrentLayerObjects(modules);
    return r.status == kFileDone && !objects.empty() ? modules.host().images().PaintImage(objects.back()) : nullptr;
  }
  std::vector<uint8_t> Channel(const ImageDoc& image, int index) {
    std::vector<uint8_t> out(size_t(image.width) * size_t(image.height));
    const Rect32 all{0, 0, image.height, image.width};
    services().channel->ReadChannelRect(image.channels[index].channel, &all, out.data(), image.width, 1);
    return out;
  }
  static std::vector<uint8_t> Sample(const LibTiffPicture& p, int sample) {
    std::vector<uint8_t> out;
    for (size_t k = size_t(sample); k < p.samples.size(); k += p.samplesPerPixel) out.push_back(p.samples[k]);
    return out;
  }

  ModuleHost modules;
  int16_t tool = -1;
  lm::testing::TempFolder folder;
};

LibTiffPicture Picture(uint32_t w, uint32_t h, uint16_t spp, uint16_t photometric, uint16_t compression) {
  LibTiffPicture p;
  p.width = w, p.height = h, p.samplesPerPixel = spp, p.photometric = photometric, p.compression = compression;
  p.samples.resize(size_t(w) * h * spp);
  for (size_t k = 0; k < p.samples.size(); ++k) p.samples[k] = uint8_t(k * 37 + k / 7);
  return p;
}

TEST_F(TiffImportTest, ExtraSamplesBecomeNamedAlphaChannels) {
  struct Case {
    const char* name;
    LibTiffPicture picture;
    std::vector<std::string> names;
    std::vector<std::vector<int>> looks;  // masked, red, green, blue, opacity
  };
  LibTiffPicture rgba = Picture(7, 5, 4, 2, 5);
  rgba.extraSamples = {2};
  LibTiffPicture named = Picture(6, 4, 5, 2, 1);
  named.extraSamples = {0, 0};
  const std::string longName(64, 'n');
  std::vector<uint8_t> names = {4, 'M', 'a', 's', 'k', 64};
  names.insert(names.end(), longName.begin(), longName.end());
  std::vector<uint8_t> display = {0, 0, 0xFF, 0, 0, 0, 0,    0, 0, 0, 0, 50,  0, 0,
                                  0, 0, 0,    0, 0, 0, 0x80, 0, 0, 0, 0, 100, 1, 0};
  named.photoshop = PhotoshopBlock(1006, names);
  const std::vector<uint8_t> second = PhotoshopBlock(1007, display);
  named.photoshop.insert(named.photoshop.end(), second.begin(), second.end());
  LibTiffPicture grey = Picture(5, 3, 2, 1, 32773);
  grey.extraSamples = {2};
  LibTiffPicture fewer = Picture(4, 2, 5, 2, 1);
  fewer.extraSamples = {0, 0};
  fewer.photoshop = PhotoshopBlock(1006, {3, 'O', 'n', 'e'});
  const std::vector<Case> cases = {
      {"one extra sample", rgba, {"Alpha #1"}, {{1, 0, 0, 0, 127}}},
      {"Photoshop names and display records",
       named,
       {"Mask", std::string(63, 'n')},
       {{0, 255, 0, 0, 127}, {1, 0, 0, 128, 255}}},
      {"grey with an extra sample", grey, {}, {}},
      {"fewer names than extra samples", fewer, {"One", "Alpha #2"}, {{1, 0, 0, 0, 127}, {1, 0, 0, 0, 127}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(std::string(c.name) + ".tif", WriteWithLibTiff(c.picture));
    const ImageDoc* image = Place(path);
    ASSERT_NE(image, nullptr);
    const int colours = c.picture.photometric == 2 ? 3 : 1;
    // Grey pictures keep their extra samples unread, as the reader's rule says.
    ASSERT_EQ(image->channelCount, colours + int(c.names.size()));
    for (int k = 0; k < colours; ++k) EXPECT_EQ(Channel(*image, k), Sample(c.picture, k)) << k;
    for (size_t n = 0; n < c.names.size(); ++n) {
      const ChannelEntry& entry = image->channels[size_t(colours) + n];
      EXPECT_EQ(std::string(entry.name), c.names[n]);
      EXPECT_EQ((std::vector<int>{entry.showsMaskedAreas, entry.overlayRed, entry.overlayGreen, entry.overlayBlue,
                                  entry.overlayOpacity}),
                c.looks[n]);
      EXPECT_EQ(entry.channelNumber, uint32_t(colours) + n + 1);
      EXPECT_EQ(Channel(*image, colours + int(n)), Sample(c.picture, colours + int(n)));
    }
  }
}

// The module's full decode of a file and the imaging library's read of it
// give the same picture.
TEST_F(TiffImportTest, TheModulesDecodeEqualsTheLibrarysRead) {
  std::vector<LibTiffPicture> pictures;
  for (uint16_t compression : {uint16_t(3), uint16_t(4)}) {
    LibTiffPicture fax;
    fax.width = 45, fax.height = 17, fax.bitsPerSample = 1, fax.photometric = 0, fax.compression = compression;
    fax.rowsPerStrip = 6;
    fax.samples.resize(size_t((45 + 7) / 8) * 17);
    for (size_t k = 0; k < fax.samples.size(); ++k) fax.samples[k] = uint8_t((k * 73) ^ (k >> 2));
    for (size_t r = 0; r < 17; ++r) fax.samples[r * 6 + 5] &= 0xF8;  // the padding bits stay white
    pictures.push_back(fax);
  }
  LibTiffPicture tiled = Picture(37, 21, 3, 2, 5);
  tiled.tileWidth = tiled.tileLength = 16;
  tiled.predictor = 2;
  pictures.push_back(tiled);
  LibTiffPicture palette = Picture(9, 4, 1, 3, 1);
  for (int plane = 0; plane < 3; ++plane)
    for (int k = 0; k < 256; ++k) palette.colorMap.push_back(uint16_t((k ^ (plane * 85)) * 257));
  pictures.push_back(palette);
  for (const LibTiffPicture& p : pictures) {
    SCOPED_TRACE(p.compression);
    const std::string path = Write("decode.tif", WriteWithLibTiff(p));
    const ImageDoc* library = Place(path);
    ASSERT_NE(library, nullptr);
    FileSpec spec = 0;
    ASSERT_EQ(services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec), 0);
    FileRef file = 0;
    ASSERT_EQ(services().fileSystem->OpenFile(spec, kOpenRead, &file), 0);
    ImageDoc* own = nullptr;
    std::string reason;
    ASSERT_EQ(ReadTiffImage(file, &own, 1, 0, 0, &reason), 0) << reason;
    services().fileSystem->CloseFile(file);
    services().fileSystem->DisposeFileSpec(spec);
    ASSERT_EQ(own->mode, library->mode);
    ASSERT_EQ(own->channelCount, library->channelCount);
    for (int k = 0; k < own->channelCount; ++k) {
      if (own->mode == kModeBitmap) {
        std::vector<uint8_t> a(size_t((own->width + 7) / 8)), b(a.size());
        for (int32_t r = 0; r < own->height; ++r) {
          const Rect32 row{r, 0, r + 1, own->width};
          services().channel->GetChannelArea(own->channels[0].channel, &row, a.data(), int32_t(a.size()), 0);
          services().channel->GetChannelArea(library->channels[0].channel, &row, b.data(), int32_t(b.size()), 0);
          ASSERT_EQ(a, b) << "row " << r;
          ASSERT_EQ(a, std::vector<uint8_t>(p.samples.begin() + r * 6, p.samples.begin() + r * 6 + 6));
        }
      } else {
        EXPECT_EQ(Channel(*own, k), Channel(*library, k)) << k;
      }
    }
    if (own->mode == kModeIndexed) {
      EXPECT_EQ(0, std::memcmp(own->colorTable, library->colorTable, 768));
    }
    services().imageDoc->DisposeImageDoc(own);
  }
}

TEST_F(TiffImportTest, OtherModulesRequestsAreAnswered) {
  LibTiffPicture rgba = Picture(6, 3, 4, 2, 1);
  rgba.extraSamples = {2};
  const std::vector<uint8_t> tiff = WriteWithLibTiff(rgba);
  // The TIFF lies 64 bytes into another file: its extra sample is added to
  // an RGB image of the same size.
  std::vector<uint8_t> container(64, 'x');
  container.insert(container.end(), tiff.begin(), tiff.end());
  const std::string path = Write("inside.bin", container);
  FileSpec spec = 0;
  ASSERT_EQ(services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec), 0);
  ImageDoc* image = nullptr;
  ASSERT_EQ(services().imageDoc->NewImageDoc(kModeRGB, 3, 6, &image), 0);
  ReadTiffChannelsRequest request{image, 64, spec, 1, 0, -99};
  modules.Send(tool, TM_READ_TIFF_CHANNELS, &request);
  EXPECT_EQ(request.result, 0);
  ASSERT_EQ(image->channelCount, 4);
  EXPECT_STREQ(image->channels[3].name, "Alpha #1");
  EXPECT_EQ(Channel(*image, 3), Sample(rgba, 3));
  EXPECT_EQ(Channel(*image, 0), std::vector<uint8_t>(18, 0));  // the colour channels are left alone
  // A directory that is not there adds nothing; one of another mode is refused.
  request = {image, 64, spec, 2, 0, -99};
  modules.Send(tool, TM_READ_TIFF_CHANNELS, &request);
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(image->channelCount, 4);
  ImageDoc* grey = nullptr;
  ASSERT_EQ(services().imageDoc->NewImageDoc(kModeGray, 3, 6, &grey), 0);
  request = {grey, 64, spec, 1, 0, -99};
  modules.Send(tool, TM_READ_TIFF_CHANNELS, &request);
  EXPECT_EQ(request.result, -1);
  EXPECT_EQ(grey->channelCount, 1);
  services().imageDoc->DisposeImageDoc(grey);
  services().imageDoc->DisposeImageDoc(image);
  services().fileSystem->DisposeFileSpec(spec);

  // A TIFF file placed for another module: centred, selected, alpha kept.
  const std::string file = Write("placed.tif", tiff);
  ASSERT_EQ(services().fileSystem->NewFileSpecFromPath(file.c_str(), &spec), 0);
  uint32_t proxyWord = 64;
  ReadTiffFileRequest place{spec, 0, {}, &proxyWord, 1, 1, FourCC("TIFF"), -99};
  modules.Send(tool, TM_READ_TIFF_FILE, &place);
  EXPECT_EQ(place.status, 0);
  const std::vector<ObjectRef> objects = testing::CurrentLayerObjects(modules);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(services().selection->IsObjectSelected(objects[0]), 1);
  const ImageDoc* placed = modules.host().images().PaintImage(objects[0]);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->channelCount, 4);
  services().fileSystem->DisposeFileSpec(spec);
}

// The alpha pass leaves the resolution the library settled: a file without
// a unit reads the same with and without its extra sample.
TEST_F(TiffImportTest, TheResolutionIsTheLibrarysWithOrWithoutAlpha) {
  for (uint16_t unit : {uint16_t(1), uint16_t(3)}) {
    LibTiffPicture rgb = Picture(4, 3, 3, 2, 1), rgba = Picture(4, 3, 4, 2, 1);
    rgba.extraSamples = {2};
    rgb.resolution = rgba.resolution = 150;
    rgb.resolutionUnit = rgba.resolutionUnit = unit;
    const ImageDoc* plain = Place(Write("plain.tif", WriteWithLibTiff(rgb)));
    const ImageDoc* alpha = Place(Write("alpha.tif", WriteWithLibTiff(rgba)));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(alpha->channelCount, 4);
    EXPECT_EQ(alpha->horizontalResolution, plain->horizontalResolution) << unit;
    EXPECT_EQ(alpha->verticalResolution, plain->verticalResolution) << unit;
  }
}

TEST_F(TiffImportTest, DamagedTiffsPlaceNothingAndUnreadLayoutsKeepTheirColours) {
  // Deflate is the library's to read: the picture comes without its alpha.
  LibTiffPicture deflated = Picture(5, 4, 4, 2, 8);
  deflated.extraSamples = {2};
  const ImageDoc* colours = Place(Write("deflated.tif", WriteWithLibTiff(deflated)));
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->channelCount, 3);
  EXPECT_EQ(Channel(*colours, 2), Sample(deflated, 2));

  LibTiffPicture rgba = Picture(8, 6, 4, 2, 5);
  rgba.extraSamples = {2};
  rgba.rowsPerStrip = 2;
  const std::vector<uint8_t> good = WriteWithLibTiff(rgba);
  // Cut inside the last strip: the library reads what it can, the module
  // refuses the short strip.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> flipped = good;
  MemoryTiffSource source(good.data(), good.size());
  TiffReader reader;
  ASSERT_EQ(reader.ReadDirectory(source, 1, 0), 0);
  // The last strip's LZW data made to claim more than the file holds.
  const TiffDirectory& d = *reader.Directory(1);
  const size_t lastCount = size_t(d.byteCountsPosition + 2 * d.byteCountSize);
  flipped[lastCount] = uint8_t(flipped[lastCount] - 6);
  for (const Case& c : {Case{"a last strip cut short", flipped}}) {
    SCOPED_TRACE(c.name);
    host::FileOperationResult result;
    const size_t before = testing::CurrentLayerObjects(modules).size();
    EXPECT_EQ(Place(Write("damaged.tif", c.bytes), &result), nullptr);
    EXPECT_EQ(testing::CurrentLayerObjects(modules).size(), before);
    EXPECT_EQ(result.status, kFileFailed);
    EXPECT_FALSE(result.message.empty());
  }
}

// A JPEG whose first segment is an Exif segment: its camera block goes on
// the image and with the object.
std::vector<uint8_t> ExifJpeg(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff, const char* id) {
  // Drops a first APP0 segment and puts the Exif segment right after SOI.
  size_t rest = 2;
  if (jpeg[2] == 0xFF && jpeg[3] == 0xE0) rest = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
  std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1};
  const size_t length = 2 + 6 + tiff.size();
  out.push_back(uint8_t(length >> 8)), out.push_back(uint8_t(length));
  out.insert(out.end(), id, id + 4);
  out.push_back(0), out.push_back(0);
  out.insert(out.end(), tiff.begin(), tiff.end());
  out.insert(out.end(), jpeg.begin() + ptrdiff_t(rest), jpeg.end());
  return out;
}

TEST_F(TiffImportTest, JpegCameraDataGoesOnTheImageAndTheObject) {
  const std::vector<uint8_t> jpeg = lm::testing::ReadBytes(std::string(LUMARO_TEST_DIR) + "/data/import/rgb.jpg");
  testing::TiffBuilder b(true);
  const uint32_t sub =
      b.Ifd({{33434, 5, {1, 125}}, {37385, 3, {9}}, {37510, 7, {}, {'A', 'S', 'C', 'I', 'I', 0, 0, 0}}}, false);
  b.Ifd({{256, 3, {1}}, {34665, 4, {sub}}});
  const std::vector<uint8_t> tiff = b.Bytes();
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool kept;
  };
  std::vector<uint8_t> cut = ExifJpeg(jpeg, tiff, "Exif");
  cut[12 + 4] = 0xF0;  // the first directory's offset far past the end
  const std::vector<Case> cases = {
      {"Exif first", ExifJpeg(jpeg, tiff, "Exif"), true},
      {"another letter case", ExifJpeg(jpeg, tiff, "eXIF"), true},
      {"JFIF first", jpeg, false},
      {"a damaged block", cut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImageDoc* image = Place(Write("camera.jpg", c.file));
    ASSERT_NE(image, nullptr);
    const std::vector<uint8_t> block = CameraBlockOf(*image);
    EXPECT_EQ(!block.empty(), c.kept);
    const ObjectRef object = testing::CurrentLayerObjects(modules).back();
    uint32_t size = 0;
    void* data = nullptr;
    EXPECT_EQ(modules.host().procs().FindObjectData(object, FourCC("gear"), 1, &size, &data) == 0, c.kept);
    if (!c.kept) continue;
    ExifRecord record;
    ASSERT_TRUE(UnpackExifRecord(block.data(), block.size(), &record));
    EXPECT_EQ(record.U32(exif_field::kExposureTime + 4), 125u);
    EXPECT_EQ(record.U16(exif_field::kFlash), 9);
    EXPECT_EQ(block.size(), 384u);
    ASSERT_EQ(size, 388u);
    EXPECT_EQ(0, std::memcmp(static_cast<uint8_t*>(data) + 4, block.data(), block.size()));
    // An image that lost its block (read back from a file) gets it again.
    ImageDoc* copy = nullptr;
    ASSERT_EQ(services().imageDoc->NewImageDoc(kModeRGB, 2, 2, &copy), 0);
    ASSERT_EQ(RestoreCameraData(object, *copy), 0);
    EXPECT_EQ(CameraBlockOf(*copy), block);
    services().imageDoc->DisposeImageDoc(copy);
  }
}

// Command 220 is offered for one selected picture with camera data and
// opens the camera information; damaged data shows nothing.
TEST_F(TiffImportTest, TheCameraCommandIsOfferedForOnePictureWithCameraData) {
  const std::vector<uint8_t> jpeg = lm::testing::ReadBytes(std::string(LUMARO_TEST_DIR) + "/data/import/rgb.jpg");
  testing::TiffBuilder b;
  const uint32_t sub = b.Ifd({{37385, 3, {9}}}, false);
  b.Ifd({{256, 3, {1}}, {34665, 4, {sub}}});
  const ImageDoc* camera = Place(Write("camera.jpg", ExifJpeg(jpeg, b.Bytes(), "Exif")));
  ASSERT_NE(camera, nullptr);
  const ObjectRef withData = testing::CurrentLayerObjects(modules).back();
  ASSERT_NE(Place(Write("plain.jpg", jpeg)), nullptr);
  const ObjectRef without = testing::CurrentLayerObjects(modules).back();
  host::Ui& ui = modules.host().ui();
  const auto enabled = [&] {
    const host::HostMenu* menu = ui.FindHostMenu(1238);
    for (MenuNode* item : menu->items) {
      if (item->owner != FourCC("gear") || item->number != 220) continue;
      item->enabled = true;
      MenuCommandRecord record{item, 220};
      modules.Send(tool, TM_MENU_ENABLE, &record);
      return item->enabled;
    }
    ADD_FAILURE() << "no command 220";
    return false;
  };
  SelectionService& selection = *services().selection;
  struct Case {
    const char* name;
    std::vector<ObjectRef> selected;
    bool enabled;
  };
  for (const Case& c :
       {Case{"the picture with camera data", {withData}, true}, Case{"a picture without", {without}, false},
        Case{"both", {withData, without}, false}, Case{"nothing", {}, false}}) {
    selection.DeselectAll();
    for (ObjectRef o : c.selected) selection.SelectObject(o, nullptr, 0, 0);
    EXPECT_EQ(enabled(), c.enabled) << c.name;
  }
  selection.DeselectAll();
  selection.SelectObject(withData, nullptr, 0, 0);
  const size_t alerts = modules.host().alerts().shown().size();
  MenuCommandRecord run{nullptr, 220};
  EXPECT_EQ(modules.Send(tool, TM_MENU_COMMAND, &run), 0);
  const auto& dialogs = modules.host().ui().shownDialogs();
  EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [](const host::ShownDialog& d) { return d.id == 26030; }));

  // Another module's request: damaged blocks answer -1 and show nothing.
  std::vector<uint8_t> block = CameraBlockOf(*camera);
  ASSERT_EQ(block.size(), 376u);
  ImageDoc* image = nullptr;
  ASSERT_EQ(services().imageDoc->NewImageDoc(kModeRGB, 2, 2, &image), 0);
  std::vector<uint8_t> claims = block;
  claims[60] = 40;  // a user comment past the block
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(block.begin(), block.begin() + 300), claims}) {
    ASSERT_EQ(SetCameraBlock(*image, bad), 0);
    ShowCameraDataRequest request{image, 99};
    modules.Send(tool, TM_SHOW_CAMERA_DATA, &request);
    EXPECT_EQ(request.result, -1);
  }
  ShowCameraDataRequest none{nullptr, 99};
  modules.Send(tool, TM_SHOW_CAMERA_DATA, &none);
  EXPECT_EQ(none.result, -1);
  EXPECT_EQ(modules.host().alerts().shown().size(), alerts);
  services().imageDoc->DisposeImageDoc(image);
}

}  // namespace
}  // namespace lm::rasterport

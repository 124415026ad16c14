// Exports as recorded steps: an export made while the host records is kept
// as a descriptor, replays to the same bytes, and a failing replay fails.
// Also the export menu commands with a scripted save dialog, and the web
// rows checked with independent readers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/files.h"
#include "host/images.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;

constexpr uint32_t kRowGifJpeg = 3, kRowPng = 7;

std::string Fixture(const std::string& name) { return std::string(LUMARO_TEST_DIR "/data/import") + "/" + name; }

// Runs a command line; its exit status and standard output.
std::pair<int, std::string> Shell(const std::string& command) {
  int status = -1;
  std::string out = lm::testing::RunCommand(command, &status);
  return {status, std::move(out)};
}

// The option blocks in their stored layout.
struct GifOptions {
  int16_t resolution;
  uint16_t pad;
  int32_t optionA;
  int16_t maxColors;
  uint16_t pad2;
  int32_t palette;
  double ditherAmount;
  uint8_t optimized, dither, interlaced, pad3;
  uint32_t pad4;
};
static_assert(sizeof(GifOptions) == 32);
struct JpegOptions {
  int32_t imageMode;
  int16_t resolution;
  uint16_t pad;
  int32_t optionA;
  int16_t quality, smoothing;
  uint8_t progressive, downsampling, optimized, pad2;
};
static_assert(sizeof(JpegOptions) == 20);

class ActionsTest : public ::testing::Test {
 public:
  ActionsTest() : folder(fs::temp_directory_path() / ("rasterport-actions-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    module = modules.host().tools().Find(lm::FourCC("gear"));
  }
  ~ActionsTest() override { fs::remove_all(folder); }

  lm::host::Files& files() { return modules.host().files(); }
  lm::host::Actions& actions() { return modules.host().actions(); }

  lm::ObjectRef PlaceAndSelect(const std::string& fixture) {
    const lm::host::FileOperationResult result =
        files().ImportFile(Fixture(fixture), lm::kFileImportAddToDocument << 16);
    EXPECT_EQ(result.status, 0);
    lm::PageService& pages = *modules.host().services().page;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    const lm::ObjectRef object = pages.GetObjectByIndex(layer, pages.GetObjectCount(layer));
    lm::SelectionService& selection = *modules.host().services().selection;
    selection.DeselectAll();
    selection.SelectObject(object, nullptr, 0, 0);
    return object;
  }

  lm::FileRecord Record(const fs::path& path, uint32_t row) {
    lm::FileRecord record{};
    modules.host().services().fileSystem->NewFileSpecFromPath(path.string().c_str(), &record.fileSpec);
    record.formatRow = row;
    record.kind = lm::kFileExportOrdinary;
    return record;
  }

  // TM_FILE_EXPORT as the host's save sends it; the record's status.
  int32_t FileExport(const fs::path& path, uint32_t row) {
    lm::FileRecord record = Record(path, row);
    modules.host().tools().Send(module, lm::TM_FILE_EXPORT, &record);
    return record.status;
  }

  // TM_ACTION_PERFORM of a step from its stored data: a file record and
  // the option block at `offset`.
  template <typename Options>
  void Perform(uint32_t actionId, const fs::path& path, const Options& options, size_t offset, size_t size) {
    std::vector<uint8_t> data(std::max(size, offset + sizeof options));
    lm::FileRecord record = Record(path, kRowGifJpeg);
    std::memcpy(data.data(), &record, sizeof record);
    std::memcpy(data.data() + offset, &options, sizeof options);
    lm::ActionPerformRecord request{actionId, data.data(), uint32_t(size), lm::kActionContextPlayback};
    modules.host().tools().Send(module, lm::TM_ACTION_PERFORM, &request);
  }

  // The items of the last recorded step as (key, first value word).
  std::vector<std::pair<uint32_t, uint32_t>> LastItems() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    const lm::host::RecordedStep& step = actions().steps().back();
    for (const lm::DescriptorItem& item : step.descriptor->items) {
      uint32_t word = 0;
      if (item.value.size() >= 4) word = lm::LoadLE32(item.value.data());
      if (item.value.size() == 2) word = lm::LoadLE16(item.value.data());
      if (item.value.size() == 1) word = item.value[0];
      out.emplace_back(item.key, word);
    }
    return out;
  }

  uint32_t Item(uint32_t key) {
    for (const auto& [k, v] : LastItems())
      if (k == key) return v;
    ADD_FAILURE() << "no item " << key;
    return 0;
  }

  fs::path folder;
  ModuleHost modules;
  int16_t module = -1;
};

TEST_F(ActionsTest, ARecordedWebExportReplaysToTheSameFile) {
  PlaceAndSelect("rgb.png");
  actions().StartRecording();
  const fs::path gif = folder / "web.gif";
  ASSERT_EQ(FileExport(gif, kRowGifJpeg), 0);
  ASSERT_EQ(actions().steps().size(), 1u);
  const lm::host::RecordedStep& step = actions().steps().front();
  EXPECT_EQ(step.ownerCode, lm::FourCC("mfil"));
  EXPECT_EQ(step.actionId, 26054u);
  // The GIF step with the settings the export used.
  EXPECT_EQ(LastItems().front(), std::make_pair(25116u, 8000010u));
  EXPECT_EQ(Item(36501), 26918u);
  EXPECT_EQ(Item(36645), 256u);
  EXPECT_EQ(Item(36644), 1u);
  const std::vector<uint8_t> written = lm::testing::ReadBytes(gif);
  ASSERT_GT(written.size(), 6u);
  EXPECT_EQ(Shell("gifsicle --info " + gif.string()).first, 0);

  // The same row to a JPEG name writes a JPEG and records the JPEG step.
  const fs::path jpg = folder / "web.jpg";
  ASSERT_EQ(FileExport(jpg, kRowGifJpeg), 0);
  ASSERT_EQ(actions().steps().size(), 2u);
  EXPECT_EQ(Item(36501), 26919u);
  EXPECT_EQ(Item(35241), 80u);
  EXPECT_EQ(Item(36512), 36518u);  // RGB
  const auto [status, text] = Shell("jpeginfo -c " + jpg.string());
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("24bit N JFIF"), std::string::npos) << text;
  EXPECT_NE(text.find(" OK"), std::string::npos) << text;
  const std::vector<uint8_t> jpegBytes = lm::testing::ReadBytes(jpg);

  actions().StopRecording();
  fs::remove(gif);
  fs::remove(jpg);
  EXPECT_EQ(actions().Play(), 0);
  EXPECT_EQ(lm::testing::ReadBytes(gif), written);
  EXPECT_EQ(lm::testing::ReadBytes(jpg), jpegBytes);
}

TEST_F(ActionsTest, PerformedStepsCarryTheirOptionsIntoTheReplay) {
  PlaceAndSelect("rgb.png");
  actions().StartRecording();

  // An adaptive GIF palette of at most 16 colours.
  GifOptions gifOptions{72, 0, 0, 16, 0, 1, 100.0, 0, 0, 0, 0, 0};
  const fs::path gif = folder / "small.gif";
  Perform(26918, gif, gifOptions, 304, 336);
  ASSERT_TRUE(fs::exists(gif));
  ASSERT_EQ(actions().steps().size(), 1u);
  EXPECT_EQ(Item(36645), 16u);
  EXPECT_EQ(Item(36642), 36641u);
  EXPECT_EQ(Item(36644), 0u);
  const auto [status, info] = Shell("gifsicle --info " + gif.string());
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("color table [16]"), std::string::npos) << info;
  EXPECT_EQ(info.find("interlaced"), std::string::npos) << info;

  // JPEGs at two qualities: each replays to its own bytes.
  const fs::path low = folder / "low.jpg", high = folder / "high.jpg";
  Perform(26919, low, JpegOptions{3, 72, 0, 0, 20, 0, 0, 1, 0, 0}, 300, 320);
  Perform(26919, high, JpegOptions{3, 72, 0, 0, 95, 0, 1, 1, 0, 0}, 300, 320);
  ASSERT_EQ(actions().steps().size(), 3u);
  EXPECT_EQ(Item(35241), 95u);
  EXPECT_EQ(Item(36648), 1u);
  for (const fs::path& path : {low, high}) {
    const auto [ok, text] = Shell("jpeginfo -c " + path.string());
    EXPECT_EQ(ok, 0) << text;
    EXPECT_NE(text.find(" OK"), std::string::npos) << text;
  }
  // The progressive flag reaches the file.
  EXPECT_NE(Shell("jpeginfo " + low.string()).second.find("24bit N "), std::string::npos);
  EXPECT_NE(Shell("jpeginfo " + high.string()).second.find("24bit P "), std::string::npos);
  EXPECT_LT(fs::file_size(low), fs::file_size(high));

  const std::vector<uint8_t> gifBytes = lm::testing::ReadBytes(gif), lowBytes = lm::testing::ReadBytes(low),
                             highBytes = lm::testing::ReadBytes(high);
  actions().StopRecording();
  for (const fs::path& path : {gif, low, high}) fs::remove(path);
  EXPECT_EQ(actions().Play(), 0);
  EXPECT_EQ(lm::testing::ReadBytes(gif), gifBytes);
  EXPECT_EQ(lm::testing::ReadBytes(low), lowBytes);
  EXPECT_EQ(lm::testing::ReadBytes(high), highBytes);
}

TEST_F(ActionsTest, StepsWithWrongDataAreIgnored) {
  PlaceAndSelect("rgb.png");
  actions().StartRecording();
  // The GIF step's data is 336 bytes; 320 is another step's size.
  const fs::path gif = folder / "ignored.gif";
  Perform(26918, gif, GifOptions{72, 0, 0, 16, 0, 3, 100.0, 0, 0, 0, 0, 0}, 304, 320);
  EXPECT_FALSE(fs::exists(gif));
  EXPECT_TRUE(actions().steps().empty());
  // An action id that is no export step answers -1.
  lm::host::RecordedStep step;
  step.module = module;
  step.actionId = 27000;
  step.descriptor = std::make_unique<lm::ActionDescriptor>();
  EXPECT_EQ(actions().PlayStep(step), -1);
}

TEST_F(ActionsTest, AFailedReplayIsAFailure) {
  const lm::ObjectRef object = PlaceAndSelect("rgb.png");
  actions().StartRecording();
  const fs::path sub = folder / "sub";
  fs::create_directories(sub);
  const fs::path png = sub / "generic.png";
  ASSERT_EQ(FileExport(png, kRowPng), 0);
  ASSERT_EQ(actions().steps().size(), 1u);
  EXPECT_EQ(Item(36501), 26914u);
  // Image mode 3 under 36512; optionA 3 (the module's default) under 36513;
  // optionB 0 under the key of "none".
  EXPECT_EQ(Item(36512), 36518u);
  EXPECT_EQ(Item(36516), 36528u);
  actions().StopRecording();

  // The folder is gone: the generic step cannot write and says so.
  fs::remove_all(sub);
  EXPECT_NE(actions().Play(), 0);
  EXPECT_FALSE(fs::exists(png));

  // Back in place, the replay writes the file again.
  fs::create_directories(sub);
  EXPECT_EQ(actions().Play(), 0);
  EXPECT_TRUE(fs::exists(png));

  // A descriptor without the image mode fails although every item reads.
  fs::remove(png);
  auto& items = actions().steps().front().descriptor->items;
  std::erase_if(items, [](const lm::DescriptorItem& item) { return item.key == 36512; });
  EXPECT_EQ(actions().Play(), -1);
  EXPECT_FALSE(fs::exists(png));

  // Nothing left to export: the replay fails too.
  actions().steps().clear();
  actions().StartRecording();
  ASSERT_EQ(FileExport(png, kRowPng), 0);
  actions().StopRecording();
  fs::remove(png);
  modules.host().procs().DisposeObject(object);
  EXPECT_NE(actions().Play(), 0);
  EXPECT_FALSE(fs::exists(png));
}

TEST_F(ActionsTest, ExportMenuCommandsWriteTheSelectionToTheChosenFile) {
  const lm::ImageDoc* image = modules.host().images().PaintImage(PlaceAndSelect("rgb.png"));
  ASSERT_NE(image, nullptr);
  struct Case {
    int32_t command;
    const char* name;
    const char* check;  // a reader that must accept the file
  };
  const Case cases[] = {
      {209, "menu.png", "pngcheck"},
      {211, "menu.tif", "tiffinfo"},
      {201, "menu.bmp", "identify"},
      {204, "menu.gif", "gifsicle --info"},
  };
  actions().StartRecording();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    files().AnswerFileDialog(path.string());
    EXPECT_EQ(modules.host().ui().ChooseMenuItem(lm::kExportHostMenu, c.command), 0);
    ASSERT_TRUE(fs::exists(path));
    const auto [status, text] = Shell(std::string(c.check) + " " + path.string());
    EXPECT_EQ(status, 0) << text;
    const auto [ok, size] = Shell("identify -format '%w %h' " + path.string() + "[0]");
    EXPECT_EQ(size, std::to_string(image->width) + " " + std::to_string(image->height));
  }
  // Each command was recorded and replays to the file it wrote.
  ASSERT_EQ(actions().steps().size(), std::size(cases));
  actions().StopRecording();
  for (const Case& c : cases) fs::remove(folder / c.name);
  EXPECT_EQ(actions().Play(), 0);
  for (const Case& c : cases) EXPECT_TRUE(fs::exists(folder / c.name)) << c.name;

  // A cancelled dialog writes nothing and records nothing.
  actions().ClearSteps();
  actions().StartRecording();
  files().CancelFileDialog();
  modules.host().ui().ChooseMenuItem(lm::kExportHostMenu, 209);
  EXPECT_TRUE(actions().steps().empty());
}

}  // namespace

// The animated GIF row: every page of the document becomes a frame, with the
// loop, disposal and differential frames the options ask for; the files are
// read back with gifsicle and ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"

namespace {

namespace fs = std::filesystem;
constexpr uint32_t kRowAnimation = 12;
constexpr uint32_t kAnimationStep = 26930;
constexpr lm::Fixed F(int v) { return v << 16; }

struct AnimationOptions {
  uint8_t flags[8];  // transparent, crop, interlaced, antialias, own palettes, erase, optimized, differential
  int16_t loopCount;
};

std::string AnimationShell(const std::string& command) { return lm::testing::RunCommand(command); }

// Three 40 x 30 pages: a red square at the left, then at the right twice.
class AnimationTest : public ::testing::Test {
 public:
  AnimationTest() {
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    tool = modules.host().tools().Find(lm::FourCC("gear"));
    lm::PageService& pages = *modules.host().services().page;
    lm::PageRef first = lm::kNoRef;
    EXPECT_EQ(pages.InsertPages(1, 1, 2, 0, &first), 0);
    const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
    const lm::InkRef ink = modules.host().procs().AddInk(lm::kInkSolid, &red, sizeof red, "red");
    for (int32_t i = 1; i <= 3; ++i) {
      const lm::PageRef page = pages.GetPageByIndex(i);
      modules.host().documents().FindPage(page)->rect = {0, 0, F(30), F(40)};
      pages.SetCurrentPage(page);
      const int left = i == 1 ? 5 : 20;
      const lm::FixedRect frame{F(5), F(left), F(15), F(left + 10)};
      const lm::ObjectRef object = modules.host().procs().NewObject();
      EXPECT_EQ(modules.host().procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
      EXPECT_EQ(modules.host().procs().SetObjectFrame(object, &frame), 0);
      modules.host().procs().SetObjectFillInk(object, ink);
      EXPECT_EQ(pages.PlaceObjectAt(nullptr, object), 0);
      squares.push_back(object);
    }
  }

  lm::FileRecord Record(const fs::path& path) {
    lm::FileRecord record{};
    modules.host().services().fileSystem->NewFileSpecFromPath(path.string().c_str(), &record.fileSpec);
    record.formatRow = kRowAnimation;
    record.kind = lm::kFileExportOrdinary;
    return record;
  }

  // The host's save through the animation row.
  int32_t FileExport(const fs::path& path) {
    lm::FileRecord record = Record(path);
    modules.Send(tool, lm::TM_FILE_EXPORT, &record);
    modules.host().services().fileSystem->DisposeFileSpec(record.fileSpec);
    return record.status;
  }

  // A stored animation step performed with its options.
  void Perform(const fs::path& path, const AnimationOptions& options) {
    std::vector<uint8_t> data(312);
    lm::FileRecord record = Record(path);
    std::memcpy(data.data(), &record, sizeof record);
    std::memcpy(data.data() + sizeof record, &options, sizeof options);
    lm::ActionPerformRecord request{kAnimationStep, data.data(), uint32_t(data.size()), lm::kActionContextPlayback};
    modules.Send(tool, lm::TM_ACTION_PERFORM, &request);
    modules.host().services().fileSystem->DisposeFileSpec(record.fileSpec);
  }

  // One pixel "r,g,b" of the picture shown at frame n (frames composed as
  // a viewer does).
  std::string Pixel(const fs::path& gif, size_t frame, int x, int y) {
    const std::string all = AnimationShell("/usr/bin/convert " + gif.string() + " -coalesce -format '%[pixel:p{" +
                                           std::to_string(x) + "," + std::to_string(y) + "}]\\n' info:");
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(all.substr(start, end - start));
    if (frame >= lines.size()) return all;
    // "srgb(r,g,b)" or "srgba(r,g,b,a)": the three colour values.
    const std::string& line = lines[frame];
    const size_t open = line.find('('), close = line.find(')');
    if (open == std::string::npos || close == std::string::npos) return line;
    std::string values = line.substr(open + 1, close - open - 1);
    const size_t third = values.find(',', values.find(',', values.find(',') + 1) + 1);
    return third == std::string::npos ? values : values.substr(0, third);
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  int16_t tool = 0;
  std::vector<lm::ObjectRef> squares;
};

TEST_F(AnimationTest, EveryPageBecomesAFrameOfTheScreen) {
  const fs::path gif = folder.path() / "pages.gif";
  ASSERT_EQ(FileExport(gif), 0);
  const std::string info = AnimationShell("gifsicle --info " + gif.string());
  EXPECT_NE(info.find("3 images"), std::string::npos) << info;
  EXPECT_NE(info.find("logical screen 40x30"), std::string::npos) << info;
  EXPECT_NE(info.find("delay 1.00s"), std::string::npos) << info;
  // The options of an untouched dialog: loop count 1, so no loop record.
  EXPECT_EQ(info.find("loop"), std::string::npos) << info;
  EXPECT_EQ(Pixel(gif, 0, 10, 10), "255,0,0");
  EXPECT_EQ(Pixel(gif, 0, 25, 10), "255,255,255");
  EXPECT_EQ(Pixel(gif, 1, 10, 10), "255,255,255");
  EXPECT_EQ(Pixel(gif, 1, 25, 10), "255,0,0");
}

// A slide shows each page for its own display time; other layouts give
// every page a second.
TEST_F(AnimationTest, SlidesTakeTheirDisplayTimesAsDelays) {
  lm::PageService& pages = *modules.host().services().page;
  for (int32_t i = 1; i <= 3; ++i) pages.SetFrameDuration(pages.GetPageByIndex(i), int16_t(5 * i));
  const fs::path sheets = folder.path() / "sheets.gif";
  ASSERT_EQ(FileExport(sheets), 0);
  EXPECT_EQ(AnimationShell("/usr/bin/identify -format '%T ' " + sheets.string()), "100 100 100 ");

  modules.host().documents().current()->setup.layoutType = 3;
  const fs::path slides = folder.path() / "slides.gif";
  ASSERT_EQ(FileExport(slides), 0);
  EXPECT_EQ(AnimationShell("/usr/bin/identify -format '%T ' " + slides.string()), "5 10 15 ");
}

TEST_F(AnimationTest, OptionsShapeLoopDisposalAndFrames) {
  struct Case {
    const char* name;
    AnimationOptions options;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      // Differential: the second frame is the changed box; the unchanged
      // third keeps the full bounds.
      {"differential",
       {{0, 0, 0, 0, 0, 0, 0, 1}, 0},
       {"loop forever", "image #1 25x10 at 5,5", "image #2 40x30"},
       {"image #1 40x30"}},
      // With erasing the frames stay whole.
      {"erase", {{0, 0, 0, 0, 0, 1, 0, 1}, 5}, {"loop count 4", "image #1 40x30", "disposal background"}, {}},
      {"interlaced-palettes", {{0, 0, 1, 0, 1, 0, 0, 0}, 1}, {"interlaced", "local color table"}, {"loop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path gif = folder.path() / (std::string(c.name) + ".gif");
    Perform(gif, c.options);
    ASSERT_TRUE(fs::exists(gif));
    const std::string info = AnimationShell("gifsicle --info " + gif.string());
    EXPECT_NE(info.find("3 images"), std::string::npos) << info;
    for (const std::string& text : c.present) EXPECT_NE(info.find(text), std::string::npos) << text << "\n" << info;
    for (const std::string& text : c.absent) EXPECT_EQ(info.find(text), std::string::npos) << text << "\n" << info;
    // Whatever the frames hold, the animation shows the same pictures.
    EXPECT_EQ(Pixel(gif, 2, 25, 10), "255,0,0");
    EXPECT_EQ(Pixel(gif, 2, 10, 10), "255,255,255");
  }
}

// Auto Crop: the frames cover the drawn area of all pages (from the squares'
// top left, one unit past their bottom right); an object off its page is
// hidden meanwhile, and afterwards everything is back where it was.
TEST_F(AnimationTest, AutoCropFramesTheDrawnAreaAndPutsEverythingBack) {
  lm::PageService& pages = *modules.host().services().page;
  lm::ObjectService& objects = *modules.host().services().object;
  lm::TransformService& transforms = *modules.host().services().transform;
  pages.SetCurrentPage(pages.GetPageByIndex(1));
  const lm::ObjectRef away = modules.host().procs().NewObject();
  ASSERT_EQ(modules.host().procs().MakeObjectOfKind(lm::kObjectRect, away), 0);
  const lm::FixedRect awayFrame{F(-40), F(50), F(-20), F(70)};  // above and right of the page
  ASSERT_EQ(modules.host().procs().SetObjectFrame(away, &awayFrame), 0);
  ASSERT_EQ(pages.PlaceObjectAt(nullptr, away), 0);
  std::vector<lm::FixedRect> before;
  for (lm::ObjectRef square : squares) {
    ASSERT_EQ(objects.GetObjectFrameRect(square, &before.emplace_back()), 0);
  }

  const fs::path gif = folder.path() / "cropped.gif";
  Perform(gif, {{0, 1, 0, 0, 0, 0, 0, 0}, 1});
  const std::string info = AnimationShell("gifsicle --info " + gif.string());
  EXPECT_NE(info.find("3 images"), std::string::npos) << info;
  EXPECT_NE(info.find("logical screen 26x11"), std::string::npos) << info;
  EXPECT_EQ(Pixel(gif, 0, 0, 0), "255,0,0");
  EXPECT_EQ(Pixel(gif, 0, 9, 9), "255,0,0");
  EXPECT_EQ(Pixel(gif, 0, 12, 5), "255,255,255");
  EXPECT_EQ(Pixel(gif, 1, 5, 5), "255,255,255");
  EXPECT_EQ(Pixel(gif, 1, 20, 5), "255,0,0");

  EXPECT_EQ(transforms.GetObjectFlagBits(away) & lm::kTransformFlagHidden, 0u);
  lm::FixedRect frame{};
  ASSERT_EQ(objects.GetObjectFrameRect(away, &frame), 0);
  EXPECT_EQ(frame, awayFrame);
  for (size_t i = 0; i < squares.size(); ++i) {
    ASSERT_EQ(objects.GetObjectFrameRect(squares[i], &frame), 0);
    EXPECT_EQ(frame, before[i]) << "square " << i;
  }
  // Without it the page's size again.
  const fs::path whole = folder.path() / "whole.gif";
  Perform(whole, {{0, 0, 0, 0, 0, 0, 0, 0}, 1});
  EXPECT_NE(AnimationShell("gifsicle --info " + whole.string()).find("logical screen 40x30"), std::string::npos);
}

TEST_F(AnimationTest, ARecordedAnimationReplaysWithItsOptions) {
  const fs::path gif = folder.path() / "recorded.gif";
  modules.host().actions().StartRecording();
  Perform(gif, {{0, 0, 1, 0, 0, 0, 0, 1}, 0});
  modules.host().actions().StopRecording();
  ASSERT_EQ(modules.host().actions().steps().size(), 1u);
  const std::string written = AnimationShell("gifsicle --info " + gif.string());
  fs::remove(gif);
  EXPECT_EQ(modules.host().actions().Play(), 0);
  EXPECT_EQ(AnimationShell("gifsicle --info " + gif.string()), written);
  EXPECT_NE(written.find("interlaced"), std::string::npos) << written;
}

TEST_F(AnimationTest, TheOptionsDialogGivesTheFlagsAndTheLoopCount) {
  lm::host::UserScript& user = modules.host().ui().script();
  // Erasing disables differential frames and clears them; an infinite loop
  // disables the count, so the count typed after it is not reached.
  user.PressItem(200).PressItem(180).PressItem(200).PressItem(120).SetValue(150, 7).PressItem(160).SetValue(150, 9);
  user.PressItem(1);
  const fs::path gif = folder.path() / "asked.gif";
  ASSERT_EQ(FileExport(gif), 0);
  const std::string info = AnimationShell("gifsicle --info " + gif.string());
  EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
  EXPECT_NE(info.find("interlaced"), std::string::npos) << info;
  EXPECT_NE(info.find("disposal background"), std::string::npos) << info;
  EXPECT_NE(info.find("image #1 40x30"), std::string::npos) << info;  // not differential
  const std::vector<std::string>& refused = modules.host().ui().missingTemplates();
  EXPECT_EQ(refused, (std::vector<std::string>{"item 200 of dialog 10000: the item is disabled; nothing is selected",
                                               "item 150 of dialog 10000: the item is disabled; nothing is selected"}));

  // A count without the infinite loop.
  user.SetValue(150, 3).PressItem(1);
  const fs::path counted = folder.path() / "counted.gif";
  ASSERT_EQ(FileExport(counted), 0);
  const std::string countedInfo = AnimationShell("gifsicle --info " + counted.string());
  EXPECT_NE(countedInfo.find("loop count 2"), std::string::npos) << countedInfo;

  // Cancel: nothing is written and the host hears of a cancel.
  user.PressItem(2);
  const fs::path cancelled = folder.path() / "cancelled.gif";
  EXPECT_EQ(FileExport(cancelled), 2);
  EXPECT_FALSE(fs::exists(cancelled));
}

}  // namespace

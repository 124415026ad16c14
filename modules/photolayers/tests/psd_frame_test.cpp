// The frame and the recorded export, through the module's messages.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/actions.h"
#include "host/broker.h"
#include "host/files.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "psd_actions.h"
#include "psd_export.h"
#include "psd_fixture.h"
#include "sdk/byte_order.h"
#include "sdk/filter_records.h"
#include "sdk/messages.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace {

namespace fs = std::filesystem;

class PsdFrameTest : public psdtest::PhotolayersTest {
 protected:
  PsdFrameTest() { modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration); }

  lm::ObjectRef NewPaintObject(int32_t rows, int32_t cols) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(images().NewImageDoc(lm::kModeRGB, rows, cols, &image), 0);
    const lm::FixedRect bounds{0, 0, rows << 16, cols << 16};
    lm::PaintObjectSuite* paint = nullptr;
    EXPECT_EQ(modules.host().broker().Acquire(lm::kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
    lm::ObjectRef object = lm::kNoObject;
    EXPECT_EQ(paint->NewPaintObjectFromImage(&object, &bounds, image), 0);
    modules.host().broker().Release(lm::kPaintObjectSuiteName, 1);
    return object;
  }

  // The module's item of its host menu after TM_MENU_ENABLE.
  bool Enabled(int32_t command) {
    lm::host::Ui& ui = modules.host().ui();
    const lm::host::HostMenu* menu = ui.FindHostMenu(command == 100 ? lm::kAcquireHostMenu : lm::kExportHostMenu);
    EXPECT_NE(menu, nullptr);
    for (lm::MenuNode* item : menu->items) {
      if (item->owner != lm::FourCC("phly") || item->number != command) continue;
      item->enabled = command != 100;
      lm::MenuCommandRecord record{item, command};
      modules.Send(tool, lm::TM_MENU_ENABLE, &record);
      return item->enabled;
    }
    ADD_FAILURE() << "no item for command " << command;
    return false;
  }

  lm::host::FileOperationResult ExportTo(const fs::path& path) {
    lm::host::Files& files = modules.host().files();
    return files.ExportFile(path.string(), files.LookUp(lm::kFileTypeExport, "psd"));
  }
};

TEST_F(PsdFrameTest, CommandsAreEnabledForOneSelectedPaintObjectAndAnUnlockedLayer) {
  lm::SelectionService& selection = *services().selection;
  const lm::ObjectRef first = NewPaintObject(2, 2);
  const lm::ObjectRef second = NewPaintObject(2, 2);
  selection.DeselectAll();
  selection.SelectObject(first, nullptr, 0, 0);
  EXPECT_TRUE(Enabled(101));
  selection.SelectObject(second, nullptr, 0, 0);
  EXPECT_FALSE(Enabled(101));

  uint8_t exportable = 9;
  modules.Send(tool, lm::TM_FILE_HAS_EXPORTABLE, &exportable);
  EXPECT_EQ(exportable, 1);

  lm::PageService& pages = *services().page;
  EXPECT_TRUE(Enabled(100));
  pages.SetLayerLocked(pages.GetCurrentLayer(), 1);
  EXPECT_FALSE(Enabled(100));
}

TEST_F(PsdFrameTest, PreviewsAndPathExportsWithoutWhatTheyNeed) {
  // No raster module: only the drawn byte is touched.
  lm::FilePreviewRecord preview{};
  preview.formatId = 7;
  preview.drawn = 1;
  EXPECT_EQ(modules.Send(tool, lm::TM_FILE_PREVIEW, &preview), 0);
  EXPECT_EQ(preview.drawn, 0);
  EXPECT_EQ(preview.formatId, 7u);

  // The path export of an empty page fails: done stays 0 and the failure is
  // the result.
  struct {
    lm::PathExportRecord record{};
    char options[8] = "1,2";
  } block;
  std::snprintf(block.record.path, sizeof block.record.path, "%s", (folder / "by-path.psd").c_str());
  block.record.optionTextSize = 3;
  lm::FileByPathRequest request{0, lm::kFileByPathExport, 0, 0, &block.record};
  EXPECT_EQ(modules.Send(tool, lm::TM_FILE_BY_PATH, &request), 0);
  EXPECT_EQ(request.done, 0);
  EXPECT_EQ(request.result, -1) << "nothing on the page to draw";
  // Another kind is left alone.
  lm::FileByPathRequest other{0, 1, 5, 6, &block.record};
  modules.Send(tool, lm::TM_FILE_BY_PATH, &other);
  EXPECT_EQ(other.done, 5);
  EXPECT_EQ(other.result, 6);

  // No entry is given, and the host's record keeps its id.
  lm::PiplEntryRequest pipl{2, nullptr};
  EXPECT_EQ(modules.Send(tool, lm::TM_GET_PIPL_ENTRY, &pipl), 0);
  EXPECT_EQ(pipl.id, 2u);
  EXPECT_EQ(pipl.entry, nullptr);
}

TEST_F(PsdFrameTest, APathExportDrawsThePageWithTheOptionsItCarries) {
  NewPaintObject(3, 4);
  struct {
    lm::PathExportRecord record{};
    char options[32] = "1,,144,,1,,0,,0,,0";
  } block;
  const fs::path out = folder / "by-path.psd";
  std::snprintf(block.record.path, sizeof block.record.path, "%s", out.c_str());
  block.record.optionTextSize = uint32_t(std::strlen(block.options));
  lm::FileByPathRequest request{0, lm::kFileByPathExport, 0, 0, &block.record};
  EXPECT_EQ(modules.Send(tool, lm::TM_FILE_BY_PATH, &request), 0);
  ASSERT_EQ(request.result, 0);
  EXPECT_EQ(request.done, 1);
  // The header: one grey channel, the page at twice its size in points.
  std::ifstream file(out, std::ios::binary);
  uint8_t header[26] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  lm::FixedRect page{};
  services().page->GetPageRect(services().page->GetCurrentPage(), &page);
  EXPECT_EQ(lm::LoadBE16(header + 12), 1);
  EXPECT_EQ(lm::LoadBE32(header + 14), uint32_t((page.bottom - page.top) >> 16) * 2);
  EXPECT_EQ(lm::LoadBE32(header + 18), uint32_t((page.right - page.left) >> 16) * 2);
  EXPECT_EQ(lm::LoadBE16(header + 24), lm::kModeGray);
}

TEST(PathExportOptions, SixNumbersWithTwoCommasBetween) {
  using lm::photolayers::PathExportOptions;
  const std::string given = "a1,,150,,3,,9, ,1,,0";
  const auto options = PathExportOptions(given.data(), given.size());
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->antialias, 1);
  EXPECT_EQ(options->resolution, 150.0);
  EXPECT_EQ(options->imageMode, 3);
  EXPECT_EQ(options->transparency, 1);
  EXPECT_EQ(options->reserved, 0);
  for (const std::string text : {"1,2,3,4,5,6", "1,,2,,3", ""})
    EXPECT_FALSE(PathExportOptions(text.data(), text.size()).has_value()) << text;
}

TEST_F(PsdFrameTest, AFileExportIsRecordedAndReplaysWithItsSettingsWithoutRecordingAgain) {
  NewPaintObject(3, 4);
  lm::host::Actions& actions = modules.host().actions();
  actions.StartRecording();
  const fs::path out = folder / "recorded.psd";
  ASSERT_EQ(ExportTo(out).status, 0);
  ASSERT_EQ(actions.steps().size(), 1u);
  lm::host::RecordedStep& step = actions.steps().front();
  EXPECT_EQ(step.ownerCode, lm::FourCC("mfil"));
  auto item = [&step](uint32_t key) -> lm::DescriptorItem* {
    for (lm::DescriptorItem& i : step.descriptor->items)
      if (i.key == key) return &i;
    return nullptr;
  };
  ASSERT_NE(item(36501), nullptr);
  EXPECT_EQ(lm::LoadLE32(item(36501)->value.data()), 26925u);
  ASSERT_NE(item(36512), nullptr);
  EXPECT_EQ(lm::LoadLE32(item(36512)->value.data()), 36518u);  // RGB
  // The default third word (3) is written under its own key; 0 would be the other.
  ASSERT_NE(item(36513), nullptr);
  EXPECT_EQ(lm::LoadLE32(item(36513)->value.data()), 36525u);
  ASSERT_NE(item(36516), nullptr);
  EXPECT_EQ(lm::LoadLE32(item(36516)->value.data()), 36528u);

  fs::remove(out);
  EXPECT_EQ(actions.Play(), 0);
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(actions.steps().size(), 1u);
  actions.StopRecording();
}

TEST_F(PsdFrameTest, APerformedExportRecordsItsOptionWords) {
  lm::host::Actions& actions = modules.host().actions();
  actions.StartRecording();
  uint8_t data[316] = {};
  const int32_t options[4] = {300, 9, 0, 2};
  std::memcpy(data + 300, options, sizeof options);
  lm::ActionPerformRecord request{26925, data, 315, 0};
  EXPECT_EQ(modules.Send(tool, lm::TM_ACTION_PERFORM, &request), 1);
  EXPECT_TRUE(actions.steps().empty());
  request.size = 316;
  EXPECT_EQ(modules.Send(tool, lm::TM_ACTION_PERFORM, &request), 1);
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 1u);
  std::vector<std::pair<uint32_t, uint32_t>> items;
  for (const lm::DescriptorItem& i : actions.steps().front().descriptor->items)
    if (i.key >= 36511 && i.key <= 36516 && i.value.size() >= 4) items.push_back({i.key, lm::LoadLE32(i.value.data())});
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{36512, 36517}, {36514, 36523}, {36515, 36530}};
  EXPECT_EQ(items, expected);
}

TEST(PsdActionCodes, CodesAndTheirReadings) {
  using namespace lm::photolayers;
  EXPECT_EQ(ImageModeCode(9), 36517u);
  EXPECT_EQ(ImageModeOfCode(36517), 5);
  for (int32_t mode : {0, 1, 2, 3, 4}) EXPECT_EQ(ImageModeOfCode(ImageModeCode(mode)), mode);
  EXPECT_EQ(Option1Code(0), 36523u);
  EXPECT_EQ(Option1Code(2), 36526u);
  for (int32_t v : {0, 1, 2, 3, 4}) EXPECT_EQ(Option1OfCode(Option1Code(v)), v);
  for (int32_t v : {0, 1, 2}) EXPECT_EQ(Option2OfCode(Option2Code(v)), v);
  EXPECT_EQ(Option2Code(7), 36528u);
}

// The export command writes the selected paint object's clipping path as
// the path resource and names it the clipping path; the knots are fractions
// of the object's frame.
TEST_F(PsdFrameTest, TheExportCommandWritesTheObjectsClippingPath) {
  lm::HostProcs& host = modules.host().procs();
  const lm::ObjectRef picture = NewPaintObject(10, 20);
  const lm::ObjectRef path = host.NewObject();
  host.MakeObjectOfKind(lm::kObjectRect, path);
  const lm::FixedRect quarter{0, 0, 5 << 16, 10 << 16};
  host.SetObjectBounds(&quarter, path);
  ASSERT_EQ(host.SetClippingPath(path, picture), 0);
  lm::SelectionService& selection = *services().selection;
  selection.DeselectAll();
  ASSERT_EQ(selection.SelectObject(picture, nullptr, 0, 0), 0);
  const fs::path out = folder / "clipped.psd";
  modules.host().files().AnswerFileDialog(out.string());
  lm::MenuCommandRecord command{nullptr, 101};
  modules.Send(tool, lm::TM_MENU_COMMAND, &command);

  const std::vector<uint8_t> bytes = lm::testing::ReadBytes(out);
  ASSERT_GT(bytes.size(), 30u);
  // The resources, each '8BIM', id, a counted name padded to even, a size and the data padded to even.
  size_t at = 26 + 4 + lm::LoadBE32(&bytes[26]);
  const size_t end = at + 4 + lm::LoadBE32(&bytes[at]);
  at += 4;
  std::vector<uint8_t> clip, clipName;
  while (at + 12 <= end) {
    const uint16_t id = lm::LoadBE16(&bytes[at + 4]);
    const size_t name = bytes[at + 6];
    const size_t data = at + 6 + ((name + 2) & ~size_t(1));
    const uint32_t size = lm::LoadBE32(&bytes[data]);
    const std::vector<uint8_t> block(bytes.begin() + long(data + 4), bytes.begin() + long(data + 4 + size));
    if (id == 2000) clip = block;
    if (id == 2999) clipName = block;
    at = data + 4 + ((size + 1) & ~size_t(1));
  }
  EXPECT_EQ(std::string(clipName.begin(), clipName.end()), std::string("\rClipping Path"));
  // The fill rule, one closed subpath of four knots.
  ASSERT_EQ(clip.size(), 6u * 26);
  EXPECT_EQ(lm::LoadBE16(&clip[0]), 6);
  EXPECT_EQ(lm::LoadBE16(&clip[26]), 0);
  EXPECT_EQ(lm::LoadBE16(&clip[28]), 4);
  std::vector<std::pair<uint32_t, uint32_t>> anchors;
  for (size_t k = 2; k < 6; ++k) {
    EXPECT_EQ(lm::LoadBE16(&clip[26 * k]), 1) << "a closed, linked knot";
    anchors.emplace_back(lm::LoadBE32(&clip[26 * k + 10]), lm::LoadBE32(&clip[26 * k + 14]));
  }
  std::sort(anchors.begin(), anchors.end());
  const uint32_t half = 1u << 23;
  EXPECT_EQ(anchors, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {0, half}, {half, 0}, {half, half}}))
      << "the top-left quarter of the frame";
}

}  // namespace

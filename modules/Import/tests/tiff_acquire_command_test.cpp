// The Acquire TIFF command through the host's File > Acquire item: the files
// of one open dialog placed centred (as images or proxies) in one undo
// group, the step it records and its replay, the raster module's answers,
// and when the item can be chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/images.h"
#include "host/painting.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/undo.h"
#include "import_test_support.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "tiff_acquire_command.h"

namespace {

using namespace lm;
using lm::import::testing::ProgramFolder;
using lm::testing::ModuleHost;

std::string Data(const std::string& name) {
  return (std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data" / name).string();
}

// One descriptor item as the reader gives it.
struct Item {
  uint32_t key;
  std::string value;
  bool operator==(const Item&) const = default;
};

class AcquireTiffTest : public ::testing::Test {
 protected:
  AcquireTiffTest() {
    program.UseFor(host.host());
    host.Start({"Import"});
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
  }
  // The user picks the files (and the proxy box) in the command's dialog.
  int32_t Acquire(const std::vector<std::string>& files, int32_t proxy = -1) {
    std::string paths;
    for (const std::string& f : files) paths += (paths.empty() ? "" : "\n") + f;
    host.host().files().AnswerFileDialog(paths, 1, proxy);
    return host.host().ui().ChooseMenuItem(kFileHostMenu, "TIFF...");
  }
  std::vector<ObjectRef> Objects() {
    PageService& pages = *host.host().services().page;
    const LayerRef layer = pages.GetCurrentLayer();
    std::vector<ObjectRef> objects;
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) objects.push_back(pages.GetObjectByIndex(layer, i));
    return objects;
  }
  std::vector<Item> Items(ActionDescriptor* descriptor) {
    ActionService& actions = *host.host().services().action;
    ActionReader* reader = actions.OpenReader(descriptor, nullptr);
    std::vector<Item> items;
    uint32_t key = 0, type = 0;
    while (reader != nullptr && actions.GetNextKey(reader, &key, &type) != 0) {
      std::string value;
      if (type == kTypeText) {
        char text[256] = {};
        actions.ReadText(reader, 255, text);
        value = std::filesystem::path(text).filename().string();
      } else if (type == kTypeBoolean) {
        uint8_t flag = 0;
        actions.ReadBoolean(reader, &flag);
        value = flag != 0 ? "true" : "false";
      } else {
        int32_t number = 0;
        actions.ReadInteger(reader, &number);
        value = std::to_string(number);
      }
      items.push_back({key, value});
    }
    if (reader != nullptr) actions.CloseReader(0, reader);
    return items;
  }
  std::vector<Item> RecordedItems() {
    auto steps = host.host().actions().steps();
    EXPECT_EQ(steps.size(), 1u);
    if (steps.size() != 1) return {};
    EXPECT_EQ(steps[0].ownerCode, FourCC("ioft"));
    EXPECT_EQ(steps[0].actionId, 26099u);
    return Items(steps[0].descriptor.get());
  }

  ProgramFolder program;
  ModuleHost host;
};

TEST_F(AcquireTiffTest, EveryFileIsTriedAndOneAlertNamesThoseNotRead) {
  host.host().actions().StartRecording();
  const std::string gone = (program.root() / "gone.tif").string();
  Acquire({Data("rgb_strips.tif"), gone, Data("grey_tiles.tif")});
  host.host().actions().StopRecording();
  const std::vector<ObjectRef> objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  for (ObjectRef object : objects) {
    EXPECT_NE(host.host().images().PaintImage(object), nullptr);
    EXPECT_NE(host.host().services().selection->IsObjectSelected(object), 0);
    EXPECT_FALSE(host::ProxySourceOf(object).has_value()) << "the proxy box was clear";
  }
  const auto& alerts = host.host().alerts().shown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, "These files could not be acquired: \"gone.tif\"");
  // The step lists every file chosen, and no option value without proxies.
  EXPECT_EQ(RecordedItems(), (std::vector<Item>{{25021, "100"},
                                                {25021, "3"},
                                                {25254, "false"},
                                                {25253, "rgb_strips.tif"},
                                                {25253, "gone.tif"},
                                                {25253, "grey_tiles.tif"}}));
  // One undo takes back both.
  host.host().undo().UndoStep();
  EXPECT_TRUE(Objects().empty());
}

TEST_F(AcquireTiffTest, ACancelledDialogOrNoFileReadRecordsNothing) {
  host.host().actions().StartRecording();
  host.host().files().CancelFileDialog();
  host.host().ui().ChooseMenuItem(kFileHostMenu, "TIFF...");
  Acquire({(program.root() / "gone.tif").string()});
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(host.host().actions().steps().size(), 0u);
}

TEST_F(AcquireTiffTest, ProxiesAreCentredOnThePageAndKeepTheirSource) {
  const FixedRect extent{0, 0, 800 << 16, 600 << 16};
  host.host().services().document->SetDocumentExtent(&extent);
  host.host().actions().StartRecording();
  Acquire({Data("rgb_tiles.tif")}, 1);
  const std::vector<ObjectRef> objects = Objects();
  ASSERT_EQ(objects.size(), 1u);
  FixedRect bounds{};
  host.host().procs().GetObjectBoundsRect(&bounds, objects[0]);
  const Fixed width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  EXPECT_EQ(bounds.left, ((600 << 16) - width) >> 1);
  EXPECT_EQ(bounds.top, ((800 << 16) - height) >> 1);
  const auto source = host::ProxySourceOf(objects[0]);
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(source->path, Data("rgb_tiles.tif"));
  EXPECT_EQ(source->fileIndex, 1);
  EXPECT_EQ(source->fileCount, 1);
  EXPECT_EQ(source->option, 64);
  EXPECT_EQ(source->fileType, FourCC("TIFF"));
  const ImageDoc* image = host.host().images().PaintImage(objects[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(source->values[0], image->width);
  EXPECT_EQ(source->values[1], image->height);
  EXPECT_EQ(
      RecordedItems(),
      (std::vector<Item>{{25021, "100"}, {25021, "1"}, {25254, "true"}, {25255, "64"}, {25253, "rgb_tiles.tif"}}));
}

TEST_F(AcquireTiffTest, CenterRectHalvesTowardMinusInfinity) {
  struct Case {
    FixedRect rect, frame, want;
  };
  const Case cases[] = {
      // A 100 x 50 point image in a 600 x 800 point page: moved by 250 and 375.
      {{0, 0, 50 << 16, 100 << 16}, {0, 0, 800 << 16, 600 << 16}, {375 << 16, 250 << 16, 425 << 16, 350 << 16}},
      // Odd differences (in 16.16 units) go down.
      {{0, 0, 2, 2}, {0, 0, 5, 5}, {1, 1, 3, 3}},
      // Larger than its frame: a negative offset, also halved downward.
      {{0, 0, 6, 6}, {10, 10, 13, 13}, {8, 8, 14, 14}},
  };
  for (const Case& c : cases) {
    const FixedRect got = import::CenterRect(c.rect, c.frame);
    EXPECT_EQ(got.top, c.want.top);
    EXPECT_EQ(got.left, c.want.left);
    EXPECT_EQ(got.bottom, c.want.bottom);
    EXPECT_EQ(got.right, c.want.right);
  }
}

TEST_F(AcquireTiffTest, TheRecordedStepPlaysAgainWithoutAskingOrAsksInModeOne) {
  host.host().actions().StartRecording();
  Acquire({Data("rgb_strips.tif"), Data("palette.tif")}, 1);
  host.host().actions().StopRecording();
  ASSERT_EQ(host.host().actions().steps().size(), 1u);
  host.host().procs().NewDocumentOfKind(kDocumentIllustration);
  const size_t dialogs = host.host().files().shownDialogs().size();
  auto steps = host.host().actions().steps();
  EXPECT_EQ(host.host().actions().PlayStep(steps[0], false), 0);
  EXPECT_EQ(host.host().files().shownDialogs().size(), dialogs) << "the files come from the step";
  ASSERT_EQ(Objects().size(), 2u);
  EXPECT_EQ(host::ProxySourceOf(Objects()[1])->path, Data("palette.tif"));

  // Mode 1: the user chooses again, and the host gets the new step back.
  host.host().procs().NewDocumentOfKind(kDocumentIllustration);
  ActionDescriptor* holder = steps[0].descriptor.release();
  ActionDescriptor* old = holder;
  host.host().services().action->SetCollectingParameters(1);
  host.host().files().AnswerFileDialog(Data("grey_tiles.tif"), 1, 0);
  ActionPlayRecord play{kReplayDialogsAllowed, 26099, &holder, -5};
  host.Send(host.tools().Find(FourCC("ioft")), TM_ACTION_PLAY, &play);
  host.host().services().action->SetCollectingParameters(0);
  EXPECT_EQ(play.result, 0);
  EXPECT_EQ(host.host().files().shownDialogs().size(), dialogs + 1);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_FALSE(host::ProxySourceOf(Objects()[0]).has_value());
  ASSERT_NE(holder, old);
  EXPECT_EQ(Items(holder),
            (std::vector<Item>{{25021, "100"}, {25021, "1"}, {25254, "false"}, {25253, "grey_tiles.tif"}}));
  host.host().services().action->DisposeDescriptor(holder);

  // A step of another id is not this module's.
  ActionPlayRecord other{kReplayNoDialogs, 12345, nullptr, 0};
  host.Send(host.tools().Find(FourCC("ioft")), TM_ACTION_PLAY, &other);
  EXPECT_EQ(other.result, -1);
}

TEST_F(AcquireTiffTest, AStepWhoseFilterIsGoneIsNotPlayed) {
  host.host().actions().StartRecording();
  Acquire({Data("rgb_strips.tif")});
  host.host().actions().StopRecording();
  program.Remove("IBTIF2.FLT");
  host.host().procs().NewDocumentOfKind(kDocumentIllustration);
  auto steps = host.host().actions().steps();
  EXPECT_NE(host.host().actions().PlayStep(steps[0], false), 0);
  EXPECT_TRUE(Objects().empty());
}

TEST_F(AcquireTiffTest, TheItemIsOffOnALockedLayerAndInPaintEditing) {
  host::Ui& ui = host.host().ui();
  PageService& pages = *host.host().services().page;
  // An item that can be chosen opens its dialog, which the user cancels.
  auto enabled = [&](bool expected) {
    if (expected) host.host().files().CancelFileDialog();
    bool chosen = false;
    ui.ChooseMenuItem(kFileHostMenu, "TIFF...", &chosen);
    return chosen;
  };
  EXPECT_TRUE(enabled(true));
  pages.SetLayerLocked(pages.GetCurrentLayer(), 1);
  EXPECT_FALSE(enabled(false));
  pages.SetLayerLocked(pages.GetCurrentLayer(), 0);
  Acquire({Data("rgb_strips.tif")});
  ASSERT_EQ(Objects().size(), 1u);
  ASSERT_NE(host.host().painting().Enter(Objects()[0]), nullptr);
  EXPECT_FALSE(enabled(false));
  host.host().painting().Leave();
  EXPECT_TRUE(enabled(true));
  // The item's help is the command's name on the status line.
  const MenuNode* item = nullptr;
  for (const MenuNode* node : ui.FindHostMenu(kFileHostMenu)->items)
    if (node->isMenu && node->text == "Acquire") item = node->items.at(0);
  ASSERT_NE(item, nullptr);
  MenuCommandRecord help{const_cast<MenuNode*>(item), 100};
  host.Send(host.tools().Find(FourCC("ioft")), TM_MENU_HELP, &help);
  EXPECT_EQ(ui.status().field(3), "Acquire TIFF");
}

// A raster module that answers every file with a 16-bit refusal.
class AcquireThroughRasterTest : public AcquireTiffTest {
 protected:
  AcquireThroughRasterTest() {
    host.host().tools().RegisterHostTool(FourCC("gear"), [this](uint32_t code, void* data, uintptr_t) {
      if (code == TM_ACQUIRE_TIFF_FILE) {
        // This stand-in tool is the host's side of the message: it answers the raw record.
        auto& request = *static_cast<ReadTiffFileRequest*>(data);
        seen.push_back(request.fileNumber * 10 + request.fileCount);
        request.status = kReadTiffSixteenBit;
      }
      return 0;
    });
  }
  std::vector<int32_t> seen;
};

TEST_F(AcquireThroughRasterTest, ASixteenBitRefusalIsToldWithItsReason) {
  Acquire({Data("rgb_strips.tif"), Data("rgb16.tif")});
  // The kit reads the first itself; the second (file 2 of 2) goes to the raster module.
  EXPECT_EQ(seen, (std::vector<int32_t>{22}));
  EXPECT_EQ(Objects().size(), 1u);
  const auto& alerts = host.host().alerts().shown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message,
            "These files could not be acquired: \"rgb16.tif\" (TIFF images with 16 Bit depth are not supported)");
}

}  // namespace

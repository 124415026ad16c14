// The sharing Options dialog and its Supported Files dialog: what OK takes
// and what it leaves, which changes ask for a server restart, the repair of
// stored values, and the file-type mask the check boxes edit.
#include <cstring>
#include <filesystem>

#include "host/files.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "sharing/share_ids.h"
#include "sharing/share_options.h"

namespace lm::macros::testing {
namespace {

class ShareOptionsTest : public MacrosTest {
 protected:
  ShareState& share() { return globals().share; }
  host::UserScript& user() { return host_.host().ui().script(); }
  const host::ShownDialog& last() { return host_.host().ui().shownDialogs().back(); }
  std::string Folder(const char* name) {
    const std::filesystem::path path = dataHome() / name;
    std::filesystem::create_directories(path);
    return path.string();
  }
};

TEST_F(ShareOptionsTest, OkTakesWhatChangedAndSaysWhenTheServerMustStartAgain) {
  const std::string shared = Folder("lumaro/Shared");
  const std::string download = Folder("lumaro/Downloads");
  const std::string other = Folder("elsewhere");
  struct Case {
    const char* what;
    int32_t item;
    double value;  // a number or check box; below 0: `text` typed
    const char* text;
    int32_t restart;
  };
  const std::string missing = (dataHome() / "no such folder").string();
  for (const Case& c : {
           Case{"nothing changed", 0, 0, nullptr, 0},
           Case{"more uploads", kOptionMaxUploads, 12, nullptr, 1},
           Case{"another port", kOptionServerPort, 8080, nullptr, 1},
           Case{"a big preview size", kOptionBigPreviewSize, 700, nullptr, 1},
           Case{"browser access", kOptionBrowserAccess, 1, nullptr, 1},
           Case{"sounds", kOptionSounds, 0, nullptr, 0},
           Case{"exit on quit", kOptionExitServer, 1, nullptr, 0},
           Case{"chat clicked", kOptionChat, 0, nullptr, 1},
           Case{"a download folder typed", kOptionDownloadFolder, -1, other.c_str(), 0},
           Case{"a shared folder typed", kOptionSharedFolder, -1, other.c_str(), 1},
           Case{"a download folder that is not there", kOptionDownloadFolder, -1, missing.c_str(), 0},
       }) {
    CopyFixedText(share().sharedFolder, sizeof share().sharedFolder, shared.c_str());
    CopyFixedText(share().downloadFolder, sizeof share().downloadFolder, download.c_str());
    const ShareState before = share();
    globals().serverCheckPending = 0;
    if (c.item != 0 && c.value >= 0) user().SetValue(c.item, c.value);
    if (c.item != 0 && c.value < 0) user().TypeText(c.item, c.text);
    user().PressItem(1);
    int32_t restart = -1;
    EXPECT_EQ(RunOptionsDialog(&restart), 1) << c.what;
    EXPECT_EQ(restart, c.restart) << c.what;
    EXPECT_EQ(last().title, "Pelagon Options") << c.what;
    EXPECT_EQ(last().OpenedItem(kOptionSharedFolder)->text, shared) << c.what;
    EXPECT_EQ(last().OpenedItem(kOptionMaxUploads)->value, before.maxUploads) << c.what;
    const bool sharedTyped = c.item == kOptionSharedFolder;
    EXPECT_EQ(share().sharedFolder, sharedTyped ? other : shared) << c.what;
    EXPECT_EQ(globals().serverCheckPending, sharedTyped ? 1 : 0) << c.what;
    EXPECT_EQ(share().downloadFolder, c.item == kOptionDownloadFolder && c.text == other.c_str() ? other : download)
        << c.what;
    EXPECT_EQ(share().maxUploads, c.item == kOptionMaxUploads ? 12 : before.maxUploads) << c.what;
    EXPECT_EQ(share().serverPort, c.item == kOptionServerPort ? 8080 : before.serverPort) << c.what;
    EXPECT_EQ(share().soundsEnabled, c.item == kOptionSounds ? 0 : before.soundsEnabled) << c.what;
    EXPECT_EQ(share().exitServerOnQuit, c.item == kOptionExitServer ? 1 : before.exitServerOnQuit) << c.what;
    EXPECT_EQ(share().chatEnabled, c.item == kOptionChat ? 0 : before.chatEnabled) << c.what;
    // Each case starts from the defaults again.
    share() = before;
  }
}

TEST_F(ShareOptionsTest, StoredValuesOutOfRangeAreRepairedEvenWhenCancelled) {
  share().bigPreviewSize = 100;
  share().smallPreviewSize = 500;
  share().bigPreviewQuality = 0;
  share().smallPreviewQuality = 101;
  share().serverPort = 40000;
  user().PressItem(2);
  int32_t restart = -1;
  EXPECT_EQ(RunOptionsDialog(&restart), 0);
  EXPECT_EQ(restart, 0);
  EXPECT_EQ(last().OpenedItem(kOptionServerPort)->value, 80);
  EXPECT_EQ(last().OpenedItem(kOptionBigPreviewSize)->value, 640);
  EXPECT_EQ(share().bigPreviewSize, 640);
  EXPECT_EQ(share().smallPreviewSize, 180);
  EXPECT_EQ(share().bigPreviewQuality, 60);
  EXPECT_EQ(share().smallPreviewQuality, 75);
  EXPECT_EQ(share().serverPort, 80);
}

TEST_F(ShareOptionsTest, DisablingSharingAppliesNothingElseAndClosesWithZero) {
  const int32_t uploads = share().maxUploads;
  user().SetValue(kOptionMaxUploads, uploads + 5).SetValue(kOptionDisableSharing, 1).PressItem(1);
  int32_t restart = -1;
  EXPECT_EQ(RunOptionsDialog(&restart), 0);
  EXPECT_EQ(restart, 0);
  EXPECT_EQ(share().sharingDisabled, 1);
  EXPECT_EQ(share().maxUploads, uploads);
}

TEST_F(ShareOptionsTest, AChosenFolderFillsItsEntryAndAsksForARestart) {
  const std::string chosen = Folder("picked");
  host_.host().files().AnswerFileDialog(chosen);
  user().PressItem(kOptionChooseShared).PressItem(1);
  int32_t restart = 0;
  EXPECT_EQ(RunOptionsDialog(&restart), 1);
  EXPECT_EQ(restart, 1);
  EXPECT_EQ(share().sharedFolder, chosen);
}

TEST_F(ShareOptionsTest, TheCheckBoxesEditTheMaskAndAllSetsEveryBit) {
  struct Case {
    const char* what;
    uint32_t start;
    std::vector<std::pair<int32_t, int32_t>> presses;  // a check box and its value, or All (3) or None (4) and -1
    int32_t close;
    int32_t result;
    uint32_t mask;
  };
  for (const Case& c : {
           Case{"one box cleared", 0x7FFFFu, {{7011, 0}}, 1, 1, 0x7FFFDu},
           Case{"None, then PNG", 0x7FFFFu, {{kSupportedFilesNone, -1}, {7020, 1}}, 1, 1, 1u << 10},
           Case{"All", 0x3u, {{kSupportedFilesAll, -1}}, 1, 1, 0xFFFFFFFFu},
           Case{"All, then TIFF cleared", 0, {{kSupportedFilesAll, -1}, {7025, 0}}, 1, 1, 0xFFFFFFFFu & ~(1u << 15)},
           Case{"cancelled", 0x3u, {{kSupportedFilesAll, -1}}, 2, 0, 0xFFFFFFFFu},
       }) {
    uint32_t mask = c.start;
    for (const auto& [item, value] : c.presses) {
      if (value >= 0) {
        user().SetValue(item, value);
      } else {
        user().PressItem(item);
      }
    }
    user().PressItem(c.close);
    EXPECT_EQ(RunSupportedFilesDialog(&mask), c.result) << c.what;
    EXPECT_EQ(mask, c.mask) << c.what;
    EXPECT_EQ(last().title, "Supported Files") << c.what;
    EXPECT_EQ(last().OpenedItem(7010)->value, c.start & 1u) << c.what;
  }
}

TEST_F(ShareOptionsTest, TheOptionsSupportedFilesReplaceTheMaskOnlyOnOk) {
  share().fileTypeMask = 0x3u;
  user().PressItem(kOptionSupportedFiles).PressItem(kSupportedFilesAll).PressItem(1).PressItem(2);
  int32_t restart = 0;
  EXPECT_EQ(RunOptionsDialog(&restart), 0);
  EXPECT_EQ(share().fileTypeMask, 0xFFFFFFFFu);
  user().PressItem(kOptionSupportedFiles).PressItem(kSupportedFilesNone).PressItem(2).PressItem(2);
  EXPECT_EQ(RunOptionsDialog(&restart), 0);
  EXPECT_EQ(share().fileTypeMask, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace lm::macros::testing

// What the rows of the sharing pane lead to, and what the server's listing,
// transfer and friend notifications do to the pane, with no server running:
// fetching and opening files, the folders of the Shared and Friends grids,
// the keyword editor, and the names the server hands over, which may lead
// nowhere but into the download and shared folders.
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/alerts.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "macro_tool.h"
#include "macros_fixture.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/recorded.h"
#include "sdk/fixed.h"
#include "sdk/services/page_service.h"
#include "sharelink/share_types.h"
#include "sharing/share_actions.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_ids.h"
#include "sharing/share_notifications.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_transfers.h"

namespace lm::macros::testing {
namespace {

namespace fs = std::filesystem;
using sharelink::Notification;

const fs::path kPicture =
    fs::path(LUMARO_SOURCE_DIR) / "modules" / "rasterport" / "tests" / "data" / "import" / "grey.png";

class ShareActionsTest : public MacrosTest {
 protected:
  ShareActionsTest() : MacrosTest({"Macros", "rasterport"}) {
    LoadSample();
    globals().share.sharingDisabled = 1;
    platform::UseManualClock(100000);
    EnsureShareFolders(globals().share);
    OpenSharePaneWindow(1);
    pane_ = globals().share.sharingPalette;
    downloads_ = globals().share.downloadFolder;
    shared_ = globals().share.sharedFolder;
  }
  ~ShareActionsTest() override { ClearTransferJobs(); }

  host::Alerts& alerts() { return host_.host().alerts(); }
  sharelink::ShareString Text(const std::string& text) {
    texts_.push_back(text);
    return sharelink::ShareText(texts_.back());
  }
  int32_t Rows(int32_t item) { return procs().GetListRowCount(pane_, item); }
  size_t Documents() { return host_.host().documents().documentOrder().size(); }
  int32_t DoubleClick(int32_t item, int32_t row) {
    ListRowRecord record{};
    record.row = row;
    return host_.host().ui().Event(*pane_, item, TM_DIALOG_LIST_DOUBLE_CLICK, &record);
  }
  void Result(int64_t row, const std::string& name, int32_t size = 1000) {
    Notification n{};
    n.id1 = SearchIdOf(globals().share);
    n.id2 = row;
    n.kind = sharelink::kNotifySearchResult;
    n.payload.searchResult = {Text(name), size, Text("anna"), 99};
    ASSERT_TRUE(ShareRequestDispatch(n));
  }
  void SharedEntry(int64_t folder, int64_t id, int32_t kind, const std::string& path) {
    Notification n{};
    n.id1 = folder;
    n.kind = sharelink::kNotifyOwnFolderEntry;
    n.payload.ownFolderEntry = {kind, id, Text(path), 10, 0, 0};
    ASSERT_TRUE(ShareRequestDispatch(n));
  }
  Notification FriendEntry(int64_t folder, int64_t id, int32_t kind, const std::string& name, int32_t code = 0) {
    Notification n{};
    n.id1 = 0;
    n.id2 = folder;
    n.code = code;
    n.kind = sharelink::kNotifyFriendFolderEntry;
    n.payload.friendFolderEntry = {kind, id, Text(name), 20, 0, 0, kFriend};
    return n;
  }
  void Progress(int64_t key, int64_t file, int32_t done, const std::string& name, int32_t code = 0) {
    Notification n{};
    n.id1 = key;
    n.id2 = file;
    n.code = code;
    n.kind = sharelink::kNotifyDownloadProgress;
    n.payload.downloadProgress = {0, 1000, done, 5, Text(name), 0};
    EXPECT_TRUE(ShareRequestDispatch(n));
  }
  // A friend's root listed, as a double click on the friend makes it.
  void BrowseFriend() {
    globals().browseUserId = kFriend;
    BrowseFriendFolder(pane_, kFriend, 0, kFriendsGrid, true);
  }
  static std::vector<std::string> Spawned() {
    std::vector<std::string> argv;
    for (const platform::RecordedCall& call : platform::RecordedCalls())
      if (call.kind == platform::CallKind::kSpawn) argv = call.argv;
    return argv;
  }
  static TransferJob Download(int32_t number) {
    TransferJob job{};
    EXPECT_TRUE(GetDownloadJob(&job, number));
    return job;
  }

  static constexpr int64_t kFriend = 0x700000042;
  DialogWindow* pane_ = nullptr;
  std::string downloads_;
  std::string shared_;
  std::deque<std::string> texts_;
};

TEST_F(ShareActionsTest, AFetchedResultIsListedAndAnExistingFileOpensAtTheNextTickWithoutATransfer) {
  ASSERT_NE(pane_, nullptr);
  Result(101, "grey.png");
  // Nothing there yet: a double click fetches it to be opened once in, nothing asked.
  EXPECT_EQ(DoubleClick(kSearchGrid, 1), 1);
  EXPECT_TRUE(AlertMessages().empty());
  ASSERT_EQ(DownloadCount(), 1);
  EXPECT_EQ(Download(0).fileId, 101u);
  EXPECT_EQ(Download(0).jobKey, uint64_t(SearchIdOf(globals().share)));
  EXPECT_EQ(Download(0).action, kActionOpen);
  EXPECT_STREQ(Download(0).userText, "99");
  // The file there already and the job known: the job is only updated.
  fs::copy_file(kPicture, downloads_ + "/grey.png");
  DownloadSearchResult(pane_, 1, kActionPlace, {1, 2, 3, 4}, 0);
  EXPECT_TRUE(AlertMessages().empty());
  EXPECT_EQ(Download(0).action, kActionPlace);
  // Another result of the same name: "Open File" lists it complete, opened at the next tick.
  Result(102, "grey.png");
  alerts().Answer({1});
  const size_t before = Documents();
  DownloadSearchResult(pane_, 2, kActionNothing, {}, 0);
  ASSERT_EQ(AlertMessages(), std::vector<std::string>{"File exists. Open existing or overwrite existing?"});
  EXPECT_EQ(alerts().shown()[0].buttons, (std::vector<std::string>{"Open File", "Overwrite", "Cancel"}));
  ASSERT_EQ(DownloadCount(), 2);
  EXPECT_EQ(Download(1).doneBytes, Download(1).totalBytes);
  EXPECT_EQ(Download(1).action, kActionOpen);
  host_.host().ui().Event(*pane_, 0, TM_TICK, nullptr);
  EXPECT_EQ(Documents(), before + 1);
  EXPECT_EQ(Download(1).action, kActionDone);
  // The third button ends the action.
  Result(103, "grey.png");
  alerts().Answer({3});
  DownloadSearchResult(pane_, 3, kActionNothing, {}, 0);
  EXPECT_EQ(DownloadCount(), 2);
}

// A finished download to be placed fills the rectangle it was dragged into
// (a point places it in its own size there), each an undo step of its own
// that takes only it back.
TEST_F(ShareActionsTest, AFinishedDownloadToBePlacedFillsItsRectangleAsOneUndoStep) {
  ASSERT_NE(pane_, nullptr);
  fs::copy_file(kPicture, downloads_ + "/grey.png");
  PageService& pages = *host_.host().services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  const int32_t objects = pages.GetObjectCount(layer);
  host::Undo& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  const TransferFigures done{1000, 1000, 5};
  AddOrUpdateDownload(99, 101, 7, done, "grey.png", kActionPlace, {IntToFixed(40), IntToFixed(30), 0, 0}, 0);
  host_.host().ui().Event(*pane_, 0, TM_TICK, nullptr);
  ASSERT_EQ(pages.GetObjectCount(layer), objects + 1);
  EXPECT_EQ(Download(0).action, kActionDone);
  const PlaceRect dragged{IntToFixed(100), IntToFixed(50), IntToFixed(180), IntToFixed(250)};
  AddOrUpdateDownload(99, 102, 7, done, "grey.png", kActionPlace, dragged, 0);
  host_.host().ui().Event(*pane_, 0, TM_TICK, nullptr);
  ASSERT_EQ(pages.GetObjectCount(layer), objects + 2);
  FixedRect point{}, filled{};
  procs().GetObjectBounds(pages.GetObjectByIndex(layer, objects + 1), &point);
  procs().GetObjectBounds(pages.GetObjectByIndex(layer, objects + 2), &filled);
  EXPECT_NEAR(FixedToDouble(point.top), 40, 1);
  EXPECT_NEAR(FixedToDouble(point.left), 30, 1);
  for (auto [got, want] : {std::pair{filled.top, dragged.top},
                           {filled.left, dragged.left},
                           {filled.bottom, dragged.bottom},
                           {filled.right, dragged.right}})
    EXPECT_NEAR(FixedToDouble(got), FixedToDouble(want), 1);
  // Nothing is done twice, and each placing is one step of the history.
  host_.host().ui().Event(*pane_, 0, TM_TICK, nullptr);
  EXPECT_EQ(pages.GetObjectCount(layer), objects + 2);
  ASSERT_EQ(undo.UndoStepCount(), steps + 2);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(pages.GetObjectCount(layer), objects + 1);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(pages.GetObjectCount(layer), objects);
}

// A row taken out of the pane and let go on the page: a file of the Shared
// grid is placed there; a search result is fetched to be placed there.
TEST_F(ShareActionsTest, ARowLetGoOnThePagePlacesItsFileOrFetchesItToBePlacedThere) {
  ASSERT_NE(pane_, nullptr);
  fs::copy_file(kPicture, shared_ + "/grey.png");
  SharedEntry(0, 22, 0, shared_ + "/Sub");
  SharedEntry(0, 21, 1, shared_ + "/grey.png");
  const int32_t file = FindRowById(pane_, kSharedGrid, 21, 0);
  ASSERT_GT(file, 1) << "the first row does not leave the pane";
  PageService& pages = *host_.host().services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  const int32_t objects = pages.GetObjectCount(layer);
  host::ListRowDrag drag{};
  drag.palette = pane_->id;
  drag.item = kSharedGrid;
  drag.from = drag.to = file;
  drag.onPage = true;
  drag.pageX = 150;
  drag.pageY = 120;
  EXPECT_EQ(host::DragRowsInDialog(host_.host(), pane_, drag), "");
  ASSERT_EQ(pages.GetObjectCount(layer), objects + 1);
  FixedRect bounds{};
  procs().GetObjectBounds(pages.GetObjectByIndex(layer, objects + 1), &bounds);
  EXPECT_NEAR(FixedToDouble(bounds.left), 150, 1);
  EXPECT_NEAR(FixedToDouble(bounds.top), 120, 1);
  Result(101, "far.png");
  drag.item = kSearchGrid;
  drag.from = drag.to = 1;
  EXPECT_EQ(host::DragRowsInDialog(host_.host(), pane_, drag), "");
  ASSERT_EQ(DownloadCount(), 1);
  EXPECT_EQ(Download(0).action, kActionPlace);
  EXPECT_EQ(Download(0).placeRect[0], IntToFixed(120));
  EXPECT_EQ(Download(0).placeRect[1], IntToFixed(150));
}

TEST_F(ShareActionsTest, AMacroToolClickFetchesThePickedResultToBePlacedAtThePoint) {
  ASSERT_NE(pane_, nullptr);
  Result(101, "one.jpg");
  Result(102, "two.jpg");
  int32_t row = 2;
  host_.host().ui().Event(*pane_, kSearchGrid, TM_DIALOG_LIST_ROW_PICKED, &row);
  EXPECT_EQ(globals().placeMode, kPlaceSearchResult);
  procs().SetDialogItemValue(pane_, kSearchGrid, 2);
  PlaceSearchResultAt(FixedPoint{IntToFixed(30), IntToFixed(40)});
  ASSERT_EQ(DownloadCount(), 1);
  EXPECT_EQ(Download(0).fileId, 102u);
  EXPECT_EQ(Download(0).action, kActionPlace);
  EXPECT_EQ(Download(0).placeRect[0], IntToFixed(30));
  EXPECT_EQ(Download(0).placeRect[1], IntToFixed(40));
  EXPECT_EQ(Download(0).placeRect[2], 0);
  // Without the pane the picked result goes.
  globals().share.sharingPalette = nullptr;
  PlaceSearchResultAt(FixedPoint{0, 0});
  globals().share.sharingPalette = pane_;
  EXPECT_EQ(DownloadCount(), 1);
  EXPECT_EQ(Download(0).placeRect[0], 0);
}

// Through the loaded module's Macro tool (whose transfer list is its own):
// a drag in the placing mode fetches the picked result, listed in the pane.
TEST_F(ShareActionsTest, AMacroToolDragFetchesThePickedResult) {
  ASSERT_NE(pane_, nullptr);
  Result(101, "one.jpg");
  int32_t row = 1;
  host_.host().ui().Event(*pane_, kSearchGrid, TM_DIALOG_LIST_ROW_PICKED, &row);
  ASSERT_EQ(globals().placeMode, kPlaceSearchResult);
  procs().SetDialogItemValue(pane_, kSearchGrid, 1);
  auto list = static_cast<platform::HWND>(procs().GetDialogItemWindow(pane_, kDownloadList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(platform::SendMessageA(list, platform::LVM_GETITEMCOUNT, 0, 0), 0);
  auto at = [](int32_t h, int32_t v) { return FixedPoint{IntToFixed(v), IntToFixed(h)}; };
  host_.host().ui().mouse().Drag(at(300, 200), at(120, 90), 5).Play();
  EXPECT_EQ(platform::SendMessageA(list, platform::LVM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ShareActionsTest, AFriendsFileIsFetchedUnderItsOwnNameOnceAndANameLeadingOutIsRefused) {
  ASSERT_NE(pane_, nullptr);
  BrowseFriend();
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(0, 10, 1, "sub\\pic.jpg")));
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(0, 11, 1, "..")));
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(0, 12, 0, "Folder")));
  ASSERT_EQ(Rows(kFriendsGrid), 4);
  DownloadFriendFile(pane_, 0, kActionOpen, {}, 0);  // no row: nothing
  EXPECT_EQ(DownloadCount(), 0);
  DownloadFriendFile(pane_, 2, kActionOpen, PlaceRect{1, 2, 3, 4}, 0);
  ASSERT_EQ(DownloadCount(), 1);
  const TransferJob job = Download(0);
  EXPECT_STREQ(job.name, "pic.jpg") << "the name after its last separator";
  EXPECT_EQ(job.fileId, 10u);
  EXPECT_EQ(job.jobKey, uint64_t(kFriend));
  EXPECT_EQ(job.action, kActionOpen);
  EXPECT_EQ(job.placeRect[3], 4);
  // The same file again updates its job; a name that leads out is refused once.
  DownloadFriendFile(pane_, 2, kActionNothing, {}, 0);
  EXPECT_EQ(DownloadCount(), 1);
  const size_t alertsBefore = AlertMessages().size();
  DownloadFriendFile(pane_, 3, kActionOpen, {}, 0);
  EXPECT_EQ(DownloadCount(), 1);
  EXPECT_EQ(AlertMessages().size(), alertsBefore + 1);
  EXPECT_TRUE(fs::is_empty(downloads_));
}

TEST_F(ShareActionsTest, AFileOfTheSharedGridOpensAsADocumentAndAFolderOpensNothing) {
  ASSERT_NE(pane_, nullptr);
  fs::copy_file(kPicture, shared_ + "/grey.png");
  SharedEntry(0, 21, 1, shared_ + "/grey.png");
  SharedEntry(0, 22, 0, shared_ + "/Sub");
  const int32_t file = FindRowById(pane_, kSharedGrid, 21, 0);
  const int32_t folder = FindRowById(pane_, kSharedGrid, 22, 0);
  ASSERT_NE(file, 0);
  ASSERT_NE(folder, 0);
  const size_t before = Documents();
  PlaceSharedFile(pane_, folder, {}, 0);
  EXPECT_EQ(Documents(), before);
  PlaceSharedFile(pane_, file, {}, 0);
  EXPECT_EQ(Documents(), before + 1);
}

TEST_F(ShareActionsTest, OverwritingALockedFileAsksUntilANameIsFreeAndKeepsTheExtension) {
  ASSERT_NE(pane_, nullptr);
  // Nothing opens a folder for writing, whoever runs the test.
  for (const char* name : {"picture.jpg", "copy.jpg"}) fs::create_directory(downloads_ + "/" + name);
  Result(101, "picture.jpg");
  alerts().Answer({2, 1, 1});
  alerts().AnswerText({"copy", "fresh"});
  DownloadSearchResult(pane_, 1, kActionOpen, {}, 0);
  EXPECT_EQ(alerts().pendingAnswers(), 0u);
  ASSERT_EQ(DownloadCount(), 1);
  EXPECT_STREQ(Download(0).name, "fresh.jpg");
  EXPECT_EQ(Download(0).action, kActionOpen);
  // The second button of the prompt ends the action.
  Result(102, "picture.jpg");
  alerts().Answer({2, 2});
  DownloadSearchResult(pane_, 2, kActionOpen, {}, 0);
  EXPECT_EQ(DownloadCount(), 1);
}

TEST_F(ShareActionsTest, NamesThatLeadOutOfTheDownloadFolderAreRefusedOnceAndNothingIsListed) {
  ASSERT_NE(pane_, nullptr);
  const std::string names[] = {"..",       "../escape.jpg", "/tmp/absolute.jpg",   "C:evil.jpg",
                               "a\nb.jpg", "tab\t.jpg",     std::string(4000, 'x')};
  int64_t row = 100;
  for (const std::string& name : names) {
    Result(++row, name);
    alerts().ForgetAnswers();
    const size_t shown = AlertMessages().size();
    DownloadSearchResult(pane_, Rows(kSearchGrid), kActionOpen, {}, 0);
    ASSERT_EQ(AlertMessages().size(), shown + 1) << name;
    EXPECT_EQ(AlertMessages().back().rfind("The file name the sharing server gave is refused", 0), 0u);
  }
  EXPECT_EQ(DownloadCount(), 0);
  // A link in the download folder that leads out is refused too.
  const fs::path outside = fs::path(dataHome()) / "outside";
  fs::create_directories(outside);
  fs::create_symlink(outside / "target.jpg", downloads_ + "/link.jpg");
  Result(++row, "link.jpg");
  DownloadSearchResult(pane_, Rows(kSearchGrid), kActionOpen, {}, 0);
  EXPECT_EQ(DownloadCount(), 0);
  // A name with quotes and blanks is only a name.
  Result(++row, "say \"hi\" & run.jpg");
  DownloadSearchResult(pane_, Rows(kSearchGrid), kActionOpen, {}, 0);
  EXPECT_EQ(DownloadCount(), 1);
  // The server's own jobs are confined when they are opened.
  Progress(1, 2, 1000, "../outside/target.png");
  OpenDownloadWhenDone(pane_, DownloadCount());
  const size_t shown = AlertMessages().size();
  const size_t documents = Documents();
  host_.host().ui().Event(*pane_, 0, TM_TICK, nullptr);
  EXPECT_EQ(AlertMessages().size(), shown + 1);
  EXPECT_EQ(Documents(), documents);
  EXPECT_EQ(Download(DownloadCount() - 1).action, kActionDone);
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(ShareActionsTest, GoingUpTheSharedGridKeepsThePathBelowTheRootAndDropsItAtTheRoot) {
  ASSERT_NE(pane_, nullptr);
  SharedEntry(0, 5, 0, shared_ + "/a");
  ASSERT_EQ(Rows(kSharedGrid), 1);
  DoubleClick(kSharedGrid, 1);
  EXPECT_EQ(std::string(globals().sharedViewFolder), shared_ + "/a/");
  EXPECT_EQ(GridFolderPath(pane_, kSharedGrid), (std::vector<uint64_t>{0, 5}));
  SharedEntry(5, 6, 0, shared_ + "/a/b");
  ASSERT_EQ(Rows(kSharedGrid), 2);
  DoubleClick(kSharedGrid, 2);
  EXPECT_EQ(GridFolderPath(pane_, kSharedGrid), (std::vector<uint64_t>{0, 5, 6}));
  EXPECT_EQ(globals().share.sharedViewFolderIdLow, 6u);
  // Up from two levels below: one level below, with its path row.
  DoubleClick(kSharedGrid, 1);
  EXPECT_EQ(Rows(kSharedGrid), 1);
  EXPECT_EQ(GridFolderPath(pane_, kSharedGrid), (std::vector<uint64_t>{0, 5}));
  EXPECT_EQ(globals().share.sharedViewFolderIdLow, 5u);
  // Up from one level below: the root, without a path row.
  DoubleClick(kSharedGrid, 1);
  EXPECT_EQ(Rows(kSharedGrid), 0);
  EXPECT_EQ(globals().share.sharedViewFolderIdLow, 0u);
}

TEST_F(ShareActionsTest, AFriendsFoldersListOnceEachAndAWrongPasswordIsForgottenAndGoesUp) {
  ASSERT_NE(pane_, nullptr);
  BrowseFriend();
  EXPECT_EQ(globals().browsingFriend, 1u);
  EXPECT_EQ(GridFolderPath(pane_, kFriendsGrid), (std::vector<uint64_t>{0, 0}));
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(0, 9, 0, "locked")));
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(0, 10, 1, "file.jpg")));
  ASSERT_EQ(Rows(kFriendsGrid), 3);
  // A second record for a listed entry takes its row away; another folder's entries are dropped.
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(0, 10, 1, "file.jpg")));
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(77, 11, 1, "elsewhere.jpg")));
  EXPECT_EQ(Rows(kFriendsGrid), 2);
  // Mark the folder locked, as its entry says, and open it: the password is asked and kept.
  const uint32_t locked = 1;
  std::vector<uint8_t> payload = FindRowEntry(pane_, kFriendsGrid, 2, kTagFriendEntry)->payload;
  std::memcpy(payload.data() + 20, &locked, sizeof locked);
  WriteRowEntry(pane_, kFriendsGrid, 2, kTagFriendEntry, payload.data(), uint32_t(payload.size()));
  alerts().Answer({1});
  alerts().AnswerText({"secret"});
  DoubleClick(kFriendsGrid, 2);
  char kept[80] = {};
  EXPECT_EQ(FindFolderPassword(kFriend, 9, kept, sizeof kept), 1);
  EXPECT_STREQ(kept, "SECRET");
  EXPECT_EQ(globals().browseFolderId, 9u);
  EXPECT_EQ(GridFolderPath(pane_, kFriendsGrid), (std::vector<uint64_t>{0, 0, 9}));
  // The server says the password is wrong: forgotten, told once, one level up.
  alerts().Answer({1});
  ASSERT_TRUE(ShareRequestDispatch(FriendEntry(9, 0, 0, "", 100)));
  EXPECT_EQ(FindFolderPassword(kFriend, 9, nullptr, 0), 0);
  EXPECT_EQ(AlertMessages().back(), "Incorect folder password.");
  EXPECT_EQ(globals().browseFolderId, 0u);
  EXPECT_EQ(GridFolderPath(pane_, kFriendsGrid), (std::vector<uint64_t>{0, 0}));
  EXPECT_EQ(globals().browseText[0], '\0');
  for (const host::ShownAlert& alert : alerts().shown()) EXPECT_EQ(alert.text.find("SECRET"), std::string::npos);
  // Up from the friend's root: the friends list again.
  DoubleClick(kFriendsGrid, 1);
  EXPECT_EQ(globals().browsingFriend, 0u);
  EXPECT_FALSE(GridFolderPath(pane_, kFriendsGrid));
}

TEST_F(ShareActionsTest, FolderPasswordsAreFoundNewestFirstCutToTheirBufferAndForgottenOneAtATime) {
  RememberFolderPassword(1, 2, "old");
  RememberFolderPassword(1, 3, std::string(100, 'p').c_str());
  RememberFolderPassword(1, 2, "new");
  char buffer[50];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(FindFolderPassword(1, 2, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "new");
  EXPECT_EQ(FindFolderPassword(1, 3, buffer, sizeof buffer), 2);
  EXPECT_EQ(std::strlen(buffer), 49u);
  char wide[80];
  FindFolderPassword(1, 3, wide, sizeof wide);
  EXPECT_EQ(std::strlen(wide), 77u);
  EXPECT_EQ(FindFolderPassword(2, 2, buffer, sizeof buffer), 0);
  ForgetFolderPassword(1, 2);
  EXPECT_EQ(FindFolderPassword(1, 2, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "old");
  ForgetFolderPassword(1, 2);
  ForgetFolderPassword(1, 3);
  EXPECT_EQ(globals().folderPasswords, nullptr);
}

TEST_F(ShareActionsTest, TransferNotificationsUpdateTheirJobsAndTwoSharedChangesRefreshOnce) {
  ASSERT_NE(pane_, nullptr);
  // Progress for a job not listed lists it; an error for an unknown job is dropped.
  Progress(7, 8, 100, "tree.lmd");
  Progress(7, 8, 600, "tree.lmd");
  Progress(9, 9, 0, "none", 6);
  ASSERT_EQ(DownloadCount(), 1);
  EXPECT_EQ(Download(0).doneBytes, 600);
  Progress(7, 8, 0, "tree.lmd", kTransferConnectionFailed);
  EXPECT_EQ(Download(0).status, kTransferConnectionFailed);
  EXPECT_EQ(Download(0).doneBytes, 600);
  // A record whose text claims more than it holds is refused.
  Notification lying{};
  lying.kind = sharelink::kNotifyDownloadProgress;
  lying.payload.downloadProgress.name = {4, 4000, nullptr};
  EXPECT_FALSE(ShareRequestDispatch(lying));
  lying.payload.downloadProgress.name = {4, 4000, const_cast<char*>("four")};
  EXPECT_FALSE(ShareRequestDispatch(lying));
  EXPECT_EQ(DownloadCount(), 1);
  // Uploads come without the pane too.
  Notification upload{};
  upload.id1 = 3;
  upload.id2 = 4;
  upload.kind = sharelink::kNotifyUploadProgress;
  upload.payload.uploadProgress = {50, 10, 2, Text("up.jpg"), Text(""), 55, 0};
  globals().share.sharingPalette = nullptr;
  EXPECT_TRUE(ShareRequestDispatch(upload));
  globals().share.sharingPalette = pane_;
  EXPECT_EQ(UploadCount(), 1);
  // Two changes of the own shared files within 5 seconds: one refresh.
  SharedEntry(0, 5, 1, shared_ + "/x.jpg");
  Notification changed{};
  changed.kind = sharelink::kNotifySharedFilesChanged;
  globals().serverCheckPending = 0;
  EXPECT_TRUE(ShareRequestDispatch(changed));
  EXPECT_EQ(Rows(kSharedGrid), 0);
  EXPECT_EQ(globals().serverCheckPending, 1);
  globals().serverCheckPending = 0;
  SharedEntry(0, 5, 1, shared_ + "/x.jpg");
  platform::AdvanceClock(4000);
  EXPECT_TRUE(ShareRequestDispatch(changed));
  EXPECT_EQ(Rows(kSharedGrid), 1);
  EXPECT_EQ(globals().serverCheckPending, 0);
  platform::AdvanceClock(2000);
  EXPECT_TRUE(ShareRequestDispatch(changed));
  EXPECT_EQ(Rows(kSharedGrid), 0);
  // A listing counted, and a friend's online state on the friends list.
  Notification counted{};
  counted.kind = sharelink::kNotifyListingCounted;
  counted.code = 6012;
  const uint32_t listings = globals().share.listingRequests;
  EXPECT_TRUE(ShareRequestDispatch(counted));
  EXPECT_EQ(globals().share.listingRequests, listings + 1);
  Notification online{};
  online.kind = sharelink::kNotifyFriendOnline;
  online.payload.friendOnline = {kFriend, 1};
  EXPECT_TRUE(ShareRequestDispatch(online));
  const int32_t row = FindRowById(pane_, kFriendsGrid, uint32_t(kFriend), uint32_t(uint64_t(kFriend) >> 32));
  ASSERT_NE(row, 0);
  online.payload.friendOnline.online = 0;
  EXPECT_TRUE(ShareRequestDispatch(online));
  EXPECT_EQ(FindRowEntry(pane_, kFriendsGrid, row, kTagFriendOnline)->payload, std::vector<uint8_t>(4, 0));
}

TEST_F(ShareActionsTest, SharedFilesAreAnnotatedThroughTheSpawnDeletedAndFoldersMadeOnlyInsideTheSharedFolder) {
  ASSERT_NE(pane_, nullptr);
  const std::string file = shared_ + "/it's \"quoted\"; rm -rf x.jpg";
  std::ofstream(file) << "picture";
  SharedEntry(0, 5, 1, file);
  EditKeywordFile(pane_, 1);
  EXPECT_EQ(Spawned(), (std::vector<std::string>{platform::kTextEditorStandIn, file + ".txt"}));
  for (const platform::RecordedCall& call : platform::RecordedCalls())
    EXPECT_NE(call.kind, platform::CallKind::kWinExec);
  // A path the server gave outside the shared folder is neither edited nor deleted.
  const fs::path outside = fs::path(dataHome()) / "outside.jpg";
  std::ofstream(outside) << "keep";
  SharedEntry(0, 6, 1, shared_ + "/../outside.jpg");
  platform::ClearRecordedCalls();
  EditKeywordFile(pane_, 2);
  DeleteSharedFile(pane_, 2);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_TRUE(fs::exists(outside));
  DeleteSharedFile(pane_, 1);
  EXPECT_FALSE(fs::exists(file));
  // A new folder: a plain name in the folder shown, nothing else.
  alerts().Answer({1, 1, 1});
  alerts().AnswerText({"made", "../out", "x/y"});
  std::memset(globals().sharedViewFolder, 0, sizeof globals().sharedViewFolder);
  CreateSharedSubfolder();
  CreateSharedSubfolder();
  CreateSharedSubfolder();
  EXPECT_TRUE(fs::is_directory(shared_ + "/made"));
  EXPECT_FALSE(fs::exists(fs::path(shared_).parent_path() / "out"));
  EXPECT_FALSE(fs::exists(shared_ + "/x"));
}

TEST_F(ShareActionsTest, CancelledAndFailedJobsAreClearedButQueuedOnesStay) {
  ASSERT_NE(pane_, nullptr);
  for (int64_t file = 1; file <= 4; ++file) Progress(1, file, 10, "f" + std::to_string(file));
  Progress(1, 2, 0, "f2", kTransferQueued);
  Progress(1, 3, 0, "f3", kTransferServerDown);
  CancelDownload(pane_, 4);
  EXPECT_EQ(Download(3).status, kTransferCancelled);
  RemoveFailedDownloads(pane_);
  ASSERT_EQ(DownloadCount(), 2);
  EXPECT_EQ(Download(1).status, kTransferQueued);
  // Finished: the jobs dealt with.
  TransferJob done = Download(0);
  done.action = kActionDone;
  PutDownloadJob(done, 0);
  RemoveFinishedDownloads(pane_);
  ASSERT_EQ(DownloadCount(), 1);
  EXPECT_EQ(Download(0).fileId, 2u);
}

}  // namespace
}  // namespace lm::macros::testing

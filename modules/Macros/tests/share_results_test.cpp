// The sharing pane's search and what the server's notifications do to it,
// with no server running: the search field, the account it needs, the
// results, previews and own folder entries that fill the grids, the launch
// thread and the busy indicator.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/ui.h"
#include "macro_tool.h"
#include "macros_fixture.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "sharelink/share_types.h"
#include "sharing/share_chat.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_launch.h"
#include "sharing/share_link.h"
#include "sharing/share_notifications.h"
#include "sharing/share_pane.h"
#include "sharing/share_preview_limits.h"
#include "sharing/share_rows.h"
#include "sharing/share_search.h"
#include "sharing/share_state.h"

namespace lm::macros::testing {
namespace {

using sharelink::Notification;

class ShareResultsTest : public MacrosTest {
 protected:
  ShareResultsTest() {
    LoadSample();
    // The pane's own cases start no server.
    globals().share.sharingDisabled = 1;
    EnsureShareFolders(globals().share);
    OpenSharePaneWindow(1);
    pane_ = globals().share.sharingPalette;
  }
  ~ShareResultsTest() override { SetLaunchProcedure({}); }

  int32_t Event(int32_t item, uint32_t code, void* data = nullptr) {
    return host_.host().ui().Event(*pane_, item, code, data);
  }
  void ShowTab(int32_t tab) {
    procs().SelectTab(static_cast<PanelWindow>(procs().GetDialogItemWindow(pane_, kShareTabs)), tab - 1, 0);
    Event(kShareTabs, TM_DIALOG_TAB_CHANGED);
  }
  uint64_t SearchId() { return uint64_t(globals().share.searchIdHigh) << 32 | globals().share.searchIdLow; }
  int32_t Rows(int32_t item) { return procs().GetListRowCount(pane_, item); }
  sharelink::ShareString Text(const std::string& text) {
    texts_.push_back(text);
    return sharelink::ShareText(texts_.back());
  }
  Notification Result(int64_t search, int64_t row, const std::string& name) {
    Notification n{};
    n.id1 = search;
    n.id2 = row;
    n.kind = sharelink::kNotifySearchResult;
    n.payload.searchResult = {Text(name), 1001, Text("anna"), 99};
    return n;
  }
  Notification FolderEntry(int64_t folder, int64_t entry, const std::string& path) {
    Notification n{};
    n.id1 = folder;
    n.kind = sharelink::kNotifyOwnFolderEntry;
    n.payload.ownFolderEntry = {1, entry, Text(path), 2048, 0, 0};
    return n;
  }
  std::vector<uint8_t> Payload(int32_t item, int32_t row, uint32_t tag) {
    std::optional<RowEntry> entry = FindRowEntry(pane_, item, row, tag);
    return entry ? entry->payload : std::vector<uint8_t>{};
  }
  static std::vector<uint8_t> Words(std::initializer_list<uint32_t> words, const std::string& tail = "") {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) {
      const auto* b = reinterpret_cast<const uint8_t*>(&word);
      bytes.insert(bytes.end(), b, b + sizeof word);
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  }

  DialogWindow* pane_ = nullptr;
  std::deque<std::string> texts_;
};

TEST_F(ShareResultsTest, TheAccountIsStoredOnlyWithBothItsLoginIdAndItsPassword) {
  EXPECT_EQ(HasStoredCredentials(), 0);
  StoreAccount(nullptr, "pass");
  EXPECT_EQ(HasStoredCredentials(), 0);
  StoreAccount("1234", nullptr);
  EXPECT_EQ(HasStoredCredentials(), 1);
  ASSERT_TRUE(platform::DeleteSecret(kPasswordSecret));
  EXPECT_EQ(HasStoredCredentials(), 0);
}

TEST_F(ShareResultsTest, ASearchNeedsAnAccountAndATextAndWithoutAServerSaysSo) {
  ASSERT_NE(pane_, nullptr);
  StopBusyIndicator(pane_);
  procs().SetDialogItemText(pane_, kSearchText, "tree");
  // No account: nothing goes out.
  Event(kSearchButton, TM_DIALOG_ITEM_HIT);
  EXPECT_EQ(SearchId(), 1u);
  EXPECT_FALSE(ActivityIndicatorRunning());
  StoreAccount("1234", "pass");
  procs().SetDialogItemText(pane_, kSearchText, "");
  Event(kSearchButton, TM_DIALOG_ITEM_HIT);
  EXPECT_EQ(SearchId(), 1u);
  EXPECT_FALSE(ActivityIndicatorRunning());
  EXPECT_TRUE(AlertMessages().empty());
  // With a text and no server the request goes under a new number, and the user is told.
  procs().SetDialogItemText(pane_, kSearchText, "tree");
  Event(kSearchButton, TM_DIALOG_ITEM_HIT);
  EXPECT_EQ(SearchId(), 2u);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Connection has not been established please try again later."});
  EXPECT_TRUE(ActivityIndicatorRunning());
  EXPECT_EQ(globals().searchSwitchPending, 0u);
  // Return, keypad Enter and Tab search; other keys go on to the host.
  for (uint16_t key : {kKeyReturn, kKeyEnter, kKeyTab}) {
    DialogKeyRecord record{0, key, 0};
    EXPECT_EQ(Event(kSearchText, TM_DIALOG_KEY_DOWN, &record), 1) << key;
  }
  DialogKeyRecord letter{'a', 'a', 0};
  EXPECT_EQ(Event(kSearchText, TM_DIALOG_KEY_DOWN, &letter), 0);
  EXPECT_EQ(SearchId(), 5u);
  for (int32_t type = 0; type < 4; ++type) EXPECT_EQ(MapSearchType(type), uint32_t(type));
}

TEST_F(ShareResultsTest, ResultsOfTheCurrentSearchFillTheGridAndBringTheSearchTabForward) {
  ASSERT_NE(pane_, nullptr);
  globals().share.searchIdLow = 2;
  ShowTab(kTabShared);
  globals().searchSwitchPending = 1;
  // A result of an earlier search is dropped.
  EXPECT_TRUE(ShareRequestDispatch(Result(1, 101, "old.lmd")));
  EXPECT_EQ(Rows(kSearchGrid), 0);
  EXPECT_TRUE(ShareRequestDispatch(Result(2, 101, "tree.lmv")));
  ASSERT_EQ(Rows(kSearchGrid), 1);
  std::optional<SearchResultEntry> result = ReadSearchResult(Payload(kSearchGrid, 1, kTagSearchResult));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->name, "tree.lmv");
  EXPECT_EQ(result->size, 1001);
  EXPECT_EQ(result->user, "anna");
  EXPECT_EQ(result->userId, 99);
  EXPECT_EQ(FindRowById(pane_, kSearchGrid, 101, 0), 1);
  // The first result switched to the Search tab, once.
  EXPECT_EQ(procs().GetDialogItemValue(pane_, kShareTabs), 1.0);
  EXPECT_NE(procs().IsDialogItemVisible(pane_, kSearchGrid), 0);
  EXPECT_EQ(procs().IsDialogItemVisible(pane_, kSharedGrid), 0);
  EXPECT_EQ(globals().searchSwitchPending, 0u);
  // Previews join their result's row: the image with its extra word, or the failure's code.
  Notification preview{};
  preview.id1 = 2;
  preview.id2 = 101;
  preview.kind = sharelink::kNotifySearchPreview;
  std::string image = "abc";
  preview.payload.searchPreview = {{3, reinterpret_cast<uint8_t*>(image.data())}, 25};
  EXPECT_TRUE(ShareRequestDispatch(preview));
  EXPECT_EQ(Payload(kSearchGrid, 1, kTagSearchPreview), Words({0, 25, 0, 3, 0}, "abc"));
  preview.id2 = 102;
  preview.code = 7;
  EXPECT_TRUE(ShareRequestDispatch(preview));
  ASSERT_EQ(Rows(kSearchGrid), 2);
  EXPECT_EQ(Payload(kSearchGrid, 2, kTagSearchPreview), Words({0, 0, 0, 0, 7}));
  // "No Items found." for the current search; any other acknowledgement empties the grid.
  Notification ack{};
  ack.id1 = 2;
  ack.code = 51;
  ack.kind = sharelink::kNotifySearchAck;
  EXPECT_TRUE(ShareRequestDispatch(ack));
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"No Items found."});
  EXPECT_EQ(Rows(kSearchGrid), 2);
  ack.code = 0;
  EXPECT_TRUE(ShareRequestDispatch(ack));
  EXPECT_EQ(Rows(kSearchGrid), 0);
  // A preview past the byte limit is not kept: the row says it was refused.
  std::vector<uint8_t> huge(kMostPreviewBytes + 1, 0xAB);
  preview.id2 = 103;
  preview.code = 0;
  preview.payload.searchPreview = {{uint32_t(huge.size()), huge.data()}, 25};
  EXPECT_TRUE(ShareRequestDispatch(preview));
  ASSERT_EQ(Rows(kSearchGrid), 1);
  EXPECT_EQ(Payload(kSearchGrid, 1, kTagSearchPreview), Words({0, 25, 0, 0, kPreviewTooLarge}));
}

TEST_F(ShareResultsTest, NotificationsOfNoKindOrWithoutThePaneAreNotTakenIn) {
  ASSERT_NE(pane_, nullptr);
  Notification odd{};
  for (uint32_t kind : {0u, 4u, 15u, 0xFFFFFFFFu}) {
    odd.kind = kind;
    EXPECT_FALSE(ShareRequestDispatch(odd)) << kind;
  }
  // A chat line needs no pane: it goes to the peer's chat window, not to the grids.
  Notification chat{};
  chat.kind = sharelink::kNotifyChatLine;
  chat.payload.chatLine.senderId = 8;
  EXPECT_TRUE(ShareRequestDispatch(chat));
  ASSERT_NE(FindChatWindow("8"), nullptr);
  procs().ClosePalette(FindChatWindow("8"));
  globals().share.sharingPalette = nullptr;
  EXPECT_FALSE(ShareRequestDispatch(Result(1, 101, "tree.lmv")));
  globals().share.sharingPalette = pane_;
  EXPECT_EQ(Rows(kSearchGrid), 0);
}

TEST_F(ShareResultsTest, OwnFolderEntriesAreListedOnceEachAndAPathTooLongIsRefused) {
  ASSERT_NE(pane_, nullptr);
  const std::string shared = globals().share.sharedFolder;
  EXPECT_TRUE(ShareRequestDispatch(FolderEntry(0, 7, shared + "/a/b.lmd")));
  ASSERT_EQ(Rows(kSharedGrid), 1);
  std::optional<SharedEntry> entry = ReadSharedEntry(Payload(kSharedGrid, 1, kTagSharedEntry));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->id, 7);
  EXPECT_EQ(entry->kind, 1u);
  EXPECT_EQ(entry->size, 2048);
  EXPECT_EQ(entry->path, shared + "/a/b.lmd");
  EXPECT_EQ(std::string(globals().sharedViewFolder), shared + "/a/");
  // The same entry again takes its row's place; another entry adds one.
  EXPECT_TRUE(ShareRequestDispatch(FolderEntry(0, 7, shared + "/a/c.lmd")));
  EXPECT_TRUE(ShareRequestDispatch(FolderEntry(0, 8, shared + "/a/d.lmd")));
  ASSERT_EQ(Rows(kSharedGrid), 2);
  EXPECT_EQ(ReadSharedEntry(Payload(kSharedGrid, 1, kTagSharedEntry))->path, shared + "/a/c.lmd");
  EXPECT_EQ(ReadSharedEntry(Payload(kSharedGrid, 2, kTagSharedEntry))->path, shared + "/a/d.lmd");
  // A listing of a folder the grid does not show, and a path the view's folder cannot hold.
  EXPECT_TRUE(ShareRequestDispatch(FolderEntry(5, 9, shared + "/b/e.lmd")));
  EXPECT_TRUE(ShareRequestDispatch(FolderEntry(0, 10, shared + "/" + std::string(2056, 'p'))));
  EXPECT_EQ(Rows(kSharedGrid), 2);
  EXPECT_EQ(std::string(globals().sharedViewFolder), shared + "/a/");
}

TEST_F(ShareResultsTest, ADeletedRowTakesItsBlockAndTheSelectionMovesWithTheRowsBelow) {
  ASSERT_NE(pane_, nullptr);
  const std::string shared = globals().share.sharedFolder;
  for (int64_t id : {1, 2, 3}) ShareRequestDispatch(FolderEntry(0, id, shared + "/f" + std::to_string(id)));
  ASSERT_EQ(Rows(kSharedGrid), 3);
  procs().SetDialogItemValue(pane_, kSharedGrid, 3);
  procs().DeleteListRow(pane_, kSharedGrid, 2);
  EXPECT_EQ(Rows(kSharedGrid), 2);
  EXPECT_EQ(FindRowById(pane_, kSharedGrid, 3, 0), 2);
  EXPECT_EQ(procs().GetDialogItemValue(pane_, kSharedGrid), 2.0);
  procs().DeleteListRow(pane_, kSharedGrid, 2);
  EXPECT_EQ(procs().GetDialogItemValue(pane_, kSharedGrid), 0.0);
  // Rows that are not there are left alone.
  procs().DeleteListRow(pane_, kSharedGrid, 0);
  procs().DeleteListRow(pane_, kSharedGrid, 5);
  EXPECT_EQ(Rows(kSharedGrid), 1);
  EXPECT_EQ(FindRowById(pane_, kSharedGrid, 1, 0), 1);
}

TEST_F(ShareResultsTest, TheLaunchThreadRunsOnceAtATimeAndItsAnswerIsTakenOnTheTick) {
  ASSERT_NE(pane_, nullptr);
  // While sharing is disabled no launch starts.
  StartLaunchThread();
  EXPECT_EQ(globals().serverStartThread, nullptr);
  globals().share.sharingDisabled = 0;
  auto release = std::make_shared<platform::ManualResetEvent>(false);
  int32_t runs = 0;
  SetLaunchProcedure([release, &runs] {
    ++runs;
    platform::WaitFor(*release, 10000);
    return int32_t(0);
  });
  StartLaunchThread();
  void* running = globals().serverStartThread;
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(globals().serverStartState, -1);
  StartLaunchThread();
  PollLaunchThread(globals());
  EXPECT_EQ(globals().serverStartThread, running);
  release->Set();
  EXPECT_TRUE(platform::PollUntil(
      10000,
      [&] {
        PollLaunchThread(globals());
        return globals().serverStartThread == nullptr;
      },
      10));
  EXPECT_EQ(runs, 1);
  // The gateway did not answer: the state says so, and no server link is started.
  EXPECT_EQ(globals().serverStartState, 0);
  EXPECT_EQ(CurrentShareLinkState(), ShareLinkState::kIdle);
  EXPECT_EQ(platform::RunningThreadCount(), 0);
}

TEST_F(ShareResultsTest, TheBusyIndicatorStopsByItselfWhenNoAnswerCame) {
  ASSERT_NE(pane_, nullptr);
  platform::AdvanceClock(10000);
  StartBusyIndicator(pane_);
  EXPECT_NE(globals().busySince, 0u);
  EXPECT_TRUE(ActivityIndicatorRunning());
  PollSharing(globals());
  EXPECT_TRUE(ActivityIndicatorRunning());
  platform::AdvanceClock(6000);
  PollSharing(globals());
  EXPECT_EQ(globals().busySince, 0u);
  EXPECT_FALSE(ActivityIndicatorRunning());
  // The Friends tab starts it again.
  ShowTab(kTabFriends);
  EXPECT_TRUE(ActivityIndicatorRunning());
  StopBusyIndicator(pane_);
}

}  // namespace
}  // namespace lm::macros::testing

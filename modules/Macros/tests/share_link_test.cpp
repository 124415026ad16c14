// The sharing client's link to its local server, against the tests' stub
// server: installed as the server program beside the application, started
// and stopped by each case, on 127.0.0.1 in a private runtime folder.
#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>

#include "host/alerts.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "loopback_gateway.h"
#include "macro_tool.h"
#include "macros_fixture.h"
#include "platform/library.h"
#include "platform/recorded.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/threads.h"
#include "sharelink/share_types.h"
#include "sharing/share_commands.h"
#include "sharing/share_folder_commands.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch.h"
#include "sharing/share_link.h"
#include "sharing/share_notifications.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"
#include "stub_server.h"

namespace lm::macros::testing {
namespace {

using sharelink::Notification;
using sharelink::testing::StubRun;

// The stub as the server program beside the application, before the host starts.
class StubProgram {
 protected:
  StubProgram() {
    std::filesystem::create_directories(program_ / "DIRoruro");
    stub.InstallProgram("program/DIRoruro/exr9e.exe");
    platform::SetModuleFileName(nullptr, (program_ / "lumaro").string());
  }
  ~StubProgram() { platform::SetModuleFileName(nullptr, std::filesystem::read_symlink("/proc/self/exe").string()); }

  sharelink::testing::CaseTimeout timeout_{45};
  sharelink::testing::StubServer stub;

 private:
  std::filesystem::path program_ = std::filesystem::path(stub.runtimeFolder()) / "program";
};

class ShareLinkTest : public StubProgram, public MacrosTest {
 protected:
  ShareLinkTest() {
    // The test's own copy of the link, on the module's record.
    InitShareServerLink();
    // Launches find the service's gateway answering.
    SetText(globals().share.serverName, gateway_.Name().c_str());
  }
  void TearDown() override {
    CloseShareLink();
    for (const std::string& peer : stub.Peers()) EXPECT_EQ(peer, "127.0.0.1");
  }

  void SetAccount(const std::string& loginId, const std::string& password) {
    StoreAccount(loginId.c_str(), password.c_str());
  }

  bool WaitForState(ShareLinkState state, uint32_t ms = 15000) {
    return platform::PollUntil(
        ms, [state] { return CurrentShareLinkState() == state; }, 20);
  }
  // The fields of the calls of one procedure the stub saw, in order.
  std::vector<sharelink::RecordFields> CallsOf(const std::string& procedure) {
    std::vector<sharelink::RecordFields> calls;
    for (const sharelink::RecordedRequest& call : stub.Calls())
      if (call.procedure == procedure) calls.push_back(call.fields);
    return calls;
  }
  // The pane opened with the account stored; the launch's end, seen by the
  // tick, starts the link. Null when the pane did not open or connect.
  // As at the host's start: the launch runs to its end, then the user asks for the pane.
  void LaunchThenShowPane() {
    StartLaunchThread();
    ASSERT_TRUE(platform::PollUntil(
        15000,
        [&] {
          PollSharing(globals());
          return globals().serverStartThread == nullptr;
        },
        20));
    ShowSharePane(1);
  }
  DialogWindow* OpenConnectedPane() {
    SetAccount("1234", "pass");
    LoadSample();
    LaunchThenShowPane();
    DialogWindow* pane = globals().share.sharingPalette;
    const bool connected = pane != nullptr && platform::PollUntil(
                                                  15000,
                                                  [&] {
                                                    PollSharing(globals());
                                                    return CurrentShareLinkState() == ShareLinkState::kConnected;
                                                  },
                                                  20);
    return connected ? pane : nullptr;
  }
  LoopbackGateway gateway_{200};
  static std::string Field(const sharelink::RecordFields& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
      if (key == name) return value;
    return "<none>";
  }
};

TEST_F(ShareLinkTest, TheMenuOffersTheSharingPaneOnlyWithTheServerProgram) {
  EXPECT_EQ(IsSharingServerInstalled(), 1);
  for (const int32_t menu : {kPaletteMenu, kSharingMenu}) {
    const host::HostMenu* found = host_.host().ui().FindHostMenu(menu);
    ASSERT_NE(found, nullptr);
    bool sharing = false;
    for (const MenuNode* item : found->items)
      sharing = sharing || (item->owner == kMacrosOwner && item->text == "Pelagon...");
    EXPECT_TRUE(sharing) << menu;
  }
}

TEST_F(ShareLinkTest, TheLoginIdTravelsAsANumberAndEmptyTextsAsEmptyStrings) {
  stub.WriteScript({StubRun{}});
  size_t made = 0;
  for (const auto& [login, id] : {std::pair{"abc", "0"}, std::pair{"1234567890123456789", "1234567890123456789"}}) {
    SetAccount(login, "");
    StartShareServer();
    ASSERT_TRUE(platform::PollUntil(
        15000, [&] { return CallsOf("SrvConnect2").size() > made; }, 20))
        << login;
    ASSERT_TRUE(WaitForState(ShareLinkState::kConnected)) << login;
    const std::vector<sharelink::RecordFields> connects = CallsOf("SrvConnect2");
    made = connects.size();
    EXPECT_EQ(Field(connects.back(), "userId"), id);
    for (const char* empty : {"password", "webProxyAddress", "socksProxyAddress", "userName"})
      EXPECT_EQ(Field(connects.back(), empty), "") << empty;
    EXPECT_EQ(Field(connects.back(), "version"), "2");
    EXPECT_EQ(Field(connects.back(), "fileTypes"),
              ".lmv;.lm5;.jpg;.jpeg;.gif;.giff;.bmp;.iff;.img;.pcd;.pcx;.pgm;.ico;"
              ".icon;.png;.png;.psd;.ras;.sgi;.mp3;.tga;.tif;.tiff;.wmf;.eps;"
              ".epsf;.cdr;.cmx");
    EXPECT_EQ(Field(connects.back(), "sharedFolder"), std::string(globals().share.sharedFolder) + "/");
  }
  // The second launch found the first one's server running: one start only.
  EXPECT_EQ(stub.Starts(), 1);
}

TEST_F(ShareLinkTest, AServerThatRunsAlreadyIsTakenAsItIs) {
  stub.WriteScript({StubRun{}});
  ASSERT_TRUE(stub.Start());
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  EXPECT_EQ(stub.Starts(), 1);
  EXPECT_EQ(CallsOf("SrvGetServerInfo").empty(), false);
}

TEST_F(ShareLinkTest, AServerAskingForARestartIsStoppedStartedAgainAndConnected) {
  StubRun first;
  first.statuses["SrvConnect2"] = {6007};
  stub.WriteScript({first, StubRun{}});
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  EXPECT_EQ(stub.Starts(), 2);
  EXPECT_EQ(CallsOf("SrvShutdown").size(), 1u);
  EXPECT_EQ(CallsOf("SrvConnect2").size(), 2u);
  EXPECT_EQ(LastConnectStatus(), 0);
}

TEST_F(ShareLinkTest, AnyOtherStatusThanZeroIsNoConnection) {
  StubRun refusing;
  refusing.statuses["SrvConnect2"] = {12};
  stub.WriteScript({refusing});
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kNotConnected));
  EXPECT_EQ(LastConnectStatus(), 12);
  EXPECT_TRUE(CallsOf("SrvGetNotification").empty());
}

TEST_F(ShareLinkTest, NotificationsAreTakenOneATickAndFreedByTheTaker) {
  StubRun run;
  std::deque<std::string> texts;
  auto text = [&](const char* value) {
    texts.emplace_back(value);
    return sharelink::ShareText(texts.back());
  };
  Notification ack{};
  ack.kind = sharelink::kNotifySearchAck;
  ack.payload.searchAck.word = 7;
  Notification result{};
  result.kind = sharelink::kNotifySearchResult;
  result.payload.searchResult.name = text("tree.lmv");
  result.payload.searchResult.size = 1001;
  result.payload.searchResult.ownerName = text("anna");
  result.payload.searchResult.ownerId = 99;
  Notification changed{};
  changed.kind = sharelink::kNotifySharedFilesChanged;
  Notification chat{};
  chat.kind = sharelink::kNotifyChatLine;
  chat.payload.chatLine.senderId = 5;
  chat.payload.chatLine.text = text("hello");
  run.notifications = {ack, result, changed, chat};
  stub.WriteScript({run});
  std::vector<std::string> taken;
  SetShareNotificationHandler([&](const Notification& n) {
    std::string seen = std::to_string(n.kind);
    if (n.kind == sharelink::kNotifySearchResult)
      seen += ":" + std::string(sharelink::View(n.payload.searchResult.name));
    if (n.kind == sharelink::kNotifyChatLine) seen += ":" + std::string(sharelink::View(n.payload.chatLine.text));
    taken.push_back(seen);
  });
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  // Each tick takes at most one, without waiting.
  const bool all = platform::PollUntil(
      15000,
      [&] {
        const size_t before = taken.size();
        PollSharing(globals());
        EXPECT_LE(taken.size(), before + 1);
        return taken.size() == 4;
      },
      10);
  SetShareNotificationHandler({});
  ASSERT_TRUE(all);
  EXPECT_EQ(taken, (std::vector<std::string>{"1", "2:tree.lmv", "9", "13:hello"}));
}

TEST_F(ShareLinkTest, ASecondLaunchEndsTheFirstThreadAndAttaches) {
  stub.WriteScript({StubRun{}});
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  EXPECT_EQ(ShareLinkThreadCount(), 1);
  StartShareServer();
  // The first thread sees its stop within one round of its wait.
  EXPECT_TRUE(platform::PollUntil(
      8000,
      [] {
        StopShareLinkThread();
        return ShareLinkThreadCount() <= 1;
      },
      50));
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  EXPECT_EQ(stub.Starts(), 1);
}

TEST_F(ShareLinkTest, NoPasswordByteReachesAServerThatCannotProveTheToken) {
  StubRun impostor;
  impostor.mode = "impostor";
  stub.WriteScript({impostor});
  const std::string password = "s3cret-Pa55word";
  SetAccount("1234", password);
  StartShareServer();
  ASSERT_TRUE(WaitForState(ShareLinkState::kNotConnected));
  ASSERT_GE(stub.Connections(), 1);
  for (int connection = 1; connection <= stub.Connections(); ++connection)
    EXPECT_EQ(stub.BytesReceived(connection).find(password), std::string::npos) << connection;
  EXPECT_TRUE(CallsOf("SrvConnect2").empty());
}

TEST_F(ShareLinkTest, ASearchFromThePaneReachesTheServerAndItsResultsFillTheGrid) {
  stub.WriteScript({StubRun{}});
  DialogWindow* pane = OpenConnectedPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(globals().serverStartState, 1);
  host::Ui& ui = host_.host().ui();
  procs().SelectTab(static_cast<PanelWindow>(procs().GetDialogItemWindow(pane, kShareTabs)), kTabShared - 1, 0);
  ui.Event(*pane, kShareTabs, TM_DIALOG_TAB_CHANGED, nullptr);
  procs().SetDialogItemText(pane, kSearchText, "tree");
  ui.Event(*pane, kSearchButton, TM_DIALOG_ITEM_HIT, nullptr);
  const std::vector<sharelink::RecordFields> searches = CallsOf("SrvSearch");
  ASSERT_EQ(searches.size(), 1u);
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{{"text", "tree"},
                                                                                              {"searchKind", "1"},
                                                                                              {"option", "20"},
                                                                                              {"searchNumber", "2"},
                                                                                              {"flag", "1"},
                                                                                              {"extra1", "0"},
                                                                                              {"extra2", "0"},
                                                                                              {"scope", "1"}}) {
    EXPECT_EQ(Field(searches[0], name), value) << name;
  }
  // The acknowledgement and the two rows come one a tick; the first row brings the Search tab.
  ASSERT_TRUE(platform::PollUntil(
      15000,
      [&] {
        PollSharing(globals());
        return procs().GetListRowCount(pane, kSearchGrid) == 2;
      },
      10));
  EXPECT_EQ(procs().GetDialogItemValue(pane, kShareTabs), double(kTabSearch));
  std::optional<RowEntry> first = FindRowEntry(pane, kSearchGrid, 1, kTagSearchResult);
  ASSERT_TRUE(first);
  EXPECT_EQ(ReadSearchResult(first->payload)->name, "tree one.jpg");
  EXPECT_EQ(first->id, 101);
}

// The pane's folder commands against the stub: a folder made private under
// the typed password (cut to 19 characters, in upper case) and public again,
// the row's flag changing only when the server took it; a friend's folder
// listed afresh with its remembered password; the service's pages.
TEST_F(ShareLinkTest, FolderCommandsReachTheServerAndTheRowFollowsItsAnswer) {
  StubRun run;
  run.statuses["SrvMakeFolderPrivate"] = {7, 0};
  stub.WriteScript({run});
  DialogWindow* pane = OpenConnectedPane();
  ASSERT_NE(pane, nullptr);
  const std::string folder = std::string(globals().share.sharedFolder) + "/Plans";
  Notification entry{};
  entry.kind = sharelink::kNotifyOwnFolderEntry;
  entry.payload.ownFolderEntry = {0, 7, sharelink::ShareText(folder), 0, 0, 0};
  ASSERT_TRUE(ShareRequestDispatch(entry));
  const int32_t row = FindRowById(pane, kSharedGrid, 7, 0);
  ASSERT_NE(row, 0);
  auto flag = [&] {
    return ReadSharedEntry(FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry)->payload)->privateFlag;
  };
  host::Alerts& alerts = host_.host().alerts();

  alerts.Answer({2});  // the prompt cancelled: nothing is sent
  RunSharePaneCommand(pane, nullptr, kCmdMakePrivate, row);
  EXPECT_TRUE(CallsOf("SrvMakeFolderPrivate").empty());
  alerts.AnswerText({"refused"});
  RunSharePaneCommand(pane, nullptr, kCmdMakePrivate, row);
  EXPECT_EQ(flag(), 0u) << "status 7 leaves the row";
  alerts.AnswerText({"open sesame and then some"});
  RunSharePaneCommand(pane, nullptr, kCmdMakePrivate, row);
  EXPECT_EQ(flag(), 1u);
  EXPECT_EQ(alerts.shown().back().form, host::AlertForm::kMasked);
  RunSharePaneCommand(pane, nullptr, kCmdMakePublic, row);
  EXPECT_EQ(flag(), 0u);
  const std::vector<sharelink::RecordFields> privates = CallsOf("SrvMakeFolderPrivate");
  ASSERT_EQ(privates.size(), 2u);
  EXPECT_EQ(Field(privates[0], "second"), "REFUSED");
  EXPECT_EQ(Field(privates[1], "first"), folder);
  EXPECT_EQ(Field(privates[1], "second"), "OPEN SESAME AND THE");
  const std::vector<sharelink::RecordFields> publics = CallsOf("SrvMakeFolderPublic");
  ASSERT_EQ(publics.size(), 1u);
  EXPECT_EQ(Field(publics[0], "first"), folder);
  EXPECT_EQ(Field(publics[0], "second"), "");

  // A friend's folder: a new password replaces the remembered one, and the
  // refresh asks for the folder with it, keeping the way up in row 1.
  globals().browsingFriend = 1;
  globals().browseUserId = 42;
  globals().browseFolderId = 3;
  const uint8_t up[] = {1, 2, 3, 4};
  MemBlock upRow = procs().AllocMemBlock(sizeof up, 0);
  std::memcpy(upRow, up, sizeof up);
  procs().SetListRowCount(pane, kFriendsGrid, 0);
  procs().SetListRowCount(pane, kFriendsGrid, 1);
  procs().SetListRowData(pane, kFriendsGrid, 1, uintptr_t(upRow));
  Notification listed{};
  listed.id2 = 3;
  listed.kind = sharelink::kNotifyFriendFolderEntry;
  listed.payload.friendFolderEntry = {0, 5, sharelink::ShareText("Drafts"), 0, 0, 0, 42};
  RememberFolderPassword(42, 5, "OLD");
  RememberFolderPassword(42, 3, "BROWSED");
  alerts.AnswerText({"new one"});
  ChangeFriendFolderPassword(pane, 0);  // no row: nothing asked
  const size_t asked = alerts.shown().size();
  ASSERT_TRUE(ShareRequestDispatch(listed));
  const int32_t drafts = procs().GetListRowCount(pane, kFriendsGrid);
  RunSharePaneCommand(pane, nullptr, kCmdChangePassword, drafts);
  EXPECT_EQ(alerts.shown().size(), asked + 1);
  char password[80] = {};
  FindFolderPassword(42, 5, password, sizeof password);
  EXPECT_STREQ(password, "NEW ONE");
  RunSharePaneCommand(pane, nullptr, kCmdRefreshView, 0);
  EXPECT_EQ(procs().GetListRowCount(pane, kFriendsGrid), 1);
  const auto* kept = reinterpret_cast<const uint8_t*>(procs().GetListRowData(pane, kFriendsGrid, 1));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(kept, kept + 4), std::vector<uint8_t>(up, up + 4));
  const std::vector<sharelink::RecordFields> browses = CallsOf("SrvBrowseFolder");
  ASSERT_FALSE(browses.empty());
  EXPECT_EQ(Field(browses.back(), "folderId"), "3");
  EXPECT_EQ(Field(browses.back(), "userId"), "42");
  EXPECT_EQ(Field(browses.back(), "folderPassword"), "BROWSED");
  EXPECT_EQ(Field(browses.back(), "refresh"), "1");

  platform::ClearRecordedCalls();
  RunSharePaneCommand(pane, nullptr, kCmdGateway, 0);
  RunSharePaneCommand(pane, nullptr, kCmdHomepage, 0);
  std::vector<std::string> opened;
  for (const platform::RecordedCall& call : platform::RecordedCalls()) {
    if (call.kind == platform::CallKind::kShellExecute) opened.push_back(call.verb + " " + call.program);
  }
  const std::string server = globals().share.serverName;
  EXPECT_EQ(opened, (std::vector<std::string>{"open https://" + server, "open https://" + server + "/users/1234"}));
}

TEST_F(ShareLinkTest, AFolderEntryLeavingTheSharedFolderIsNoDropDestination) {
  LoadSample();
  namespace fs = std::filesystem;
  const std::string shared = globals().share.sharedFolder;
  const fs::path outside = dataHome() / "outside";
  fs::create_directories(outside);
  fs::create_directories(shared);
  fs::create_symlink(outside, shared + "/leaving");
  // The server lists two folders of the own shared tree that are no such thing.
  std::deque<std::string> paths{shared + "/../../etc", shared + "/leaving"};
  StubRun run;
  for (int64_t id : {7, 8}) {
    Notification entry{};
    entry.kind = sharelink::kNotifyOwnFolderEntry;
    entry.payload.ownFolderEntry = {0, id, sharelink::ShareText(paths[size_t(id - 7)]), 0, 0, 0};
    run.notifications.push_back(entry);
  }
  SetAccount("1234", "pass");
  stub.WriteScript({run});
  LaunchThenShowPane();
  DialogWindow* pane = globals().share.sharingPalette;
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(platform::PollUntil(
      15000,
      [&] {
        PollSharing(globals());
        return procs().GetListRowCount(pane, kSharedGrid) == 2;
      },
      10));
  procs().SelectTab(static_cast<PanelWindow>(procs().GetDialogItemWindow(pane, kShareTabs)), kTabShared - 1, 0);
  host_.host().ui().Event(*pane, kShareTabs, TM_DIALOG_TAB_CHANGED, nullptr);
  // Each, under the drop, is refused with one message.
  for (int64_t id : {7, 8}) {
    ASSERT_EQ(FindRowById(pane, kSharedGrid, uint32_t(id), 0), 1) << id;
    PaletteDropRecord drop{10, 10};
    host_.host().ui().Event(*pane, 0, TM_PALETTE_DROP, &drop);
    EXPECT_EQ(AlertMessages().size(), size_t(id - 6)) << id;
    procs().DeleteListRow(pane, kSharedGrid, 1);
  }
  EXPECT_TRUE(fs::is_empty(outside));
}

// Through the module as the user reaches it: the Pelagon... command opens
// the pane and starts the link for the stored account; quitting leaves no link
// thread behind.
class ShareQuitTest : public StubProgram, public MacrosTest {};

TEST_F(ShareQuitTest, TheToolsTickTakesNotificationsAndQuittingJoinsTheLinkThread) {
  StoreAccount("1234", "pass");
  StubRun run;
  Notification changed{};
  changed.kind = sharelink::kNotifySharedFilesChanged;
  run.notifications = {changed};
  stub.WriteScript({run});
  LoadSample();
  EXPECT_TRUE(host_.host().ui().ChooseMenuItem(kPaletteMenu, "Pelagon...") >= 0);
  ASSERT_NE(globals().share.sharingPalette, nullptr);
  auto fetches = [&] {
    const auto calls = stub.Calls();
    return std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.procedure == "SrvGetNotification"; });
  };
  // The launch ends and the next tick starts the link. Ticks are given only
  // while no thread of the module runs (the launch thread has ended, the
  // link thread not begun), so none can take the notification before the
  // test looks at the slot.
  ASSERT_TRUE(platform::PollUntil(
      15000,
      [&] {
        const auto calls = stub.Calls();
        if (std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.procedure == "SrvConnect2"; }))
          return true;
        if (platform::RunningThreadCount() == 0) host_.host().messages().Idle();
        return false;
      },
      20));
  // The monitor fetched the one notification and waits for the slot to be taken...
  ASSERT_TRUE(platform::PollUntil(
      15000, [&] { return fetches() >= 1; }, 20));
  platform::PollUntil(
      300, [] { return false; }, 50);
  EXPECT_EQ(fetches(), 1);
  EXPECT_GT(platform::RunningThreadCount(), 0);
  // ...which the Macro tool does on the host's tick; then the monitor asks again.
  host_.host().messages().Idle();
  EXPECT_TRUE(platform::PollUntil(
      8000, [&] { return fetches() >= 2; }, 20));
  host_.host().tools().QuitAll();
  EXPECT_EQ(platform::RunningThreadCount(), 0);
  for (const std::string& peer : stub.Peers()) EXPECT_EQ(peer, "127.0.0.1");
}

TEST_F(ShareLinkTest, ALaunchStartsTheServerForAStoredAccountOnly) {
  stub.WriteScript({StubRun{}});
  globals().share.sharingDisabled = 0;
  auto launch = [&] {
    StartLaunchThread();
    return platform::PollUntil(
        15000,
        [&] {
          PollSharing(globals());
          return globals().serverStartThread == nullptr;
        },
        20);
  };
  // No account: no server is started for nobody.
  ASSERT_TRUE(launch());
  EXPECT_EQ(CurrentShareLinkState(), ShareLinkState::kIdle);
  EXPECT_EQ(stub.Starts(), 0);
  SetAccount("1234", "pass");
  ASSERT_TRUE(launch());
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  const std::vector<sharelink::RecordFields> connects = CallsOf("SrvConnect2");
  ASSERT_FALSE(connects.empty());
  EXPECT_EQ(Field(connects.back(), "userId"), "1234");
}

TEST_F(ShareLinkTest, AGoodLoginInTheDialogStartsTheServer) {
  stub.WriteScript({StubRun{}});
  globals().share.sharingDisabled = 0;
  globals().serverStartState = 1;
  SetWebPoster([](const std::string&, const std::string& path, const std::string&) {
    return path.ends_with("?finduser") ? std::optional<std::string>("0\ncolUid\n4711\n") : std::nullopt;
  });
  host_.host().ui().script().TypeText(kLoginUserId, "4711").TypeText(kLoginPassword, "pw").PressItem(kLoginButton);
  const int32_t loggedIn = EnsureShareSession(1);
  SetWebPoster({});
  EXPECT_EQ(loggedIn, 1);
  EXPECT_TRUE(host_.host().alerts().shown().empty());
  ASSERT_TRUE(WaitForState(ShareLinkState::kConnected));
  const std::vector<sharelink::RecordFields> connects = CallsOf("SrvConnect2");
  ASSERT_FALSE(connects.empty());
  EXPECT_EQ(Field(connects.back(), "userId"), "4711");
}
}  // namespace
}  // namespace lm::macros::testing

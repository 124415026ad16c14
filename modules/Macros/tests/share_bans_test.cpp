// The ban list dialog: lifting one ban keeps the other rows on their own
// users, a refused lift keeps the row and says so, Remove All empties the
// list on 0 or 51, and only Ok reloads the client's list.
#include <map>

#include "host/alerts.h"
#include "host/ui.h"
#include "loopback_gateway.h"
#include "macros_fixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/threads.h"
#include "platform/windows.h"
#include "sharing/share_bans.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_launch.h"
#include "sharing/share_launch_window.h"
#include "sharing/share_user_list.h"
#include "sharing/share_web.h"

namespace lm::macros::testing {
namespace {

class ShareBansTest : public MacrosTest {
 protected:
  ShareBansTest() {
    SetWebPoster([this](const std::string&, const std::string& path, const std::string& body) {
      const std::string verb = path.substr(path.find('?') + 1);
      if (verb != "server") posts_.push_back(verb + " " + body);
      if (verb == "unbanuser") return std::optional<std::string>(unban_);
      if (verb == "banlist") return std::optional<std::string>(banlist_);
      return std::optional<std::string>();
    });
  }
  ~ShareBansTest() override { SetWebPoster({}); }
  void SetUp() override { StoreAccount("1234", "pw"); }
  host::UserScript& user() { return host_.host().ui().script(); }
  size_t Posts(const std::string& verb) {
    size_t n = 0;
    for (const std::string& post : posts_) n += post.rfind(verb + " ", 0) == 0;
    return n;
  }
  // A launch with sharing on, taken in by the tool's tick once it has ended;
  // false when no thread started or it did not end in time.
  bool RunLaunch() {
    globals().share.sharingDisabled = 0;
    StartLaunchThread();
    if (globals().serverStartThread == nullptr) return false;
    // No server is started when the launch is taken in.
    globals().share.sharingDisabled = 1;
    return platform::PollUntil(
        10000,
        [&] {
          PollLaunchThread(globals());
          return globals().serverStartThread == nullptr;
        },
        10);
  }
  std::string unban_ = "0\n";
  std::string banlist_ = "0\ncolUid,colNickName\n17\nann\n42\nbo\n99\ncy\n";
  std::vector<std::string> posts_;
};

TEST_F(ShareBansTest, LiftingABanKeepsTheOtherRowsOnTheirUsersAndOkReloadsTheList) {
  user().ClickRow(kBanList, 2).PressItem(kBanRemoveOne).ClickRow(kBanList, 2).PressItem(kBanRemoveOne).PressItem(1);
  ShowBanList();
  ASSERT_GE(posts_.size(), 3u);
  EXPECT_EQ(posts_[1], "unbanuser 1234\npw\n42\n");
  // Row 2 then held 99: the row numbers follow the records.
  EXPECT_EQ(posts_[2], "unbanuser 1234\npw\n99\n");
  EXPECT_EQ(Posts("banlist"), 2u) << "Ok reloads the client's list";
  EXPECT_NE(globals().banList, nullptr);
}

TEST_F(ShareBansTest, ARefusedLiftSaysSoAndRemoveAllEmptiesOnlyOnItsTwoAnswers) {
  struct Case {
    const char* what;
    const char* answer;
    bool all;
    size_t alerts;
  };
  for (const Case& c : {
           Case{"one refused", "201\n", false, 1},
           Case{"all lifted", "0\n", true, 0},
           Case{"all, nothing to lift", "51\n", true, 0},
           Case{"all refused", "7\n", true, 0},
       }) {
    unban_ = c.answer;
    posts_.clear();
    const size_t alertsBefore = host_.host().alerts().shown().size();
    if (c.all) {
      user().PressItem(kBanRemoveAll).PressItem(2);
    } else {
      user().ClickRow(kBanList, 1).PressItem(kBanRemoveOne).PressItem(2);
    }
    ShowBanList();
    ASSERT_EQ(host_.host().alerts().shown().size() - alertsBefore, c.alerts) << c.what;
    if (c.alerts != 0) {
      EXPECT_EQ(host_.host().alerts().shown().back().message,
                "Could not Error removing One because Error removing One. (Error -108)")
          << c.what;
    }
    if (c.all) {
      ASSERT_GE(posts_.size(), 2u) << c.what;
      EXPECT_EQ(posts_[1], "unbanuser 1234\npw\n0\n") << c.what;
    }
    EXPECT_EQ(Posts("banlist"), 1u) << c.what << ": Cancel reloads nothing";
  }
}

TEST_F(ShareBansTest, SortingByAColumnKeepsEachRowOnItsUser) {
  banlist_ =
      "0\ncolUid,colNickName,colUserName,colMail,colOnline\n17\nann\nZed\nz@x\n1\n42\nbo\nadam\na@x\n0\n99\nCy\nmid\nm@"
      "x\n\n";
  // By user name (adam, mid, Zed: case ignored), the first row lifted; the
  // same column again turns the order round (Zed, mid); another column
  // (nick: Cy, ann) sorts ascending again.
  user()
      .ClickColumn(kBanList, 2)
      .ClickRow(kBanList, 1)
      .PressItem(kBanRemoveOne)
      .ClickColumn(kBanList, 2)
      .ClickRow(kBanList, 1)
      .PressItem(kBanRemoveOne)
      .ClickColumn(kBanList, 1)
      .ClickRow(kBanList, 1)
      .PressItem(kBanRemoveOne)
      .PressItem(2);
  ShowBanList();
  std::vector<std::string> lifted;
  for (const std::string& post : posts_) {
    if (post.rfind("unbanuser ", 0) == 0) lifted.push_back(post.substr(post.rfind('\n', post.size() - 2) + 1));
  }
  EXPECT_EQ(lifted, (std::vector<std::string>{"42\n", "17\n", "99\n"}));
}

TEST_F(ShareBansTest, ALaunchWhoseGatewayDoesNotAnswerAsksNoBanList) {
  // Found but answering 404, or not there at all: the launch ends
  // unreachable and asks the service nothing.
  LoopbackGateway missing(404);
  for (const std::string& server : {missing.Name(), std::string("127.0.0.1:9")}) {
    SetText(globals().share.serverName, server.c_str());
    ASSERT_TRUE(RunLaunch()) << server;
    EXPECT_EQ(globals().serverStartState, 0) << server;
    EXPECT_EQ(Posts("banlist"), 0u) << server;
  }
  EXPECT_EQ(missing.Requests(), std::vector<std::string>{"GET /Tarnwell/Websrv.dll HTTP/1.1"});
}

TEST_F(ShareBansTest, TheLaunchAsksForTheBanListAndTheTickMakesItTheClientsList) {
  LoopbackGateway gateway(200);
  SetText(globals().share.serverName, gateway.Name().c_str());
  ASSERT_TRUE(RunLaunch());
  EXPECT_EQ(globals().serverStartState, 1);
  EXPECT_EQ(gateway.Requests().size(), 1u) << "the gateway is tested once";
  EXPECT_EQ(Posts("banlist"), 1u);
  ASSERT_NE(globals().banList, nullptr);
  ASSERT_EQ(procs().GetBlockSize(globals().banList), 24u);
  int64_t ids[3] = {};
  std::memcpy(ids, globals().banList, sizeof ids);
  EXPECT_EQ(std::vector<int64_t>(ids, ids + 3), (std::vector<int64_t>{17, 42, 99}));
  // A later answer of nobody empties it.
  banlist_ = "0\ncolUid\n";
  RefreshBanList();
  EXPECT_EQ(globals().banList, nullptr);
}

TEST_F(ShareBansTest, TheLaunchWindowSpinsCentredUntilTheLaunchEnds) {
  OpenLaunchWindow();
  DialogWindow* window = LaunchWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host_.host().ui().shownDialogs().back().title, "Launching Pelagon...");
  auto indicator = static_cast<platform::HWND>(procs().GetDialogItemWindow(window, kBusyIndicator));
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(ActivityIndicatorRunning());
  platform::RECT outer{}, inner{};
  platform::GetWindowRect(platform::GetParent(indicator), &outer);
  platform::GetWindowRect(indicator, &inner);
  EXPECT_EQ(inner.right - inner.left, 25);
  EXPECT_EQ(inner.bottom - inner.top, 25);
  EXPECT_EQ(inner.left - outer.left, (outer.right - outer.left) / 2 - 12);
  EXPECT_EQ(inner.top - outer.top, (outer.bottom - outer.top) / 2 - 12);
  OpenLaunchWindow();
  EXPECT_EQ(LaunchWindow(), window) << "one launch window at a time";

  ASSERT_TRUE(RunLaunch());
  EXPECT_EQ(LaunchWindow(), nullptr) << "the end of the launch closed it";
  EXPECT_FALSE(platform::IsWindow(indicator)) << "its window went with it";
}

TEST(UserListTest, OnlineUsersRowsAreDrawnInTheirColourAndOthersInTheDefault) {
  std::vector<UserRecord> users(2);
  std::memcpy(users[0].fields[13], "1", 2);
  std::memcpy(users[1].fields[13], "0 (away)", 9);
  UserListSort sort;
  platform::NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr.code = platform::NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = platform::CDDS_PREPAINT;
  WindowMessageRecord message{nullptr, platform::WM_NOTIFY, 0, intptr_t(&draw), 0};
  EXPECT_TRUE(AnswerUserListMessage(nullptr, kBanList, message, users, sort));
  EXPECT_EQ(message.result, platform::CDRF_NOTIFYITEMDRAW);
  for (const platform::LPARAM row : {0, 1, 2}) {
    draw.nmcd.dwDrawStage = platform::CDDS_ITEMPREPAINT;
    draw.nmcd.lItemlParam = row;
    draw.clrText = platform::RGB(1, 2, 3);
    EXPECT_TRUE(AnswerUserListMessage(nullptr, kBanList, message, users, sort));
    EXPECT_EQ(draw.clrText, row == 0 ? platform::RGB(0, 128, 64) : platform::RGB(1, 2, 3)) << row;
  }
  EXPECT_TRUE(IsUserOnline(users[0]));
  EXPECT_FALSE(IsUserOnline(users[1]));
  EXPECT_FALSE(IsUserOnline(UserRecord{}));
}

}  // namespace
}  // namespace lm::macros::testing

// Asking for the sharing pane: with sharing disabled, while the service's
// gateway is not known to answer, and with the login the pane needs; the
// launches it starts and the wish to see the pane carried across them.
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "sharing/share_account.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch.h"
#include "sharing/share_launch_window.h"
#include "sharing/share_link.h"
#include "sharing/share_pane.h"
#include "sharing/share_search.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"

namespace lm::macros::testing {
namespace {

constexpr const char* kDisabledText = "Pelagon is disabled, would you like to enable it?";
constexpr const char* kNoGatewayText =
    "Unable to connect to server.  Please check your Network/Proxy settings.  Would you like to review your network "
    "settings.";

class ShareOpeningTest : public MacrosTest {
 protected:
  ShareOpeningTest() {
    LoadSample();
    EnsureShareFolders(globals().share);
    SetText(globals().share.serverName, "127.0.0.1:8080");
    // The launch answers what the test says, once let go.
    SetLaunchProcedure(Procedure());
    SetWebPoster([this](const std::string&, const std::string& path, const std::string&) {
      const std::string verb = path.substr(path.find('?') + 1);
      verbs_.push_back(verb);
      return verb == "finduser" ? std::optional<std::string>(finduser_) : std::nullopt;
    });
  }
  ~ShareOpeningTest() override {
    release_->Set();
    EndLaunchThread();
    SetLaunchProcedure({});
    SetWebPoster({});
  }
  host::Alerts& alerts() { return host_.host().alerts(); }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (const host::ShownAlert& alert : alerts().shown()) texts.push_back(alert.message);
    return texts;
  }
  DialogWindow* pane() { return globals().share.sharingPalette; }
  // The running launch let go, and taken in by one tick once it has ended
  // (a launch that tick starts runs on, held until the next EndLaunch).
  bool EndLaunch(int32_t reachable) {
    auto* running = static_cast<platform::Thread*>(globals().serverStartThread);
    if (running == nullptr) return false;
    *reachable_ = reachable;
    std::shared_ptr<platform::ManualResetEvent> release = release_;
    release_ = std::make_shared<platform::ManualResetEvent>(false);
    SetLaunchProcedure(Procedure());
    release->Set();
    if (!platform::PollUntil(
            10000, [running] { return running->Finished(); }, 10))
      return false;
    PollLaunchThread(globals());
    return true;
  }
  LaunchProcedure Procedure() {
    return [reachable = reachable_, release = release_] {
      platform::WaitFor(*release, 10000);
      return reachable->load();
    };
  }
  void ClosePane() {
    DialogWindow* window = pane();
    if (window == nullptr) return;
    host_.host().ui().Event(*window, 0, TM_DIALOG_CLOSING, nullptr);
    procs().ClosePalette(window);
  }
  size_t LoginDialogsShown() {
    size_t n = 0;
    for (const host::ShownDialog& shown : host_.host().ui().shownDialogs()) n += shown.title == "Pelagon Login";
    return n;
  }

  std::shared_ptr<std::atomic<int32_t>> reachable_ = std::make_shared<std::atomic<int32_t>>(0);
  std::shared_ptr<platform::ManualResetEvent> release_ = std::make_shared<platform::ManualResetEvent>(false);
  std::string finduser_ = "0\ncolUid\n1234\n";
  std::vector<std::string> verbs_;
};

TEST_F(ShareOpeningTest, WhileDisabledOnlyAnAskingRequestOffersToEnableAndYesLaunchesBeforeThePaneOpens) {
  globals().share.sharingDisabled = 1;
  // The checks alone, as at a launch's end, show nothing and start nothing.
  ShowSharePane(0);
  EXPECT_TRUE(AlertTexts().empty());
  EXPECT_EQ(globals().serverStartThread, nullptr);
  EXPECT_EQ(pane(), nullptr);

  alerts().Answer({1});
  ShowSharePane(1);
  ASSERT_EQ(AlertTexts(), std::vector<std::string>{kDisabledText});
  EXPECT_EQ(alerts().shown().back().buttons, (std::vector<std::string>{"No", "Yes", ""}));
  EXPECT_EQ(globals().share.sharingDisabled, 1);
  EXPECT_EQ(globals().paneRequested, 0);
  EXPECT_EQ(globals().serverStartThread, nullptr);
  EXPECT_EQ(pane(), nullptr);

  alerts().Answer({2});
  ShowSharePane(1);
  EXPECT_EQ(globals().share.sharingDisabled, 0);
  EXPECT_EQ(globals().paneRequested, 1);
  EXPECT_NE(globals().serverStartThread, nullptr);
  EXPECT_EQ(pane(), nullptr) << "the pane waits for the launch";
  // The launch failed: the wish still stands, so the connection alert comes
  // ("No" ends the wish) and the pane opens all the same.
  alerts().Answer({1});
  ASSERT_TRUE(EndLaunch(0));
  EXPECT_EQ(AlertTexts().back(), kNoGatewayText);
  EXPECT_EQ(globals().paneRequested, 0);
  EXPECT_NE(pane(), nullptr);
  // From a failed launch the alert also started the next one.
  EXPECT_NE(globals().serverStartThread, nullptr);
}

TEST_F(ShareOpeningTest, WithNoLaunchYetThePaneOpensAtOnceWhileTheLaunchIsShown) {
  globals().share.sharingDisabled = 0;
  ASSERT_EQ(globals().serverStartState, -1);
  ShowSharePane(1);
  EXPECT_TRUE(AlertTexts().empty());
  EXPECT_NE(pane(), nullptr);
  EXPECT_NE(globals().serverStartThread, nullptr);
  EXPECT_NE(LaunchWindow(), nullptr) << "the launch is shown while it runs";
  // A failed launch, not asked to open the pane, shows nothing.
  ASSERT_TRUE(EndLaunch(0));
  EXPECT_EQ(LaunchWindow(), nullptr);
  EXPECT_TRUE(AlertTexts().empty());
  EXPECT_EQ(globals().serverStartState, 0);
}

TEST_F(ShareOpeningTest, TheWishForThePaneReopensItAfterEveryGoodLaunchUntilNo) {
  globals().share.sharingDisabled = 0;
  StoreAccount("1234", "pw");
  globals().paneRequested = 1;
  for (int round = 0; round < 2; ++round) {
    StartLaunchThread();
    ASSERT_TRUE(EndLaunch(1)) << round;
    EXPECT_NE(pane(), nullptr) << round;
    EXPECT_EQ(globals().paneRequested, 1) << round << ": opening leaves the wish";
    ClosePane();
  }
  // A failed launch alerts; "No" ends the wish, and the next failed one is silent.
  StartLaunchThread();
  alerts().Answer({1});
  ASSERT_TRUE(EndLaunch(0));
  EXPECT_EQ(AlertTexts().back(), kNoGatewayText);
  EXPECT_EQ(globals().paneRequested, 0);
  ClosePane();
  const size_t alertsBefore = alerts().shown().size();
  ASSERT_TRUE(EndLaunch(0)) << "the alert started the next launch";
  EXPECT_EQ(alerts().shown().size(), alertsBefore) << "a failed launch no longer alerts";
}

TEST_F(ShareOpeningTest, ASearchWithNoAccountAsksForALoginAndALoginLaunchesForThePane) {
  globals().share.sharingDisabled = 0;
  globals().serverStartState = 1;
  OpenSharePaneWindow(1);
  ASSERT_NE(pane(), nullptr);
  host_.host().ui().script().PressItem(2);
  StartSearch(pane());
  EXPECT_EQ(LoginDialogsShown(), 1u);
  EXPECT_EQ(globals().serverStartThread, nullptr) << "a cancelled login starts nothing";
  EXPECT_EQ(globals().paneRequested, 0);
  host_.host().ui().script().TypeText(kLoginUserId, "1234").TypeText(kLoginPassword, "pw").PressItem(kLoginButton);
  StartSearch(pane());
  EXPECT_EQ(LoginDialogsShown(), 2u);
  EXPECT_NE(globals().serverStartThread, nullptr);
  EXPECT_EQ(globals().paneRequested, 1);
  EXPECT_EQ(ReadAccountValue(kLoginIdValue).value_or(""), "1234");
}

TEST_F(ShareOpeningTest, TheConnectionAlertStartsALaunchOnlyAfterAFailedOneAndTheWishLastsUntilNo) {
  struct Case {
    const char* what;
    int16_t state;  // as the last launch left it
    bool launchRunning;
    int answer;
    int32_t requestedAfter;
  };
  for (const Case& c : {
           Case{"a launch still running, No", -1, true, 1, 0},
           Case{"a launch still running, Yes", -1, true, 2, 1},
           Case{"the last launch failed, No", 0, false, 1, 0},
           Case{"the last launch failed, Yes", 0, false, 2, 1},
       }) {
    globals().share.sharingDisabled = 0;
    globals().paneRequested = 1;
    if (c.launchRunning) StartLaunchThread();
    globals().serverStartState = c.state;
    void* running = globals().serverStartThread;
    const size_t before = alerts().shown().size();
    // "Yes" opens Network Settings, cancelled here (its Cancel is item 2).
    alerts().Answer({c.answer});
    ShowSharePane(1);
    ASSERT_EQ(alerts().shown().size(), before + 1) << c.what;
    EXPECT_EQ(alerts().shown().back().message, kNoGatewayText) << c.what;
    EXPECT_EQ(globals().paneRequested, c.requestedAfter) << c.what;
    EXPECT_NE(pane(), nullptr) << c.what;
    ASSERT_NE(globals().serverStartThread, nullptr) << c.what;
    if (c.launchRunning) {
      EXPECT_EQ(globals().serverStartThread, running) << c.what << ": one launch at a time";
    }
    ASSERT_TRUE(EndLaunch(0)) << c.what;
    // A failed launch shows the alert again only while the pane is wished for.
    EXPECT_EQ(alerts().shown().size(), before + 1 + size_t(c.requestedAfter)) << c.what;
    release_->Set();
    EndLaunchThread();
    ClosePane();
    ASSERT_EQ(pane(), nullptr) << c.what;
  }
}

TEST_F(ShareOpeningTest, AReachableGatewayLogsInBeforeThePaneOpensAndARefusalIsShownUnlessCancelled) {
  globals().share.sharingDisabled = 0;
  globals().serverStartState = 1;
  struct Case {
    const char* what;
    bool stored;
    const char* answer;
    int32_t show;
    size_t dialogs;
    bool paneOpen;
  };
  for (const Case& c : {
           Case{"no account, the checks alone: no dialog", false, "", 0, 0, false},
           Case{"a stored account the service refuses, checks alone", true, "100\n", 0, 0, false},
           Case{"no account, asked for: the login dialog, cancelled", false, "", 1, 1, true},
           Case{"a stored account the service refuses, dialog cancelled", true, "100\n", 1, 1, true},
       }) {
    platform::RegDeleteKeyA(platform::HKEY_CURRENT_USER, kAccountKey);
    platform::DeleteSecret(kPasswordSecret);
    if (c.stored) StoreAccount("1234", "pw");
    finduser_ = c.answer;
    verbs_.clear();
    const size_t dialogs = LoginDialogsShown();
    const size_t alertsBefore = alerts().shown().size();
    if (c.dialogs != 0) host_.host().ui().script().PressItem(2);
    ShowSharePane(c.show);
    EXPECT_EQ(LoginDialogsShown() - dialogs, c.dialogs) << c.what;
    EXPECT_EQ(alerts().shown().size(), alertsBefore) << c.what << ": a cancelled or unasked login says nothing";
    EXPECT_EQ(std::count(verbs_.begin(), verbs_.end(), "finduser"), c.stored ? 1 : 0) << c.what;
    EXPECT_EQ(ShareLinkThreadCount(), 0) << c.what << ": no server without a login";
    EXPECT_EQ(pane() != nullptr, c.paneOpen) << c.what;
    ClosePane();
  }
}

TEST_F(ShareOpeningTest, ALoginTheDialogsServiceRefusesStartsNoServerAndIsToldOnce) {
  globals().share.sharingDisabled = 0;
  globals().serverStartState = 1;
  // The dialog's own login is refused: the dialog says why, and nothing more is said.
  finduser_ = "100\n";
  host_.host().ui().script().TypeText(kLoginUserId, "1234").TypeText(kLoginPassword, "pw").PressItem(kLoginButton);
  EXPECT_EQ(EnsureShareSession(1), 0);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Invalid password.  Please try again."});
  EXPECT_EQ(ShareLinkThreadCount(), 0);
  EXPECT_FALSE(ReadAccountValue(kLoginIdValue).has_value());
}

}  // namespace
}  // namespace lm::macros::testing

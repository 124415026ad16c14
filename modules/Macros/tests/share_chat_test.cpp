// Chat windows: which lines open a window and which are answered "User has
// chat disabled.", the sounds, what the log shows of what a peer sends, the
// entry's Send, the peer's name from the web service and Ban User.
#include <map>

#include "host/ui.h"
#include "macros_fixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/recorded.h"
#include "platform/windows.h"
#include "sharing/share_chat.h"
#include "sharing/share_notifications.h"
#include "sharing/share_web.h"

namespace lm::macros::testing {
namespace {

class ShareChatTest : public MacrosTest {
 protected:
  ShareChatTest() {
    platform::ClearRecordedCalls();
    SetWebPoster([this](const std::string&, const std::string& path, const std::string& body) {
      posts_.push_back(path + " " + body);
      const auto found = answers_.find(path);
      return found != answers_.end() ? std::optional<std::string>(found->second) : std::nullopt;
    });
  }
  ~ShareChatTest() override {
    SetWebPoster({});
    for (DialogWindow* palette : std::vector<DialogWindow*>(ui().palettes())) procs().ClosePalette(palette);
  }
  host::Ui& ui() { return host_.host().ui(); }
  ShareState& share() { return globals().share; }
  // The lines sent to peers so far (each raises the sequence by one).
  uint32_t Sent() const { return globals_->chatSequence - 1000; }
  std::vector<std::string> Sounds() {
    std::vector<std::string> sounds;
    for (const platform::RecordedCall& call : platform::RecordedCalls()) {
      if (call.kind == platform::CallKind::kPlaySound) sounds.push_back(call.program);
    }
    return sounds;
  }
  void Ban(int64_t id) {
    if (globals().banList != nullptr) procs().FreeMemBlock(globals().banList);
    MemBlock block = procs().AllocMemBlock(8, 0);
    std::memcpy(block, &id, 8);
    globals().banList = block;
  }
  std::string Label(DialogWindow* window) {
    char text[300] = {};
    procs().GetDialogItemText(window, kChatNickName, text, sizeof text);
    return text;
  }
  void SetUp() override { globals_ = &globals(); }

  PaletteGlobals* globals_ = nullptr;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> posts_;
};

TEST_F(ShareChatTest, TheFirstLineOpensAWindowUnlessThePeerIsBannedOrChatIsOff) {
  struct Case {
    const char* what;
    bool chatOn;
    bool banned;
    int32_t incoming;
    bool opens;
    uint32_t answered;
  };
  for (const Case& c : {
           Case{"an incoming line", true, false, 1, true, 0},
           Case{"from a banned peer", true, true, 1, false, 1},
           Case{"chat disabled", false, false, 1, false, 1},
           Case{"an own line, chat disabled", false, false, 0, false, 0},
           Case{"an own line to a banned peer", true, true, 0, false, 0},
       }) {
    platform::ClearRecordedCalls();
    share().chatEnabled = c.chatOn ? 1 : 0;
    if (c.banned) Ban(4711);
    const uint32_t before = Sent();
    DeliverChatLine("4711", "hello", c.incoming);
    DialogWindow* window = FindChatWindow("4711");
    EXPECT_EQ(window != nullptr, c.opens) << c.what;
    EXPECT_EQ(Sent() - before, c.answered) << c.what;
    if (window != nullptr) {
      const std::vector<ChatRow> rows = ChatLogRows(window);
      ASSERT_EQ(rows.size(), 1u) << c.what;
      EXPECT_EQ(rows[0].text, "hello");
      EXPECT_TRUE(rows[0].incoming);
      EXPECT_EQ(Sounds(), (std::vector<std::string>{"#116", "#115"})) << c.what;
      EXPECT_EQ(window->title, "4711");
      EXPECT_TRUE(window->visible);
      procs().ClosePalette(window);
      EXPECT_EQ(FindChatWindow("4711"), nullptr);
    } else {
      EXPECT_TRUE(Sounds().empty()) << c.what;
    }
    if (globals().banList != nullptr) procs().FreeMemBlock(globals().banList);
    globals().banList = nullptr;
  }
}

TEST_F(ShareChatTest, AnOpenWindowShowsEveryLineWhateverTheBanAndTheSoundsOption) {
  share().soundsEnabled = 0;
  DeliverChatLine("12", "first", 1);
  DialogWindow* window = FindChatWindow("12");
  ASSERT_NE(window, nullptr);
  Ban(12);
  platform::ClearRecordedCalls();
  const uint32_t before = Sent();
  DeliverChatLine("12", "second", 1);
  DeliverChatLine("12", nullptr, 1);
  EXPECT_EQ(Sent(), before);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"#116"});
  const std::vector<ChatRow> rows = ChatLogRows(window);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].text, "second");
  // A second peer has a window of its own.
  Ban(0);
  DeliverChatLine("13", "other", 1);
  ASSERT_NE(FindChatWindow("13"), nullptr);
  EXPECT_NE(FindChatWindow("13"), window);
}

TEST_F(ShareChatTest, WhatAPeerSendsIsCutToALineWithNoControlCharactersAndTheLogKeepsItsNewest) {
  struct Case {
    const char* what;
    std::string sent;
    std::string shown;
  };
  for (const Case& c : {
           Case{"an over-long line", std::string(1000, 'x'), std::string(kChatLineLength, 'x')},
           Case{"control characters", "a\rb\nc\td\x1b[2Je\x7f", "a b c\td [2Je "},
           Case{"a NUL inside", std::string("ab\0cd", 5), "ab"},
       }) {
    DeliverChatLine("77", c.sent.c_str(), 1);
    DialogWindow* window = FindChatWindow("77");
    ASSERT_NE(window, nullptr) << c.what;
    EXPECT_EQ(ChatLogRows(window).back().text, c.shown) << c.what;
    procs().ClosePalette(window);
  }
  for (int32_t line = 0; line <= kChatLogRows; ++line) DeliverChatLine("78", std::to_string(line).c_str(), 1);
  const std::vector<ChatRow> rows = ChatLogRows(FindChatWindow("78"));
  ASSERT_EQ(rows.size(), size_t(kChatLogRows));
  EXPECT_EQ(rows.front().text, "1");
  EXPECT_EQ(rows.back().text, std::to_string(kChatLogRows));
}

TEST_F(ShareChatTest, ANotificationOfTheServerDeliversItsLine) {
  sharelink::Notification notification{};
  notification.kind = sharelink::kNotifyChatLine;
  char text[] = "hi\x01there";
  notification.payload.chatLine.senderId = 99;
  notification.payload.chatLine.text = sharelink::ShareText(std::string_view(text, sizeof text - 1));
  EXPECT_TRUE(ShareRequestDispatch(notification));
  DialogWindow* window = FindChatWindow("99");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ChatLogRows(window).back().text, "hi there");
}

TEST_F(ShareChatTest, AChatThatCouldNotStartSaysSoInThatUsersWindow) {
  sharelink::Notification notification{};
  notification.kind = sharelink::kNotifyChatFailed;
  notification.payload.chatFailed.userId = 77;
  EXPECT_TRUE(ShareRequestDispatch(notification));
  EXPECT_EQ(FindChatWindow("77"), nullptr) << "a status of 0 is no failure";
  notification.code = 3;
  EXPECT_TRUE(ShareRequestDispatch(notification));
  DialogWindow* window = FindChatWindow("77");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(ChatLogRows(window).size(), 1u);
  EXPECT_EQ(ChatLogRows(window).back().text, "Unable to initiate Chat.");
  EXPECT_TRUE(ChatLogRows(window).back().incoming);
}

TEST_F(ShareChatTest, SendSendsTheEntryAsAnOwnLineAndAnEmptyEntryNothing) {
  DeliverChatLine("5", nullptr, 0);
  DialogWindow* window = FindChatWindow("5");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ChatLogRows(window).empty());
  const uint32_t before = Sent();
  ui().script().PressItem(kChatSend);
  ui().AnswerInPalette(window);
  EXPECT_EQ(Sent(), before);
  EXPECT_TRUE(ChatLogRows(window).empty());
  ui().script().TypeText(kChatEntry, "see you").PressItem(kChatSend);
  ui().AnswerInPalette(window);
  EXPECT_EQ(Sent(), before + 1);
  const std::vector<ChatRow> rows = ChatLogRows(window);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "see you");
  EXPECT_FALSE(rows[0].incoming);
  char entry[300] = {};
  procs().GetDialogItemText(window, kChatEntry, entry, sizeof entry);
  EXPECT_STREQ(entry, "");
}

TEST_F(ShareChatTest, ThePeersLinesAreDrawnInTheirOwnColourAndOwnLinesInTheTextColour) {
  DeliverChatLine("6", "WWWWWWWW", 1);
  DialogWindow* window = FindChatWindow("6");
  ASSERT_NE(window, nullptr);
  ui().script().TypeText(kChatEntry, "WWWWWWWW").PressItem(kChatSend);
  ui().AnswerInPalette(window);
  auto log = static_cast<platform::HWND>(procs().GetDialogItemWindow(window, kChatLog));
  ASSERT_NE(log, nullptr);
  ASSERT_EQ(ChatLogRows(window).size(), 2u);
  // How many pixels of a row's band are of the colour.
  auto count = [log](int row, platform::COLORREF colour) {
    platform::UpdateWindow(log);
    platform::HDC dc = platform::GetDC(log);
    int found = 0;
    for (int y = row * platform::kListViewRowHeight; y < (row + 1) * platform::kListViewRowHeight; ++y) {
      for (int x = 0; x < 120; ++x) found += platform::GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    platform::ReleaseDC(log, dc);
    return found;
  };
  const platform::COLORREF peer = platform::RGB(0, 35, 170);
  const platform::COLORREF text = platform::GetSysColor(platform::COLOR_WINDOWTEXT);
  EXPECT_GT(count(0, peer), 10);
  EXPECT_EQ(count(0, text), 0);
  EXPECT_EQ(count(1, peer), 0);
  EXPECT_GT(count(1, text), 10);
}

TEST_F(ShareChatTest, ThePeersNickNameElseUserNameElseUnknown) {
  struct Case {
    const char* what;
    const char* answer;  // null: no answer
    const char* shown;
  };
  for (const Case& c : {
           Case{"no answer", nullptr, "Unknown"},
           Case{"no record", "0\ncolUid,colNickName\n", "Unknown"},
           Case{"a nick name", "0\ncolUid,colUserName,colNickName\n31\nanna\nannie\n", "annie"},
           Case{"only a user name", "0\ncolUid,colUserName,colNickName\n31\nanna\n\n", "anna"},
           Case{"a name with a control character", "0\ncolUid,colNickName\n31\na\x07z\n", "a z"},
       }) {
    answers_.clear();
    if (c.answer != nullptr) answers_["/Tarnwell/Websrv.dll?findfriend"] = c.answer;
    DeliverChatLine("31", "hello", 1);
    DialogWindow* window = FindChatWindow("31");
    ASSERT_NE(window, nullptr) << c.what;
    EXPECT_EQ(Label(window), c.shown) << c.what;
    procs().ClosePalette(window);
  }
  EXPECT_EQ(posts_.back(), "/Tarnwell/Websrv.dll?findfriend 31");
}

TEST_F(ShareChatTest, BanUserBansThePeerThroughTheServiceAndClosesTheWindow) {
  StoreAccount("1234", "pass");
  answers_["/Tarnwell/Websrv.dll?banuser"] = "0\n";
  answers_["/Tarnwell/Websrv.dll?banlist"] = "0\ncolUid,colUserName\n31\nanna\n40\nbert\n";
  DeliverChatLine("31", "hello", 1);
  DialogWindow* window = FindChatWindow("31");
  ASSERT_NE(window, nullptr);
  ui().script().PressItem(kChatBanUser);
  ui().AnswerInPalette(window);
  EXPECT_EQ(FindChatWindow("31"), nullptr);
  EXPECT_TRUE(IsUserBanned(31));
  EXPECT_TRUE(IsUserBanned(40));
  EXPECT_FALSE(IsUserBanned(41));
  bool banned = false;
  for (const std::string& post : posts_) banned = banned || post == "/Tarnwell/Websrv.dll?banuser 1234\npass\n31\n";
  EXPECT_TRUE(banned);
  // From now on a line from the peer opens nothing and is answered.
  const uint32_t before = Sent();
  DeliverChatLine("31", "again", 1);
  EXPECT_EQ(FindChatWindow("31"), nullptr);
  EXPECT_EQ(Sent(), before + 1);
}

}  // namespace
}  // namespace lm::macros::testing

// The friends list in its profile file: adding, removing (the last friend
// moves into the gap), what a damaged file still gives, and the pane's
// Friends grid and the local server fed from it.
#include <filesystem>
#include <fstream>

#include "host/alerts.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "platform/files.h"
#include "sharing/share_confine.h"
#include "sharing/share_find_friends.h"
#include "sharing/share_friends.h"
#include "sharing/share_ids.h"
#include "sharing/share_login.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"

namespace lm::macros::testing {
namespace {

UserRecord User(const char* id, const char* name) {
  UserRecord record{};
  SetText(record.fields[0], id);
  SetText(record.fields[1], name);
  SetText(record.fields[2], std::string("nick-") + name);
  SetText(record.fields[4], std::string(name) + "@example.invalid");
  return record;
}

class ShareFriendsTest : public MacrosTest {
 protected:
  ShareFriendsTest() {
    SetWebPoster([this](const std::string&, const std::string& path, const std::string& body) {
      posts_.push_back(path + " " + body);
      return std::optional<std::string>(found_);
    });
  }
  ~ShareFriendsTest() override { SetWebPoster({}); }
  void SetUp() override { std::filesystem::create_directories(File().parent_path()); }
  std::filesystem::path File() {
    char path[2000] = {};
    GetFriendsFilePath(path, sizeof path);
    return platform::HostPathFor(path);
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const UserRecord& record : LoadFriendList()) ids.push_back(FieldString(record.fields[0]));
    return ids;
  }
  std::string found_ = "201\n";
  std::vector<std::string> posts_;
};

TEST_F(ShareFriendsTest, RemovingMovesTheLastFriendIntoTheGapAndTheSameUserMayBeListedTwice) {
  StoreAccount("1234", "pw");
  for (const char* id : {"11", "22", "33"}) ASSERT_TRUE(AddFriend(User(id, id)));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"11", "22", "33"}));
  EXPECT_EQ(FindFriendIndex("22"), 2);
  EXPECT_EQ(FindFriendIndex("2"), 0);
  RemoveFriend("11");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"33", "22"}));
  // All five values moved with the id.
  const std::vector<UserRecord> friends = LoadFriendList();
  EXPECT_EQ(FieldString(friends[0].fields[1]), "33");
  EXPECT_EQ(FieldString(friends[0].fields[2]), "nick-33");
  EXPECT_EQ(FieldString(friends[0].fields[4]), "33@example.invalid");
  EXPECT_EQ(posts_.back(), "/Tarnwell/Websrv.dll?remfriend 1234\npw\n11\n");
  RemoveFriend("22");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"33"}));
  RemoveFriend("99");  // not listed: the service is told, the list stays
  EXPECT_EQ(Ids(), (std::vector<std::string>{"33"}));
  ASSERT_TRUE(AddFriend(User("33", "again")));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"33", "33"}));
  // The file is in the user's data folder, and no copy is left beside it.
  EXPECT_EQ(File(), dataHome() / "lumaro" / "lmcomprofile.ini");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()), {}), 1);
}

TEST_F(ShareFriendsTest, AFileThatClaimsMoreFriendsThanItHoldsGivesThoseItHolds) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> ids;
  };
  for (const Case& c : {
           Case{"a huge count", "[FriendList]\nNumFriends=2147483647\nFriendIDs1=5\nFriendIDs2=6\n", {"5", "6"}},
           Case{"a missing id", "[FriendList]\nNumFriends=3\nFriendIDs1=5\nFriendIDs3=7\n", {"5"}},
           Case{"no count", "[FriendList]\nFriendIDs1=5\n", {}},
           Case{"keys in another case", "[friendlist]\nnumfriends=1\nfriendids1=8\nfriendnick1=n\n", {"8"}},
       }) {
    std::ofstream(File()) << c.text;
    EXPECT_EQ(Ids(), c.ids) << c.what;
  }
  // An addition after a gap goes after what is listed.
  std::ofstream(File()) << "[FriendList]\nNumFriends=3\nFriendIDs1=5\nFriendIDs3=7\n";
  ASSERT_TRUE(AddFriend(User("9", "nine")));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"5", "9"}));
}

TEST_F(ShareFriendsTest, AnIdIsAddedOnlyWhenTheServiceKnowsExactlyOneUser) {
  struct Case {
    const char* what;
    const char* answer;
    size_t listed;
  };
  for (const Case& c : {
           Case{"one user", "0\ncolUid,colUserName\n42\nanna\n", 1},
           Case{"two users", "0\ncolUid\n42\n43\n", 1},
           Case{"none", "201\n", 1},
       }) {
    found_ = c.answer;
    AddFriendById("42");
    EXPECT_EQ(posts_.back(), "/Tarnwell/Websrv.dll?findfriend 42") << c.what;
    EXPECT_EQ(LoadFriendList().size(), c.listed) << c.what;
  }
  EXPECT_EQ(FieldString(LoadFriendList()[0].fields[1]), "anna");
}

TEST_F(ShareFriendsTest, FindFriendsAddsTheChosenUserOrHandsItBackAndSaysWhenNoneWasFound) {
  found_ = "0\ncolUid,colUserName\n42\nanna\n43\nbert\n";
  host::UserScript& user = host_.host().ui().script();
  user.TypeText(kFindText, "a").PressItem(kFindButton).ClickRow(kFindList, 2).PressItem(kFindAdd).PressItem(kFindDone);
  FriendsDialogData adding;
  EXPECT_EQ(ShowFriendsDialog(&adding), 0);
  EXPECT_EQ(posts_.back(), "/Tarnwell/Websrv.dll?findfriend a");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"43"}));
  EXPECT_FALSE(adding.picked);
  // The login dialog's Find User... picks a user: its id shows as the login id.
  user.PressItem(kLoginFindUser)
      .TypeText(kFindText, "a")
      .PressItem(kFindButton)
      .ClickRow(kFindList, 1)
      .PressItem(kFindAdd)
      .PressItem(2);
  double id = 0;
  EXPECT_EQ(RunLoginDialog(&id), 0);
  EXPECT_EQ(id, 42.0);
  bool shown = false;
  for (const host::ShownDialog& dialog : host_.host().ui().shownDialogs()) {
    if (dialog.id != kLoginDialog) continue;
    for (const host::ItemSnapshot& item : dialog.closed) shown |= item.id == kLoginUserId && item.text == "42";
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"43"})) << "a pick adds no friend";
  found_ = "201\n";
  const size_t alerts = host_.host().alerts().shown().size();
  user.PressItem(kFindButton).PressItem(kFindDone);
  ShowFriendsDialog(&adding);
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(host_.host().alerts().shown().back().message, "No Friends Found.");
}

TEST_F(ShareFriendsTest, FindFriendsOpensAgainAtThePlaceAndSizeItClosedAt) {
  host::UserScript& user = host_.host().ui().script();
  host::UserAction resize(host::UserAction::Kind::kResizeDialog, kFindFriendsDialog);
  resize.point[0] = 420, resize.point[1] = 380;
  user.Queue(resize).PressItem(kFindDone);
  FriendsDialogData adding;
  ShowFriendsDialog(&adding);
  WindowState saved{};
  ASSERT_NE(procs().GetWindowState(kMacrosOwner, kFindFriendsStateId, &saved), 0);
  EXPECT_EQ(saved.width, 420);
  EXPECT_EQ(saved.height, 380);
  // Opened again and closed at once: it stood at that size, where it was.
  const WindowState first = saved;
  user.PressItem(kFindDone);
  ShowFriendsDialog(&adding);
  ASSERT_NE(procs().GetWindowState(kMacrosOwner, kFindFriendsStateId, &saved), 0);
  EXPECT_EQ(std::vector<int32_t>({saved.left, saved.top, int32_t(saved.width), int32_t(saved.height)}),
            std::vector<int32_t>({first.left, first.top, 420, 380}));
}

TEST_F(ShareFriendsTest, ReturnInFindFriendsSearches) {
  found_ = "0\ncolUid,colUserName\n42\nanna\n";
  host::UserScript& user = host_.host().ui().script();
  user.TypeText(kFindText, "ann").PressKey(kKeyReturn).ClickRow(kFindList, 1).PressItem(kFindAdd).PressItem(kFindDone);
  FriendsDialogData adding;
  ShowFriendsDialog(&adding);
  ASSERT_FALSE(posts_.empty());
  EXPECT_EQ(posts_.back(), "/Tarnwell/Websrv.dll?findfriend ann");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"42"}));
}

}  // namespace
}  // namespace lm::macros::testing

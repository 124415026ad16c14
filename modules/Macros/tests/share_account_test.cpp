// The sharing account: the older key moved over, the stored login checked,
// the login dialog storing only what the service accepted and the
// registration dialog storing only a new account.
#include <map>

#include "host/alerts.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_login.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"

namespace lm::macros::testing {
namespace {

void StoreOlder(std::initializer_list<std::pair<const char*, const char*>> values) {
  platform::HKEY key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyExA(platform::HKEY_CURRENT_USER, kOlderAccountKey, 0, nullptr, 0,
                                      platform::KEY_ALL_ACCESS, nullptr, &key, nullptr),
            platform::ERROR_SUCCESS);
  for (const auto& [name, text] : values) {
    platform::RegSetValueExA(key, name, 0, platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(text),
                             platform::DWORD(std::strlen(text) + 1));
  }
  platform::RegCloseKey(key);
}

bool KeyExists(const char* path) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExA(platform::HKEY_CURRENT_USER, path, 0, platform::KEY_READ, &key) !=
      platform::ERROR_SUCCESS)
    return false;
  platform::RegCloseKey(key);
  return true;
}

class ShareAccountTest : public MacrosTest {
 protected:
  ShareAccountTest() {
    SetWebPoster([this](const std::string& host, const std::string& path, const std::string& body) {
      posts_.push_back(host + path + " " + body);
      const auto found = answers_.find(path);
      return found != answers_.end() ? std::optional<std::string>(found->second) : std::nullopt;
    });
  }
  ~ShareAccountTest() override { SetWebPoster({}); }
  void SetUp() override { SetText(globals().share.serverName, "127.0.0.1:8080"); }
  host::UserScript& user() { return host_.host().ui().script(); }
  const std::vector<host::ShownAlert>& alerts() { return host_.host().alerts().shown(); }
  void Answer(const char* verb, std::string text) { answers_[std::string("/Tarnwell/Websrv.dll?") + verb] = text; }
  size_t Posts(const char* verb) {
    size_t n = 0;
    for (const std::string& post : posts_) n += post.find(std::string("?") + verb + " ") != std::string::npos;
    return n;
  }
  const std::string& LastPost() { return posts_.back(); }

  std::map<std::string, std::string> answers_;
  std::vector<std::string> posts_;
};

TEST_F(ShareAccountTest, AnOlderAccountIsMovedOnlyWhenWholeAndItsKeyGoesEitherWay) {
  struct Case {
    const char* what;
    bool withName;
    bool moved;
  };
  for (const Case& c : {Case{"all three values", true, true}, Case{"no user name", false, false}}) {
    platform::RegDeleteKeyA(platform::HKEY_CURRENT_USER, kAccountKey);
    platform::DeleteSecret(kPasswordSecret);
    if (c.withName) {
      StoreOlder({{"LoginID", "77"}, {"UserName", "anna"}, {"UserPass", "old secret"}});
    } else {
      StoreOlder({{"LoginID", "77"}, {"UserPass", "old secret"}});
    }
    const std::optional<Credentials> read = ReadCredentials();
    EXPECT_FALSE(KeyExists(kOlderAccountKey)) << c.what;
    EXPECT_EQ(read.has_value(), c.moved) << c.what;
    EXPECT_EQ(ReadAccountValue(kUserNameValue), c.moved ? std::optional<std::string>("anna") : std::nullopt) << c.what;
    if (read) {
      EXPECT_EQ(read->loginId, "77");
      EXPECT_EQ(read->password.view(), "old secret");
      EXPECT_EQ(platform::ReadSecret(kPasswordSecret), "old secret");
      // The password lives in the secret store only.
      EXPECT_EQ(ReadAccountValue(kPasswordValue), std::nullopt);
    }
  }
  // A complete account here is kept: the older one is only deleted.
  ASSERT_TRUE(WriteAccount("77", "anna", "old secret"));
  StoreOlder({{"LoginID", "88"}, {"UserName", "bert"}, {"UserPass", "other"}});
  EXPECT_EQ(HasStoredCredentials(), 1);
  EXPECT_EQ(ReadAccountValue(kLoginIdValue), "77");
  EXPECT_FALSE(KeyExists(kOlderAccountKey));
}

TEST_F(ShareAccountTest, TheStoredLoginIsCheckedWithTheServiceAndAMissingPasswordIsNoAccount) {
  StoreAccount("1234", nullptr);
  EXPECT_FALSE(ReadCredentials().has_value());
  EXPECT_EQ(CheckStoredLogin(), kLoginNoAccount);
  EXPECT_TRUE(posts_.empty());
  StoreAccount("1234", "pw");
  Answer("finduser", "100\n");
  EXPECT_EQ(CheckStoredLogin(), 100);
  EXPECT_EQ(LastPost(), "127.0.0.1:8080/Tarnwell/Websrv.dll?finduser 1234\npw\n");
  Answer("finduser", "0\ncolUid\n1234\n");
  EXPECT_EQ(CheckStoredLogin(), 0);
}

TEST_F(ShareAccountTest, LoginStoresTheAccountOnlyWhenTheServiceTakesIt) {
  struct Case {
    const char* what;
    const char* answer;  // null: no answer
    int32_t result;
    const char* alert;  // null: none
  };
  for (const Case& c : {
           Case{"a wrong password", "100\n", 0, "Invalid password.  Please try again."},
           Case{"an unknown user", "1001\n", 0, "User not found.  Please try again."},
           Case{"no answer", nullptr, 0, nullptr},
           Case{"a good login", "0\ncolUid\n4711\n", 1, nullptr},
       }) {
    platform::RegDeleteKeyA(platform::HKEY_CURRENT_USER, kAccountKey);
    platform::DeleteSecret(kPasswordSecret);
    answers_.clear();
    if (c.answer != nullptr) Answer("finduser", c.answer);
    const size_t alertsBefore = alerts().size();
    user().TypeText(kLoginUserId, "4711").TypeText(kLoginPassword, "s3cret").PressItem(kLoginButton);
    double id = 0;
    EXPECT_EQ(RunLoginDialog(&id), c.result) << c.what;
    EXPECT_EQ(LastPost(), "127.0.0.1:8080/Tarnwell/Websrv.dll?finduser 4711\ns3cret\n") << c.what;
    ASSERT_EQ(alerts().size() - alertsBefore, c.alert != nullptr ? 1u : 0u) << c.what;
    if (c.alert != nullptr) {
      EXPECT_EQ(alerts().back().message, c.alert);
    }
    EXPECT_EQ(id, c.result == 1 ? 4711.0 : 0.0) << c.what;
    EXPECT_EQ(ReadAccountValue(kLoginIdValue).has_value(), c.result == 1) << c.what;
    EXPECT_EQ(platform::ReadSecret(kPasswordSecret).has_value(), c.result == 1) << c.what;
  }
  EXPECT_EQ(ReadAccountValue(kUserNameValue), "Unknown");
  EXPECT_EQ(platform::ReadSecret(kPasswordSecret), "s3cret");
  // The password is shown masked.
  const host::ShownDialog& shown = host_.host().ui().shownDialogs().back();
  EXPECT_EQ(shown.title, "Pelagon Login");
  bool masked = false;
  for (const host::ItemSnapshot& item : shown.closed) masked |= item.id == kLoginPassword && item.text == "******";
  EXPECT_TRUE(masked);
}

TEST_F(ShareAccountTest, RegistrationAsksAgainForWhatIsWrongAndStoresOnlyANewAccount) {
  const std::string failed =
      "Unable to Register please try again later.  If you are connnecting to the Pelagon please make sure to set the "
      "server to127.0.0.1:8080 in user options.";
  struct Case {
    const char* what;
    const char* name;
    const char* retyped;
    const char* answer;
    int32_t result;
    std::vector<std::string> alerts;
    const char* stored;  // the login id stored, null for none
  };
  for (const Case& c : {
           Case{"passwords differ", "anna", "other", "4242", 0, {"Two passwords do not match"}, nullptr},
           Case{"no user name", "", "pw", "4242", 0, {"Please suply a user name"}, nullptr},
           Case{"answer 1", "anna", "pw", "1", 0, {failed}, nullptr},
           Case{"no answer", "anna", "pw", nullptr, 0, {failed}, nullptr},
           Case{"a new account", "anna", "pw", "4242\n", 1, {}, "4242"},
       }) {
    platform::RegDeleteKeyA(platform::HKEY_CURRENT_USER, kAccountKey);
    platform::DeleteSecret(kPasswordSecret);
    answers_.clear();
    if (c.answer != nullptr) Answer("register", c.answer);
    const size_t alertsBefore = alerts().size();
    const size_t postsBefore = Posts("register");
    user()
        .TypeText(kRegisterUserName, c.name)
        .TypeText(kRegisterPassword, "pw")
        .TypeText(kRegisterRetype, c.retyped)
        .SetValue(kRegisterFemale, 1)
        .PressItem(kRegisterButton);
    // A dialog that stayed open is left with Cancel.
    if (c.result == 0 && c.alerts.size() == 1 && c.alerts[0] != failed) user().PressItem(2);
    EXPECT_EQ(RunRegistrationDialog(), c.result) << c.what;
    std::vector<std::string> shown;
    for (size_t i = alertsBefore; i < alerts().size(); ++i) shown.push_back(alerts()[i].message);
    EXPECT_EQ(shown, c.alerts) << c.what;
    const bool sent = std::string(c.retyped) == "pw" && *c.name != 0;
    EXPECT_EQ(Posts("register") - postsBefore, sent ? 1u : 0u) << c.what;
    if (sent) {
      EXPECT_NE(LastPost().find("\nanna\npw\n"), std::string::npos) << LastPost();
      EXPECT_NE(LastPost().find("\nF\n"), std::string::npos) << LastPost();
    }
    EXPECT_EQ(ReadAccountValue(kLoginIdValue), c.stored ? std::optional<std::string>(c.stored) : std::nullopt)
        << c.what;
  }
  EXPECT_EQ(ReadAccountValue(kUserNameValue), "anna");
  EXPECT_EQ(platform::ReadSecret(kPasswordSecret), "pw");
}

}  // namespace
}  // namespace lm::macros::testing

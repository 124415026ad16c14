// The sharing service's web front-end as the client reads it: the answers'
// status, header and records, the locator's host, the bodies of the verbs,
// with the answers given by the test in place of a server.
#include <map>
#include <string>
#include <vector>

#include "macros_fixture.h"
#include "sharing/share_web.h"

namespace lm::macros::testing {
namespace {

class ShareWebTest : public MacrosTest {
 protected:
  ShareWebTest() {
    SetWebPoster([this](const std::string& host, const std::string& path, const std::string& body) {
      posts_.push_back({host, path, body});
      const auto found = answers_.find(path);
      return found != answers_.end() ? std::optional<std::string>(found->second) : std::nullopt;
    });
  }
  ~ShareWebTest() override { SetWebPoster({}); }

  struct Post {
    std::string host, path, body;
  };
  std::map<std::string, std::string> answers_;
  std::vector<Post> posts_;
};

TEST_F(ShareWebTest, AnswersGiveTheirStatusAndTheirCompleteRecords) {
  struct Case {
    const char* answer;
    int32_t status;
    int32_t records;
  };
  const std::string longValue(256, 'v');
  const std::vector<Case> cases = {
      {"", 7, 0},
      {"\n", 7, 0},
      {"12a\n", 7, 0},
      {"100\ncolUid\n5\n", 100, 0},
      {"0\ncolUid,colUserName\n", 201, 0},              // no records
      {"0\ncolUid,colBogus\n1\n2\n", 201, 0},           // an unknown column
      {"0\nCOLUID,colusername\n7\nanna\n", 0, 1},       // any letter case
      {"0\ncolUid,colUserName\n7\nanna\n8\nbo", 0, 2},  // a last value that ends the answer
      {"0\ncolUid,colUserName\n7\nanna\n8\n", 0, 1},    // a record cut short
  };
  for (const Case& c : cases) {
    MemBlock block = nullptr;
    int32_t count = -1;
    EXPECT_EQ(ParseUserList(&block, &count, c.answer), c.status) << c.answer;
    EXPECT_EQ(count, c.status == 0 || c.status == 201 ? c.records : -1) << c.answer;
    EXPECT_EQ(block != nullptr, c.records > 0) << c.answer;
    if (block != nullptr) procs().FreeMemBlock(block);
  }
  // A value too long for its field: no record of the answer is taken.
  MemBlock block = nullptr;
  int32_t count = 0;
  EXPECT_EQ(ParseUserList(&block, &count, "0\ncolUid\n1\n" + longValue + "\n3\n"), 201);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(count, 0);
  // Without places for the records only the status is read.
  EXPECT_EQ(ParseUserList(nullptr, nullptr, "0\nnot a header\n"), 0);
}

TEST_F(ShareWebTest, AShortHeaderFillsOnlyItsFieldsInTheTablesOrder) {
  MemBlock block = nullptr;
  int32_t count = 0;
  ASSERT_EQ(ParseUserList(&block, &count, "0\ncolMail,colUid,\n\"a\"@b\x01\n42\n"), 0);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(procs().GetBlockSize(block), sizeof(UserRecord));
  const auto& user = *static_cast<const UserRecord*>(block);
  EXPECT_STREQ(user.fields[0], "42");
  EXPECT_STREQ(user.fields[4], "\"a\"@b\x01");
  EXPECT_STREQ(user.fields[1], "");
  procs().FreeMemBlock(block);
}

TEST_F(ShareWebTest, TheLocatorNamesTheHostAndWithoutItTheConfiguredServerIsAsked) {
  struct Case {
    const char* answer;
    std::optional<std::string> host;
  };
  const Case cases[] = {{"0\nIP:10.0.0.5  \r\n", "10.0.0.5"},
                        {"IP: spaced\n", " spaced"},
                        {"no address\n", std::nullopt},
                        {"IP:unended", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(LocatedHost(c.answer), c.host) << c.answer;
  answers_["/Tarnwell/Websrv.dll?server"] = "IP:127.0.0.9\r\n";
  answers_["/Tarnwell/Websrv.dll?banlist"] = "0\ncolUid\n17\n42\n99\n";
  MemBlock block = nullptr;
  int32_t count = 0;
  EXPECT_EQ(WsBanList(&block, &count, "127.0.0.1:8080", "1234", "pass"), 0);
  EXPECT_EQ(count, 3);
  procs().FreeMemBlock(block);
  ASSERT_EQ(posts_.size(), 2u);
  EXPECT_EQ(posts_[0].host, "127.0.0.1:8080");
  EXPECT_EQ(posts_[0].body, "");
  EXPECT_EQ(posts_[1].host, "127.0.0.9");
  EXPECT_EQ(posts_[1].body, "1234\npass\n");
  // No locator answer: the configured server; no answer at all: 7.
  answers_.erase("/Tarnwell/Websrv.dll?server");
  answers_["/Tarnwell/Websrv.dll?banuser"] = "0\n";
  EXPECT_EQ(WsBanUser(nullptr, nullptr, "127.0.0.1:8080", "1234", "pass", "55"), 0);
  EXPECT_EQ(posts_.back().host, "127.0.0.1:8080");
  EXPECT_EQ(posts_.back().path, "/Tarnwell/Websrv.dll?banuser");
  EXPECT_EQ(posts_.back().body, "1234\npass\n55\n");
  EXPECT_EQ(WsFindFriend(&block, &count, "127.0.0.1:8080", "anna"), 7);
  EXPECT_EQ(block, nullptr);
  // Values too long for the request's buffer are not sent.
  const size_t sent = posts_.size();
  EXPECT_EQ(WsFindUser(nullptr, nullptr, "127.0.0.1:8080", std::string(800, '1'), "pass"), 7);
  EXPECT_EQ(posts_.size(), sent);
}

TEST_F(ShareWebTest, ARegistrationSendsItsFieldsInOrderAndTakesTheAnswerUpToTheCallersSize) {
  RegistrationRecord record{};
  std::strcpy(record.userName, "anna");
  std::strcpy(record.password, "pw");
  std::strcpy(record.sex, "F");
  answers_["/Tarnwell/Websrv.dll?register"] = "123456789";
  char out[5];
  ASSERT_TRUE(WsRegister(record, "127.0.0.1", out, sizeof out));
  EXPECT_STREQ(out, "1234");
  EXPECT_EQ(posts_.back().body,
            "colUserName,colPwd,colNickName,colCompany,colMail,colSex,colAddress,colCity,colState,colCountry,colZip,"
            "colPhone,colCell\nanna\npw\n\n\n\nF\n\n\n\n\n\n\n\n");
  EXPECT_FALSE(WsRegister(record, "127.0.0.1", out, 0));
}

}  // namespace
}  // namespace lm::macros::testing

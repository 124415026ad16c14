#include "platform/ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/system.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

std::string List(const char* buffer, DWORD count) { return std::string(buffer, count); }

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override { SetStateFolder(folder.path()); }
  void TearDown() override { SetStateFolder(""); }
  void WriteFile(const std::string& text) { std::ofstream(path) << text; }

  testing::TempFolder folder;
  std::string path = folder / "lmcomprofile.ini";
};

TEST_F(IniTest, WrittenValuesPersistAndIgnoreLetterCase) {
  ASSERT_TRUE(WritePrivateProfileStringA("FriendList", "NumFriends", "2", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("FriendList", "FriendIDs1", "777", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("Other", "Key", "x", path.c_str()));
  // The two spellings of one key name the same key.
  ASSERT_TRUE(WritePrivateProfileStringA("friendlist", "FriendIds1", "778", path.c_str()));
  SetStateFolder(folder.path());

  char buffer[256];
  EXPECT_EQ(GetPrivateProfileStringA("FRIENDLIST", "friendids1", "", buffer, sizeof buffer, path.c_str()), 3u);
  EXPECT_STREQ(buffer, "778");
  EXPECT_EQ(GetPrivateProfileIntA("FriendList", "NumFriends", 0, path.c_str()), 2u);
  EXPECT_EQ(GetPrivateProfileIntA("FriendList", "Missing", 9, path.c_str()), 9u);
  EXPECT_EQ(GetPrivateProfileStringA("FriendList", "Missing", "dflt  ", buffer, sizeof buffer, path.c_str()), 4u);
  EXPECT_STREQ(buffer, "dflt");

  // Deleting a key, then the whole section.
  ASSERT_TRUE(WritePrivateProfileStringA("FriendList", "NumFriends", nullptr, path.c_str()));
  EXPECT_EQ(GetPrivateProfileIntA("FriendList", "NumFriends", -1, path.c_str()), UINT(-1));
  ASSERT_TRUE(WritePrivateProfileStringA("FriendList", nullptr, nullptr, path.c_str()));
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, sizeof buffer, path.c_str()), 6u);
  EXPECT_EQ(List(buffer, 7), std::string("Other\0\0", 7));
}

TEST_F(IniTest, BareNamesLiveInTheStateFolder) {
  ASSERT_TRUE(WriteProfileStringA("Lumaro", "ToolDir", "/opt/lumaro/tools"));
  char buffer[64];
  EXPECT_EQ(GetPrivateProfileStringA("lumaro", "tooldir", "", buffer, sizeof buffer, "WIN.INI"), 17u);
  EXPECT_STREQ(buffer, "/opt/lumaro/tools");
  SetStateFolder("");
  EXPECT_FALSE(WriteProfileStringA("Lumaro", "ToolDir", "x"));
  EXPECT_EQ(GetProfileStringA("Lumaro", "ToolDir", "none", buffer, sizeof buffer), 4u);
}

TEST_F(IniTest, ReadsAHandWrittenFileAndKeepsItsCommentsOnWrite) {
  WriteFile("; friends\r\n[FriendList]\r\n  NumFriends = 1 \r\nFriendNick1=\"  quoted  \"\r\n\r\n[Tail]\r\nA=1\r\n");
  char buffer[64];
  GetPrivateProfileStringA("FriendList", "FriendNick1", "", buffer, sizeof buffer, path.c_str());
  EXPECT_STREQ(buffer, "  quoted  ");
  ASSERT_TRUE(WritePrivateProfileStringA("FriendList", "FriendName1", "Ann", path.c_str()));
  std::ifstream file(path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "; friends\r\n[FriendList]\r\n  NumFriends = 1 \r\nFriendNick1=\"  quoted  \"\r\nFriendName1=Ann\r\n\r\n"
            "[Tail]\r\nA=1\r\n");
}

TEST_F(IniTest, ListsAndValuesAreCutToTheBufferAndStayTerminated) {
  WriteFile("[S]\nalpha=1\nbeta=22\n[T]\n");
  char buffer[32];
  struct Case {
    const char* section;
    const char* key;
    DWORD size;
    DWORD expected;
    std::string contents;
  };
  const Case cases[] = {
      {"S", "beta", 2, 1, std::string("2\0", 2)},                  // value cut: size - 1
      {"S", "beta", 3, 2, std::string("22\0", 3)},                 // exact fit
      {"S", nullptr, 32, 11, std::string("alpha\0beta\0\0", 12)},  // key names
      {"S", nullptr, 8, 6, std::string("alpha\0\0\0", 8)},         // list cut: size - 2
      {nullptr, nullptr, 32, 4, std::string("S\0T\0\0", 5)},       // section names
      {nullptr, nullptr, 3, 1, std::string("S\0\0", 3)},
      {"T", nullptr, 4, 0, std::string("\0\0", 2)},  // empty section
  };
  for (const Case& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, "", buffer, c.size, path.c_str()), c.expected)
        << (c.section ? c.section : "-") << "/" << (c.key ? c.key : "-") << "/" << c.size;
    EXPECT_EQ(List(buffer, DWORD(c.contents.size())), c.contents);
  }
  EXPECT_EQ(GetPrivateProfileSectionA("s", buffer, sizeof buffer, path.c_str()), 16u);
  EXPECT_EQ(List(buffer, 17), std::string("alpha=1\0beta=22\0\0", 17));
  EXPECT_EQ(GetPrivateProfileSectionA("s", buffer, 10, path.c_str()), 8u);
  EXPECT_EQ(List(buffer, 10), std::string("alpha=1\0\0\0", 10));
}

}  // namespace
}  // namespace platform

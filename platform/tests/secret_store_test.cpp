#include "platform/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text_codec.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetStateFolder(folder / "settings"); }
  void TearDown() override { SetStateFolder(""); }
  testing::TempFolder folder;
};

TEST_F(SecretStoreTest, ValuesComeBackFromAnOwnerOnlyFileThatSaysItIsNotEncrypted) {
  const std::string password = "s3cret pass%word\n\x01\xff";
  ASSERT_TRUE(WriteSecret("Software\\Quarro\\Pelagon\\UserPass", password));
  ASSERT_TRUE(WriteSecret("empty", ""));
  ASSERT_TRUE(WriteSecret("other", "value"));
  EXPECT_EQ(ReadSecret("Software\\Quarro\\Pelagon\\UserPass"), password);
  EXPECT_EQ(ReadSecret("empty"), std::string());
  EXPECT_EQ(ReadSecret("missing"), std::nullopt);

  const std::string path = SecretStorePath();
  EXPECT_EQ(path, folder / "settings/secrets");
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((folder / "settings").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("NOT ENCRYPTED"), std::string::npos);
  // The value lies in the file as it is, only hex-encoded so that any byte fits on a line.
  EXPECT_NE(text.find(ToHex(password)), std::string::npos);

  // A value replaced and one deleted; the others stay.
  ASSERT_TRUE(WriteSecret("other", "changed"));
  ASSERT_TRUE(DeleteSecret("empty"));
  EXPECT_EQ(ReadSecret("other"), std::string("changed"));
  EXPECT_EQ(ReadSecret("empty"), std::nullopt);
  EXPECT_EQ(ReadSecret("Software\\Quarro\\Pelagon\\UserPass"), password);
}

TEST_F(SecretStoreTest, SecretsNeverReachTheRegistryFile) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quarro\\Pelagon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            LONG(ERROR_SUCCESS));
  const char id[] = "1234";
  ASSERT_EQ(RegSetValueExA(key, "LoginID", 0, REG_SZ, reinterpret_cast<const BYTE*>(id), sizeof id),
            LONG(ERROR_SUCCESS));
  RegCloseKey(key);
  ASSERT_TRUE(WriteSecret("UserPass", "hunter2"));
  const std::string registry = ReadFile(folder / "settings/registry");
  ASSERT_FALSE(registry.empty());
  EXPECT_EQ(registry.find("hunter2"), std::string::npos);
  EXPECT_EQ(registry.find(ToHex("hunter2")), std::string::npos);
}

TEST(SecretStoreMemoryTest, WithoutAStateFolderValuesStayInMemory) {
  SetStateFolder("");
  EXPECT_TRUE(SecretStorePath().empty());
  ASSERT_TRUE(WriteSecret("name", "in memory"));
  EXPECT_EQ(ReadSecret("name"), std::string("in memory"));
  ASSERT_TRUE(DeleteSecret("name"));
  EXPECT_EQ(ReadSecret("name"), std::nullopt);
}

}  // namespace
}  // namespace platform

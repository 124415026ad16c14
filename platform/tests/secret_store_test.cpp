// The secret store, with the user's keyring where the test session has one
// (LUMARO_TEST_KEYRING=1: a private bus with an unlocked keyring) and for
// the run only where it has none: in both, no value lies in any file.
#include "platform/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "keyring.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text_codec.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPasswordName = "Pelagon.UserPass";

std::string SecretStoreReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TestSessionHasAKeyring() {
  const char* expected = std::getenv("LUMARO_TEST_KEYRING");
  return expected != nullptr && std::string(expected) == "1";
}

// Every file below `folder` that holds `text`, as it is or as hex.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = SecretStoreReadFile(entry.path());
    if (bytes.find(text) != std::string::npos || bytes.find(ToHex(text)) != std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The earlier release's store, as it wrote it.
void WriteLegacyStore(const std::string& path, const std::string& name, const std::string& value, mode_t mode) {
  std::ofstream(path, std::ios::binary) << "lumaro-secrets 1\n# NOT ENCRYPTED\nsecret " << PercentEscape(name) << " "
                                        << ToHex(value) << "\n";
  ::chmod(path.c_str(), mode);
}

class SecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(settings.c_str(), 0755), 0);  // made first, as the preferences make it
    SetStateFolder(settings);
  }
  void TearDown() override { SetStateFolder(""); }
  testing::TempFolder folder;
  const std::string settings = folder / "settings";
};

// A session bus of the machine's own may have a keyring or not; a test
// session has one, and without any bus there is none.
bool SessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return (address != nullptr && *address != '\0') || (runtime != nullptr && fs::exists(std::string(runtime) + "/bus"));
}

TEST(SecretStoreKeyringTest, TheKeyringIsUsedWhereTheSessionHasOneAndNowhereElse) {
  testing::TempFolder folder;
  SetStateFolder(folder.path());
  if (TestSessionHasAKeyring()) {
    EXPECT_TRUE(SecretsOutliveThisRun());
  }
  if (!SessionBusKnown()) {
    EXPECT_FALSE(SecretsOutliveThisRun());
  }
  SetStateFolder("");
  EXPECT_FALSE(SecretsOutliveThisRun());  // without a state folder: this run only
}

TEST_F(SecretStoreTest, ValuesComeBackAndNoneLiesInAnyFile) {
  const std::string password = "s3cret pass%word\n\x01\xff";
  ASSERT_TRUE(WriteSecret(kPasswordName, password));
  ASSERT_TRUE(WriteSecret("empty", ""));
  ASSERT_TRUE(WriteSecret("other", "value"));
  EXPECT_EQ(ReadSecret(kPasswordName), password);
  EXPECT_EQ(ReadSecret("empty"), std::string());
  EXPECT_EQ(ReadSecret("missing"), std::nullopt);
  // A value replaced and one deleted; the others stay.
  ASSERT_TRUE(WriteSecret("other", "changed"));
  ASSERT_TRUE(DeleteSecret("empty"));
  EXPECT_EQ(ReadSecret("other"), std::string("changed"));
  EXPECT_EQ(ReadSecret("empty"), std::nullopt);
  EXPECT_EQ(ReadSecret(kPasswordName), password);

  EXPECT_EQ(FilesHolding(folder.path(), password), std::vector<std::string>());
  EXPECT_EQ(FilesHolding(folder.path(), "changed"), std::vector<std::string>());
  EXPECT_FALSE(fs::exists(LegacySecretStorePath()));
  EXPECT_EQ(ModeOf(settings), 0700u);
  // In the keyring itself, filed under this settings folder, or nowhere.
  EXPECT_EQ(detail::LookUpInKeyring(settings, kPasswordName).value,
            SecretsOutliveThisRun() ? std::optional(password) : std::nullopt);
  EXPECT_EQ(detail::LookUpInKeyring(folder / "elsewhere", kPasswordName).value, std::nullopt);
  for (const char* name : {kPasswordName, "other"}) EXPECT_TRUE(DeleteSecret(name));
}

TEST_F(SecretStoreTest, TheEarlierPlainStoreMovesIntoTheKeyringAndGoes) {
  const std::string path = LegacySecretStorePath();
  EXPECT_EQ(path, settings + "/secrets");
  WriteLegacyStore(path, kPasswordName, "pass", 0600);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadSecret(kPasswordName), std::string("pass"));
  const std::string told = ::testing::internal::GetCapturedStderr();
  // Gone in both cases: a password in the clear does not stay on disk.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(FilesHolding(folder.path(), "pass"), std::vector<std::string>());
  if (SecretsOutliveThisRun()) {
    EXPECT_EQ(detail::LookUpInKeyring(settings, kPasswordName).value, std::string("pass"));
    EXPECT_EQ(told, "");
  } else {
    // It serves this run, and the user hears once that it must be given again.
    EXPECT_NE(told.find("was read for this run and deleted"), std::string::npos) << told;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadSecret(kPasswordName), std::string("pass"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(DeleteSecret(kPasswordName));
}

TEST_F(SecretStoreTest, AnEarlierStoreThatIsNotPrivateIsNotRead) {
  struct Case {
    const char* name;
    mode_t mode;
    bool linked;
    bool foreign;
  };
  const Case cases[] = {
      {"readable by others", 0644, false, false},
      {"writable by the group", 0620, false, false},
      {"a link to a private file", 0600, true, false},
      {"another user's file", 0600, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.foreign && ::geteuid() != 0) continue;  // only root can give a file away
    testing::TempFolder other;
    const std::string state = other / "settings", path = state + "/secrets";
    ASSERT_TRUE(MakePrivateFolder(state));
    WriteLegacyStore(c.linked ? other / "elsewhere" : path, kPasswordName, "pass", c.mode);
    if (c.linked) {
      ASSERT_EQ(::symlink((other / "elsewhere").c_str(), path.c_str()), 0);
    }
    if (c.foreign) {
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    SetStateFolder(state);
    EXPECT_EQ(ReadSecret(kPasswordName), std::nullopt);
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
  }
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
  const std::string registry = SecretStoreReadFile(settings + "/registry");
  ASSERT_FALSE(registry.empty());
  EXPECT_EQ(registry.find("hunter2"), std::string::npos);
  EXPECT_EQ(registry.find(ToHex("hunter2")), std::string::npos);
  EXPECT_EQ(ModeOf(settings), 0700u);
  EXPECT_TRUE(DeleteSecret("UserPass"));
}

TEST(SecretStoreMemoryTest, WithoutAStateFolderValuesStayInMemory) {
  SetStateFolder("");
  EXPECT_TRUE(LegacySecretStorePath().empty());
  ASSERT_TRUE(WriteSecret("name", "in memory"));
  EXPECT_EQ(ReadSecret("name"), std::string("in memory"));
  ASSERT_TRUE(DeleteSecret("name"));
  EXPECT_EQ(ReadSecret("name"), std::nullopt);
}

TEST(MakePrivateFolderTest, FoldersOfTheUserBecomeOwnerOnlyAndNothingElseIsTouched) {
  testing::TempFolder folder;
  const std::string made = folder / "data/lumaro/Shared", open = folder / "open", file = folder / "file";
  const std::string target = folder / "target", link = folder / "link";
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  std::ofstream(file) << "x";
  EXPECT_TRUE(MakePrivateFolder(made));
  EXPECT_EQ(ModeOf(made), 0700u);
  EXPECT_TRUE(MakePrivateFolder(open));
  EXPECT_EQ(ModeOf(open), 0700u);
  EXPECT_FALSE(MakePrivateFolder(link));
  EXPECT_EQ(ModeOf(target), 0755u);
  EXPECT_FALSE(MakePrivateFolder(file));
  EXPECT_FALSE(MakePrivateFolder(""));
}

}  // namespace
}  // namespace platform

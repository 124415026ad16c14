#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <cstring>

#include <filesystem>
#include <fstream>

#include "platform/system.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetStateFolder(folder.path()); }
  void TearDown() override { SetStateFolder(""); }

  static void SetText(HKEY key, const char* name, const char* text) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1)),
              LONG(ERROR_SUCCESS));
  }
  static std::string ReadText(HKEY root, const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key) != LONG(ERROR_SUCCESS)) return "<no key>";
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != LONG(ERROR_SUCCESS)) return "<no value>";
    return type == REG_SZ ? std::string(buffer) : "<type>";
  }

  testing::TempFolder folder;
};

TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAReloadFromTheFolder) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5\\Dictionaries", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            LONG(ERROR_SUCCESS));
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  SetText(key, "Dict_Dir", "/opt/dicts with space");
  const DWORD count = 0x12345678;
  ASSERT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4), LONG(ERROR_SUCCESS));
  const BYTE binary[] = {0x00, 0x0A, 0x25, 0xFF, 0x20};
  ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, binary, sizeof binary), LONG(ERROR_SUCCESS));
  RegCloseKey(key);
  HKEY machine = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quarro\\Lumaro 5\\Dictionaries", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &machine, nullptr),
            LONG(ERROR_SUCCESS));
  SetText(machine, "Dict_Dir", "machine");
  RegCloseKey(machine);

  SetStateFolder(folder.path());  // forget and read the file again

  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "SOFTWARE\\quarro\\LUMARO 5\\dictionaries", "DICT_DIR"),
            "/opt/dicts with space");
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, "Software\\Quarro\\Lumaro 5\\Dictionaries", "Dict_Dir"), "machine");
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5\\Dictionaries", 0, KEY_READ, &key),
            LONG(ERROR_SUCCESS));
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            LONG(ERROR_SUCCESS));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, count);
  BYTE read[8] = {};
  size = sizeof read;
  EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, read, &size), LONG(ERROR_SUCCESS));
  EXPECT_EQ(type, REG_BINARY);
  ASSERT_EQ(size, sizeof binary);
  EXPECT_EQ(std::memcmp(read, binary, sizeof binary), 0);
  RegCloseKey(key);

  // Another folder is another registry.
  testing::TempFolder other;
  SetStateFolder(other.path());
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5\\Dictionaries", "Dict_Dir"), "<no key>");
}

TEST_F(RegistryTest, QueriesAnswerSizesAndMissingThingsLikeTheSystem) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5\\User", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            LONG(ERROR_SUCCESS));
  // A text written without its NUL is still read back terminated.
  ASSERT_EQ(RegSetValueExA(key, "User_Dir", 0, REG_SZ, reinterpret_cast<const BYTE*>("abcdef"), 6),
            LONG(ERROR_SUCCESS));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "User_Dir", nullptr, nullptr, nullptr, &size), LONG(ERROR_SUCCESS));
  EXPECT_EQ(size, 7u);
  char small[4] = {'x', 'x', 'x', 'x'};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "User_Dir", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            LONG(ERROR_MORE_DATA));
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(RegQueryValueExA(key, "Nothing", nullptr, nullptr, nullptr, &size), LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegDeleteValueA(key, "USER_DIR"), LONG(ERROR_SUCCESS));
  EXPECT_EQ(RegDeleteValueA(key, "User_Dir"), LONG(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &missing), LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(RegCloseKey(key), LONG(ERROR_INVALID_HANDLE));
  // A key with subkeys stays; a leaf goes.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5"), LONG(ERROR_ACCESS_DENIED));
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5\\User"), LONG(ERROR_SUCCESS));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Software\\Quarro\\Lumaro 5\\User", "x"), "<no key>");
}

TEST_F(RegistryTest, TheAccountFileIsPrivateToItsOwner) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quarro\\Pelagon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            LONG(ERROR_SUCCESS));
  SetText(key, "LoginID", "12345");
  SetText(key, "UserPass", "hunter2");
  RegCloseKey(key);
  struct stat info;
  ASSERT_EQ(::stat((folder / "registry").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Nothing but the finished file is left in the folder.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

TEST_F(RegistryTest, AValueThatCannotBeSavedIsNotKept) {
  // A folder in the file's place: the rename over it fails.
  std::filesystem::create_directories(folder / "registry/blocker");
  SetStateFolder(folder.path());
  const BYTE name[] = "bob";
  EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "UserName", 0, REG_SZ, name, sizeof name), LONG(ERROR_WRITE_FAULT));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "UserName", nullptr, nullptr, nullptr, &size),
            LONG(ERROR_FILE_NOT_FOUND));
  size_t leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    leftovers += entry.path().filename() != "registry";
  EXPECT_EQ(leftovers, 0u) << "the temporary file is removed";
}

}  // namespace
}  // namespace platform

#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/system.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

void Touch(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }

std::set<std::string> Find(const std::string& pattern) {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.insert(found.cFileName);
  } while (FindNextFileA(search, &found));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  return names;
}

TEST(FilesTest, FindFirstFileMatchesWildcardsWithoutLetterCase) {
  testing::TempFolder folder;
  for (const char* name : {"lumaro.dic", "USER.DIC", "notes.txt", "a.dic.bak", "noext"}) Touch(folder / name);
  std::filesystem::create_directory(folder / "Sub");
  const std::string base = folder.path() + "\\";
  struct Case {
    const char* pattern;
    std::set<std::string> names;
  };
  const Case cases[] = {
      {"*.dic", {"lumaro.dic", "USER.DIC"}},
      {"*.*", {"lumaro.dic", "USER.DIC", "notes.txt", "a.dic.bak", "noext", "Sub"}},
      {"?????.txt", {"notes.txt"}},
      {"*.dic*", {"lumaro.dic", "USER.DIC", "a.dic.bak"}},
      {"LUMARO.DIC", {"lumaro.dic"}},  // one name, found in any case
      {"sub", {"Sub"}},                // folders are found too
      {"*.none", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(base + c.pattern), c.names) << c.pattern;
  WIN32_FIND_DATAA found;
  EXPECT_EQ(FindFirstFileA((base + "*.none").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  ASSERT_NE(FindFirstFileA((base + "sub").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FilesTest, HandlesReadWriteSeekAndReportErrors) {
  testing::TempFolder folder;
  const std::string path = folder / "TEMPLATE.TXT";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(CreateFileA((folder / "none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
  char buffer[8] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 8, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "789");
  BY_HANDLE_FILE_INFORMATION info{};
  ASSERT_TRUE(GetFileInformationByHandle(file, &info));
  EXPECT_EQ(info.nFileSizeLow, 10u);
  CloseHandle(file);

  // The 16-bit calls: never a handle of 0, HFILE_ERROR on failure.
  const HFILE old = _lopen((folder / "template.txt").c_str(), OF_READ);
  ASSERT_GT(old, 0);
  EXPECT_EQ(_llseek(old, 4, 0), 4);
  EXPECT_EQ(_lread(old, buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "45");
  EXPECT_EQ(_llseek(old, 0, 2), 10);
  EXPECT_EQ(_lclose(old), 0);
  EXPECT_EQ(_lclose(old), HFILE_ERROR);
  EXPECT_EQ(_lopen((folder / "missing").c_str(), OF_READWRITE), HFILE_ERROR);
}

TEST(FilesTest, CurrentFolderAndDrives) {
  testing::TempFolder folder;
  std::filesystem::create_directory(folder / "Dicts");
  Touch(folder / "Dicts/lumaro.dic", "dic");
  char saved[1024];
  ASSERT_GT(GetCurrentDirectoryA(sizeof saved, saved), 0u);

  ASSERT_TRUE(SetCurrentDirectoryA((folder.path() + "\\DICTS").c_str()));
  char current[1024];
  const DWORD length = GetCurrentDirectoryA(sizeof current, current);
  EXPECT_EQ(std::string(current, length), std::filesystem::canonical(folder / "Dicts").string());
  EXPECT_EQ(GetCurrentDirectoryA(2, current), length + 1);  // too small: the size needed
  const HFILE relative = _lopen("LUMARO.DIC", OF_READ);
  EXPECT_GT(relative, 0);
  _lclose(relative);
  EXPECT_FALSE(SetCurrentDirectoryA((folder / "nowhere").c_str()));
  ASSERT_TRUE(SetCurrentDirectoryA(saved));

  SetDrives({{'C', "/", DRIVE_FIXED}, {'E', folder.path(), DRIVE_CDROM}});
  EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 4));
  EXPECT_EQ(GetDriveTypeA("E:\\"), DRIVE_CDROM);
  EXPECT_EQ(GetDriveTypeA("c:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("F:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(HostPathFor("E:\\Dicts\\lumaro.dic"), folder.path() + "/Dicts/lumaro.dic");
  EXPECT_EQ(HostPathFor("F:\\x"), "");
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("e:\\dicts\\*.DIC", &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, "lumaro.dic");
  FindClose(search);
  SetDrives({});
  EXPECT_EQ(GetLogicalDrives(), 1u << 2);
}

TEST(FilesTest, SplitPath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"C:\\Docs\\My.File.psd", "C:", "\\Docs\\", "My.File", ".psd"},
      {"/tmp/a/b", "", "/tmp/a/", "b", ""},
      {"name.txt", "", "", "name", ".txt"},
      {"D:rel\\x.", "D:", "rel\\", "x", "."},
      {"dir.d\\file", "", "dir.d\\", "file", ""},
  };
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, name, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char name[_MAX_FNAME];
  _splitpath("C:\\x\\only.name", nullptr, nullptr, name, nullptr);
  EXPECT_STREQ(name, "only");
}

}  // namespace
}  // namespace platform

// The settings record holds the two paths (512 bytes each at 8 and 744) with
// their location values; the paths come from the first-start search in the
// host's folders, from the file dialog, or from the registry's dictionary
// folders when a saved user dictionary has moved.
#include "dictionary_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/user_data.h"
#include "sdk/byte_order.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {
namespace {

constexpr int32_t kMainPath = 8;
constexpr int32_t kUserLocation = 736;
constexpr int32_t kUserPath = 744;
constexpr int32_t kPathSize = 512;
constexpr int32_t kTextFields[] = {528, 600, 672, 1264, 1336, 1408, 1480, 1552, 1624, 1696};
// Fallback names of the main dictionary in the current folder.
constexpr const char* kMainFallbacks[] = {"pLumaro Dictionary", "pLumaro 5 Dictionary"};
constexpr const char* kUserFallback = "pUser Environment";
constexpr uint32_t kMainType = 0x515A5831;  // 'QZX1'
constexpr uint32_t kUserType = 0x434F4E46;  // 'CONF'

std::vector<uint8_t> gSettings;  // empty: no record
bool gHaveSettings = false;
bool gPreload = false;

char* MainPath() { return reinterpret_cast<char*>(&gSettings[kMainPath]); }
char* UserPath() { return reinterpret_cast<char*>(&gSettings[kUserPath]); }

void SetPath(int32_t offset, const std::string& path) {
  std::memset(&gSettings[size_t(offset)], 0, kPathSize);
  std::strncpy(reinterpret_cast<char*>(&gSettings[size_t(offset)]), path.c_str(), kPathSize - 1);
}

void EmptyPathsAndTexts() {
  gSettings[kMainPath] = 0;
  gSettings[kUserPath] = 0;
  for (int32_t field : kTextFields) gSettings[size_t(field)] = 0;
}

bool FileExists(const std::string& path) {
  platform::WIN32_FIND_DATAA found{};
  platform::HANDLE search = platform::FindFirstFileA(path.c_str(), &found);
  if (search == platform::INVALID_HANDLE_VALUE) return false;
  platform::FindClose(search);
  return true;
}

// The user's word list is named for the account the program runs as; a name
// that would reach another folder (a separator, a drive, a dot name) is
// refused for the plain one.
std::string UserFileName() {
  const std::string name = platform::EffectiveUserName();
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) {
    return "User.DIC";
  }
  return name + ".DIC";
}

int32_t CopyProgress(uint32_t, uint32_t, void*) { return 0; }

// Copies the 260 bytes of each path into a new record and saves it.
void MakeRecord(const std::string& main, const std::string& user) {
  gSettings.assign(kSettingsSize, 0);
  gHaveSettings = true;
  SetPath(kMainPath, main.substr(0, 259));
  SetPath(kUserPath, user.substr(0, 259));
  SaveDictionarySettings();
}

// Asks for a file of `type`; its path, or empty when cancelled.
std::string ChooseDictionaryFile(uint32_t type, const char* prompt) {
  FileSystemService* files = Services().fileSystem;
  if (files == nullptr) return {};
  FileDialogRequest request{};
  request.fileTypes[0] = type;
  request.prompt = prompt;
  FileSpec chosen = 0;
  if (files->SaveFileDialog(&request, &chosen) != 0) return {};
  char path[kPathSize] = {};
  files->GetFileSpecPath(chosen, path, sizeof path);
  files->DisposeFileSpec(chosen);
  return path;
}

std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string RegistryFolder(const char* key, const char* value) {
  platform::HKEY opened = nullptr;
  if (platform::RegOpenKeyExA(platform::HKEY_CURRENT_USER, key, 0, platform::KEY_QUERY_VALUE, &opened) != 0) return {};
  char folder[kPathSize] = {};
  platform::DWORD size = sizeof folder - 1;
  platform::DWORD type = 0;
  const bool read =
      platform::RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<platform::LPBYTE>(folder), &size) == 0;
  platform::RegCloseKey(opened);
  return read && type == platform::REG_SZ ? std::string(folder) : std::string();
}

// A user dictionary in a folder named like the path's file name, under the
// registry's dictionary folders: the first "*.dic" file found there is the
// one opened (not the folder itself).
std::string LocateUserDictionary(const std::string& path) {
  const std::string name = FileNamePart(path);
  const std::pair<const char*, const char*> places[] = {
      {"Software\\Quarro\\Lumaro 5\\Dictionaries", "Dict_Dir"},
      {"Software\\Quarro\\Lumaro 5\\User", "User_Dir"},
  };
  for (const auto& [key, value] : places) {
    const std::string folder = RegistryFolder(key, value);
    if (folder.empty()) continue;
    const std::string inside = folder + "\\" + name;
    platform::WIN32_FIND_DATAA found{};
    platform::HANDLE search = platform::FindFirstFileA((inside + "\\*.dic").c_str(), &found);
    if (search == platform::INVALID_HANDLE_VALUE) continue;
    platform::FindClose(search);
    return inside + "\\" + found.cFileName;
  }
  return {};
}

int16_t OpenUserDictionary(const std::string& path) {
  lexiconkit::SpellDictionaries& engine = Engine();
  int16_t result = engine.OpenUser(path.c_str());
  if (result == -1) {
    const std::string located = LocateUserDictionary("User");
    if (!located.empty()) {
      result = engine.OpenUser(located.c_str());
      if (result == 0) {
        SetPath(kUserPath, located);
        SaveDictionarySettings();
      }
    }
  }
  if (result < -1) {
    ShowSpellerAlert(("The user dictionary \"" + path + "\" is cut short or damaged.").c_str());
  }
  // A damaged list is left out for this run; the file is kept as it is.
  if (result == -3) return 0;
  return result;
}

int16_t OpenMainDictionary(const std::string& path, bool readWrite, bool report) {
  if (path.empty()) return -1;
  const int32_t result = Engine().OpenMain(path.c_str(), readWrite);
  // A file that is there but is not a dictionary is named; a missing one is
  // looked for elsewhere without a word.
  if (result != 0 && report && FileExists(path)) {
    ShowSpellerAlert(("The dictionary \"" + path + "\" is damaged or is not a dictionary.").c_str());
  }
  return int16_t(result);
}

// Copies `from` to `to` through the host's file road; true when `to` is there.
bool CopyDictionaryFile(const std::string& from, const std::string& to) {
  FileSystemService* files = Services().fileSystem;
  if (files == nullptr) return false;
  FileSpec source = 0;
  FileSpec destination = 0;
  if (files->NewFileSpec(&source) != 0) return false;
  if (files->NewFileSpec(&destination) == 0) {
    files->SetFileSpecPath(source, from.c_str());
    files->SetFileSpecPath(destination, to.c_str());
    files->CopyFile(source, destination, &CopyProgress, nullptr);
    files->DisposeFileSpec(destination);
  }
  files->DisposeFileSpec(source);
  return FileExists(to);
}

}  // namespace

void SetPreloadWordData(bool preload) { gPreload = preload; }

void SaveDictionarySettings() {
  if (gHaveSettings) WriteSpellerPrefBlock(kSpellerCode, kSettingsBlock, gSettings.data(), kSettingsSize);
}

void FreeDictionarySettings() {
  gSettings.clear();
  gHaveSettings = false;
}

// The user's word list lives in the user's data folder. A list an earlier
// release kept beside the program is copied there the first time (and left
// where it was); without either, the template starts a new one.
int16_t LocateDefaultDictionaries() {
  const std::string userName = UserFileName();
  char host[260] = {};
  if (Host().GetHostFolderPath(host, sizeof host) != 0) return -1;
  const std::string main = std::string(host) + "\\lumaro.dic";
  if (!FileExists(main)) return 0;
  const std::string folder = platform::TakeUserDataFolder();
  if (folder.empty()) return 0;
  const std::string user = folder + "/" + userName;
  if (FileExists(user)) {
    MakeRecord(main, user);
    return 0;
  }
  char application[260] = {};
  if (Host().GetApplicationFolder(application, sizeof application) != 0) {
    const std::string old = std::string(application) + "\\" + userName;
    if (FileExists(old)) {
      if (CopyDictionaryFile(old, user)) MakeRecord(main, user);
      return 0;
    }
  }
  const std::string templatePath = std::string(host) + "\\words.dic";
  if (FileExists(templatePath) && CopyDictionaryFile(templatePath, user)) MakeRecord(main, user);
  return 0;
}

int16_t OpenDictionaries(int16_t askFirst, int16_t mainReadWrite, int16_t, int16_t openUser) {
  lexiconkit::SpellDictionaries& engine = Engine();
  engine.Close();
  const bool readWrite = mainReadWrite != 0;
  if (!gHaveSettings) {
    if (void* saved = SpellerPrefBlockData(kSpellerCode, kSettingsBlock)) {
      const int32_t size = Host().GetPrefBlockSize(ReadSpellerPrefBlock(kSpellerCode, kSettingsBlock));
      gSettings.assign(static_cast<uint8_t*>(saved), static_cast<uint8_t*>(saved) + (size > 0 ? size : 0));
      gHaveSettings = true;
    } else if (LocateDefaultDictionaries() == -1) {
      return -1;
    }
  }
  const bool alt = Host().IsAltKeyDown() != 0;
  if (alt || askFirst != 0) {
    askFirst = 1;
    if (!gHaveSettings) {
      gSettings.assign(kSettingsSize, 0);
      gHaveSettings = true;
    }
  } else if (!gHaveSettings) {
    return -10;
  }
  if (gSettings.size() != size_t(kSettingsSize)) gSettings.assign(kSettingsSize, 0);
  if (askFirst != 0) EmptyPathsAndTexts();

  bool mainOpen = false;
  if (askFirst == 0) {
    mainOpen = OpenMainDictionary(MainPath(), readWrite, true) == 0;
    for (const char* fallback : kMainFallbacks) {
      if (mainOpen) break;
      mainOpen = OpenMainDictionary(fallback, readWrite, false) == 0;
    }
  }
  for (;;) {
    if (!mainOpen) {
      const std::string chosen = ChooseDictionaryFile(kMainType, "Select a Spell Checking Dictionary");
      if (chosen.empty()) {
        engine.Close();
        gSettings[kMainPath] = 0;
        DeleteSpellerPrefBlock(kSpellerCode, kSettingsBlock);
        return 1;
      }
      const int16_t opened = OpenMainDictionary(chosen, readWrite, true);
      if (opened != 0) {
        engine.Close();
        return opened;
      }
      SetPath(kMainPath, chosen);
      SaveDictionarySettings();
      mainOpen = true;
    }
    if (openUser == 0) {
      engine.UseEmptyUserList();
      break;
    }
    if (askFirst == 0) {
      if (OpenUserDictionary(UserPath()) == 0 || OpenUserDictionary(kUserFallback) == 0) break;
    }
    // Ask for the user dictionary until one fits; cancelling asks for the
    // main dictionary again.
    int16_t user = 1;
    while (user > 0) {
      gSettings[kUserPath] = 0;
      const std::string chosen = ChooseDictionaryFile(kUserType, "Select your User Dictionary");
      if (chosen.empty()) break;
      user = OpenUserDictionary(chosen);
      if (user == 0) {
        StoreLE32(&gSettings[kUserLocation], 0);
        SetPath(kUserPath, chosen);
        SaveDictionarySettings();
      } else if (user < 0) {
        engine.Close();
        return user;
      }
    }
    if (user == 0) break;
    mainOpen = false;
    askFirst = 1;
  }
  const bool control = Host().IsControlKeyDown() != 0;
  if (gPreload && !control) engine.PreloadWordData();
  return 0;
}

int16_t CloseDictionaries(int16_t saveUserWords, int16_t writeUserHeader) {
  lexiconkit::SpellDictionaries& engine = Engine();
  if (!engine.mainOpen()) return -1;
  if (saveUserWords != 0 && engine.userOpen() && (engine.userListChanged() || engine.header().keepRemembered() != 0)) {
    if (engine.SaveUserWords() != 0) ShowSpellerAlert("Error saving user words to disk");
  }
  if (writeUserHeader != 0) engine.WriteUserHeader();
  engine.Close();
  return 0;
}

}  // namespace lm::speller

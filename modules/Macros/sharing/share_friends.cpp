#include "sharing/share_friends.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/files.h"
#include "platform/ini.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_link.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr const char* kSection = "FriendList";
constexpr const char* kCount = "NumFriends";
// The profile keys of a friend's values, and the record field each fills.
struct FriendKey {
  const char* key;
  int32_t field;  // from 0
};
constexpr FriendKey kKeys[] = {
    {"FriendIDs", 0}, {"FriendNick", 2}, {"FriendName", 1}, {"FriendCompany", 3}, {"FriendEmail", 4},
};

std::string FriendsFile() {
  char path[2000] = {};
  GetFriendsFilePath(path, sizeof path);
  return path;
}

std::string Key(const char* name, int32_t index) { return std::string(name) + std::to_string(index); }

std::optional<std::string> ReadValue(const std::string& file, const std::string& key, size_t size = 256) {
  // A marker no value holds tells a missing key from an empty one.
  static constexpr char kMissing[] = "\x01missing";
  std::string text(size, '\0');
  platform::GetPrivateProfileStringA(kSection, key.c_str(), kMissing, text.data(), platform::DWORD(size), file.c_str());
  text.resize(strnlen(text.data(), size));
  if (text == kMissing) return std::nullopt;
  return text;
}

// The friends the file really lists: "NumFriends", but no further than the
// first friend whose id is missing.
int32_t ListedCount(const std::string& file) {
  const int32_t stated =
      int32_t(std::min<platform::UINT>(platform::GetPrivateProfileIntA(kSection, kCount, 0, file.c_str()), 1u << 30));
  int32_t count = 0;
  while (count < stated && ReadValue(file, Key("FriendIds", count + 1), 20)) ++count;
  return count;
}

// Edits of the profile file go to a copy beside it that then replaces it,
// so a failed edit leaves the file as it was.
class ProfileEdit {
 public:
  explicit ProfileEdit(const std::string& file) : native_(platform::HostPathFor(file.c_str())) {
    if (native_.empty()) return;
    // The user's data folder, made for the user alone when it is not there.
    mkdir(std::filesystem::path(native_).parent_path().c_str(), 0700);
    temporary_ = native_ + ".XXXXXX";
    const int fd = mkostemp(temporary_.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      temporary_.clear();
      return;
    }
    // The file as it is, copied through the descriptor that made the copy.
    std::ifstream in(native_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok_ = !in.bad();
    for (size_t done = 0; ok_ && done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      ok_ = n > 0 || (n < 0 && errno == EINTR);
      if (n > 0) done += size_t(n);
    }
    ok_ = ::close(fd) == 0 && ok_;
  }
  ~ProfileEdit() {
    if (!temporary_.empty()) std::remove(temporary_.c_str());
  }
  bool Write(const std::string& key, const std::string& value) {
    ok_ = ok_ && platform::WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), temporary_.c_str()) != 0;
    return ok_;
  }
  bool Commit() {
    if (!ok_ || std::rename(temporary_.c_str(), native_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
  }

 private:
  std::string native_;
  std::string temporary_;
  bool ok_ = false;
};

}  // namespace

std::vector<UserRecord> LoadFriendList() {
  const std::string file = FriendsFile();
  const int32_t count = ListedCount(file);
  std::vector<UserRecord> records(static_cast<size_t>(count));
  for (int32_t i = 1; i <= count; ++i) {
    for (const FriendKey& key : kKeys) {
      const std::string name = key.field == 0 ? Key("FriendIds", i) : Key(key.key, i);
      const std::string value = ReadValue(file, name).value_or("");
      SetText(records[size_t(i - 1)].fields[key.field], value);
    }
  }
  return records;
}

int32_t FindFriendIndex(const std::string& userId) {
  const std::string file = FriendsFile();
  const int32_t count = ListedCount(file);
  for (int32_t i = 1; i <= count; ++i) {
    if (ReadValue(file, Key("FriendIDs", i), 20).value_or("") == userId) return i;
  }
  return 0;
}

bool AddFriend(const UserRecord& record) {
  const std::string file = FriendsFile();
  const int32_t n = ListedCount(file) + 1;
  ProfileEdit edit(file);
  edit.Write(kCount, std::to_string(n));
  for (const FriendKey& key : kKeys) edit.Write(Key(key.key, n), FieldString(record.fields[key.field]));
  return edit.Commit();
}

void RemoveFriend(const std::string& userId) {
  if (std::optional<Credentials> account = ReadCredentials(100)) {
    WsRemoveFriend(nullptr, nullptr, FieldString(ModuleGlobals()->share.serverName), account->loginId,
                   std::string(account->password.view()), userId);
  }
  const std::string file = FriendsFile();
  const int32_t n = ListedCount(file);
  const int32_t k = FindFriendIndex(userId);
  if (k == 0) return;
  ProfileEdit edit(file);
  if (k < n) {
    for (const FriendKey& key : kKeys) {
      const std::string name = key.field == 0 ? "FriendIds" : key.key;
      edit.Write(Key(name.c_str(), k), ReadValue(file, Key(name.c_str(), n)).value_or(""));
    }
  }
  edit.Write(kCount, std::to_string(n - 1));
  edit.Commit();
}

int32_t AddFriendById(const std::string& userId) {
  MemBlock found = nullptr;
  int32_t count = 0;
  const int32_t status = WsFindFriend(&found, &count, FieldString(ModuleGlobals()->share.serverName), userId);
  if (status == 0 && count == 1 && found != nullptr) AddFriend(*static_cast<const UserRecord*>(found));
  if (found != nullptr) Host().FreeMemBlock(found);
  return status;
}

void SendFriendsToServer() {
  const std::vector<UserRecord> friends = LoadFriendList();
  if (friends.empty()) return;
  std::string ids;
  for (const UserRecord& record : friends) ids += FieldString(record.fields[0]) + ";";
  const sharelink::StringPair pair{sharelink::ShareText(ids), sharelink::ShareText(";")};
  CallShareServer([&](sharelink::ServerStatus* s) { return ShareServer()->SrvSetFriends(pair, s); });
}

}  // namespace lm::macros

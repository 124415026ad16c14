#include "sharing/share_web.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "macros_ids.h"
#include "platform/web_requests.h"
#include "sharing/share_request.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr const char* kAgent = "LumaroCommunity";
constexpr const char* kColumns[kUserFields] = {"colUid", "colUserName", "colNickName", "colCompany", "colMail",
                                               "colSex", "colAddress",  "colCity",     "colState",   "colCountry",
                                               "colZip", "colPhone",    "colCell",     "colOnline",  "colLastSeen"};
// The longest value a line holds.
constexpr size_t kLongestValue = kUserFieldSize - 1;
// The two- and three-value bodies must stay below this.
constexpr size_t kValuesBuffer = 768;
constexpr size_t kRegisterBuffer = 8192;

WebPoster gPoster;

std::optional<std::string> PlatformPost(const std::string& host, const std::string& path, const std::string& body) {
  const std::optional<platform::WebAddress> address = platform::ParseWebServer(host);
  if (!address) return std::nullopt;
  platform::WebAnswer answer = WatchedWebRequest(*address, path, &body, kAgent);
  if (!answer.arrived || answer.body.empty()) return std::nullopt;
  return std::move(answer.body);
}

// The answer's lines: the text between newlines; a last one that ends at the
// end of the answer counts too.
std::vector<std::string_view> Lines(std::string_view answer) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < answer.size()) {
    const size_t end = answer.find('\n', at);
    if (end == std::string_view::npos) {
      lines.push_back(answer.substr(at));
      break;
    }
    lines.push_back(answer.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

int32_t ListRequest(MemBlock* block, int32_t* count, const std::string& verb, const std::string& server,
                    const std::string& body) {
  if (block != nullptr) *block = nullptr;
  if (count != nullptr) *count = 0;
  const std::optional<std::string> answer =
      WebServiceRequest(std::string("/Tarnwell/Websrv.dll?") + verb, server, body);
  if (!answer || answer->empty()) return kWebMalformed;
  return ParseUserList(block, count, *answer);
}

// Values each followed by "\n"; none when together they do not fit the buffer.
std::optional<std::string> ValuesBody(std::initializer_list<const std::string*> values) {
  std::string body;
  for (const std::string* value : values) body += *value + "\n";
  if (body.size() >= kValuesBuffer) return std::nullopt;
  return body;
}

int32_t ValuesRequest(MemBlock* block, int32_t* count, const char* verb, const std::string& server,
                      std::initializer_list<const std::string*> values) {
  const std::optional<std::string> body = ValuesBody(values);
  if (!body) {
    if (block != nullptr) *block = nullptr;
    if (count != nullptr) *count = 0;
    return kWebMalformed;
  }
  return ListRequest(block, count, verb, server, *body);
}

template <size_t N>
std::string Field(const char (&text)[N]) {
  return std::string(text, strnlen(text, N));
}

}  // namespace

int32_t FindUserColumn(std::string_view name) {
  for (int32_t i = 0; i < kUserFields; ++i) {
    if (name.size() == std::strlen(kColumns[i]) && strncasecmp(name.data(), kColumns[i], name.size()) == 0)
      return i + 1;
  }
  return -1;
}

int32_t ParseUserList(MemBlock* block, int32_t* count, std::string_view answer) {
  const std::vector<std::string_view> lines = Lines(answer);
  if (lines.empty() || lines[0].empty() || lines[0].size() > kLongestValue) return kWebMalformed;
  int32_t status = 0;
  for (const char c : lines[0]) {
    if (c < '0' || c > '9') return kWebMalformed;
    status = std::min(status * 10 + (c - '0'), 1000000000);
  }
  if (status != 0 || block == nullptr || count == nullptr) return status;
  *block = nullptr;
  *count = 0;
  // The header: column names split at ",", empty ones passed over, at most 15.
  std::vector<int32_t> columns;
  const std::string_view header = lines.size() > 1 ? lines[1] : std::string_view();
  size_t at = 0;
  while (at <= header.size() && columns.size() < size_t(kUserFields)) {
    const size_t end = std::min(header.find(',', at), header.size());
    const std::string_view name = header.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    const int32_t column = FindUserColumn(name);
    if (column < 0) return kWebNoRecords;
    columns.push_back(column);
  }
  if (columns.empty()) return kWebNoRecords;
  std::vector<UserRecord> records;
  for (size_t first = 2; first + columns.size() <= lines.size(); first += columns.size()) {
    UserRecord record{};
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string_view value = lines[first + i];
      // A value that does not fit its field ends the answer: nothing of it is taken.
      if (value.size() > kLongestValue) return kWebNoRecords;
      std::memcpy(record.fields[columns[i] - 1], value.data(), value.size());
    }
    records.push_back(record);
  }
  if (records.empty()) return kWebNoRecords;
  MemBlock made = Host().AllocMemBlock(uint32_t(records.size() * sizeof(UserRecord)), kZeroFilledBlock);
  if (made == nullptr) return kWebNoRecords;
  std::memcpy(made, records.data(), records.size() * sizeof(UserRecord));
  *block = made;
  *count = int32_t(records.size());
  return 0;
}

std::optional<std::string> LocatedHost(std::string_view answer) {
  const size_t ip = answer.find("IP:");
  if (ip == std::string_view::npos) return std::nullopt;
  const size_t end = answer.find('\n', ip);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view host = answer.substr(ip + 3, end - ip - 3);
  while (!host.empty() && (host.back() == ' ' || host.back() == '\t' || host.back() == '\r')) host.remove_suffix(1);
  return std::string(host);
}

void SetWebPoster(WebPoster poster) { gPoster = std::move(poster); }

std::optional<std::string> HttpPost(const std::string& path, const std::string& host, const std::string& body) {
  return gPoster ? gPoster(host, path, body) : PlatformPost(host, path, body);
}

std::optional<std::string> WebServiceRequest(const std::string& path, const std::string& server,
                                             const std::string& body) {
  std::string host = server;
  if (const std::optional<std::string> located = HttpPost("/Tarnwell/Websrv.dll?server", server, "")) {
    if (std::optional<std::string> named = LocatedHost(*located)) host = std::move(*named);
  }
  return HttpPost(path, host, body);
}

bool WsRegister(const RegistrationRecord& record, const std::string& server, char* out, size_t size) {
  std::string body =
      "colUserName,colPwd,colNickName,colCompany,colMail,colSex,colAddress,colCity,colState,colCountry,colZip,"
      "colPhone,colCell\n";
  for (const std::string& value :
       {Field(record.userName), Field(record.password), Field(record.nickName), Field(record.company),
        Field(record.mail), Field(record.sex), Field(record.address), Field(record.city), Field(record.state),
        Field(record.country), Field(record.zip), Field(record.phone), Field(record.cell)})
    body += value + "\n";
  if (body.size() >= kRegisterBuffer) return false;
  const std::optional<std::string> answer = WebServiceRequest("/Tarnwell/Websrv.dll?register", server, body);
  if (!answer || answer->empty() || size == 0 || out == nullptr) return false;
  const size_t kept = std::min(answer->size(), size - 1);
  std::memset(out, 0, size);
  std::memcpy(out, answer->data(), kept);
  return true;
}

int32_t WsFindUser(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                   const std::string& password) {
  return ValuesRequest(block, count, "finduser", server, {&loginId, &password});
}
int32_t WsFindFriend(MemBlock* block, int32_t* count, const std::string& server, const std::string& query) {
  return ListRequest(block, count, "findfriend", server, query);
}
int32_t WsBanUser(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                  const std::string& password, const std::string& user) {
  return ValuesRequest(block, count, "banuser", server, {&loginId, &password, &user});
}
int32_t WsUnbanUser(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                    const std::string& password, const std::string& user) {
  return ValuesRequest(block, count, "unbanuser", server, {&loginId, &password, &user});
}
int32_t WsBanList(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                  const std::string& password) {
  return ValuesRequest(block, count, "banlist", server, {&loginId, &password});
}
std::optional<std::string> WsBanListAnswer(const std::string& server, const std::string& loginId,
                                           const std::string& password) {
  const std::optional<std::string> body = ValuesBody({&loginId, &password});
  if (!body) return std::nullopt;
  return WebServiceRequest("/Tarnwell/Websrv.dll?banlist", server, *body);
}
int32_t WsAddFriend(MemBlock* block, int32_t* count, const std::string& server, const std::string& a,
                    const std::string& b, const std::string& c) {
  return ValuesRequest(block, count, "addfriend", server, {&a, &b, &c});
}
int32_t WsRemoveFriend(MemBlock* block, int32_t* count, const std::string& server, const std::string& a,
                       const std::string& b, const std::string& c) {
  return ValuesRequest(block, count, "remfriend", server, {&a, &b, &c});
}

}  // namespace lm::macros

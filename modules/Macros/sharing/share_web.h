// The sharing service's web front-end: one POST a request, its verb in the
// query, after a locator request that names the host to ask; the answers are
// a status line, a column header line and one value a line, read into
// fixed-size user records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int32_t kUserFields = 15;
inline constexpr size_t kUserFieldSize = 256;
struct UserRecord {
  char fields[kUserFields][kUserFieldSize];  // zero-terminated, zero-filled; in the column table's order
};
static_assert(sizeof(UserRecord) == 3840);

// Web-service statuses as the client sees them.
inline constexpr int32_t kWebMalformed = 7;    // empty answer, or a first line not all digits
inline constexpr int32_t kWebNoRecords = 201;  // an unknown column, or no complete record

struct RegistrationRecord {
  char userName[64];
  char password[20];
  char nickName[20];
  char company[64];
  char mail[64];
  char sex[2];
  char address[64];
  char city[20];
  char state[20];
  char country[20];
  char zip[20];
  char phone[20];
  char cell[20];
};

// The column (1 to 15) a header name selects, in any letter case; -1 for none.
int32_t FindUserColumn(std::string_view name);
// The status of an answer and, when it is 0 and both places are given, its
// records in a new host block (count = size / 3840; the caller frees it).
int32_t ParseUserList(MemBlock* block, int32_t* count, std::string_view answer);
// The host a locator answer names ("IP:" up to the end of its line, blanks
// and "\r" at the end dropped); none when it names none.
std::optional<std::string> LocatedHost(std::string_view answer);

// How an answer is fetched: (host, path, body) -> the answer, none when none
// of at least one byte arrived. The platform's web requests unless a test
// gives another.
using WebPoster = std::function<std::optional<std::string>(const std::string&, const std::string&, const std::string&)>;
void SetWebPoster(WebPoster poster);
// One POST; none when no answer came.
std::optional<std::string> HttpPost(const std::string& path, const std::string& host, const std::string& body);
// The locator step, then the request to the host it named (the configured
// server when the locator did not answer or named none). A named host that
// cannot be reached safely fails the request: nothing goes elsewhere.
std::optional<std::string> WebServiceRequest(const std::string& path, const std::string& server,
                                             const std::string& body);

// The service's verbs. The list requests answer ParseUserList's status (7
// when no answer came); block and count may be none.
bool WsRegister(const RegistrationRecord& record, const std::string& server, char* out, size_t size);
int32_t WsFindUser(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                   const std::string& password);
int32_t WsFindFriend(MemBlock* block, int32_t* count, const std::string& server, const std::string& query);
int32_t WsBanUser(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                  const std::string& password, const std::string& user);
int32_t WsUnbanUser(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                    const std::string& password, const std::string& user);
int32_t WsBanList(MemBlock* block, int32_t* count, const std::string& server, const std::string& loginId,
                  const std::string& password);
// The banlist request's answer as it came, none when none came or the
// values do not fit: for a caller that parses it (ParseUserList) elsewhere.
std::optional<std::string> WsBanListAnswer(const std::string& server, const std::string& loginId,
                                           const std::string& password);
int32_t WsAddFriend(MemBlock* block, int32_t* count, const std::string& server, const std::string& a,
                    const std::string& b, const std::string& c);
int32_t WsRemoveFriend(MemBlock* block, int32_t* count, const std::string& server, const std::string& a,
                       const std::string& b, const std::string& c);

}  // namespace lm::macros

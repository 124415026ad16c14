// An in-process sharing server for unit tests: it answers every procedure
// with scripted statuses, hands out queued notifications, and records what
// each call was given. Records it hands back are allocated with RpcAlloc, as
// the loopback client's are, so takers free them the same way.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sharelink/share_server.h"

namespace sharelink {

// One call as the server saw it: the procedure and its in-parameters by name,
// numbers in decimal and texts as they came.
using RecordFields = std::vector<std::pair<std::string, std::string>>;
struct RecordedRequest {
  std::string procedure;
  RecordFields fields;
  bool operator==(const RecordedRequest&) const = default;
};

// The fields of a record passed in, as RecordedRequest holds them.
template <typename Record>
RecordFields DescribeRecord(const Record& record) {
  struct Describer {
    RecordFields fields;
    void Int32(const char* name, int32_t value) { fields.emplace_back(name, std::to_string(value)); }
    void Int64(const char* name, int64_t value) { fields.emplace_back(name, std::to_string(value)); }
    void Text(const char* name, const ShareString& text) { fields.emplace_back(name, std::string(View(text))); }
  } describer;
  VisitRecord(record, describer);
  return std::move(describer.fields);
}

// A deep copy: texts and blocks of the payload allocated anew with RpcAlloc.
Notification CopyNotification(const Notification& notification);

class FakeShareServer final : public IShareServer {
 public:
  FakeShareServer();
  ~FakeShareServer() override;

  // A server that is not running answers every call as no server would.
  void SetRunning(bool running);
  // The statuses the next calls of `procedure` answer, one a call; 0 after.
  void ScriptStatuses(Procedure procedure, std::vector<ServerStatus> statuses);
  // Queues a copy for SrvGetNotification. One of a kind without a payload arm
  // makes that call fail as a broken reply would.
  void QueueNotification(const Notification& notification);
  void SetProcessId(int32_t processId);
  void SetEventName(std::string name);
  void SetIds(std::vector<int64_t> ids);
  std::vector<RecordedRequest> Requests() const;

  bool IsServerRunning() override;
  RpcStatus SrvProbe(ServerStatus value) override;
  RpcStatus SrvConnect(const BasicConnectSettings& settings, ServerInfo* info, ServerStatus* status) override;
  RpcStatus SrvShutdown(ServerStatus* status) override;
  RpcStatus SrvGetServerInfo(ServerInfo* info, ServerStatus* status) override;
  RpcStatus SrvGetIdList(IdList* list, ServerStatus* status) override;
  RpcStatus SrvMakeFolderPublic(const StringPair& folder, ServerStatus* status) override;
  RpcStatus SrvMakeFolderPrivate(const StringPair& folder, ServerStatus* status) override;
  RpcStatus SrvDownloadFile(const ItemRequest& request, ServerStatus* status) override;
  RpcStatus SrvSetFriends(const StringPair& friends, ServerStatus* status) override;
  RpcStatus SrvBrowseUser(const EntryRef& folder, ServerStatus* status) override;
  RpcStatus SrvSearchV1(const SearchQuery& query, ServerStatus* status) override;
  RpcStatus SrvSearch(const SearchRequest& request, ServerStatus* status) override;
  RpcStatus SrvDownloadFound(const FriendFileRequest& request, ServerStatus* status) override;
  RpcStatus SrvBrowseFolder(const FolderRequest& request, ServerStatus* status) override;
  RpcStatus SrvCancelDownload(const JobRef& job, ServerStatus* status) override;
  RpcStatus SrvCancelUpload(const JobRef& job, ServerStatus* status) override;
  RpcStatus SrvSendChat(const ItemRequest& line, ServerStatus* status) override;
  RpcStatus SrvGetNotification(int32_t waitMs, Notification* notification, ServerStatus* status) override;
  RpcStatus SrvConnect2(const ConnectSettings& settings, ServerInfo* info, ServerStatus* status) override;
  // Set while a notification is queued.
  std::shared_ptr<platform::ManualResetEvent> OpenNotificationEvent(const ShareString& name) override;

 private:
  // Records the call and answers its scripted status; false (status 5) while
  // the server is not running.
  bool Answer(Procedure procedure, RecordFields fields, ServerStatus* status);
  template <typename Record>
  RpcStatus Take(Procedure procedure, const Record& record, ServerStatus* status);
  RpcStatus Info(Procedure procedure, RecordFields fields, ServerInfo* info, ServerStatus* status);

  mutable std::mutex mutex_;
  bool running_ = true;
  int32_t processId_;
  std::string eventName_ = "exr9e.notify";
  std::vector<int64_t> ids_;
  std::map<Procedure, std::deque<ServerStatus>> statuses_;
  std::deque<Notification> queue_;
  std::vector<RecordedRequest> requests_;
  std::shared_ptr<platform::ManualResetEvent> queued_;
};

}  // namespace sharelink

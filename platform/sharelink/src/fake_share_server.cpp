// The in-process sharing server of the unit tests.
#include "sharelink/fake_share_server.h"

#include <unistd.h>

#include <cstring>

namespace sharelink {
namespace {

ShareString CopyText(std::string_view text) {
  auto* characters = static_cast<char*>(RpcAlloc(text.size() + 1));
  std::memcpy(characters, text.data(), text.size());
  characters[text.size()] = '\0';
  return {uint32_t(text.size()), uint32_t(text.size()), characters};
}

struct PayloadCopier {
  void Int32(const char*, int32_t&) {}
  void Int64(const char*, int64_t&) {}
  void Text(const char*, ShareString& text) { text = CopyText(View(text)); }
  void Bytes(const char*, ShareBytes& bytes) {
    uint8_t* data = nullptr;
    if (bytes.count > 0) {
      data = static_cast<uint8_t*>(RpcAlloc(bytes.count));
      std::memcpy(data, bytes.data, bytes.count);
    }
    bytes.data = data;
  }
};

}  // namespace

Notification CopyNotification(const Notification& notification) {
  Notification copy = notification;
  VisitPayload(copy.kind, copy.payload, PayloadCopier{});
  return copy;
}

FakeShareServer::FakeShareServer()
    : processId_(int32_t(::getpid())), ids_{1, 2, 3}, queued_(std::make_shared<platform::ManualResetEvent>()) {}

FakeShareServer::~FakeShareServer() {
  for (Notification& notification : queue_) FreeNotification(notification);
}

void FakeShareServer::SetRunning(bool running) {
  std::lock_guard lock(mutex_);
  running_ = running;
}

void FakeShareServer::ScriptStatuses(Procedure procedure, std::vector<ServerStatus> statuses) {
  std::lock_guard lock(mutex_);
  statuses_[procedure].assign(statuses.begin(), statuses.end());
}

void FakeShareServer::QueueNotification(const Notification& notification) {
  std::lock_guard lock(mutex_);
  queue_.push_back(CopyNotification(notification));
  queued_->Set();
}

void FakeShareServer::SetProcessId(int32_t processId) {
  std::lock_guard lock(mutex_);
  processId_ = processId;
}

void FakeShareServer::SetEventName(std::string name) {
  std::lock_guard lock(mutex_);
  eventName_ = std::move(name);
}

void FakeShareServer::SetIds(std::vector<int64_t> ids) {
  std::lock_guard lock(mutex_);
  ids_ = std::move(ids);
}

std::vector<RecordedRequest> FakeShareServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool FakeShareServer::IsServerRunning() {
  std::lock_guard lock(mutex_);
  return running_;
}

bool FakeShareServer::Answer(Procedure procedure, RecordFields fields, ServerStatus* status) {
  if (status) *status = kStatusNoAnswer;
  if (!running_) return false;
  requests_.push_back({ProcedureName(procedure), std::move(fields)});
  ServerStatus answer = kStatusOk;
  if (auto& script = statuses_[procedure]; !script.empty()) {
    answer = script.front();
    script.pop_front();
  }
  if (status) *status = answer;
  if (procedure == Procedure::kSrvShutdown && answer == kStatusOk) running_ = false;
  return true;
}

template <typename Record>
RpcStatus FakeShareServer::Take(Procedure procedure, const Record& record, ServerStatus* status) {
  std::lock_guard lock(mutex_);
  return Answer(procedure, DescribeRecord(record), status) ? RpcStatus::kOk : RpcStatus::kServerUnavailable;
}

RpcStatus FakeShareServer::Info(Procedure procedure, RecordFields fields, ServerInfo* info, ServerStatus* status) {
  if (info) *info = {};
  std::lock_guard lock(mutex_);
  if (!Answer(procedure, std::move(fields), status)) return RpcStatus::kServerUnavailable;
  if (info) *info = {processId_, CopyText(eventName_)};
  return RpcStatus::kOk;
}

RpcStatus FakeShareServer::SrvProbe(ServerStatus value) {
  std::lock_guard lock(mutex_);
  return Answer(Procedure::kSrvProbe, {{"value", std::to_string(value)}}, nullptr) ? RpcStatus::kOk
                                                                                   : RpcStatus::kServerUnavailable;
}

RpcStatus FakeShareServer::SrvConnect(const BasicConnectSettings& settings, ServerInfo* info, ServerStatus* status) {
  return Info(Procedure::kSrvConnect, DescribeRecord(settings), info, status);
}

RpcStatus FakeShareServer::SrvShutdown(ServerStatus* status) {
  std::lock_guard lock(mutex_);
  return Answer(Procedure::kSrvShutdown, {}, status) ? RpcStatus::kOk : RpcStatus::kServerUnavailable;
}

RpcStatus FakeShareServer::SrvGetServerInfo(ServerInfo* info, ServerStatus* status) {
  return Info(Procedure::kSrvGetServerInfo, {}, info, status);
}

RpcStatus FakeShareServer::SrvGetIdList(IdList* list, ServerStatus* status) {
  if (list) *list = {};
  std::lock_guard lock(mutex_);
  if (!Answer(Procedure::kSrvGetIdList, {}, status)) return RpcStatus::kServerUnavailable;
  if (list && !ids_.empty()) {
    auto* ids = static_cast<int64_t*>(RpcAlloc(ids_.size() * sizeof(int64_t)));
    std::memcpy(ids, ids_.data(), ids_.size() * sizeof(int64_t));
    *list = {uint32_t(ids_.size()), uint32_t(ids_.size()), ids};
  }
  return RpcStatus::kOk;
}

RpcStatus FakeShareServer::SrvMakeFolderPublic(const StringPair& folder, ServerStatus* status) {
  return Take(Procedure::kSrvMakeFolderPublic, folder, status);
}

RpcStatus FakeShareServer::SrvMakeFolderPrivate(const StringPair& folder, ServerStatus* status) {
  return Take(Procedure::kSrvMakeFolderPrivate, folder, status);
}

RpcStatus FakeShareServer::SrvDownloadFile(const ItemRequest& request, ServerStatus* status) {
  return Take(Procedure::kSrvDownloadFile, request, status);
}

RpcStatus FakeShareServer::SrvSetFriends(const StringPair& friends, ServerStatus* status) {
  return Take(Procedure::kSrvSetFriends, friends, status);
}

RpcStatus FakeShareServer::SrvBrowseUser(const EntryRef& folder, ServerStatus* status) {
  return Take(Procedure::kSrvBrowseUser, folder, status);
}

RpcStatus FakeShareServer::SrvSearchV1(const SearchQuery& query, ServerStatus* status) {
  return Take(Procedure::kSrvSearchV1, query, status);
}

RpcStatus FakeShareServer::SrvSearch(const SearchRequest& request, ServerStatus* status) {
  return Take(Procedure::kSrvSearch, request, status);
}

RpcStatus FakeShareServer::SrvDownloadFound(const FriendFileRequest& request, ServerStatus* status) {
  return Take(Procedure::kSrvDownloadFound, request, status);
}

RpcStatus FakeShareServer::SrvBrowseFolder(const FolderRequest& request, ServerStatus* status) {
  return Take(Procedure::kSrvBrowseFolder, request, status);
}

RpcStatus FakeShareServer::SrvCancelDownload(const JobRef& job, ServerStatus* status) {
  return Take(Procedure::kSrvCancelDownload, job, status);
}

RpcStatus FakeShareServer::SrvCancelUpload(const JobRef& job, ServerStatus* status) {
  return Take(Procedure::kSrvCancelUpload, job, status);
}

RpcStatus FakeShareServer::SrvSendChat(const ItemRequest& line, ServerStatus* status) {
  return Take(Procedure::kSrvSendChat, line, status);
}

RpcStatus FakeShareServer::SrvGetNotification(int32_t waitMs, Notification* notification, ServerStatus* status) {
  if (notification) *notification = {};
  if (status) *status = kStatusNoAnswer;
  if (!IsServerRunning()) return RpcStatus::kServerUnavailable;
  platform::WaitFor(*queued_, uint32_t(waitMs > 0 ? waitMs : 0));
  std::lock_guard lock(mutex_);
  ServerStatus answer = kStatusNoAnswer;
  if (!Answer(Procedure::kSrvGetNotification, {{"waitMs", std::to_string(waitMs)}}, &answer))
    return RpcStatus::kServerUnavailable;
  Notification taken{};
  taken.kind = kNotifySearchAck;
  if (answer == kStatusOk) {
    if (queue_.empty()) {
      answer = kStatusNothingWaiting;
    } else {
      taken = queue_.front();
      queue_.pop_front();
      if (queue_.empty()) queued_->Reset();
      if (!IsNotificationKind(taken.kind)) return RpcStatus::kProtocolError;
    }
  }
  if (status) *status = answer;
  if (notification)
    *notification = taken;
  else
    FreeNotification(taken);
  return RpcStatus::kOk;
}

RpcStatus FakeShareServer::SrvConnect2(const ConnectSettings& settings, ServerInfo* info, ServerStatus* status) {
  return Info(Procedure::kSrvConnect2, DescribeRecord(settings), info, status);
}

std::shared_ptr<platform::ManualResetEvent> FakeShareServer::OpenNotificationEvent(const ShareString& name) {
  std::lock_guard lock(mutex_);
  return running_ && !eventName_.empty() && View(name) == eventName_ ? queued_ : nullptr;
}

}  // namespace sharelink

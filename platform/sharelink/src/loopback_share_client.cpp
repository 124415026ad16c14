// The loopback client: endpoint check, proved connections kept for reuse, one
// record out and one checked record back per call.
#include "sharelink/loopback_share_client.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "loopback_socket.h"
#include "platform/clock.h"
#include "share_proof.h"
#include "share_wire.h"
#include "sharelink/share_endpoint.h"

namespace sharelink {
namespace {

using loopback::Connection;
using loopback::ReadStatus;

// The endpoint of one call; its token is wiped when the call is over.
struct CallEndpoint {
  Endpoint endpoint;
  ~CallEndpoint() { proof::Wipe(endpoint.token, sizeof endpoint.token); }
};

bool SameEndpoint(const Endpoint& a, const Endpoint& b) {
  return a.port == b.port && a.processId == b.processId && std::memcmp(a.token, b.token, sizeof a.token) == 0;
}

// Decodes an out-record into a zeroed copy and hands it over only when the
// whole reply was read; on a throw the copy's memory is freed.
template <typename Out, typename Decode, typename Free>
void DecodeOut(wire::Reply& reply, Out* out, Decode&& decode, Free&& free) {
  Out local{};
  try {
    decode(reply, local);
    reply.End();
  } catch (...) {
    free(local);
    throw;
  }
  if (out != nullptr)
    *out = local;
  else
    free(local);
}

}  // namespace

struct LoopbackShareClient::Impl {
  LoopbackShareOptions options;
  std::mutex mutex;  // the pool and the event name
  bool havePool = false;
  Endpoint poolEndpoint;
  std::vector<Connection> idle;
  std::string eventName;
  std::shared_ptr<platform::ManualResetEvent> event = std::make_shared<platform::ManualResetEvent>(true);
  std::atomic<uint64_t> sockets{0};
  std::mutex logMutex;

  ~Impl() { proof::Wipe(poolEndpoint.token, sizeof poolEndpoint.token); }

  void Log(Procedure procedure, const std::string& reason) {
    const std::string line = std::string("share link: ") + ProcedureName(procedure) + ": " + reason;
    std::lock_guard lock(logMutex);
    if (options.log)
      options.log(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  }

  // A connection on which the server has proved the token, and the bytes
  // that must go before the first request on it (the client's own proof).
  RpcStatus Acquire(Procedure procedure, const Endpoint& endpoint, Connection* out, std::vector<uint8_t>* preface) {
    {
      std::lock_guard lock(mutex);
      if (!havePool || !SameEndpoint(poolEndpoint, endpoint)) {
        idle.clear();
        poolEndpoint = endpoint;
        havePool = true;
      }
      while (!idle.empty()) {
        Connection connection = std::move(idle.back());
        idle.pop_back();
        if (!connection.Stale()) {
          *out = std::move(connection);
          return RpcStatus::kOk;
        }
      }
    }
    const uint64_t deadline = platform::Now() + options.connectTimeoutMs;
    std::string error;
    ++sockets;
    Connection connection = loopback::ConnectLoopback(endpoint.port, deadline, &error);
    if (!connection.valid()) {
      Log(procedure, error);
      return RpcStatus::kServerUnavailable;
    }
    proof::Nonce clientNonce, serverNonce;
    proof::Proof offered, expected;
    if (!proof::MakeNonce(clientNonce)) {
      Log(procedure, "no random bytes for the connection's nonce");
      return RpcStatus::kServerUnavailable;
    }
    std::vector<uint8_t> answer;
    if (!connection.SendAll(wire::Frame(wire::Hello(clientNonce)), deadline, &error) ||
        connection.ReadRecord(answer, wire::kAnswerBytes, deadline, &error) != ReadStatus::kOk) {
      Log(procedure, "the server did not prove the endpoint token: " + error);
      return RpcStatus::kAccessDenied;
    }
    try {
      wire::ReadAnswer(answer, serverNonce, offered);
    } catch (const wire::ProtocolError& refused) {
      Log(procedure, std::string("the server did not prove the endpoint token: ") + refused.what());
      return RpcStatus::kAccessDenied;
    }
    proof::Proof mine;
    if (!proof::ServerProof(endpoint.token, clientNonce, serverNonce, expected, error) ||
        !proof::ClientProof(endpoint.token, serverNonce, clientNonce, mine, error)) {
      Log(procedure, "the endpoint token cannot be proved: " + error);
      return RpcStatus::kServerUnavailable;
    }
    if (!proof::SameProof(expected, offered)) {
      Log(procedure, "the server did not prove the endpoint token; nothing was sent to it");
      return RpcStatus::kAccessDenied;
    }
    *preface = wire::Frame(std::vector<uint8_t>(mine, mine + sizeof mine));
    *out = std::move(connection);
    return RpcStatus::kOk;
  }

  void Release(const Endpoint& endpoint, Connection&& connection) {
    std::lock_guard lock(mutex);
    if (havePool && SameEndpoint(poolEndpoint, endpoint)) idle.push_back(std::move(connection));
  }

  void ForgetConnections() {
    std::lock_guard lock(mutex);
    idle.clear();
  }

  // One call: `decode` reads the out-parameters from the reply after its
  // status. *status is 5 unless the reply came back whole and well formed.
  template <typename Decode>
  RpcStatus Call(Procedure procedure, const wire::Request& request, ServerStatus* status, uint32_t extraWaitMs,
                 Decode&& decode) {
    if (status) *status = kStatusNoAnswer;
    if (!request.ok() || request.body().size() > wire::kMaxRecordBytes) {
      Log(procedure, "a text passed in has a length but no characters, or the request is too long");
      return RpcStatus::kBadStubData;
    }
    CallEndpoint call;
    std::string error;
    if (!ReadEndpoint(options.runtimeFolder, options.owner, &call.endpoint, &error)) {
      Log(procedure, error);
      return RpcStatus::kServerUnavailable;
    }
    Connection connection;
    std::vector<uint8_t> bytes;
    if (const RpcStatus acquired = Acquire(procedure, call.endpoint, &connection, &bytes); acquired != RpcStatus::kOk)
      return acquired;
    const std::vector<uint8_t> record = wire::Frame(request.body());
    bytes.insert(bytes.end(), record.begin(), record.end());
    const uint64_t deadline = platform::Now() + options.callTimeoutMs + extraWaitMs;
    if (!connection.SendAll(bytes, deadline, &error)) {
      Log(procedure, error + "; connection dropped");
      return RpcStatus::kCallFailed;
    }
    std::vector<uint8_t> body;
    const ReadStatus read = connection.ReadRecord(body, wire::kMaxRecordBytes, deadline, &error);
    if (read != ReadStatus::kOk) {
      Log(procedure, error + "; connection dropped");
      return read == ReadStatus::kCutShort || read == ReadStatus::kTooLarge ? RpcStatus::kProtocolError
                                                                            : RpcStatus::kCallFailed;
    }
    ServerStatus answered = kStatusOk;
    try {
      wire::Reply reply(body, procedure);
      if (procedure != Procedure::kSrvProbe) answered = reply.Status();
      decode(reply);
    } catch (const wire::ProtocolError& broken) {
      Log(procedure, std::string(broken.what()) + "; connection dropped");
      return RpcStatus::kProtocolError;
    } catch (const std::bad_alloc&) {
      Log(procedure, "out of memory for the reply; connection dropped");
      return RpcStatus::kOutOfMemory;
    }
    if (status) *status = answered;
    if (procedure == Procedure::kSrvShutdown && answered == kStatusOk)
      ForgetConnections();
    else
      Release(call.endpoint, std::move(connection));
    return RpcStatus::kOk;
  }

  template <typename Record>
  RpcStatus Send(Procedure procedure, const Record& record, ServerStatus* status) {
    return Call(procedure, wire::Request(procedure).Add(record), status, 0, [](wire::Reply& reply) { reply.End(); });
  }

  RpcStatus Info(Procedure procedure, const wire::Request& request, ServerInfo* info, ServerStatus* status) {
    if (info) *info = {};
    const RpcStatus result = Call(procedure, request, status, 0, [&](wire::Reply& reply) {
      DecodeOut(
          reply, info, [](wire::Reply& r, ServerInfo& out) { r.Info(out); },
          [](ServerInfo& out) { FreeShareString(out.text); });
    });
    if (result == RpcStatus::kOk && info != nullptr && procedure != Procedure::kSrvGetServerInfo) {
      std::lock_guard lock(mutex);
      eventName = std::string(View(info->text));
    }
    return result;
  }
};

LoopbackShareClient::LoopbackShareClient(LoopbackShareOptions options) : impl_(std::make_unique<Impl>()) {
  if (options.runtimeFolder.empty()) options.runtimeFolder = DefaultRuntimeFolder();
  impl_->options = std::move(options);
}

LoopbackShareClient::~LoopbackShareClient() = default;

bool LoopbackShareClient::IsServerRunning() {
  CallEndpoint call;
  return ReadEndpoint(impl_->options.runtimeFolder, impl_->options.owner, &call.endpoint, nullptr);
}

RpcStatus LoopbackShareClient::SrvProbe(ServerStatus value) {
  wire::Request request(Procedure::kSrvProbe);
  request.Status(value);
  return impl_->Call(Procedure::kSrvProbe, request, nullptr, 0, [](wire::Reply& reply) { reply.End(); });
}

RpcStatus LoopbackShareClient::SrvConnect(const BasicConnectSettings& settings, ServerInfo* info,
                                          ServerStatus* status) {
  return impl_->Info(Procedure::kSrvConnect, wire::Request(Procedure::kSrvConnect).Add(settings), info, status);
}

RpcStatus LoopbackShareClient::SrvShutdown(ServerStatus* status) {
  return impl_->Call(Procedure::kSrvShutdown, wire::Request(Procedure::kSrvShutdown), status, 0,
                     [](wire::Reply& reply) { reply.End(); });
}

RpcStatus LoopbackShareClient::SrvGetServerInfo(ServerInfo* info, ServerStatus* status) {
  return impl_->Info(Procedure::kSrvGetServerInfo, wire::Request(Procedure::kSrvGetServerInfo), info, status);
}

RpcStatus LoopbackShareClient::SrvGetIdList(IdList* list, ServerStatus* status) {
  if (list) *list = {};
  return impl_->Call(
      Procedure::kSrvGetIdList, wire::Request(Procedure::kSrvGetIdList), status, 0, [&](wire::Reply& reply) {
        DecodeOut(
            reply, list, [](wire::Reply& r, IdList& out) { r.Ids(out); }, [](IdList& out) { FreeIdList(out); });
      });
}

RpcStatus LoopbackShareClient::SrvMakeFolderPublic(const StringPair& folder, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvMakeFolderPublic, folder, status);
}

RpcStatus LoopbackShareClient::SrvMakeFolderPrivate(const StringPair& folder, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvMakeFolderPrivate, folder, status);
}

RpcStatus LoopbackShareClient::SrvDownloadFile(const ItemRequest& request, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvDownloadFile, request, status);
}

RpcStatus LoopbackShareClient::SrvSetFriends(const StringPair& friends, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvSetFriends, friends, status);
}

RpcStatus LoopbackShareClient::SrvBrowseUser(const EntryRef& folder, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvBrowseUser, folder, status);
}

RpcStatus LoopbackShareClient::SrvSearchV1(const SearchQuery& query, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvSearchV1, query, status);
}

RpcStatus LoopbackShareClient::SrvSearch(const SearchRequest& request, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvSearch, request, status);
}

RpcStatus LoopbackShareClient::SrvDownloadFound(const FriendFileRequest& request, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvDownloadFound, request, status);
}

RpcStatus LoopbackShareClient::SrvBrowseFolder(const FolderRequest& request, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvBrowseFolder, request, status);
}

RpcStatus LoopbackShareClient::SrvCancelDownload(const JobRef& job, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvCancelDownload, job, status);
}

RpcStatus LoopbackShareClient::SrvCancelUpload(const JobRef& job, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvCancelUpload, job, status);
}

RpcStatus LoopbackShareClient::SrvSendChat(const ItemRequest& line, ServerStatus* status) {
  return impl_->Send(Procedure::kSrvSendChat, line, status);
}

RpcStatus LoopbackShareClient::SrvGetNotification(int32_t waitMs, Notification* notification, ServerStatus* status) {
  if (notification) *notification = {};
  wire::Request request(Procedure::kSrvGetNotification);
  request.Int32("waitMs", waitMs);
  return impl_->Call(Procedure::kSrvGetNotification, request, status, uint32_t(waitMs > 0 ? waitMs : 0),
                     [&](wire::Reply& reply) {
                       DecodeOut(
                           reply, notification, [](wire::Reply& r, Notification& out) { r.Notice(out); },
                           [](Notification& out) { FreeNotification(out); });
                     });
}

RpcStatus LoopbackShareClient::SrvConnect2(const ConnectSettings& settings, ServerInfo* info, ServerStatus* status) {
  return impl_->Info(Procedure::kSrvConnect2, wire::Request(Procedure::kSrvConnect2).Add(settings), info, status);
}

std::shared_ptr<platform::ManualResetEvent> LoopbackShareClient::OpenNotificationEvent(const ShareString& name) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->eventName.empty() || View(name) != impl_->eventName) return nullptr;
  return impl_->event;
}

uint64_t LoopbackShareClient::socketsOpened() const { return impl_->sockets.load(); }

}  // namespace sharelink

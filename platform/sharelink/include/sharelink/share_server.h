// The sharing client's link to its local sharing server: the procedures of
// the server's two interfaces as one C++ interface, with an in-process fake
// (fake_share_server.h) and a loopback client (loopback_share_client.h).
//
// Every procedure returns the transport's own status and sets *status: to 5
// first, and to what the server answered only when the call went there and
// back (RpcStatus::kOk). Nothing throws.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/threads.h"
#include "sharelink/share_types.h"

namespace sharelink {

// Interface A's procedures by operation number, and interface B's one
// procedure, as they are numbered on the wire.
enum class Procedure : uint16_t {
  kSrvProbe = 0,
  kSrvConnect = 1,
  kSrvShutdown = 2,
  kSrvGetServerInfo = 3,
  kSrvGetIdList = 4,
  kSrvMakeFolderPublic = 5,
  kSrvMakeFolderPrivate = 6,
  kSrvDownloadFile = 7,
  kSrvSetFriends = 8,
  kSrvBrowseUser = 9,
  kSrvSearchV1 = 10,
  kSrvSearch = 11,
  kSrvDownloadFound = 12,
  kSrvBrowseFolder = 13,
  kSrvCancelDownload = 14,
  kSrvCancelUpload = 15,
  kSrvSendChat = 16,
  kSrvGetNotification = 17,
  kSrvConnect2 = 0x100,
};
// "SrvProbe", ...; "?" for a number that names no procedure.
const char* ProcedureName(Procedure procedure);

class IShareServer {
 public:
  virtual ~IShareServer() = default;

  // True while a server of this user runs and may be called: what the named
  // mutex of the server told its clients.
  virtual bool IsServerRunning() = 0;

  // Interface A.
  virtual RpcStatus SrvProbe(ServerStatus value) = 0;
  virtual RpcStatus SrvConnect(const BasicConnectSettings& settings, ServerInfo* info, ServerStatus* status) = 0;
  virtual RpcStatus SrvShutdown(ServerStatus* status) = 0;
  virtual RpcStatus SrvGetServerInfo(ServerInfo* info, ServerStatus* status) = 0;
  virtual RpcStatus SrvGetIdList(IdList* list, ServerStatus* status) = 0;
  virtual RpcStatus SrvMakeFolderPublic(const StringPair& folder, ServerStatus* status) = 0;
  virtual RpcStatus SrvMakeFolderPrivate(const StringPair& folder, ServerStatus* status) = 0;
  virtual RpcStatus SrvDownloadFile(const ItemRequest& request, ServerStatus* status) = 0;
  virtual RpcStatus SrvSetFriends(const StringPair& friends, ServerStatus* status) = 0;
  virtual RpcStatus SrvBrowseUser(const EntryRef& folder, ServerStatus* status) = 0;
  virtual RpcStatus SrvSearchV1(const SearchQuery& query, ServerStatus* status) = 0;
  virtual RpcStatus SrvSearch(const SearchRequest& request, ServerStatus* status) = 0;
  virtual RpcStatus SrvDownloadFound(const FriendFileRequest& request, ServerStatus* status) = 0;
  virtual RpcStatus SrvBrowseFolder(const FolderRequest& request, ServerStatus* status) = 0;
  virtual RpcStatus SrvCancelDownload(const JobRef& job, ServerStatus* status) = 0;
  virtual RpcStatus SrvCancelUpload(const JobRef& job, ServerStatus* status) = 0;
  virtual RpcStatus SrvSendChat(const ItemRequest& line, ServerStatus* status) = 0;
  // The server waits up to `waitMs` for its next notification. On any status
  // the record holds a payload arm of its kind, which the caller frees.
  virtual RpcStatus SrvGetNotification(int32_t waitMs, Notification* notification, ServerStatus* status) = 0;

  // Interface B.
  virtual RpcStatus SrvConnect2(const ConnectSettings& settings, ServerInfo* info, ServerStatus* status) = 0;

  // The server's notification event, by the name that SrvConnect2 answered;
  // null when the name is not the one the server gave. Set while the server
  // may have a notification for SrvGetNotification.
  virtual std::shared_ptr<platform::ManualResetEvent> OpenNotificationEvent(const ShareString& name) = 0;
};

// The calling pattern of every call site: status 5 unless the server runs and
// the call goes there and back; then the server's status. `call` is given the
// status to fill in and returns the transport's status.
template <typename Call>
ServerStatus CallWhenRunning(IShareServer& server, Call&& call) {
  ServerStatus status = kStatusNoAnswer;
  if (!server.IsServerRunning()) return kStatusNoAnswer;
  if (call(&status) != RpcStatus::kOk) return kStatusNoAnswer;
  return status;
}

}  // namespace sharelink

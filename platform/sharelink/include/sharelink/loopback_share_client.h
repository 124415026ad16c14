// The link to a separate sharing server process over TCP on 127.0.0.1.
//
// Each call reads the endpoint file (share_endpoint.h) and uses a connection
// on which the server has proved the endpoint's token; nothing of a call (the
// connect settings and their password included) is sent before that proof.
// Connections are kept for the next call; two threads calling at once use two
// connections. A reply is checked before anything of it is used: a size or
// count beyond the bytes received, an unknown notification kind, a reply cut
// short or late ends the call with a transport error (status 5), one log line,
// and the connection is dropped.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "sharelink/share_server.h"

namespace sharelink {

struct LoopbackShareOptions {
  // The folder of the endpoint file's "lumaro" folder; empty: $XDG_RUNTIME_DIR
  // when the client is made.
  std::string runtimeFolder;
  // The user whose endpoint files are trusted.
  uid_t owner = ::getuid();
  // From the connection's start to the server's proof.
  uint32_t connectTimeoutMs = 2000;
  // For a reply; SrvGetNotification adds its own wait time to it.
  uint32_t callTimeoutMs = 5000;
  // One line per failed call (never a secret); empty: the standard error stream.
  std::function<void(const std::string&)> log;
};

class LoopbackShareClient final : public IShareServer {
 public:
  explicit LoopbackShareClient(LoopbackShareOptions options = {});
  ~LoopbackShareClient() override;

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

  // The server's notifications wait on its side: SrvGetNotification blocks
  // there up to its wait time. The event stands for that and stays set.
  std::shared_ptr<platform::ManualResetEvent> OpenNotificationEvent(const ShareString& name) override;

  // Sockets this client has opened, for tests that must see none opened.
  uint64_t socketsOpened() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sharelink

// Memory of the records that come back from a server, and procedure names.
#include <cstdlib>
#include <new>

#include "sharelink/share_server.h"

namespace sharelink {
namespace {

struct PayloadFreer {
  void Int32(const char*, int32_t&) {}
  void Int64(const char*, int64_t&) {}
  void Text(const char*, ShareString& text) { FreeShareString(text); }
  void Bytes(const char*, ShareBytes& bytes) {
    RpcFree(bytes.data);
    bytes = {0, nullptr};
  }
};

}  // namespace

void* RpcAlloc(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void RpcFree(void* pointer) { std::free(pointer); }

void FreeShareString(ShareString& s) {
  if (s.text == nullptr) return;
  RpcFree(s.text);
  s = {0, 0, nullptr};
}

void FreeIdList(IdList& list) {
  RpcFree(list.ids);
  list = {0, 0, nullptr};
}

bool IsNotificationKind(uint32_t kind) { return kind >= 1 && kind <= 14 && kind != 4; }

void FreeNotification(Notification& notification) {
  VisitPayload(notification.kind, notification.payload, PayloadFreer{});
}

const char* ProcedureName(Procedure procedure) {
  switch (procedure) {
    case Procedure::kSrvProbe: return "SrvProbe";
    case Procedure::kSrvConnect: return "SrvConnect";
    case Procedure::kSrvShutdown: return "SrvShutdown";
    case Procedure::kSrvGetServerInfo: return "SrvGetServerInfo";
    case Procedure::kSrvGetIdList: return "SrvGetIdList";
    case Procedure::kSrvMakeFolderPublic: return "SrvMakeFolderPublic";
    case Procedure::kSrvMakeFolderPrivate: return "SrvMakeFolderPrivate";
    case Procedure::kSrvDownloadFile: return "SrvDownloadFile";
    case Procedure::kSrvSetFriends: return "SrvSetFriends";
    case Procedure::kSrvBrowseUser: return "SrvBrowseUser";
    case Procedure::kSrvSearchV1: return "SrvSearchV1";
    case Procedure::kSrvSearch: return "SrvSearch";
    case Procedure::kSrvDownloadFound: return "SrvDownloadFound";
    case Procedure::kSrvBrowseFolder: return "SrvBrowseFolder";
    case Procedure::kSrvCancelDownload: return "SrvCancelDownload";
    case Procedure::kSrvCancelUpload: return "SrvCancelUpload";
    case Procedure::kSrvSendChat: return "SrvSendChat";
    case Procedure::kSrvGetNotification: return "SrvGetNotification";
    case Procedure::kSrvConnect2: return "SrvConnect2";
  }
  return "?";
}

}  // namespace sharelink

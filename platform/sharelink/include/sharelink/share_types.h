// The records of the sharing server link, as the sharing client holds them in
// memory, and the memory routines for what a server hands back.
//
// Ownership: every text and byte block in a record that a call filled in was
// allocated with RpcAlloc, and whoever took the record frees it with RpcFree
// (FreeShareString, FreeIdList, FreeNotification). Records passed in are only
// read; their texts point at the caller's own characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sharelink {

// The result of a call as the transport sees it, apart from the server's own
// status: 0 when the call went there and back, else why it did not.
enum class RpcStatus : int32_t {
  kOk = 0,
  kOutOfMemory = 14,
  kServerUnavailable = 1722,  // no server runs, or its endpoint was refused
  kCallFailed = 1726,         // sent, but no whole reply came back in time
  kProtocolError = 1728,      // the reply broke the protocol; the connection was dropped
  kAccessDenied = 5,          // the server did not prove the endpoint token
  kBadStubData = 1783,        // a record passed in is not well formed
};

// The server's status: sent as 16 bits, held in 32. Values other than these
// come from the server and are handed on as they are.
using ServerStatus = int32_t;
inline constexpr ServerStatus kStatusOk = 0;
inline constexpr ServerStatus kStatusNoAnswer = 5;  // also set here when the server is not running or the call failed
inline constexpr ServerStatus kStatusRestartNeeded = 6007;
// What the test server answers to SrvGetNotification when nothing came within
// the wait time (the client treats it as any other nonzero status).
inline constexpr ServerStatus kStatusNothingWaiting = 258;

// Allocation for what comes back from a server. RpcAlloc throws
// std::bad_alloc when memory is exhausted instead of answering null.
void* RpcAlloc(size_t size);
void RpcFree(void* pointer);

struct ShareString {
  uint32_t size;
  uint32_t length;  // characters that travel; the client sets size = length
  char* text;       // texts that came back also end in a NUL, not counted
};
// A record field that points at `text` (to pass a text in; nothing is copied).
inline ShareString ShareText(std::string_view text) {
  return {uint32_t(text.size()), uint32_t(text.size()), const_cast<char*>(text.data())};
}
inline std::string_view View(const ShareString& s) {
  return s.text != nullptr ? std::string_view(s.text, s.length) : std::string_view();
}
// Frees the text with RpcFree when it is set and zeroes all three fields.
void FreeShareString(ShareString& s);

struct ServerInfo {
  int32_t processId;
  ShareString text;  // after SrvConnect2: the name of the server's notification event
};

struct BasicConnectSettings {
  int32_t version;  // the client writes 2
  int64_t userId;
  ShareString password;
  ShareString serverName;
  int32_t serverPort;
  ShareString fileTypes;
  ShareString sharedFolder;
  int32_t maxDownloads;
  int32_t maxUploads;
  int32_t chatEnabled;
  int32_t reservedFlag;
  int32_t clientProcessId;
  int32_t useProxy;
  ShareString webProxyAddress;
  int32_t webProxyPort;
  ShareString socksProxyAddress;
  int32_t socksProxyPort;
};

// Sizes come before qualities here, unlike the launch settings.
struct ConnectSettings {
  BasicConnectSettings basic;
  int32_t allowBrowserAccess;
  int32_t bigPreviewSize;
  int32_t smallPreviewSize;
  int32_t bigPreviewQuality;
  int32_t smallPreviewQuality;
  ShareString userName;
  int32_t proxyFieldsLocked;
};

struct IdList {
  uint32_t size;
  uint32_t length;
  int64_t* ids;
};
void FreeIdList(IdList& list);

struct StringPair {
  ShareString first;
  ShareString second;
};

struct ItemRequest {
  int64_t key;
  int64_t itemId;
  ShareString text;
};

struct EntryRef {
  int64_t entryId;
};

struct JobRef {
  int64_t jobKey;
  int64_t fileId;
};

struct SearchQuery {
  ShareString text;
  uint32_t searchKind;  // 32-bit enumerations
  int32_t option;
  int64_t searchNumber;
  uint32_t flag;
};

struct SearchRequest {
  SearchQuery query;
  int32_t extra1;
  int32_t extra2;
  uint32_t scope;
};

struct FriendFileRequest {
  int64_t ownerId;
  int64_t entryId;
  int64_t folderId;
  ShareString destinationPath;
  ShareString fileName;
  ShareString folderPassword;  // empty when none
};

struct FolderRequest {
  int64_t folderId;  // 0 for the friend's root
  int64_t userId;
  ShareString folderPassword;  // empty when none
  int32_t refresh;             // 1 from "Refresh current view.", 0 when a folder is opened
};

// A block of bytes that came back: `count` bytes at `data`.
struct ShareBytes {
  uint32_t count;
  uint8_t* data;
};

// The payload arms of a notification, one per kind; there is none for kind 4.
// `word` is a 32-bit value the handlers read as their own code says.
struct SearchAck {  // kind 1
  int32_t word;
};
struct SearchResult {  // kind 2
  ShareString name;
  int32_t size;
  ShareString ownerName;
  int64_t ownerId;
};
struct SearchPreview {  // kind 3
  ShareBytes bytes;
  int32_t word;
};
struct DownloadProgress {  // kind 5
  int64_t reserved;
  int32_t total;
  int32_t done;
  int32_t elapsed;
  ShareString name;
  int32_t word;
};
struct UploadProgress {  // kind 6
  int32_t total;
  int32_t done;
  int32_t elapsed;
  ShareString name;
  ShareString text;
  int64_t userId;
  int32_t word;
};
struct ListingCounted {  // kind 7
  ShareString text;
};
struct OwnFolderEntry {  // kind 8
  int32_t entryKind;
  int64_t entryId;
  ShareString path;
  int32_t size;
  int32_t privateFlag;
  int32_t word;
};
struct SharedFilesChanged {  // kind 9
  int32_t word;
};
struct FriendOnline {  // kind 10
  int64_t userId;
  int32_t online;
};
struct FriendFolderEntry {  // kind 11
  int32_t entryKind;
  int64_t entryId;
  ShareString name;
  int32_t size;
  int32_t lockedFlag;
  int32_t word;
  int64_t ownerId;
};
struct FriendPreview {  // kind 12
  ShareBytes bytes;
  int32_t word;
  int64_t reserved;
};
struct ChatLine {  // kind 13
  int64_t senderId;
  ShareString text;
};
struct ChatFailed {  // kind 14
  int64_t userId;
  int64_t reserved;
};

enum NotificationKind : uint32_t {
  kNotifySearchAck = 1,
  kNotifySearchResult = 2,
  kNotifySearchPreview = 3,
  kNotifyDownloadProgress = 5,
  kNotifyUploadProgress = 6,
  kNotifyListingCounted = 7,
  kNotifyOwnFolderEntry = 8,
  kNotifySharedFilesChanged = 9,
  kNotifyFriendOnline = 10,
  kNotifyFriendFolderEntry = 11,
  kNotifyFriendPreview = 12,
  kNotifyChatLine = 13,
  kNotifyChatFailed = 14,
};
// True for the kinds above; any other kind is a protocol error.
bool IsNotificationKind(uint32_t kind);

union NotificationPayload {
  SearchAck searchAck;
  SearchResult searchResult;
  SearchPreview searchPreview;
  DownloadProgress downloadProgress;
  UploadProgress uploadProgress;
  ListingCounted listingCounted;
  OwnFolderEntry ownFolderEntry;
  SharedFilesChanged sharedFilesChanged;
  FriendOnline friendOnline;
  FriendFolderEntry friendFolderEntry;
  FriendPreview friendPreview;
  ChatLine chatLine;
  ChatFailed chatFailed;
};

struct Notification {
  int64_t id1;
  int64_t id2;
  ServerStatus code;  // 16 bits on the wire
  uint32_t kind;      // chooses the payload arm
  NotificationPayload payload;
};

// Frees the texts and byte blocks of the payload that `kind` chooses and
// zeroes their pointers and sizes; the rest of the record stays.
void FreeNotification(Notification& notification);

// Walks the payload fields of a notification in their order, with their
// names: visitor.Int32(name, int32_t&), Int64(name, int64_t&),
// Text(name, ShareString&), Bytes(name, ShareBytes&). Answers false for a
// kind that has no payload arm. One table for every reader, writer and
// comparer of notifications.
template <typename Visitor>
bool VisitPayload(uint32_t kind, NotificationPayload& p, Visitor&& v) {
  switch (kind) {
    case kNotifySearchAck: v.Int32("word", p.searchAck.word); return true;
    case kNotifySearchResult:
      v.Text("name", p.searchResult.name);
      v.Int32("size", p.searchResult.size);
      v.Text("ownerName", p.searchResult.ownerName);
      v.Int64("ownerId", p.searchResult.ownerId);
      return true;
    case kNotifySearchPreview:
      v.Bytes("bytes", p.searchPreview.bytes);
      v.Int32("word", p.searchPreview.word);
      return true;
    case kNotifyDownloadProgress:
      v.Int64("reserved", p.downloadProgress.reserved);
      v.Int32("total", p.downloadProgress.total);
      v.Int32("done", p.downloadProgress.done);
      v.Int32("elapsed", p.downloadProgress.elapsed);
      v.Text("name", p.downloadProgress.name);
      v.Int32("word", p.downloadProgress.word);
      return true;
    case kNotifyUploadProgress:
      v.Int32("total", p.uploadProgress.total);
      v.Int32("done", p.uploadProgress.done);
      v.Int32("elapsed", p.uploadProgress.elapsed);
      v.Text("name", p.uploadProgress.name);
      v.Text("text", p.uploadProgress.text);
      v.Int64("userId", p.uploadProgress.userId);
      v.Int32("word", p.uploadProgress.word);
      return true;
    case kNotifyListingCounted: v.Text("text", p.listingCounted.text); return true;
    case kNotifyOwnFolderEntry:
      v.Int32("entryKind", p.ownFolderEntry.entryKind);
      v.Int64("entryId", p.ownFolderEntry.entryId);
      v.Text("path", p.ownFolderEntry.path);
      v.Int32("size", p.ownFolderEntry.size);
      v.Int32("privateFlag", p.ownFolderEntry.privateFlag);
      v.Int32("word", p.ownFolderEntry.word);
      return true;
    case kNotifySharedFilesChanged: v.Int32("word", p.sharedFilesChanged.word); return true;
    case kNotifyFriendOnline:
      v.Int64("userId", p.friendOnline.userId);
      v.Int32("online", p.friendOnline.online);
      return true;
    case kNotifyFriendFolderEntry:
      v.Int32("entryKind", p.friendFolderEntry.entryKind);
      v.Int64("entryId", p.friendFolderEntry.entryId);
      v.Text("name", p.friendFolderEntry.name);
      v.Int32("size", p.friendFolderEntry.size);
      v.Int32("lockedFlag", p.friendFolderEntry.lockedFlag);
      v.Int32("word", p.friendFolderEntry.word);
      v.Int64("ownerId", p.friendFolderEntry.ownerId);
      return true;
    case kNotifyFriendPreview:
      v.Bytes("bytes", p.friendPreview.bytes);
      v.Int32("word", p.friendPreview.word);
      v.Int64("reserved", p.friendPreview.reserved);
      return true;
    case kNotifyChatLine:
      v.Int64("senderId", p.chatLine.senderId);
      v.Text("text", p.chatLine.text);
      return true;
    case kNotifyChatFailed:
      v.Int64("userId", p.chatFailed.userId);
      v.Int64("reserved", p.chatFailed.reserved);
      return true;
    default: return false;
  }
}

// Walks the fields of a record passed in, in their order, with their names:
// visitor.Int32(name, int32_t), Int64(name, int64_t), Text(name, const
// ShareString&). Enumerations travel as 32-bit values.
template <typename Visitor>
void VisitRecord(const BasicConnectSettings& r, Visitor&& v) {
  v.Int32("version", r.version);
  v.Int64("userId", r.userId);
  v.Text("password", r.password);
  v.Text("serverName", r.serverName);
  v.Int32("serverPort", r.serverPort);
  v.Text("fileTypes", r.fileTypes);
  v.Text("sharedFolder", r.sharedFolder);
  v.Int32("maxDownloads", r.maxDownloads);
  v.Int32("maxUploads", r.maxUploads);
  v.Int32("chatEnabled", r.chatEnabled);
  v.Int32("reservedFlag", r.reservedFlag);
  v.Int32("clientProcessId", r.clientProcessId);
  v.Int32("useProxy", r.useProxy);
  v.Text("webProxyAddress", r.webProxyAddress);
  v.Int32("webProxyPort", r.webProxyPort);
  v.Text("socksProxyAddress", r.socksProxyAddress);
  v.Int32("socksProxyPort", r.socksProxyPort);
}
template <typename Visitor>
void VisitRecord(const ConnectSettings& r, Visitor&& v) {
  VisitRecord(r.basic, v);
  v.Int32("allowBrowserAccess", r.allowBrowserAccess);
  v.Int32("bigPreviewSize", r.bigPreviewSize);
  v.Int32("smallPreviewSize", r.smallPreviewSize);
  v.Int32("bigPreviewQuality", r.bigPreviewQuality);
  v.Int32("smallPreviewQuality", r.smallPreviewQuality);
  v.Text("userName", r.userName);
  v.Int32("proxyFieldsLocked", r.proxyFieldsLocked);
}
template <typename Visitor>
void VisitRecord(const StringPair& r, Visitor&& v) {
  v.Text("first", r.first);
  v.Text("second", r.second);
}
template <typename Visitor>
void VisitRecord(const ItemRequest& r, Visitor&& v) {
  v.Int64("key", r.key);
  v.Int64("itemId", r.itemId);
  v.Text("text", r.text);
}
template <typename Visitor>
void VisitRecord(const EntryRef& r, Visitor&& v) {
  v.Int64("entryId", r.entryId);
}
template <typename Visitor>
void VisitRecord(const JobRef& r, Visitor&& v) {
  v.Int64("jobKey", r.jobKey);
  v.Int64("fileId", r.fileId);
}
template <typename Visitor>
void VisitRecord(const SearchQuery& r, Visitor&& v) {
  v.Text("text", r.text);
  v.Int32("searchKind", int32_t(r.searchKind));
  v.Int32("option", r.option);
  v.Int64("searchNumber", r.searchNumber);
  v.Int32("flag", int32_t(r.flag));
}
template <typename Visitor>
void VisitRecord(const SearchRequest& r, Visitor&& v) {
  VisitRecord(r.query, v);
  v.Int32("extra1", r.extra1);
  v.Int32("extra2", r.extra2);
  v.Int32("scope", int32_t(r.scope));
}
template <typename Visitor>
void VisitRecord(const FriendFileRequest& r, Visitor&& v) {
  v.Int64("ownerId", r.ownerId);
  v.Int64("entryId", r.entryId);
  v.Int64("folderId", r.folderId);
  v.Text("destinationPath", r.destinationPath);
  v.Text("fileName", r.fileName);
  v.Text("folderPassword", r.folderPassword);
}
template <typename Visitor>
void VisitRecord(const FolderRequest& r, Visitor&& v) {
  v.Int64("folderId", r.folderId);
  v.Int64("userId", r.userId);
  v.Text("folderPassword", r.folderPassword);
  v.Int32("refresh", r.refresh);
}

}  // namespace sharelink

#include "sharing/share_chat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/recorded.h"
#include "sharing/share_bans.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_link.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HWND;

constexpr int32_t kLogColumnWidth = 500;
constexpr int32_t kChatTitleLength = 128;
// The palettes of the chat windows are told apart by state ids from here on.
constexpr int32_t kFirstChatStateId = 8000;
// The user record's columns the label shows (colUserName, colNickName).
constexpr int32_t kUserNameField = 1;
constexpr int32_t kNickNameField = 2;

struct OpenChat {
  std::string peer;
  DialogWindow* window;
};
std::vector<OpenChat> gChats;
int32_t gNextStateId = kFirstChatStateId;

HWND LogWindow(DialogWindow* window) { return static_cast<HWND>(Host().GetDialogItemWindow(window, kChatLog)); }

// A line as the log shows it: at most a line's length, control characters
// (but tabs) as blanks, so that nothing the peer sends changes the layout.
std::string ShownLine(const char* text) {
  std::string line(text, strnlen(text, kChatLineLength));
  for (char& c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) c = ' ';
  }
  return line;
}

void PlayChatSound(int32_t sound) {
  platform::PlaySoundA(platform::MAKEINTRESOURCEA(platform::UINT_PTR(sound)), nullptr,
                       platform::SND_RESOURCE | platform::SND_ASYNC);
}

void AppendLogRow(DialogWindow* window, const char* text, int32_t incoming) {
  HWND log = LogWindow(window);
  if (log == nullptr) return;
  // The oldest lines go first once the log is full.
  while (int32_t(platform::SendMessageA(log, platform::LVM_GETITEMCOUNT, 0, 0)) >= kChatLogRows) {
    platform::SendMessageA(log, platform::LVM_DELETEITEM, 0, 0);
  }
  std::string shown = ShownLine(text);
  platform::LVITEMA row{};
  row.mask = platform::LVIF_TEXT | platform::LVIF_PARAM;
  row.iItem = int(platform::SendMessageA(log, platform::LVM_GETITEMCOUNT, 0, 0));
  row.pszText = shown.data();
  row.lParam = platform::LPARAM(incoming != 0 ? 1 : 0);
  platform::SendMessageA(log, platform::LVM_INSERTITEMA, 0, platform::LPARAM(&row));
  platform::SendMessageA(log, platform::LVM_SCROLL, 0, 10);
}

std::string WindowTitle(DialogWindow* window) {
  for (const OpenChat& chat : gChats) {
    if (chat.window == window) return chat.peer;
  }
  return {};
}

void ShowPeerName(DialogWindow* window) {
  const auto* record = static_cast<const UserRecord*>(Host().GetDialogPrivateData(window));
  std::string name;
  if (record != nullptr && Host().GetDialogPrivateDataSize(window) >= sizeof(UserRecord)) {
    name = FieldString(record->fields[kNickNameField]);
    if (name.empty()) name = FieldString(record->fields[kUserNameField]);
  }
  if (name.empty()) name = Text(kStrUnknown).Text();
  Host().SetDialogItemText(window, kChatNickName, ShownLine(name.c_str()).c_str());
}

void SetUp(DialogWindow* window) {
  HostProcs& host = Host();
  host.SetDialogPrivateDataSize(window, sizeof(UserRecord));
  if (HWND log = static_cast<HWND>(host.GetListViewWindow(window, kChatLog, 1, 1))) {
    std::string title = Text(kStrMessageLog).Text();
    platform::LVCOLUMNA column{0, 0, kLogColumnWidth, title.data(), 0, 0};
    platform::SendMessageA(log, platform::LVM_INSERTCOLUMNA, 0, platform::LPARAM(&column));
  }
  EditItemSetup entry{};
  entry.kind = kEditKindText;
  entry.minimum = 1 << 16;
  entry.maximum = int32_t(kChatLineLength) << 16;
  entry.itemId = int16_t(kChatEntry);
  host.InitEditItem(window, &entry);
  host.InitPushButtonItem(window, kChatBanUser);
  host.InitPushButtonItem(window, kChatSend);
  if (HWND field = static_cast<HWND>(host.GetDialogItemWindow(window, kChatEntry))) {
    platform::SendMessageA(field, platform::EM_LIMITTEXT, kChatLineLength, 0);
  }
  struct Named {
    int32_t item;
    const char* name;
    int32_t anchors[4];
  };
  static constexpr Named kNames[] = {{kChatLog, "kGridChat", {0, 0, 1, 1}},
                                     {kChatNickName, "kUserInfoDldID", {0, 1, 1, 1}},
                                     {kChatEntry, "kSendText", {0, 1, 1, 1}},
                                     {kChatBanUser, "kBanUserItmID", {0, 1, 0, 1}},
                                     {kChatSend, "kSendMessageItmID", {1, 1, 1, 1}}};
  void* frame = host.GetFrameWindow(window);
  for (const Named& named : kNames) {
    host.RegisterNamedControl(frame, window, named.item, named.name, named.anchors[0], named.anchors[1],
                              named.anchors[2], named.anchors[3]);
  }
}

void SendEntry(DialogWindow* window) {
  char text[kChatLineLength + 1] = {};
  Host().GetDialogItemText(window, kChatEntry, text, sizeof text);
  if (text[0] == '\0') return;
  SendChatLine(text, WindowTitle(window));
  AppendLogRow(window, text, 0);
  Host().SetDialogItemText(window, kChatEntry, "");
  Host().SetDialogItemFocus(window, kChatEntry);
}

// The peer's lines stand out from the own ones by their colour.
void ColourLogRow(const WindowMessageRecord& message, WindowMessageRecord& answer) {
  if (message.message != platform::WM_NOTIFY) return;
  auto* draw = reinterpret_cast<platform::NMLVCUSTOMDRAW*>(message.lParam);
  if (draw == nullptr || draw->nmcd.hdr.code != platform::NM_CUSTOMDRAW) return;
  if (draw->nmcd.dwDrawStage == platform::CDDS_PREPAINT) {
    answer.result = platform::CDRF_NOTIFYITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == platform::CDDS_ITEMPREPAINT) {
    if (draw->nmcd.lItemlParam != 0) draw->clrText = kChatPeerColour;
    answer.result = platform::CDRF_NEWFONT;
  }
}

void Forget(DialogWindow* window) {
  std::erase_if(gChats, [window](const OpenChat& chat) { return chat.window == window; });
}

}  // namespace

DialogWindow* FindChatWindow(const std::string& peer) {
  for (const OpenChat& chat : gChats) {
    if (chat.peer == peer) return chat.window;
  }
  return nullptr;
}

bool IsUserBanned(int64_t id) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->banList == nullptr) return false;
  const uint32_t count = Host().GetBlockSize(globals->banList) / 8;
  const auto* ids = static_cast<const uint8_t*>(globals->banList);
  for (uint32_t i = 0; i < count; ++i) {
    int64_t banned = 0;
    std::memcpy(&banned, ids + 8 * i, sizeof banned);
    if (banned == id) return true;
  }
  return false;
}

void SendChatLine(const std::string& text, const std::string& peer) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  globals->chatSequence += 1;
  sharelink::ItemRequest line{};
  line.key = ParseLoginId(peer);
  line.itemId = 0;
  line.text = sharelink::ShareText(text);
  CallShareServer([&line](sharelink::ServerStatus* s) { return ShareServer()->SrvSendChat(line, s); });
}

void DeliverChatLine(const std::string& peer, const char* text, int32_t incoming) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  if (DialogWindow* window = FindChatWindow(peer)) {
    if (text == nullptr || LogWindow(window) == nullptr) return;
    if (incoming != 0) PlayChatSound(kSoundLineArrived);
    AppendLogRow(window, text, incoming);
    return;
  }
  if (globals->share.chatEnabled != 0) {
    if (!IsUserBanned(ParseLoginId(peer))) {
      OpenChatWindow(peer, text, incoming);
      return;
    }
    if (incoming != 0) SendChatLine(Text(kStrChatDisabled).Text(), peer);
    return;
  }
  if (incoming != 0) SendChatLine(Text(kStrChatDisabled).Text(), peer);
}

DialogWindow* OpenChatWindow(const std::string& peer, const char* text, int32_t incoming) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kChatWindowDialog;
  record.dialog.proc = &ChatWindowProc;
  std::snprintf(record.dialog.title, sizeof record.dialog.title, "%s", peer.c_str());
  record.dialog.placement0 = int32_t(sizeof(UserRecord));
  record.dialog.placement1 = 1;
  record.dialog.sizes[0] = 1024;
  record.dialog.sizes[1] = 200;
  record.dialog.sizes[2] = 1024;
  record.dialog.sizes[3] = 200;
  record.dialog.reserved = int32_t(uint32_t(152) << 16 | 200);
  record.dialog.flags[0] = 4;
  record.dialog.flags[2] = 1;
  record.owner = kMacrosOwner;
  record.stateId = gNextStateId++;
  // The window is known by its peer from its set-up on.
  gChats.push_back({peer, nullptr});
  DialogWindow* window = Host().OpenPaletteDialog(&record, 0, 0);
  if (window == nullptr) {
    Forget(nullptr);
    return nullptr;
  }
  if (text == nullptr) {
    Host().ShowDialogItem(window, 0);
    return window;
  }
  DeliverChatLine(peer, text, incoming);
  PlayChatSound(kSoundChatOpened);
  Host().ShowDialogItem(window, 0);
  return window;
}

void FetchChatPeerInfo(DialogWindow* window) {
  ShareState* share = GetShareGlobals();
  void* data = Host().GetDialogPrivateData(window);
  if (share == nullptr || data == nullptr) return;
  const std::string query = WindowTitle(window).substr(0, kChatTitleLength);
  MemBlock block = nullptr;
  int32_t count = 0;
  if (WsFindFriend(&block, &count, FieldString(share->serverName), query) == 0 && count > 0 && block != nullptr) {
    const uint32_t size = std::min<uint32_t>(Host().GetDialogPrivateDataSize(window), sizeof(UserRecord));
    std::memcpy(data, block, size);
  }
  if (block != nullptr) Host().FreeMemBlock(block);
}

std::vector<ChatRow> ChatLogRows(DialogWindow* window) {
  std::vector<ChatRow> rows;
  HWND log = LogWindow(window);
  if (log == nullptr) return rows;
  const int count = int(platform::SendMessageA(log, platform::LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[kChatLineLength + 2] = {};
    platform::LVITEMA row{};
    row.mask = platform::LVIF_TEXT | platform::LVIF_PARAM;
    row.iItem = i;
    row.pszText = text;
    row.cchTextMax = int(sizeof text);
    platform::SendMessageA(log, platform::LVM_GETITEMA, 0, platform::LPARAM(&row));
    rows.push_back({text, row.lParam != 0});
  }
  return rows;
}

namespace {

const DialogEvents kChatEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
          for (OpenChat& chat : gChats) {
            if (chat.window == nullptr) chat.window = window;
          }
          SetUp(window);
          return true;
        })
        .On<TM_DIALOG_OPENED>([](DialogWindow* window, int32_t) {
          FetchChatPeerInfo(window);
          ShowPeerName(window);
          Host().SetDialogItemFocus(window, kChatEntry);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
          if (item == kChatSend) SendEntry(window);
          if (item == kChatBanUser) {
            BanUser(WindowTitle(window));
            // Banned, the peer's window goes.
            Host().ClosePalette(window);
          }
          return true;
        })
        .On<TM_DIALOG_KEY_DOWN>([](DialogWindow* window, int32_t item, const DialogKeyRecord& key) {
          if (key.key < kSearchKeyFirst || key.key > kSearchKeyLast) return false;
          if (item != kChatEntry && Host().GetDialogItemFocus(window) != kChatEntry) return false;
          SendEntry(window);
          return true;
        })
        .On<TM_DIALOG_WINDOW_MESSAGE>([](DialogWindow*, int32_t item, WindowMessageRecord& message) {
          if (item == kChatLog) ColourLogRow(message, message);
          return true;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
          Forget(window);
          return true;
        });

}  // namespace

int32_t ChatWindowProc(DialogWindow* window, int32_t item, uint32_t code, void* data) {
  if (ModuleGlobals() == nullptr) return 0;
  return kChatEvents.Dispatch(code, data, 0, window, item);
}

}  // namespace lm::macros

// Chat with other users of the sharing service: one small floating window a
// peer, titled by the peer's user id, with the message log, the peer's nick
// name, a text entry with "Send" and "Ban User". Lines go out through the
// local server; incoming ones arrive as server notifications.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int16_t kChatWindowDialog = 8000;
enum ChatItem : int32_t {
  kChatLog = 8010,
  kChatEntry = 8011,
  kChatNickName = 8012,
  kChatBanUser = 8013,
  kChatSend = 8014,
};
// The private command that closes a window after its peer was banned.
inline constexpr int32_t kChatCloseCommand = 10636;
// The module's sounds: a window opened for a line, a line arrived in an open window.
inline constexpr int32_t kSoundChatOpened = 115;
inline constexpr int32_t kSoundLineArrived = 116;
// An entered or incoming line keeps at most this many characters; the log
// at most this many rows, the oldest dropped first.
inline constexpr size_t kChatLineLength = 255;
inline constexpr int32_t kChatLogRows = 500;
// The text colour of the peer's lines in the log (0x00BBGGRR).
inline constexpr uint32_t kChatPeerColour = 0xAA2300;  // red 0, green 35, blue 170

// Shows a line in the peer's window, opening the window when needed; a line
// from a banned peer, or any while chat is disabled, opens nothing and is
// answered "User has chat disabled.". `text` null: the window only.
void DeliverChatLine(const std::string& peer, const char* text, int32_t incoming);
DialogWindow* OpenChatWindow(const std::string& peer, const char* text, int32_t incoming);
// The peer's open window, null when there is none.
DialogWindow* FindChatWindow(const std::string& peer);
void SendChatLine(const std::string& text, const std::string& peer);
// What the web service knows of the window's peer, into its private data.
void FetchChatPeerInfo(DialogWindow* window);
bool IsUserBanned(int64_t id);
int32_t ChatWindowProc(DialogWindow* window, int32_t item, uint32_t code, void* data);

// The log's rows as shown: the text, and whether it came from the peer.
struct ChatRow {
  std::string text;
  bool incoming = false;
};
std::vector<ChatRow> ChatLogRows(DialogWindow* window);

}  // namespace lm::macros

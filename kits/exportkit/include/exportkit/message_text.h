// Numbered user texts of the module, formatted printf-style, and the message
// boxes and questions shown with them through the host's alerts.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace lm::exportkit {

struct MessageRecord {
  uint32_t id;
  const char* text;
};

// Message ids the framework itself uses.
inline constexpr uint32_t kMsgReplaceFile = 0x1001;
inline constexpr uint32_t kMsgCannotExportPage = 0x1002;
inline constexpr uint32_t kMsgPageConverting = 0x1011;
inline constexpr uint32_t kMsgPageSaving = 0x1012;
inline constexpr uint32_t kMsgOk = 0x6001;
inline constexpr uint32_t kMsgCancel = 0x6002;
inline constexpr uint32_t kMsgYes = 0x6003;
inline constexpr uint32_t kMsgNo = 0x6004;

inline constexpr char kMissingText[] = "???";
inline constexpr char kProductTitle[] = "Lumaro 8.0.4";

// Message box styles (the low bits say the buttons, the next ones the icon).
inline constexpr uint32_t kBoxOk = 0x0;
inline constexpr uint32_t kBoxOkCancel = 0x1;
inline constexpr uint32_t kBoxYesNo = 0x4;
inline constexpr uint32_t kBoxStop = 0x10;
inline constexpr uint32_t kBoxQuestion = 0x20;
inline constexpr uint32_t kBoxExclamation = 0x30;
// Task-modal, in front and topmost: every box the texts show.
inline constexpr uint32_t kBoxOnTop = 0x52000;
// Buttons a box answers.
inline constexpr int32_t kButtonOk = 1;
inline constexpr int32_t kButtonCancel = 2;
inline constexpr int32_t kButtonYes = 6;
inline constexpr int32_t kButtonNo = 7;

// A module adds its own texts beside the framework's; the module's win.
void SetModuleMessages(const MessageRecord* records, size_t count);
// The text of `id`, or null.
const char* LookUpMessage(uint32_t id);
// Forgets the sorted order (the module is going away); the next lookup sorts again.
void FreeMessageTable();

class MessageText {
 public:
  MessageText() = default;
  explicit MessageText(uint32_t id, const char* defaultText = nullptr) { Load(id, defaultText); }
  virtual ~MessageText();
  MessageText(const MessageText&) = delete;
  MessageText& operator=(const MessageText&) = delete;

  const char* Load(uint32_t id, const char* defaultText = nullptr);
  const char* SetFormat(const char* format);
  const char* Text() const { return text_; }
  // strlen + 1 of the current text; 0 without one.
  size_t Length();
  size_t CopyTo(char* buffer, size_t size);

  // `count` arguments follow; 0 leaves the format as it is.
  const char* Format(int count, ...);
  const char* FormatText(const char* format, int count, ...);
  const char* FormatId(uint32_t id, int count, ...);
  const char* FormatV(int count, va_list args);

  // The box shows the current text and answers the button pressed.
  int32_t ShowBox(uint32_t style);
  // Load message `id` or set `format`, format with `count` arguments, show.
  int32_t ShowIdBox(uint32_t style, uint32_t id, int count, ...);
  int32_t ShowFormatted(uint32_t style, const char* format, int count, ...);
  // 1 for Yes.
  int32_t AskYesNo();
  int32_t AskYesNoId(uint32_t id, int count, ...);
  int32_t AskYesNoText(const char* format, int count, ...);
  // 1 unless Cancel was pressed.
  int32_t AskOkCancel();
  int32_t AskOkCancelId(uint32_t id, int count, ...);
  int32_t AskOkCancelText(const char* format, int count, ...);
  int32_t Report(uint32_t style);

  bool holdsSharedBuffer() const { return ownsShared_; }
  bool holdsOwnBuffer() const { return own_ != nullptr; }

 private:
  bool EnsureBuffer(size_t size);
  void FreeBuffer();

  const char* text_ = nullptr;
  const char* format_ = nullptr;
  char* own_ = nullptr;
  size_t capacity_ = 0;
  bool ownsShared_ = false;
  ptrdiff_t length_ = -1;
};

// The message text every box is shown through: captioned with the product's
// title, and with a flag that makes ShowChoiceAlert offer the host's check box
// and keeps that box's answer.
class TitledMessageText : public MessageText {
 public:
  using MessageText::MessageText;
  virtual const char* GetCaption() const { return kProductTitle; }
  int32_t flag = 0;
};

// Shows `text` in a message box captioned `caption`; answers the button
// (kButtonOk ...), 0 when no box could be shown.
int32_t ShowMessageBox(const char* text, const char* caption, uint32_t style);

// Asks with the texts of two button messages (an id of 0 leaves that button
// empty) and, when `withCancel`, "Cancel" as the third: the id of the button
// chosen, 0 for Cancel or when there is nothing to ask. `text` loads message
// `messageId` and formats it with `count` arguments. With text.flag 1 the
// host's check box is offered and its answer is kept in the flag.
uint32_t ShowChoiceAlert(TitledMessageText& text, uint32_t firstId, uint32_t secondId, int32_t withCancel,
                         uint32_t messageId, int count, ...);

}  // namespace lm::exportkit

#include "choice_polling.h"

#include <cstring>

#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "sdk/services/document_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr uint16_t kTargetCursor = 5;
constexpr uint16_t kPathChoiceCursor = 300;
constexpr int kLabelOffset = 10;
constexpr size_t kLabelLongest = 30;
// Inverts the destination where the source is black: drawn twice, gone.
constexpr platform::DWORD kInvertWhereBlack = 0x990066;
constexpr int kDoubleClickBox = 2;

void SetHostCursor(uint16_t id) {
  platform::SetCursor(platform::LoadCursorA(ModuleHostGlobals->appInstance, platform::MAKEINTRESOURCEA(id)));
}

}  // namespace

DocumentRef FrontDocument() {
  DocumentRef document = kNoRef;
  const DocumentService* documents = Services().document;
  if (documents == nullptr || documents->GetCurrentDocument == nullptr || documents->GetCurrentDocument(&document) != 0)
    return kNoRef;
  return document;
}

ChoicePoller::ChoicePoller() : lastPointerSeconds_(Host().GetTimeSeconds()), document_(FrontDocument()) {}

PollAnswer ChoicePoller::Poll(WindowPoint* click) {
  Host().PollChoiceInput();
  // What is clicked after the document closed belongs to another one.
  if (FrontDocument() != document_) return kPollCancelled;
  platform::MSG message{};
  while (
      platform::PeekMessageA(&message, nullptr, platform::WM_MOUSEFIRST, platform::WM_MOUSELAST, platform::PM_REMOVE)) {
    lastPointerSeconds_ = Host().GetTimeSeconds();
    if (message.message != platform::WM_LBUTTONDOWN) continue;
    const WindowPoint at{int16_t(platform::GET_Y_LPARAM(message.lParam)),
                         int16_t(platform::GET_X_LPARAM(message.lParam))};
    if (click != nullptr) *click = at;
    const platform::POINT point{at.h, at.v};
    const platform::RECT box{at.h - kDoubleClickBox, at.v - kDoubleClickBox, at.h + kDoubleClickBox,
                             at.v + kDoubleClickBox};
    const auto time = uint32_t(Host().GetTimeSeconds() * 1000.0);
    return Host().TestClickRect(time, &point, &box) != 0 ? kPollCancelled : kPollClick;
  }
  // Keys are looked at whether or not the pointer moved: Esc always ends
  // the choice.
  while (platform::PeekMessageA(&message, nullptr, platform::WM_KEYDOWN, platform::WM_KEYDOWN, platform::PM_REMOVE)) {
    if (message.wParam == platform::VK_ESCAPE) return kPollCancelled;
  }
  if (Host().GetTimeSeconds() - lastPointerSeconds_ >= kChoiceIdleSeconds) return kPollCancelled;
  return kPollKeepTracking;
}

CursorLabel::CursorLabel(uint16_t id) : id_(id) {
  WindowPoint at{};
  Host().GetMouseWindowPoint(&at);
  MoveTo(at);
}

CursorLabel::~CursorLabel() {
  if (shown_) Draw();
}

void CursorLabel::MoveTo(WindowPoint at) {
  if (shown_ && at == at_) return;
  if (shown_) Draw();
  at_ = at;
  Draw();
}

void CursorLabel::Draw() {
  char text[kLabelLongest + 1] = {};
  std::strncpy(text, ToolString().FromResource(id_).Text(), kLabelLongest);
  const int length = int(std::strlen(text));
  platform::HWND window = Host().GetMainWindow();
  platform::HDC screen = platform::GetDC(window);
  if (screen == nullptr) return;
  platform::SIZE size{};
  platform::GetTextExtentPoint32A(screen, text, length, &size);
  platform::HDC drawn = platform::CreateCompatibleDC(screen);
  platform::HBITMAP bits = platform::CreateCompatibleBitmap(screen, size.cx, size.cy);
  if (drawn != nullptr && bits != nullptr && size.cx > 0 && size.cy > 0) {
    platform::HGDIOBJ old = platform::SelectObject(drawn, bits);
    platform::PatBlt(drawn, 0, 0, size.cx, size.cy, platform::WHITENESS);
    platform::SetTextColor(drawn, platform::RGB(0, 0, 0));
    platform::SetBkMode(drawn, platform::TRANSPARENT);
    platform::TextOutA(drawn, 0, 0, text, length);
    platform::BitBlt(screen, at_.h + kLabelOffset, at_.v + kLabelOffset, size.cx, size.cy, drawn, 0, 0,
                     kInvertWhereBlack);
    platform::SelectObject(drawn, old);
  }
  if (bits != nullptr) platform::DeleteObject(bits);
  if (drawn != nullptr) platform::DeleteDC(drawn);
  platform::ReleaseDC(window, screen);
  shown_ = !shown_;
}

void ShowTargetCursor(bool over) {
  if (over) {
    SetHostCursor(kTargetCursor);
  } else {
    platform::SetCursor(platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW)));
  }
}

void ShowPathChoiceCursor() { SetHostCursor(kPathChoiceCursor); }

}  // namespace lm::morphsteps

// The toolbar item wrapper.
#include "palettekit/toolbar_control.h"

#include <cstring>

#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

using namespace platform;

bool ToolbarFlagsOfCode(char code, uint32_t& flags) {
  switch (code) {
    case 'c': flags = 0x24; return true;
    case 'm': flags = kToolbarPlain; return true;
    case 'o': flags = kToolbarCheckGroup; return true;
    case 'p': flags = 0; return true;
    case 'v': flags = kToolbarDropDown; return true;
    case 'x': flags = kToolbarCheck; return true;
    case '|': flags = kToolbarSeparator; return true;
    default: return false;
  }
}

ToolbarControl::ToolbarControl(int32_t itemId, int32_t firstCommand, int32_t bitmapId, int32_t imageWidth,
                               int32_t imageHeight, int32_t hotBitmapId)
    : itemId_(itemId),
      bitmapId_(bitmapId),
      hotBitmapId_(hotBitmapId),
      firstCommand_(firstCommand),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {}

ToolbarControl::~ToolbarControl() { DestroyButtons(); }

void ToolbarControl::Attach(HWND dialog) {
  window_ = GetDlgItem(dialog, itemId_);
  listFlag_ = textFlag_ = false;
  if (window_ == nullptr) return;
  SetWindowLongA(window_, GWL_EXSTYLE, GetWindowLongA(window_, GWL_EXSTYLE) & ~LONG(WS_EX_NOPARENTNOTIFY));
  SendMessageA(window_, TB_BUTTONSTRUCTSIZE, 20, 0);
  SendMessageA(window_, TB_SETBITMAPSIZE, 0, MAKELPARAM(imageWidth_, imageHeight_));
  SendMessageA(window_, TB_SETBUTTONSIZE, 0, MAKELPARAM(imageWidth_ + 2, imageHeight_ + 2));
  SendMessageA(window_, TB_SETEXTENDEDSTYLE, 0, LPARAM(TBSTYLE_EX_DRAWDDARROWS));
  const HBITMAP strip = LoadBitmapResource(ModuleInstance, uint32_t(bitmapId_), false);
  if (strip == nullptr) return;
  // The toolbar keeps its own copy of the images.
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
  SendMessageA(window_, TB_ADDBITMAP, 0, LPARAM(&add));
  DeleteObject(strip);
}

void ToolbarControl::AddButtons(HWND dialog, int32_t count, uint32_t flags) {
  Attach(dialog);
  for (int32_t i = 0; i < count; ++i) AddButton(firstCommand_ + i, i, flags);
  SendMessageA(window_, TB_AUTOSIZE, 0, 0);
}

void ToolbarControl::AddButtonsFromCodes(HWND dialog, const char* codes, uint32_t flags) {
  Attach(dialog);
  listFlag_ = (flags & 1) != 0;
  textFlag_ = (flags & 2) != 0;
  int32_t next = 0;
  for (const char* code = codes; code != nullptr && *code != '\0'; ++code) {
    uint32_t buttonFlags = 0;
    if (!ToolbarFlagsOfCode(*code, buttonFlags)) return;
    if ((buttonFlags & kToolbarSeparator) != 0) {
      AddButton(0, 0, buttonFlags);
    } else {
      AddButton(firstCommand_ + next, next, buttonFlags);
      ++next;
    }
  }
  TBBUTTON second{};
  if (SendMessageA(window_, TB_BUTTONCOUNT, 0, 0) > 1 && SendMessageA(window_, TB_GETBUTTON, 1, LPARAM(&second))) {
    SendMessageA(window_, TB_GETRECT, WPARAM(second.idCommand), LPARAM(&keptRect_));
  }
  SendMessageA(window_, TB_AUTOSIZE, 0, 0);
}

void ToolbarControl::AddButton(int32_t command, int32_t image, uint32_t flags) {
  TBBUTTON button{};
  const bool list = window_ != nullptr && (GetWindowLongA(window_, GWL_STYLE) & 0x1000) != 0;
  BYTE style = list ? BTNS_AUTOSIZE : BTNS_BUTTON;
  if (flags & kToolbarCheck) style |= BTNS_CHECK;
  if (flags & kToolbarCheckGroup) style |= BTNS_CHECKGROUP;
  if (flags & kToolbarDropDown) style |= BTNS_DROPDOWN;
  if (flags & kToolbarPlain) style = BTNS_BUTTON;
  const bool separator = (flags & kToolbarSeparator) != 0;
  if (separator) {
    style = BTNS_SEP;
    image = 8;  // a separator's width
    command = 0;
  }
  button.iBitmap = image;
  button.idCommand = command;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = style;
  button.iString = -1;
  SendMessageA(window_, TB_ADDBUTTONSA, 1, LPARAM(&button));
  values_.push_back(ButtonValue{});
  if (textFlag_ && !separator) {
    ToolString text;
    text.FromResource(command);
    if (text.Text()[0] != '\0') {
      TBBUTTONINFOA info{};
      info.cbSize = sizeof info;
      info.dwMask = TBIF_TEXT;
      info.pszText = const_cast<char*>(text.Text());
      SendMessageA(window_, TB_SETBUTTONINFOA, WPARAM(command), LPARAM(&info));
    }
  }
}

void ToolbarControl::CheckButton(int32_t command, bool on) {
  SendMessageA(window_, TB_CHECKBUTTON, WPARAM(command), MAKELPARAM(on ? 1 : 0, 0));
}
void ToolbarControl::PressButton(int32_t command, bool on) {
  SendMessageA(window_, TB_PRESSBUTTON, WPARAM(command), MAKELPARAM(on ? 1 : 0, 0));
}
void ToolbarControl::EnableButton(int32_t command, bool on) {
  SendMessageA(window_, TB_ENABLEBUTTON, WPARAM(command), MAKELPARAM(on ? 1 : 0, 0));
}
void ToolbarControl::SetIndeterminate(int32_t command, bool on) {
  SendMessageA(window_, TB_INDETERMINATE, WPARAM(command), MAKELPARAM(on ? 1 : 0, 0));
}
bool ToolbarControl::IsChecked(int32_t command) const {
  return window_ != nullptr && SendMessageA(window_, TB_ISBUTTONCHECKED, WPARAM(command), 0) > 0;
}
bool ToolbarControl::IsIndeterminate(int32_t command) const {
  return window_ != nullptr && SendMessageA(window_, TB_ISBUTTONINDETERMINATE, WPARAM(command), 0) > 0;
}

void ToolbarControl::Show(bool shown) {
  if (window_ != nullptr) ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
}

bool ToolbarControl::GetButtonRect(RECT& rect, int32_t command, bool client) const {
  if (window_ == nullptr || !SendMessageA(window_, TB_GETRECT, WPARAM(command), LPARAM(&rect))) return false;
  if (!client) MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return true;
}

int32_t ToolbarControl::CommandToIndex(int32_t command) const {
  if (window_ == nullptr) return -1;
  const auto index = int32_t(SendMessageA(window_, TB_COMMANDTOINDEX, WPARAM(command), 0));
  return index == 0 ? -1 : index;
}

namespace {

// One field of a button's information, read or written by its command.
TBBUTTONINFOA InfoOf(UINT mask) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = mask;
  return info;
}

}  // namespace

LRESULT ToolbarControl::ButtonInfo(int32_t command, TBBUTTONINFOA& info, bool set) const {
  return SendMessageA(window_, set ? TB_SETBUTTONINFOA : TB_GETBUTTONINFOA, WPARAM(command), LPARAM(&info));
}

template <typename Field>
void ToolbarControl::SetButtonField(int32_t command, UINT mask, Field TBBUTTONINFOA::*field, Field value) {
  TBBUTTONINFOA info = InfoOf(mask);
  info.*field = value;
  ButtonInfo(command, info, true);
}

template <typename Field>
Field ToolbarControl::ButtonField(int32_t command, UINT mask, Field TBBUTTONINFOA::*field) const {
  TBBUTTONINFOA info = InfoOf(mask);
  ButtonInfo(command, info, false);
  return info.*field;
}

void ToolbarControl::SetButtonData(int32_t command, intptr_t data) {
  SetButtonField(command, TBIF_LPARAM, &TBBUTTONINFOA::lParam, DWORD_PTR(data));
}

intptr_t ToolbarControl::GetButtonData(int32_t command) const {
  return intptr_t(ButtonField(command, TBIF_LPARAM, &TBBUTTONINFOA::lParam));
}

void ToolbarControl::SetButtonImage(int32_t command, int32_t image) {
  TBBUTTONINFOA info = InfoOf(TBIF_IMAGE);
  if (ButtonInfo(command, info, false) < 0 || info.iImage == image) return;
  info.iImage = image;
  ButtonInfo(command, info, true);
}

void ToolbarControl::SetButtonText(int32_t command, const char* text) {
  if (window_ == nullptr || text == nullptr) return;
  char current[256] = {};
  TBBUTTONINFOA info = InfoOf(TBIF_TEXT);
  info.pszText = current;
  info.cchText = sizeof current;
  if (ButtonInfo(command, info, false) < 0 || std::strcmp(current, text) == 0) return;
  info.pszText = const_cast<char*>(text);
  ButtonInfo(command, info, true);
}

void ToolbarControl::SetButtonWidth(int32_t command, int32_t width) {
  SetButtonField(command, TBIF_SIZE, &TBBUTTONINFOA::cx, WORD(width));
}

int32_t ToolbarControl::GetButtonWidth(int32_t command) const {
  return int32_t(ButtonField(command, TBIF_SIZE, &TBBUTTONINFOA::cx) & 0xFFFF);
}

void ToolbarControl::SetButtonValue(int32_t command, InkRef ink) {
  const int32_t index = CommandToIndex(command);
  if (index < 0 || size_t(index) >= values_.size()) return;
  ButtonValue& value = values_[size_t(index)];
  value.ink = ink;
  if (ink == kNoInkShown || ink == kSeveralInksShown) return;
  HostProcs& host = Host();
  const uint32_t kind = host.GetInkType(ink);
  const uint32_t size = host.GetInkDataSize(ink);
  const void* data = kind != 0 ? host.LockInk(ink) : nullptr;
  bool copied = false;
  if (data != nullptr) {
    if (value.data == nullptr) {
      host.NewMemBlock(&value.data, size);
    } else if (host.GetBlockSize(value.data) < size) {
      host.ResizeMemBlock(&value.data, size);
    }
    copied = value.data != nullptr && host.GetBlockSize(value.data) >= size;
    if (copied) std::memcpy(value.data, data, size);
    host.UnlockInk(ink);
  }
  if (copied) {
    value.kind = kind;
  } else {
    value.ink = kNoInkShown;
  }
}

void ToolbarControl::DrawButtonValue(int32_t command, bool pressed, bool skip, HDC dc) {
  const int32_t index = CommandToIndex(command);
  if (values_.empty() || index < 0 || size_t(index) >= values_.size() || skip) return;
  RECT button{};
  if (!GetButtonRect(button, command, true)) return;
  const ButtonValue& value = values_[size_t(index)];
  const int offset = pressed ? 1 : 0;
  const int top = button.top + (button.bottom - button.top - imageHeight_) / 2 + offset;
  RECT swatch{button.left + imageWidth_ + offset, top, button.left + imageWidth_ + offset + kSwatchWidth,
              top + imageHeight_};
  HostProcs& host = Host();
  if (host.SaveDrawingState() != 0) return;
  const bool own = dc == nullptr;
  if (own) dc = GetDC(window_);
  if (dc != nullptr) {
    if (value.ink != kNoInkShown && value.ink != kSeveralInksShown && value.kind != 0 && value.data != nullptr) {
      DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
      port.ResetPen();
      host.BeginDrawToDC(dc, 0, 1);
      port.SetPortFill(value.kind, value.data, nullptr);
      const FixedRect area{swatch.top << 16, swatch.left << 16, swatch.bottom << 16, swatch.right << 16};
      port.DrawRect(kVerbFill, &area);
      host.EndDrawToDC(0);
    } else if (value.ink == kNoInkShown) {
      FillRect(dc, &swatch, HBRUSH(GetStockObject(WHITE_BRUSH)));
      const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      const HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, swatch.left, swatch.top, nullptr);
      LineTo(dc, swatch.right, swatch.bottom);
      SelectObject(dc, old);
      DeleteObject(pen);
    } else {
      SetBkColor(dc, RGB(255, 255, 255));
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      ExtTextOutA(dc, swatch.left - 1, swatch.top, ETO_OPAQUE | ETO_CLIPPED, &swatch, "?", 1, nullptr);
      SelectObject(dc, old);
    }
    if (own) ReleaseDC(window_, dc);
  }
  host.RestoreDrawingState(0);
}

void ToolbarControl::RedrawButton(int32_t command) {
  RECT rect{};
  if (!GetButtonRect(rect, command, true)) return;
  InvalidateRect(window_, &rect, FALSE);
  UpdateWindow(window_);
}

void ToolbarControl::DestroyButtons() {
  for (ButtonValue& value : values_) {
    if (value.data != nullptr) Host().FreeMemBlock(value.data);
  }
  values_.clear();
  values_.shrink_to_fit();
}

}  // namespace lm::palettekit

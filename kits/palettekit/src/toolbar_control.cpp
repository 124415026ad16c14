// The toolbar item wrapper.
#include "palettekit/toolbar_control.h"

#include "platform/messages.h"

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

void ToolbarControl::DestroyButtons() {
  for (ButtonValue& value : values_) {
    if (value.data != nullptr) Host().FreeMemBlock(value.data);
  }
  values_.clear();
  values_.shrink_to_fit();
}

}  // namespace lm::palettekit

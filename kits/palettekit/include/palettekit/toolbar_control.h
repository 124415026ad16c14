// A common-controls toolbar standing as an item of a palette dialog: the
// buttons it holds and the value record kept for each of them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"
#include "sdk/host_types.h"

namespace lm::palettekit {

// Flags of ToolbarControl::AddButton, and the code letters that give them.
enum ToolbarButtonFlag : uint32_t {
  kToolbarCheck = 0x2,
  kToolbarCheckGroup = 0x1,
  kToolbarDropDown = 0x4,
  kToolbarSeparator = 0x8,
  kToolbarPlain = 0x10,
};
// The flags of a code letter ('c', 'm', 'o', 'p', 'v', 'x', '|'); false for
// any other letter, which ends a code string.
bool ToolbarFlagsOfCode(char code, uint32_t& flags);

class ToolbarControl {
 public:
  // What a button shows beside its image: an ink and a copy of its data.
  struct ButtonValue {
    uint32_t kind = 0;
    MemBlock data = nullptr;  // owned host memory block
    int32_t ink = 0;          // 0 none, -1 several
  };

  ToolbarControl(int32_t itemId, int32_t firstCommand, int32_t bitmapId, int32_t imageWidth, int32_t imageHeight,
                 int32_t hotBitmapId = 0);
  ~ToolbarControl();
  ToolbarControl(const ToolbarControl&) = delete;
  ToolbarControl& operator=(const ToolbarControl&) = delete;

  // The toolbar window the buttons go to, and the list and text flags.
  void SetWindow(platform::HWND window) { window_ = window; }
  void SetFlags(bool list, bool text) { listFlag_ = list, textFlag_ = text; }

  // One button: the style its flags give, always enabled; a separator takes
  // no command. With the text flag the button takes the string numbered like
  // its command (the module's, then the host's).
  void AddButton(int32_t command, int32_t image, uint32_t flags);
  // Frees the button records and the blocks they own.
  void DestroyButtons();

  int32_t itemId() const { return itemId_; }
  int32_t bitmapId() const { return bitmapId_; }
  int32_t hotBitmapId() const { return hotBitmapId_; }
  int32_t imageWidth() const { return imageWidth_; }
  int32_t imageHeight() const { return imageHeight_; }
  platform::HWND window() const { return window_; }
  const std::vector<ButtonValue>& values() const { return values_; }

 private:
  int32_t itemId_;
  int32_t bitmapId_;
  int32_t hotBitmapId_;
  int32_t firstCommand_;
  int32_t imageWidth_;
  int32_t imageHeight_;
  bool listFlag_ = false;
  bool textFlag_ = false;
  std::vector<ButtonValue> values_;
  platform::HWND window_ = nullptr;
};

}  // namespace lm::palettekit

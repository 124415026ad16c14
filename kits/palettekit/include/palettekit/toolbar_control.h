// A common-controls toolbar standing as an item of a palette dialog: the
// buttons it holds and the value record kept for each of them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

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
  // The inks a value button shows that are no ink: none, and several.
  static constexpr InkRef kNoInkShown = 0;
  static constexpr InkRef kSeveralInksShown = -1;
  static constexpr int kSwatchWidth = 5;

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

  // Takes the dialog's toolbar item: image and button sizes, drop-down
  // arrows, and the images of the bitmap strip (none when the module lacks
  // the bitmap). A missing item leaves the window 0 and every message unsent.
  void Attach(platform::HWND dialog);
  // Attaches, then adds `count` buttons with the same flags: first command
  // + i showing image i.
  void AddButtons(platform::HWND dialog, int32_t count, uint32_t flags);
  // Attaches, then adds a button for each code letter (see
  // ToolbarFlagsOfCode); images and commands advance for every letter but
  // the separator. Bit 0 of `flags` is the list flag, bit 1 the text flag.
  // A letter outside the table ends the string, and the toolbar is then left
  // unsized.
  void AddButtonsFromCodes(platform::HWND dialog, const char* codes, uint32_t flags);
  // The toolbar window the buttons go to, and the list and text flags.
  void SetWindow(platform::HWND window) { window_ = window; }
  void SetFlags(bool list, bool text) { listFlag_ = list, textFlag_ = text; }

  // One button: the style its flags give, always enabled; a separator takes
  // no command. With the text flag the button takes the string numbered like
  // its command (the module's, then the host's).
  void AddButton(int32_t command, int32_t image, uint32_t flags);
  // Frees the button records and the blocks they own.
  void DestroyButtons();

  void CheckButton(int32_t command, bool on);
  void PressButton(int32_t command, bool on);
  void EnableButton(int32_t command, bool on);
  void SetIndeterminate(int32_t command, bool on);
  bool IsChecked(int32_t command) const;
  bool IsIndeterminate(int32_t command) const;
  void Show(bool shown);
  // In screen coordinates unless `client`; false when there is no such button.
  bool GetButtonRect(platform::RECT& rect, int32_t command, bool client) const;
  // The button's index; -1 for none and for the first button, which is
  // never a value button.
  int32_t CommandToIndex(int32_t command) const;
  void SetButtonData(int32_t command, intptr_t data);
  intptr_t GetButtonData(int32_t command) const;
  // Both change the button only when the new image or text differs.
  void SetButtonImage(int32_t command, int32_t image);
  void SetButtonText(int32_t command, const char* text);
  void SetButtonWidth(int32_t command, int32_t width);
  int32_t GetButtonWidth(int32_t command) const;
  // The ink a value button shows: a copy of its data is kept; an ink whose
  // data cannot be had shows as none (0). -1 shows several.
  void SetButtonValue(int32_t command, InkRef ink);
  // Draws the swatch right of the button's image: the ink, a crossed-out
  // white box for none, "?" for several. Into `dc` when given, else the
  // toolbar's own context.
  void DrawButtonValue(int32_t command, bool pressed, bool skip, platform::HDC dc = nullptr);
  void RedrawButton(int32_t command);

  int32_t itemId() const { return itemId_; }
  int32_t bitmapId() const { return bitmapId_; }
  int32_t hotBitmapId() const { return hotBitmapId_; }
  int32_t imageWidth() const { return imageWidth_; }
  int32_t imageHeight() const { return imageHeight_; }
  platform::HWND window() const { return window_; }
  const std::vector<ButtonValue>& values() const { return values_; }
  const platform::RECT& keptRect() const { return keptRect_; }

 private:
  // TB_GETBUTTONINFOA or TB_SETBUTTONINFOA of the button.
  platform::LRESULT ButtonInfo(int32_t command, platform::TBBUTTONINFOA& info, bool set) const;
  // One field of the button's information.
  template <typename Field>
  void SetButtonField(int32_t command, platform::UINT mask, Field platform::TBBUTTONINFOA::*field, Field value);
  template <typename Field>
  Field ButtonField(int32_t command, platform::UINT mask, Field platform::TBBUTTONINFOA::*field) const;

  int32_t itemId_;
  int32_t bitmapId_;
  int32_t hotBitmapId_;
  int32_t firstCommand_;
  int32_t imageWidth_;
  int32_t imageHeight_;
  platform::RECT keptRect_{};  // the second button's, once the code buttons are added
  bool listFlag_ = false;
  bool textFlag_ = false;
  std::vector<ButtonValue> values_;
  platform::HWND window_ = nullptr;
};

}  // namespace lm::palettekit

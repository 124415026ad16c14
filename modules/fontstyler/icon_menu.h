// A pop-up menu built from a code string: "m" an item named by the module's
// string of its command, "|" a separator; the commands follow one another
// from the first. Its owner window draws each item with its picture of the
// module's strip. The tab kind menu of the Type palette is one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace lm::fontstyler {

class IconMenu {
 public:
  IconMenu(int32_t firstCommand, const char* codes, int32_t bitmapId, int32_t imageWidth, int32_t imageHeight);
  ~IconMenu();
  IconMenu(const IconMenu&) = delete;
  IconMenu& operator=(const IconMenu&) = delete;

  // Makes the menu and measures its texts; false when no menu could be made.
  bool Build();
  // Shows it at a screen point for `owner`: the command chosen, 0 for none
  // (or when the menu could not be made).
  int32_t Show(platform::HWND owner, int32_t x, int32_t y);

  // The owner's WM_MEASUREITEM and WM_DRAWITEM of the menu's items: the
  // picture at (6, 2) of the item, the text after it, the selected item in
  // the highlight colours; false for an item of another menu.
  bool MeasureItem(platform::MEASUREITEMSTRUCT& item) const;
  bool DrawItem(const platform::DRAWITEMSTRUCT& item) const;

  platform::HMENU menu() const { return menu_; }
  const std::vector<std::string>& texts() const { return texts_; }
  // Every item is as wide as the widest text and as high as the highest
  // text, at least the image and 4 pixels.
  int32_t itemWidth() const { return maxTextWidth_ + imageWidth_ + 10; }
  int32_t itemHeight() const;

 private:
  int32_t firstCommand_;
  std::string codes_;
  int32_t bitmapId_;
  int32_t imageWidth_;
  int32_t imageHeight_;
  int32_t maxTextWidth_ = 0;
  int32_t maxTextHeight_ = 0;
  std::vector<std::string> texts_;
  platform::HMENU menu_ = nullptr;
  platform::HIMAGELIST pictures_ = nullptr;

  bool Owns(int32_t command) const;
};

// The tab kind menu: "Left Tab" (1101) ... "Comma Tab" (1105).
inline constexpr int32_t kTabKindCommand = 1101;
IconMenu MakeTabKindMenu();

}  // namespace lm::fontstyler

// The Color Manager as its dialog tests meet it: the module loaded in a
// host with the sample document, the palette opened from its menu item,
// user actions played in it, its pane dialogs, texts and pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "colors_fixture.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "host_testing/test_pictures.h"
#include "platform/windows.h"
#include "sdk/color_records.h"
#include "sdk/fourcc.h"
#include "sdk/ink_palette_records.h"
#include "sdk/messages.h"

namespace colors_test {

inline constexpr int32_t kPalettes = 1250;
inline constexpr uint32_t kSpot = 0x1000;

class ColorManagerDialog : public testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"Colors"});
    tool_ = host_.tools().Find(lm::kColorManagerCode);
    ASSERT_GE(tool_, 0);
    const std::string sample = lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json");
    lm::host::LoadDocumentText(host_.host(), sample);
  }
  lm::host::Ui& ui() { return host_.host().ui(); }
  lm::HostProcs& procs() { return host_.host().procs(); }
  int32_t Send(uint32_t code, void* data) { return host_.Send(tool_, code, data); }

  void Select(const char* path) {
    const lm::ObjectRef object = lm::host::ObjectAtPath(host_.host(), path);
    ASSERT_NE(object, lm::kNoObject);
    host_.host().documents().ClearSelection();
    ASSERT_EQ(host_.host().documents().Select(object), 0);
  }
  // The Color Manager palette, opened from its menu item.
  lm::DialogWindow* Open() {
    EXPECT_EQ(ui().ChooseMenuItem(kPalettes, "Color Manager"), 0);
    return ui().palettes().empty() ? nullptr : ui().palettes().back();
  }
  // What the user does in the palette, then the pane dialog shown.
  lm::DialogWindow* Do(lm::DialogWindow* palette, const std::function<void(lm::host::UserScript&)>& actions) {
    actions(ui().script());
    ui().AnswerInPalette(palette);
    EXPECT_TRUE(ui().missingTemplates().empty());
    return Shown(palette);
  }
  // The pane dialog shown in dialog 1000; the others made before are hidden.
  lm::DialogWindow* Shown(lm::DialogWindow* palette) {
    lm::DialogWindow* shown = nullptr;
    for (lm::DialogWindow* pane : palette->children) {
      if (!pane->visible) continue;
      EXPECT_EQ(shown, nullptr) << "one pane at a time";
      shown = pane;
    }
    return shown;
  }
  std::string Text(lm::DialogWindow* window, int16_t item) {
    char text[256] = {};
    procs().GetDialogItemText(window, item, text, sizeof text);
    return text;
  }
  // The fill colour of the object at a path.
  lm::ColorRecord FillOf(const char* path) {
    const lm::InkRef ink = procs().GetObjectFillInk(lm::host::ObjectAtPath(host_.host(), path));
    lm::ColorRecord color{};
    if (const void* data = procs().GetInkData(ink)) std::memcpy(&color, data, sizeof color);
    return color;
  }
  std::string FillName(const char* path) {
    char name[256] = {};
    procs().GetInkName(procs().GetObjectFillInk(lm::host::ObjectAtPath(host_.host(), path)), name, sizeof name);
    return name;
  }
  std::string Describe(const lm::ColorRecord& color) {
    char name[256] = {};
    procs().GetColorName(&color, name, sizeof name);
    return name;
  }

  // The dialog as its window shows it, and the pixel at the middle of an item.
  std::optional<lm::testing::RgbPicture> Picture(lm::DialogWindow* window) {
    const std::string path = (folder_ / "dialog.png").string();
    if (!platform::SaveWindowPng(window->window, path.c_str())) return std::nullopt;
    return lm::testing::ReadPngOverWhite(path);
  }
  uint32_t PixelAt(const lm::testing::RgbPicture& picture, lm::DialogWindow* window, int16_t item) {
    const lm::Rect16 r = window->Item(item)->rect;
    return picture.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  bool Shows(const lm::testing::RgbPicture& picture, lm::DialogWindow* window, int16_t item, uint32_t colour) {
    const lm::Rect16 r = window->Item(item)->rect;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (picture.At(x, y) == colour) return true;
    return false;
  }
  uint32_t Rgb8(const lm::ColorRecord& color) {
    lm::RGBColor16 rgb{};
    procs().GetColorRGB(&color, &rgb);
    return uint32_t(rgb.red >> 8) << 16 | uint32_t(rgb.green >> 8) << 8 | uint32_t(rgb.blue >> 8);
  }

  lm::testing::ModuleHost host_;
  lm::testing::TempFolder folder_;
  int16_t tool_ = -1;
};

}  // namespace colors_test

// The Bitmap Editor through the library's one entry, ordinal 100, as a
// caller reaches it: the dialog is played by a script of clicks and keys.
#include <gtest/gtest.h>

#include <functional>

#include "bitmap_convert.h"
#include "colors_control.h"
#include "editor_ids.h"
#include "host_testing/module_host.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/gdi_bitmap_bits.h"
#include "platform/keyboard.h"
#include "platform/library.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/windows.h"

namespace lm::iconsmith {
namespace {

using namespace platform;
using EditBitmap = HBITMAP (*)(HBITMAP, HWND);

constexpr int kCell = 12;  // 192 pixels of field over 16 cells

// The user, in the field's or the palette's own pixels.
struct User {
  HWND dialog;
  void Mouse(int item, POINT at, bool down, int button = 0) const {
    ClientToScreen(GetDlgItem(dialog, item), &at);
    MoveMouseTo(at);
    if (down) {
      MouseDown(at, button);
    } else {
      MouseUp(at, button);
    }
    PumpMessages();
  }
  void Click(int item, POINT at, int button = 0) const {
    Mouse(item, at, true, button);
    Mouse(item, at, false, button);
  }
  void ClickCell(int x, int y, int button = 0) const { Click(kFieldItem, {x * kCell + 5, y * kCell + 5}, button); }
  void Drag(POINT from, POINT to) const {
    Mouse(kFieldItem, from, true);
    POINT screen = to;
    ClientToScreen(GetDlgItem(dialog, kFieldItem), &screen);
    MoveMouseTo(screen);
    PumpMessages();
    Mouse(kFieldItem, to, false);
  }
  void Key(UINT key) const { PressKey(key); }
  void Press(int item) const { ClickWindow(GetDlgItem(dialog, item)); }
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterLibraryFile("iconsmith", std::string(LUMARO_MODULE_DIR) + "/iconsmith.so"));
    library_ = LoadLibraryA("iconsmith.dll");
    ASSERT_NE(library_, nullptr);
    edit_ = ProcedureAs<EditBitmap>(GetProcAddress(library_, MAKEINTRESOURCEA(100)));
    ASSERT_NE(edit_, nullptr);
  }
  void TearDown() override {
    SetModalDriver({});
    if (library_ != nullptr) FreeLibrary(library_);
  }

  // Runs the editor on `bitmap` with `play` as the user; the result.
  HBITMAP Run(HBITMAP bitmap, std::function<void(const User&)> play) {
    SetModalDriver([play](HWND dialog) { play(User{dialog}); });
    return edit_(bitmap, nullptr);
  }

  testing::ModuleHost host_;
  HMODULE library_ = nullptr;
  EditBitmap edit_ = nullptr;
};

// An 8-bit caller's bitmap: its colour table holds palette colours in
// another order, so that reading it has to map each entry.
HBITMAP CallerBitmap(int width, int height, int bits, std::vector<uint8_t> values,
                     std::vector<std::pair<int, COLORREF>> entries = {}) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
  for (int i = 0; i < (1 << std::min(bits, 8)); ++i) {
    const ColorRef c = CBmpColors::Color(255 - i);
    info.colors[i] = RGBQUAD{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
  }
  for (const auto& [entry, c] : entries) info.colors[entry] = RGBQUAD{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
  void* pixels = nullptr;
  const HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
  const int stride = DibStride(width, bits);
  auto* out = static_cast<uint8_t*>(pixels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t v = values[size_t(y * width + x)];
      uint8_t* row = out + size_t(height - 1 - y) * size_t(stride);  // bottom-up: y counts from the top
      if (bits == 8) {
        row[x] = v;
      } else if (bits == 4) {
        row[x / 2] = uint8_t(x % 2 == 0 ? (row[x / 2] & 0x0F) | (v << 4) : (row[x / 2] & 0xF0) | v);
      } else {
        row[x * 3] = v;
      }
    }
  }
  return bitmap;
}

std::vector<uint8_t> BitsOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * size_t(info.bmHeight));
  GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
  return bits;
}

std::vector<uint8_t> Pattern(size_t count) {
  std::vector<uint8_t> values(count);
  for (size_t i = 0; i < count; ++i) values[i] = uint8_t((i * 7) % 16);
  return values;
}

TEST_F(EditorTest, TheEntryIsOrdinal100Only) {
  EXPECT_STREQ(OrdinalExportName("C:\\Tools\\ICONSMITH.DLL", 100), "iconsmith_edit_bitmap");
  EXPECT_EQ(OrdinalExportName("iconsmith", 101), nullptr);
  EXPECT_EQ(GetProcAddress(library_, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(ProcedureAs<EditBitmap>(GetProcAddress(library_, "iconsmith_edit_bitmap")), edit_);
  EXPECT_FALSE(RegisterLibraryFile("nowhere", std::string(LUMARO_MODULE_DIR) + "/nowhere.so"));
  EXPECT_EQ(LoadLibraryA("nowhere"), nullptr);
}

TEST_F(EditorTest, CancelAndEscapeReturnNothingAndLeaveTheCallersBitmap) {
  const std::pair<const char*, std::function<void(const User&)>> ways[] = {
      {"Cancel", [](const User& user) { user.ClickCell(1, 1), user.Press(IDCANCEL); }},
      {"Escape", [](const User& user) { user.ClickCell(1, 1), user.Key(VK_ESCAPE); }},
  };
  for (const auto& [name, way] : ways) {
    const HBITMAP caller = CallerBitmap(16, 16, 8, Pattern(256));
    const std::vector<uint8_t> before = BitsOf(caller);
    EXPECT_EQ(Run(caller, way), nullptr) << name;
    EXPECT_EQ(BitsOf(caller), before) << name;
    DeleteObject(caller);
  }
}

TEST_F(EditorTest, DoneWithoutChangesGivesANewBitmapOfTheSameIndices) {
  for (int bits : {4, 8}) {
    const std::vector<uint8_t> values = Pattern(10 * 6);
    const HBITMAP caller = CallerBitmap(10, 6, bits, values);
    const HBITMAP result = Run(caller, [](const User& user) { user.Press(IDOK); });
    ASSERT_NE(result, nullptr) << bits;
    EXPECT_NE(result, caller);
    const BmpData grid = ReadBitmap(result);
    ASSERT_EQ(grid.width(), 10);
    ASSERT_EQ(grid.height(), 6);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(grid.bytes()[i], 255 - values[i]) << bits << " at " << i;
    DeleteObject(result);
    DeleteObject(caller);
  }
  // No bitmap, or one of another depth: a white 16 x 16 grid.
  const HBITMAP deep = CallerBitmap(4, 4, 24, Pattern(16));
  for (HBITMAP caller : {HBITMAP(nullptr), deep}) {
    const HBITMAP result = Run(caller, [](const User& user) { user.Key(VK_RETURN); });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ReadBitmap(result).bytes(), std::vector<uint8_t>(256, 255));
    DeleteObject(result);
  }
  DeleteObject(deep);
}

TEST_F(EditorTest, ToolsEditTheGrid) {
  auto edited = [this](std::function<void(const User&)> play) {
    const HBITMAP result = Run(nullptr, [play](const User& user) {
      play(user);
      user.Press(IDOK);
    });
    BmpData grid = ReadBitmap(result);
    DeleteObject(result);
    return grid;
  };
  BmpData expected(16, 16, 255);
  // Draw (the tool at start) with the left colour, black.
  expected.SetPixel(2, 3, 0);
  EXPECT_EQ(edited([](const User& user) { user.ClickCell(2, 3); }).bytes(), expected.bytes());
  // Undo twice: back to the edited state.
  EXPECT_EQ(edited([](const User& user) {
              user.ClickCell(2, 3);
              user.Key('Z');
              user.Key('Z');
            }).bytes(),
            expected.bytes());
  // Delete fills with 255; Undo brings the image back.
  EXPECT_EQ(edited([](const User& user) {
              user.ClickCell(2, 3);
              user.Key(VK_DELETE);
              user.Key('Z');
            }).bytes(),
            expected.bytes());
  // A move drag of one and a half cells to the right and down moves two cells.
  BmpData moved(16, 16, 255);
  moved.SetPixel(4, 5, 0);
  EXPECT_EQ(edited([](const User& user) {
              user.ClickCell(2, 3);
              user.Key('M');
              user.Drag({60, 60}, {60 + 3 * kCell / 2, 60 + 3 * kCell / 2});
            }).bytes(),
            moved.bytes());
  // Fill inside a frame drawn with the frame tool (key E).
  BmpData framed(16, 16, 255);
  framed.DrawFrame(1, 1, 5, 4, 0);
  framed.FillRect(2, 2, 4, 3, 0);
  EXPECT_EQ(edited([](const User& user) {
              user.Key('E');
              user.Mouse(kFieldItem, {1 * kCell + 5, 1 * kCell + 5}, true);
              user.Mouse(kFieldItem, {5 * kCell + 5, 4 * kCell + 5}, false);
              user.Key('F');
              user.ClickCell(3, 2);
            }).bytes(),
            framed.bytes());
}

TEST_F(EditorTest, RightClicksChooseTheRightColour) {
  const int index = 5 * CColors::kColumns + 9;  // column 9, row 5 of the palette
  auto result = [this](std::function<void(const User&)> pick) {
    const HBITMAP bitmap = Run(nullptr, [pick](const User& user) {
      pick(user);
      user.Key('D');
      user.ClickCell(7, 7, 1);  // the right button paints the right colour
      user.Press(IDOK);
    });
    const int painted = ReadBitmap(bitmap).GetPixel(7, 7);
    DeleteObject(bitmap);
    return painted;
  };
  // On the palette control: cell (9, 5) at pitch 9 from (0, 29).
  EXPECT_EQ(result([](const User& user) { user.Click(kColorsItem, {9 * 9 + 3, 29 + 5 * 9 + 6}, 1); }), index);
  // With the eye dropper on a cell drawn in that colour.
  EXPECT_EQ(result([](const User& user) {
              user.Click(kColorsItem, {9 * 9 + 3, 29 + 5 * 9 + 6}, 0);
              user.ClickCell(0, 0);
              user.Key('Y');
              user.ClickCell(0, 0, 1);
            }),
            index);
}

TEST_F(EditorTest, ToolbarStartsWithDrawCheckedAndFollowsTheTool) {
  std::vector<int> checked;
  const HBITMAP result = Run(nullptr, [&checked](const User& user) {
    const HWND toolbar = GetDlgItem(user.dialog, kToolbarItem);
    auto state = [&] {
      for (int command : {kDrawCommand, kFrameCommand, kMoveCommand})
        checked.push_back(int(SendMessageA(toolbar, TB_ISBUTTONCHECKED, WPARAM(command), 0) != 0));
    };
    state();
    user.Key('H');
    state();
    user.Press(IDCANCEL);
  });
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(checked, (std::vector<int>{1, 0, 0, 0, 0, 1}));
}

TEST_F(EditorTest, CursorsFollowTheToolAndThePalette) {
  std::vector<UINT> cursors;
  Run(nullptr, [&cursors](const User& user) {
    auto over = [&](int item, POINT at) {
      ClientToScreen(GetDlgItem(user.dialog, item), &at);
      MoveMouseTo(at);
      PumpMessages();
      cursors.push_back(CurrentCursorId());
    };
    over(kFieldItem, {20, 20});
    for (UINT key : {'M', 'F', 'E', 'R', 'Y'}) {
      user.Key(key);
      over(kFieldItem, {20, 20});
    }
    over(kColorsItem, {10, 40});  // a palette cell
    over(kColorsItem, {10, 10});  // the swatches
    user.Press(IDCANCEL);
  });
  EXPECT_EQ(cursors, (std::vector<UINT>{1002, 1006, 1007, 1008, 1008, 1003, 1003, IDC_ARROW}));
}

TEST(PaletteControl, CellsAtPitchNineFromRow29) {
  struct Case {
    POINT at;
    int index;
  };
  const Case cases[] = {{{0, 29}, 0},      {{8, 37}, 0},  {{9, 29}, 1},    {{143, 29}, 15}, {{0, 38}, 16},
                        {{143, 172}, 255}, {{0, 28}, -1}, {{144, 30}, -1}, {{10, 173}, -1}, {{-1, 40}, -1}};
  for (const Case& c : cases) EXPECT_EQ(CColors::CellAt(c.at), c.index) << c.at.x << "," << c.at.y;
}

}  // namespace
}  // namespace lm::iconsmith

namespace lm::iconsmith {
namespace {

TEST(CallerBitmap, ColoursBecomeTheNearestPaletteIndices) {
  // Entry 0: no palette colour within 26; entry 1: within 3 of palette entry 12.
  const platform::HBITMAP bitmap = CallerBitmap(3, 1, 8, {0, 1, 2}, {{0, 0x1643F7}, {1, 0x0E0E0E}});
  EXPECT_EQ(ReadBitmap(bitmap).bytes(), (std::vector<uint8_t>{0, 12, 253}));
  platform::DeleteObject(bitmap);
}

TEST(ResultBitmap, AGridThatCannotBeABitmapGivesNone) {
  EXPECT_EQ(MakeBitmap(BmpData()), nullptr);
  BmpData grid(3, 2);
  grid.bytes() = {1, 2, 3, 250, 251, 252};
  const platform::HBITMAP bitmap = MakeBitmap(grid);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(ReadBitmap(bitmap).bytes(), grid.bytes());
  platform::DeleteObject(bitmap);
}

}  // namespace
}  // namespace lm::iconsmith

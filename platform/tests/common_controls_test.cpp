// Image lists, toolbars and tab controls: their state, what they tell the
// parent, and what they draw.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/menu_items.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/windows.h"
#include "test_colors.h"

namespace platform {
namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

struct ControlNote {
  UINT id;
  UINT code;
  int item;
};
std::vector<ControlNote> gControlNotes;
LRESULT gDropDownAnswer = TBDDRET_DEFAULT;
LRESULT gSelChangingAnswer = 0;

LRESULT ControlParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gControlNotes.push_back({LOWORD(wParam), WM_COMMAND, 0});
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TBN_DROPDOWN) {
      gControlNotes.push_back({UINT(header->idFrom), header->code, reinterpret_cast<NMTOOLBARA*>(lParam)->iItem});
      return gDropDownAnswer;
    }
    if (header->code == NM_CUSTOMDRAW) {
      // Rows whose parameter is odd are drawn in red.
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      gControlNotes.push_back({UINT(header->idFrom), header->code, int(draw->nmcd.dwItemSpec)});
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (draw->nmcd.lItemlParam & 1) != 0) draw->clrText = kRed;
      return CDRF_NEWFONT;
    }
    if (header->code == LVN_COLUMNCLICK) {
      gControlNotes.push_back({UINT(header->idFrom), header->code, reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem});
      return 0;
    }
    gControlNotes.push_back({UINT(header->idFrom), header->code, 0});
    if (header->code == TCN_SELCHANGING) return gSelChangingAnswer;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Two 8x8 images side by side, red and blue, each with a key-coloured corner.
HBITMAP MakeStrip() {
  HDC screen = GetDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(screen, 16, 8);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  const RECT left{0, 0, 8, 8}, right{8, 0, 16, 8};
  HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  SetPixel(dc, 0, 0, kKey);
  SetPixel(dc, 8, 0, kKey);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(red);
  DeleteObject(blue);
  return strip;
}

class CommonControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserState();
    gControlNotes.clear();
    gDropDownAnswer = TBDDRET_DEFAULT;
    gSelChangingAnswer = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ControlParent;
    wc.lpszClassName = "PALETTEWIN";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "PALETTEWIN", "", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    strip = MakeStrip();
    images = ImageList_Create(8, 8, ILC_MASK | ILC_COLOR24, 2, 0);
  }
  void TearDown() override {
    ImageList_Destroy(images);
    DeleteObject(strip);
    ResetUserState();
  }
  HWND Make(const char* className, int id) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 60, parent,
                           reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
  }
  static void Click(HWND window, int x, int y) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  static COLORREF PixelOf(HWND window, int x, int y) {
    UpdateWindow(window);
    HDC dc = GetDC(window);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
  }
  HWND parent = nullptr;
  HBITMAP strip = nullptr;
  HIMAGELIST images = nullptr;
};

TEST_F(CommonControlsTest, ImageListsCutAStripAndDrawThroughTheMask) {
  EXPECT_EQ(ImageList_AddMasked(images, strip, kKey), 0);
  EXPECT_EQ(ImageList_GetImageCount(images), 2);
  HDC screen = GetDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(screen, 20, 10);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  const RECT all{0, 0, 20, 10};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(ImageList_Draw(images, 1, dc, 2, 1, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(dc, 3, 2), kBlue);
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));  // the key colour leaves the background
  EXPECT_EQ(GetPixel(dc, 9, 8), kBlue);
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(255, 255, 255));   // only 8 rows
  EXPECT_EQ(GetPixel(dc, 10, 8), RGB(255, 255, 255));  // and 8 columns
  // Indexes out of range and lists already destroyed draw nothing.
  EXPECT_FALSE(ImageList_Draw(images, 2, dc, 0, 0, ILD_NORMAL));
  HIMAGELIST gone = ImageList_Create(4, 4, 0, 0, 0);
  ImageList_Destroy(gone);
  EXPECT_FALSE(ImageList_Draw(gone, 0, dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_Add(gone, strip, nullptr), -1);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
}

// Whether any pixel of the band of rows [top, bottom) is exactly `colour`.
bool BandHolds(HWND window, int top, int bottom, int left, int right, COLORREF colour) {
  UpdateWindow(window);
  HDC dc = GetDC(window);
  bool found = false;
  for (int y = top; y < bottom && !found; ++y) {
    for (int x = left; x < right && !found; ++x) found = GetPixel(dc, x, y) == colour;
  }
  ReleaseDC(window, dc);
  return found;
}

int CompareDescending(LPARAM first, LPARAM second, LPARAM sign) {
  return int(sign) * (first < second ? -1 : first > second ? 1 : 0);
}

TEST_F(CommonControlsTest, ListViewRowsShowTheirImageTheParentsColourAndSortByTheCallersOrder) {
  ImageList_AddMasked(images, strip, kKey);
  const HWND list = Make(kListViewClass, 40);
  LVCOLUMNA column{0, 0, 150, const_cast<LPSTR>("Name"), 0, 0};
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, LPARAM(&column));
  EXPECT_EQ(SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(images)), 0);
  EXPECT_EQ(HIMAGELIST(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images);
  const char* names[] = {"WWWW", "MMMM", "HHHH"};
  for (int i = 0; i < 3; ++i) {
    LVITEMA row{};
    row.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    row.iItem = i;
    row.pszText = const_cast<LPSTR>(names[i]);
    row.lParam = 10 + i;
    row.iImage = i == 2 ? -1 : i;  // red, blue, none
    SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&row));
  }
  gControlNotes.clear();
  const int h = kListViewRowHeight;
  // Row 0 (parameter 10): the red image, text in the window's text colour.
  EXPECT_TRUE(BandHolds(list, 0, h, 0, 10, kRed));
  EXPECT_FALSE(BandHolds(list, 0, h, 10, 150, kRed));
  EXPECT_TRUE(BandHolds(list, 0, h, 10, 150, GetSysColor(COLOR_WINDOWTEXT)));
  // Row 1 (parameter 11, odd): the blue image and red text.
  EXPECT_TRUE(BandHolds(list, h, 2 * h, 0, 10, kBlue));
  EXPECT_TRUE(BandHolds(list, h, 2 * h, 10, 150, kRed));
  // Row 2: no image, so nothing of either left of its text.
  EXPECT_FALSE(BandHolds(list, 2 * h, 3 * h, 0, 10, kBlue));
  EXPECT_FALSE(BandHolds(list, 2 * h, 3 * h, 0, 150, kRed));
  // The parent was asked once a row painted.
  int asked = 0;
  for (const ControlNote& note : gControlNotes) asked += note.code == NM_CUSTOMDRAW ? 1 : 0;
  EXPECT_GE(asked, 3);

  // Sorting hands the comparison the rows' parameters and the caller's value.
  EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMS, WPARAM(-1), LPARAM(&CompareDescending)));
  char text[16];
  LVITEMA get{};
  get.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  get.pszText = text;
  get.cchTextMax = sizeof text;
  get.iItem = 0;
  SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&get));
  EXPECT_STREQ(text, "HHHH");
  EXPECT_EQ(get.lParam, 12);
  EXPECT_EQ(get.iImage, -1);  // the image went with its row
  get.iItem = 2;
  SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&get));
  EXPECT_STREQ(text, "WWWW");
  EXPECT_EQ(get.iImage, 0);
  EXPECT_FALSE(SendMessageA(list, LVM_SORTITEMS, 0, 0));

  gControlNotes.clear();
  ClickListViewColumn(list, 3);
  ASSERT_EQ(gControlNotes.size(), 1u);
  EXPECT_EQ(gControlNotes[0].code, LVN_COLUMNCLICK);
  EXPECT_EQ(gControlNotes[0].id, 40u);
  EXPECT_EQ(gControlNotes[0].item, 3);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
}

TEST_F(CommonControlsTest, ToolbarButtonsClickCheckAndDropDown) {
  ImageList_AddMasked(images, strip, kKey);
  HWND bar = Make(kToolbarClass, 108);
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, 20, 0);
  SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(20, 20));
  SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(8, 8));
  SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageA(bar, TB_SETIMAGELIST, 0, LPARAM(images));
  const TBBUTTON buttons[] = {
      {0, 301, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, -1},
      {0, 0, 0, BTNS_SEP, {}, 0, -1},
      {1, 302, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1},
      {1, 303, 0, BTNS_BUTTON, {}, 0, -1},  // disabled
  };
  EXPECT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, 4, LPARAM(buttons)));
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 302, 0), 2);
  RECT r{};
  ASSERT_TRUE(SendMessageA(bar, TB_GETRECT, 302, LPARAM(&r)));
  EXPECT_EQ(r.left, 20 + 8);
  EXPECT_EQ(r.right, 20 + 8 + 20 + kToolbarArrowWidth);

  // A button that wraps ends its row: the next starts the second row, where
  // a press reaches it.
  ASSERT_TRUE(SendMessageA(bar, TB_SETSTATE, 302, MAKELPARAM(TBSTATE_ENABLED | TBSTATE_WRAP, 0)));
  RECT below{};
  ASSERT_TRUE(SendMessageA(bar, TB_GETRECT, 303, LPARAM(&below)));
  EXPECT_EQ(below.left, 0);
  EXPECT_EQ(below.top, 20);
  EXPECT_EQ(below.bottom, 40);
  ASSERT_TRUE(SendMessageA(bar, TB_SETSTATE, 303, MAKELPARAM(TBSTATE_ENABLED, 0)));
  Click(bar, 5, 25);
  ASSERT_EQ(gControlNotes.size(), 1u);
  EXPECT_EQ(gControlNotes[0].id, 303u);
  gControlNotes.clear();
  SendMessageA(bar, TB_SETSTATE, 302, MAKELPARAM(TBSTATE_ENABLED, 0));
  SendMessageA(bar, TB_SETSTATE, 303, MAKELPARAM(0, 0));

  // A check button toggles and reports its id; a disabled button says nothing.
  Click(bar, 5, 5);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 301, 0), 1);
  Click(bar, 5, 5);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 301, 0), 0);
  RECT off{};
  SendMessageA(bar, TB_GETRECT, 303, LPARAM(&off));
  Click(bar, off.left + 3, 5);
  // The face of the drop-down button is a click; its arrow asks the parent, and
  // "treat as pressed" makes it a click too.
  Click(bar, r.left + 3, 5);
  Click(bar, r.right - 3, 5);
  gDropDownAnswer = TBDDRET_TREATPRESSED;
  Click(bar, r.right - 3, 5);
  ASSERT_EQ(gControlNotes.size(), 6u);
  EXPECT_EQ(gControlNotes[0].id, 301u);
  EXPECT_EQ(gControlNotes[1].id, 301u);
  EXPECT_EQ(gControlNotes[2].id, 302u);
  EXPECT_EQ(gControlNotes[2].code, WM_COMMAND);
  EXPECT_EQ(gControlNotes[3].code, TBN_DROPDOWN);
  EXPECT_EQ(gControlNotes[3].item, 302);
  EXPECT_EQ(gControlNotes[4].code, TBN_DROPDOWN);
  EXPECT_EQ(gControlNotes[5].id, 302u);
  EXPECT_EQ(gControlNotes[5].code, WM_COMMAND);

  // The application value of a button, and the pictures the buttons show.
  TBBUTTONINFOA info{sizeof info, TBIF_LPARAM, 0, 0, 0, 0, 0, 77, nullptr, 0};
  EXPECT_TRUE(SendMessageA(bar, TB_SETBUTTONINFOA, 302, LPARAM(&info)));
  info.lParam = 0;
  EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONINFOA, 302, LPARAM(&info)), 2);
  EXPECT_EQ(info.lParam, 77u);
  EXPECT_EQ(PixelOf(bar, 10, 10), kRed);                                     // image 0 centred in 20x20
  EXPECT_EQ(PixelOf(bar, r.left + 10, 10), kBlue);                           // image 1
  EXPECT_EQ(PixelOf(bar, off.left + 10, 10), GetSysColor(COLOR_BTNSHADOW));  // disabled: greyed
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, 999, 0), -1);
}

TEST_F(CommonControlsTest, ToolbarRowsHoldEqualShares) {
  HWND bar = Make(kToolbarClass, 109);
  SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(20, 18));
  TBBUTTON buttons[5]{};
  for (int i = 0; i < 5; ++i) buttons[i] = {i, 401 + i, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
  SendMessageA(bar, TB_ADDBUTTONSA, 5, LPARAM(buttons));
  RECT all{};
  SendMessageA(bar, TB_SETROWS, MAKEWPARAM(2, 1), LPARAM(&all));
  EXPECT_EQ(SendMessageA(bar, TB_GETROWS, 0, 0), 2);
  EXPECT_EQ(all.right, 3 * 20);
  EXPECT_EQ(all.bottom, 2 * 18);
  RECT fourth{};
  SendMessageA(bar, TB_GETRECT, 404, LPARAM(&fourth));
  EXPECT_EQ(fourth.left, 0);  // the second row's first
  EXPECT_EQ(fourth.top, 18);
  Click(bar, 25, 25);  // the second row's second: the fifth button
  ASSERT_FALSE(gControlNotes.empty());
  EXPECT_EQ(gControlNotes.back().id, 405u);
}

TEST_F(CommonControlsTest, TabsChangeOnClickUnlessTheParentRefuses) {
  HWND tabs = Make(kTabControlClass, 900);
  const char* names[] = {"General", "Colour", "Extras"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<LPSTR>(names[i]), 0, -1, LPARAM(10 + i)};
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item)), i);
  }
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  RECT second{};
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 1, LPARAM(&second)));
  EXPECT_GT(second.left, 0);
  // A fixed width makes every tab that wide; 0 goes back to the text's.
  SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(43, 0));
  RECT fixed[3]{};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, WPARAM(i), LPARAM(&fixed[i])));
  EXPECT_EQ(std::vector<LONG>({fixed[0].left, fixed[1].left, fixed[2].left, fixed[2].right}),
            std::vector<LONG>({0, 43, 86, 129}));
  EXPECT_EQ(LOWORD(SendMessageA(tabs, TCM_SETITEMSIZE, 0, 0)), 43);
  RECT again{};
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 1, LPARAM(&again)));
  EXPECT_EQ(again.left, second.left);

  Click(tabs, second.left + 2, 8);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  ASSERT_EQ(gControlNotes.size(), 2u);
  EXPECT_EQ(gControlNotes[0].code, TCN_SELCHANGING);
  EXPECT_EQ(gControlNotes[1].code, TCN_SELCHANGE);
  EXPECT_EQ(gControlNotes[1].id, 900u);

  gControlNotes.clear();
  gSelChangingAnswer = 1;
  Click(tabs, 2, 8);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  ASSERT_EQ(gControlNotes.size(), 1u);  // asked, refused, nothing changed

  // The program's own selection sends nothing; deleting before it keeps the same tab.
  gControlNotes.clear();
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 2, 0), 1);
  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  char text[16] = "";
  TCITEMA read{TCIF_TEXT | TCIF_PARAM, 0, 0, text, sizeof text, 0, 0};
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 1, LPARAM(&read)));
  EXPECT_STREQ(text, "Extras");
  EXPECT_EQ(read.lParam, 12);
  EXPECT_TRUE(gControlNotes.empty());
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 5, 0), -1);
}

TEST_F(CommonControlsTest, ATabWithAPictureDrawsItBeforeItsTextAndIsWiderByIt) {
  ImageList_AddMasked(images, strip, kKey);
  HWND tabs = Make(kTabControlClass, 901);
  const char* names[] = {"Plain", "Marked"};
  for (int i = 0; i < 2; ++i) {
    TCITEMA item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(names[i]), 0, -1, 0};
    SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
  }
  RECT before{};
  SendMessageA(tabs, TCM_GETITEMRECT, 1, LPARAM(&before));
  SendMessageA(tabs, TCM_SETIMAGELIST, 0, LPARAM(images));
  // An image the list does not hold shows nothing and takes no room.
  TCITEMA missing{TCIF_IMAGE, 0, 0, nullptr, 0, 7, 0};
  SendMessageA(tabs, TCM_SETITEMA, 1, LPARAM(&missing));
  RECT unchanged{};
  SendMessageA(tabs, TCM_GETITEMRECT, 1, LPARAM(&unchanged));
  EXPECT_EQ(unchanged.right - unchanged.left, before.right - before.left);
  EXPECT_FALSE(BandHolds(tabs, 0, kTabRowHeight, unchanged.left, unchanged.right, kBlue));

  TCITEMA marked{TCIF_IMAGE, 0, 0, nullptr, 0, 1, 0};
  SendMessageA(tabs, TCM_SETITEMA, 1, LPARAM(&marked));
  RECT after{};
  SendMessageA(tabs, TCM_GETITEMRECT, 1, LPARAM(&after));
  EXPECT_EQ(after.right - after.left, before.right - before.left + 8 + 3);
  // The blue image lies at the tab's left padding; its key corner stays the tab's face.
  const int x = after.left + 8;
  const int y = 2 + (kTabRowHeight - 2 - 8) / 2;
  EXPECT_EQ(PixelOf(tabs, x + 3, y + 3), kBlue);
  EXPECT_EQ(PixelOf(tabs, x, y), GetSysColor(COLOR_BTNFACE));
  EXPECT_FALSE(BandHolds(tabs, 0, kTabRowHeight, 0, after.left, kBlue));  // the first tab has none
  EXPECT_FALSE(BandHolds(tabs, 0, kTabRowHeight, 0, after.right, kRed));
}

TEST_F(CommonControlsTest, TabsWiderThanTheControlScrollToTheChosenOneAndByTheirArrows) {
  HWND tabs = CreateWindowExA(0, kTabControlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60, parent,
                              reinterpret_cast<HMENU>(uintptr_t(902)), nullptr, nullptr);
  for (int i = 0; i < 4; ++i) {
    TCITEMA item{TCIF_TEXT, 0, 0, const_cast<LPSTR>("Tab"), 0, -1, 0};
    SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
  }
  SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(30, 0));  // 120 pixels of tabs in 100, 32 of them arrows
  const auto left = [tabs](int tab) {
    RECT r{};
    SendMessageA(tabs, TCM_GETITEMRECT, WPARAM(tab), LPARAM(&r));
    return r.left;
  };
  EXPECT_EQ(left(0), 0);
  SendMessageA(tabs, TCM_SETCURSEL, 3, 0);
  EXPECT_EQ(left(3), 30);  // within the 68 pixels left of the arrows
  EXPECT_EQ(left(0), -60);
  Click(tabs, 100 - 24, 8);  // back
  EXPECT_EQ(left(0), -30);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 3);  // scrolling chooses nothing
  Click(tabs, 100 - 8, 8);                                // forward
  Click(tabs, 100 - 8, 8);                                // the last tab is in view already
  EXPECT_EQ(left(0), -60);
  Click(tabs, 5, 8);  // the tab shown first, the third
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
  EXPECT_EQ(left(0), 0);
}

TEST_F(CommonControlsTest, MenuItemsKeepTheirKindAndDataAndOnlyOwnerDrawnMenusArePictured) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 31, "First");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 32, "Second");
  char text[16] = "";
  MENUITEMINFOA info{
      sizeof info, MIIM_TYPE | MIIM_DATA | MIIM_ID, 0, 0, 0, nullptr, nullptr, nullptr, 0, text, sizeof text, nullptr};
  ASSERT_TRUE(GetMenuItemInfoA(menu, 2, TRUE, &info));
  EXPECT_EQ(info.wID, 32u);
  EXPECT_STREQ(text, "Second");
  EXPECT_EQ(info.fType, MFT_STRING);
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &info));
  EXPECT_EQ(info.fType, MFT_SEPARATOR);
  EXPECT_FALSE(GetMenuItemInfoA(menu, 33, FALSE, &info));
  EXPECT_FALSE(GetMenuItemInfoA(menu, 3, TRUE, &info));

  QueuePopupMenuChoice(31);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, parent, nullptr), 31);
  EXPECT_EQ(LastPopupMenuPicture(), nullptr);  // no item of the owner's

  MENUITEMINFOA owned{
      sizeof owned, MIIM_TYPE | MIIM_DATA, MFT_OWNERDRAW, 0, 0, nullptr, nullptr, nullptr, 77, nullptr, 0, nullptr};
  ASSERT_TRUE(SetMenuItemInfoA(menu, 32, FALSE, &owned));
  MENUITEMINFOA read{sizeof read, MIIM_TYPE | MIIM_DATA, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr};
  ASSERT_TRUE(GetMenuItemInfoA(menu, 32, FALSE, &read));
  EXPECT_EQ(read.fType, MFT_OWNERDRAW);
  EXPECT_EQ(read.dwItemData, 77u);
  // The owner (which draws nothing here) is asked; the picture has the other items.
  QueuePopupMenuChoice(32);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, parent, nullptr), 32);
  EXPECT_NE(LastPopupMenuPicture(), nullptr);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace platform

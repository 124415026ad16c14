// List boxes: rows and selection, owner drawing of exactly the rows that need
// it, cells across a multi-column box, clicks and their notifications.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"

namespace platform {
namespace {

struct ListboxSeen {
  std::vector<UINT> commands;  // LBN codes
  std::vector<UINT> drawn;     // rows, in the order drawn
  std::vector<UINT> drawnState;
  std::vector<RECT> drawnRects;
  int measured = 0;
};
ListboxSeen gListboxSeen;

LRESULT ListParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: gListboxSeen.commands.push_back(HIWORD(wParam)); return 0;
    case WM_MEASUREITEM:
      ++gListboxSeen.measured;
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 10;
      return TRUE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      gListboxSeen.drawn.push_back(item.itemID);
      gListboxSeen.drawnState.push_back(item.itemState);
      gListboxSeen.drawnRects.push_back(item.rcItem);
      // Row 1 is red, the rest blue: the picture shows where each row went.
      HBRUSH brush = CreateSolidBrush(item.itemID == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
      FillRect(item.hDC, &item.rcItem, brush);
      DeleteObject(brush);
      return TRUE;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserState();
    gListboxSeen = {};
    WNDCLASSA wc{};
    wc.lpfnWndProc = ListParent;
    wc.lpszClassName = "ListParent";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "ListParent", "", WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { ResetUserState(); }
  HWND Make(DWORD style, int width = 100, int height = 40) {
    return CreateWindowExA(0, kListBoxClass, "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 0, 0, width, height,
                           parent, reinterpret_cast<HMENU>(uintptr_t(7)), nullptr, nullptr);
  }
  static void Click(HWND list, int x, int y, UINT message = WM_LBUTTONDOWN) {
    SendMessageA(list, message, MK_LBUTTON, MAKELPARAM(x, y));
  }
  HWND parent = nullptr;
};

TEST_F(ListBoxTest, RowsKeepTextDataAndSelectionAcrossInsertsAndDeletes) {
  HWND list = Make(0);
  SendMessageA(list, LB_ADDSTRING, 0, LPARAM("b"));
  SendMessageA(list, LB_INSERTSTRING, 0, LPARAM("a"));
  SendMessageA(list, LB_ADDSTRING, 0, LPARAM("c"));
  SendMessageA(list, LB_SETITEMDATA, 2, 99);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
  SendMessageA(list, LB_INSERTSTRING, 0, LPARAM("first"));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);  // the selection stays on "b"
  char text[16];
  SendMessageA(list, LB_GETTEXT, 2, LPARAM(text));
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), 99);
  SendMessageA(list, LB_DELETESTRING, 2, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 3, LPARAM(text)), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCOUNT, 5, 0), LB_ERR);  // only rows without data are counted in
}

TEST_F(ListBoxTest, OwnerDrawnRowsArePaintedOnlyWhereInvalid) {
  HWND list = Make(LBS_OWNERDRAWFIXED | LBS_NODATA);
  SendMessageA(list, LB_SETCOUNT, 6, 0);
  UpdateWindow(list);
  EXPECT_EQ(gListboxSeen.measured, 1);
  // 40 pixels of 10-pixel rows: rows 0 to 3 are visible.
  EXPECT_EQ(gListboxSeen.drawn, (std::vector<UINT>{0, 1, 2, 3}));
  gListboxSeen.drawn.clear();
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  UpdateWindow(list);
  ASSERT_EQ(gListboxSeen.drawn, (std::vector<UINT>{2}));
  EXPECT_EQ(gListboxSeen.drawnState.back() & ODS_SELECTED, ODS_SELECTED);
  gListboxSeen.drawn.clear();
  RECT row{};
  SendMessageA(list, LB_GETITEMRECT, 1, LPARAM(&row));
  EXPECT_EQ(row.top, 10);
  EXPECT_EQ(row.bottom, 20);
  InvalidateRect(list, &row, TRUE);
  UpdateWindow(list);
  EXPECT_EQ(gListboxSeen.drawn, (std::vector<UINT>{1}));
  gListboxSeen.drawn.clear();
  SendMessageA(list, LB_SETTOPINDEX, 3, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3);
  UpdateWindow(list);
  EXPECT_EQ(gListboxSeen.drawn, (std::vector<UINT>{3, 4, 5}));
  EXPECT_EQ(gListboxSeen.drawnRects.back().top, 20);
  EXPECT_EQ(gListboxSeen.measured, 1);
}

TEST_F(ListBoxTest, MultiColumnBoxLaysCellsAcrossAndFindsThemByPoint) {
  HWND list = Make(LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_MULTICOLUMN, 100, 30);
  SendMessageA(list, LB_SETITEMHEIGHT, 0, 15);
  SendMessageA(list, LB_SETCOLUMNWIDTH, 30, 0);
  SendMessageA(list, LB_SETCOUNT, 8, 0);
  // Three 30-pixel cells to a 100-pixel line.
  RECT cell{};
  SendMessageA(list, LB_GETITEMRECT, 4, LPARAM(&cell));
  EXPECT_EQ(cell.left, 30);
  EXPECT_EQ(cell.top, 15);
  EXPECT_EQ(cell.right, 60);
  EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(65, 20)), 5);
  EXPECT_EQ(HIWORD(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(95, 20))), 1);  // beyond the last column
  // A top row inside a line starts that line.
  SendMessageA(list, LB_SETTOPINDEX, 4, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 20)), 6);
  EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(40, 20)), 7);
  EXPECT_EQ(HIWORD(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(70, 20))), 1);  // row 8 does not exist
  UpdateWindow(list);
  EXPECT_EQ(gListboxSeen.drawn, (std::vector<UINT>{3, 4, 5, 6, 7}));
}

TEST_F(ListBoxTest, ClicksSelectAndNotifyDoubleClicksOpen) {
  HWND list = Make(0);
  for (const char* row : {"a", "b"}) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(row));
  Click(list, 5, 20);  // 16-pixel rows: row 1
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  Click(list, 5, 20);  // the same row again: no change to report
  Click(list, 5, 20, WM_LBUTTONDBLCLK);
  Click(list, 5, 39);  // below the last row
  EXPECT_EQ(gListboxSeen.commands, (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
  EnableWindow(list, FALSE);
  Click(list, 5, 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxTest, OwnerDrawingReachesTheWindowPixels) {
  HWND list = Make(LBS_OWNERDRAWFIXED | LBS_NODATA);
  SendMessageA(list, LB_SETCOUNT, 2, 0);
  UpdateWindow(list);
  HDC dc = GetDC(list);
  EXPECT_EQ(GetPixel(dc, 50, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 50, 15), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 50, 25), GetSysColor(COLOR_WINDOW));  // no row there
  ReleaseDC(list, dc);
}

}  // namespace
}  // namespace platform

// Edit, combo box, list view and popup menu behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/system.h"
#include "platform/windows.h"

namespace platform {
namespace {

struct Note {
  UINT id;
  UINT code;
};
std::vector<Note> gNotes;

LRESULT Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gNotes.push_back({LOWORD(wParam), HIWORD(wParam)});
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    gNotes.push_back({UINT(header->idFrom), header->code});
    if (header->code == LVN_GETDISPINFOA) {
      auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
      const std::string text = "row " + std::to_string(info->item.iItem);
      std::strncpy(info->item.pszText, text.c_str(), size_t(info->item.cchTextMax));
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserState();
    gNotes.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Parent;
    wc.lpszClassName = "FancyDialogBoxClass";
    RegisterClassA(&wc);
    parent =
        CreateWindowExA(0, "FancyDialogBoxClass", "", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { ResetUserState(); }
  HWND Make(const char* className, int id, DWORD style = 0) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent,
                           reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
  }
  std::string Text(HWND window) {
    char text[64];
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
  HWND parent = nullptr;
};

TEST_F(ControlsTest, EditKeepsToItsLimitAndReplacesTheSelection) {
  const HWND edit = Make("Edit", 5);
  SendMessageA(edit, EM_LIMITTEXT, 4, 0);
  SetFocus(edit);
  gNotes.clear();
  TypeText("abcdef");
  EXPECT_EQ(Text(edit), "abcd");
  ASSERT_FALSE(gNotes.empty());
  EXPECT_EQ(gNotes.back().code, EN_MAXTEXT);
  SendMessageA(edit, EM_SETSEL, 1, 3);
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  TypeText("X");
  EXPECT_EQ(Text(edit), "aXd");
  TypeText("\b\b");
  EXPECT_EQ(Text(edit), "d");
  // Setting text is not limited by typing rules and empties the selection.
  SetWindowTextA(edit, "longer text");
  EXPECT_EQ(Text(edit), "longer text");
  EXPECT_EQ(GetWindowTextLengthA(edit), 11);

  const HWND number = Make("Edit", 6, ES_NUMBER);
  SetFocus(number);
  TypeText("4a2");
  BOOL ok = FALSE;
  EXPECT_EQ(GetDlgItemInt(parent, 6, &ok, FALSE), 42u);
  EXPECT_TRUE(ok);
  SetDlgItemTextA(parent, 6, "99999999999");
  GetDlgItemInt(parent, 6, &ok, FALSE);
  EXPECT_FALSE(ok);  // out of range is not translated
}

TEST_F(ControlsTest, ComboRowsSelectionAndChoice) {
  const HWND combo = Make("ComboBox", 9);
  for (const char* name : {"Small", "Medium", "Large"}) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name));
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  SendMessageA(combo, CB_SETITEMDATA, 2, 300);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("medium")), 1);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
  gNotes.clear();
  ChooseComboItem(combo, 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 300);
  EXPECT_EQ(Text(combo), "Large");
  ASSERT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(gNotes[0].id, 9u);
  EXPECT_EQ(gNotes[0].code, CBN_SELCHANGE);
  SendMessageA(combo, CB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);  // the selection follows its row
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(combo), "");
}

TEST_F(ControlsTest, ADropDownListAsNarrowAsItsArrowIsAMenuButton) {
  // A pop-up of commands 18 pixels wide shows its arrow, not its first
  // command cut; a wider one, or a combo box whose text is typed, shows the text.
  struct Case {
    DWORD style;
    int width;
    bool button;
  };
  for (const Case& c :
       {Case{CBS_DROPDOWNLIST, 18, true}, Case{CBS_DROPDOWNLIST, 100, false}, Case{CBS_DROPDOWN, 18, false}}) {
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, c.width, 18, parent,
                                       reinterpret_cast<HMENU>(uintptr_t(5)), nullptr, nullptr);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("Open Library..."));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(IsMenuButtonCombo(combo), c.button) << c.width;
    ClearRecordedGdiCalls();
    SetRecordingDefault(true);
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    SetRecordingDefault(false);
    int texts = 0, lines = 0;
    for (const GdiCall& call : RecordedGdiCalls()) {
      if (call.window != combo) continue;
      texts += call.text == "Open Library..." ? 1 : 0;
      lines += call.name == "LineTo" ? 1 : 0;
    }
    EXPECT_EQ(texts, c.button ? 0 : 1) << c.width;
    EXPECT_EQ(lines, c.button ? 4 : 0) << c.width;  // the arrow's four rows
    DestroyWindow(combo);
  }
}

TEST_F(ControlsTest, ListViewAsksTheParentForCallbackText) {
  const HWND list = Make("SysListView32", 12);
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPSTR>("stored");
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)), 0);
  item.iItem = 1;
  item.pszText = LPSTR_TEXTCALLBACKA();
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)), 1);
  char buffer[32];
  LVITEMA get{};
  get.pszText = buffer;
  get.cchTextMax = sizeof buffer;
  gNotes.clear();
  SendMessageA(list, LVM_GETITEMTEXTA, 0, LPARAM(&get));
  EXPECT_STREQ(buffer, "stored");
  EXPECT_TRUE(gNotes.empty());
  SendMessageA(list, LVM_GETITEMTEXTA, 1, LPARAM(&get));
  EXPECT_STREQ(buffer, "row 1");
  ASSERT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(gNotes[0].code, LVN_GETDISPINFOA);
  EXPECT_EQ(int(LVN_GETDISPINFOA), -150);

  LVITEMA state{};
  state.state = LVIS_SELECTED;
  state.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 1, LPARAM(&state));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(gNotes.back().code, LVN_ITEMCHANGED);

  // A row's rectangle: the second row lies under the first; no row, no answer.
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, 1, LPARAM(&row)));
  EXPECT_EQ(row.top, kListViewRowHeight);
  EXPECT_EQ(row.bottom, 2 * kListViewRowHeight);
  RECT none{LVIR_BOUNDS, 0, 0, 0};
  EXPECT_FALSE(SendMessageA(list, LVM_GETITEMRECT, 2, LPARAM(&none)));
}

// Column texts set on a row are kept with it and asked of nobody; a column
// never set still goes to the parent, and a row past the end is refused.
TEST_F(ControlsTest, ListViewKeepsColumnTextsSetOnARow) {
  const HWND list = Make("SysListView32", 12);
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPSTR>("Flash");
  ASSERT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)), 0);
  item.iSubItem = 1;
  item.pszText = const_cast<LPSTR>("Flash fired");
  EXPECT_TRUE(SendMessageA(list, LVM_SETITEMA, 0, LPARAM(&item)));
  item.iItem = 1;
  EXPECT_FALSE(SendMessageA(list, LVM_SETITEMA, 0, LPARAM(&item)));
  char buffer[32];
  LVITEMA get{};
  get.pszText = buffer;
  get.cchTextMax = sizeof buffer;
  gNotes.clear();
  SendMessageA(list, LVM_GETITEMTEXTA, 0, LPARAM(&get));
  EXPECT_STREQ(buffer, "Flash");
  get.iSubItem = 1;
  SendMessageA(list, LVM_GETITEMTEXTA, 0, LPARAM(&get));
  EXPECT_STREQ(buffer, "Flash fired");
  EXPECT_TRUE(gNotes.empty());
  get.iSubItem = 2;
  SendMessageA(list, LVM_GETITEMTEXTA, 0, LPARAM(&get));
  ASSERT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(gNotes[0].code, LVN_GETDISPINFOA);
}

TEST_F(ControlsTest, PopupMenuTakesTheScriptedChoice) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 40, "Open");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 41, "Close");
  QueuePopupMenuChoice(40);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, parent, nullptr), 40);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, parent, nullptr), 0);  // nothing queued: dismissed
  QueuePopupMenuChoice(41);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, parent, nullptr), 0);  // grayed cannot be chosen
  EXPECT_EQ(LastPopupMenuItemCount(), 2);
  EXPECT_STREQ(LastPopupMenuItemText(1), "Close");
  QueuePopupMenuChoice(40);
  gNotes.clear();
  EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 0, 0, parent, nullptr));
  PumpMessages();
  ASSERT_EQ(gNotes.size(), 1u);
  EXPECT_EQ(gNotes[0].id, 40u);
  DestroyMenu(menu);
}

TEST_F(ControlsTest, RadioChecksTheDefaultItemAndAHookThatAnswersForTheUser) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 10, "Bars");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 11, "Wheel");
  AppendMenuA(menu, MF_STRING, 12, "Tints");
  EXPECT_TRUE(CheckMenuRadioItem(menu, 10, 11, 11, MF_BYCOMMAND));
  EXPECT_FALSE(CheckMenuRadioItem(menu, 10, 11, 12, MF_BYCOMMAND));  // outside the range
  EXPECT_TRUE(SetMenuDefaultItem(menu, 0, TRUE));
  std::vector<PopupMenuItem> seen;
  SystemHooks hooks;
  hooks.popupMenu = [&seen](const std::vector<PopupMenuItem>& items) {
    seen = items;
    return uintptr_t(12);
  };
  SetSystemHooks(hooks);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, parent, nullptr), 12);
  SetSystemHooks({});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].flags & (MF_CHECKED | MF_DEFAULT), MF_DEFAULT);
  EXPECT_NE(seen[2].flags & MF_CHECKED, 0u);
  EXPECT_EQ(seen[3].flags & MF_CHECKED, 0u);
  EXPECT_EQ(seen[2].text, "Wheel");
  EXPECT_EQ(LastPopupMenuItemFlags(2) & MF_CHECKED, MF_CHECKED);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace platform

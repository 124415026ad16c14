// The built-in controls: button, edit, static, combo box, list view, and
// scripted popup menus.
#pragma once

#include <string>

#include "platform/windows_types.h"

namespace platform {

inline constexpr const char* kButtonClass = "Button";
inline constexpr const char* kEditClass = "Edit";
inline constexpr const char* kStaticClass = "Static";
inline constexpr const char* kComboBoxClass = "ComboBox";
inline constexpr const char* kListViewClass = "SysListView32";
inline constexpr const char* kListBoxClass = "ListBox";

// Combo boxes. A drop-down list (its text chosen from the list only) too
// narrow to show any text beside its arrow is a menu button: a raised face
// with a down arrow and no text.
inline constexpr DWORD CBS_DROPDOWN = 0x2;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr int kMenuButtonWidth = 32;
bool IsMenuButtonCombo(HWND combo);

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;
inline constexpr WPARAM BST_PUSHED = 4;
inline constexpr UINT BN_CLICKED = 0;
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// Edit controls.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_MAXTEXT = 0x0501;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD ES_READONLY = 0x0800;

// Combo boxes.
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_EDITCHANGE = 5;

// List views, in the form the modules use: rows with text, either stored or
// asked of the parent through LVN_GETDISPINFOA.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
inline constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
inline constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
// The rectangle of row wParam, in the list's client coordinates; lParam
// points at a RECT whose left says which part (LVIR_BOUNDS: the whole row).
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr int LVIR_BOUNDS = 0;
// The stand-in's list rows are of one height.
inline constexpr int kListViewRowHeight = 17;
inline constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline LPSTR LPSTR_TEXTCALLBACKA() { return reinterpret_cast<LPSTR>(intptr_t(-1)); }
inline constexpr UINT LVN_FIRST = UINT(-100);
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_GETDISPINFOA = LVN_FIRST - 50;  // -150
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT NM_CLICK = UINT(-2);
inline constexpr UINT NM_DBLCLK = UINT(-3);
// Sorting: the list view orders its rows by the comparison the caller gives
// (wParam the caller's value, lParam the function), which is handed the two
// rows' parameters.
using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM value);
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
// A small-icon image list (wParam LVSIL_SMALL, lParam the list; answers the
// one before): each row shows its image (LVIF_IMAGE, -1 none) left of its text.
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr WPARAM LVSIL_SMALL = 1;
// Custom drawing: before painting the list asks its parent with NM_CUSTOMDRAW
// at CDDS_PREPAINT; when the answer holds CDRF_NOTIFYITEMDRAW it asks again
// for each row (CDDS_ITEMPREPAINT), whose answer may change clrText.
inline constexpr UINT NM_CUSTOMDRAW = UINT(-12);
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr LRESULT CDRF_DODEFAULT = 0x00;
inline constexpr LRESULT CDRF_NEWFONT = 0x02;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;

struct LVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
struct LVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
};
struct NMLVDISPINFOA {
  NMHDR hdr;
  LVITEMA item;
};
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  UINT_PTR dwItemSpec;  // the row
  UINT uItemState;
  LPARAM lItemlParam;  // the row's parameter
};
struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
};

// List boxes: rows of text, or of nothing but data (LBS_NODATA) when the
// parent draws them (LBS_OWNERDRAWFIXED: WM_MEASUREITEM once, WM_DRAWITEM per
// row painted). With LBS_MULTICOLUMN and a column width the rows are cells
// laid left to right, then top to bottom, as many across as the width holds.
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_MULTICOLUMN = 0x0200;
inline constexpr DWORD LBS_NODATA = 0x2000;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_SETCOUNT = 0x01A7;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;  // HIWORD 1: the point is on no row
inline constexpr LRESULT LB_ERR = -1;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;

// Owner-drawn items.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODA_SELECT = 2;
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  UINT_PTR itemData;
};
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 1;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  UINT_PTR itemData;
};

// Popup menus. TrackPopupMenuEx takes the answer from the script: the queued
// command id, or 0 (dismissed) when nothing is queued.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
HMENU CreatePopupMenu();
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params);
// The script's side: the next TrackPopupMenuEx chooses `commandId` (0 dismisses).
// With a popupMenu hook (SystemHooks) the hook answers instead.
void QueuePopupMenuChoice(UINT commandId);
// Checks `check` and unchecks the other commands from `first` to `last`
// (MF_BYCOMMAND); the default item (MF_BYCOMMAND or by position) shows bold.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_DEFAULT = 0x1000;
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// The flags (MF_CHECKED, MF_DEFAULT ...) of the last menu's items, for tests.
UINT LastPopupMenuItemFlags(int index);
// The item texts of the last menu shown, for tests.
int LastPopupMenuItemCount();
const char* LastPopupMenuItemText(int index);

// Image lists: equal-sized images kept by index, each with its own mask (a
// colour key or a monochrome mask bitmap), drawn into any DC.
struct ImageListData;
using HIMAGELIST = ImageListData*;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// A bitmap as many images as its width holds; answers the first new index, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1: all
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// Images disabled controls show: the image's opaque pixels in the shadow colour.
BOOL ImageListDrawDisabled(HIMAGELIST list, int index, HDC dc, int x, int y);

// Toolbars: a row of buttons showing images of an image list (or of bitmaps
// added with TB_ADDBITMAP). A click sends the parent WM_COMMAND with the
// button's id; pressing a drop-down button's arrow sends TBN_DROPDOWN first.
inline constexpr const char* kToolbarClass = "ToolbarWindow32";
inline constexpr UINT TB_ENABLEBUTTON = 0x0401;
inline constexpr UINT TB_CHECKBUTTON = 0x0402;
inline constexpr UINT TB_PRESSBUTTON = 0x0403;
inline constexpr UINT TB_HIDEBUTTON = 0x0404;
inline constexpr UINT TB_INDETERMINATE = 0x0405;
inline constexpr UINT TB_ISBUTTONENABLED = 0x0409;
inline constexpr UINT TB_ISBUTTONCHECKED = 0x040A;
inline constexpr UINT TB_ISBUTTONPRESSED = 0x040B;
inline constexpr UINT TB_ISBUTTONHIDDEN = 0x040C;
inline constexpr UINT TB_ISBUTTONINDETERMINATE = 0x040D;
inline constexpr UINT TB_SETSTATE = 0x0411;
inline constexpr UINT TB_GETSTATE = 0x0412;
inline constexpr UINT TB_ADDBITMAP = 0x0413;
inline constexpr UINT TB_ADDBUTTONSA = 0x0414;
inline constexpr UINT TB_INSERTBUTTONA = 0x0415;
inline constexpr UINT TB_DELETEBUTTON = 0x0416;
inline constexpr UINT TB_GETBUTTON = 0x0417;
inline constexpr UINT TB_BUTTONCOUNT = 0x0418;
inline constexpr UINT TB_COMMANDTOINDEX = 0x0419;
inline constexpr UINT TB_ADDSTRINGA = 0x041C;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = 0x041E;
inline constexpr UINT TB_SETBUTTONSIZE = 0x041F;
inline constexpr UINT TB_SETBITMAPSIZE = 0x0420;
inline constexpr UINT TB_AUTOSIZE = 0x0421;
inline constexpr UINT TB_SETIMAGELIST = 0x0430;
inline constexpr UINT TB_GETIMAGELIST = 0x0431;
// The images shown under the mouse; kept, drawn as the normal ones here.
inline constexpr UINT TB_SETHOTIMAGELIST = 0x0434;
inline constexpr UINT TB_GETHOTIMAGELIST = 0x0435;
inline constexpr UINT TB_GETRECT = 0x0433;
inline constexpr UINT TB_GETBUTTONINFOA = 0x0441;
inline constexpr UINT TB_SETBUTTONINFOA = 0x0442;
inline constexpr UINT TB_SETEXTENDEDSTYLE = 0x0454;
inline constexpr UINT TB_GETEXTENDEDSTYLE = 0x0455;
inline constexpr UINT TB_SETPADDING = 0x0457;
// More than one row: the buttons (separators and arrows not counted apart)
// in rows of equal length; lParam, when given, gets the rectangle they take.
inline constexpr UINT TB_SETROWS = 0x0427;
inline constexpr UINT TB_GETROWS = 0x0428;
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;  // the button ends its row
inline constexpr BYTE BTNS_BUTTON = 0x00;
inline constexpr BYTE BTNS_SEP = 0x01;
inline constexpr BYTE BTNS_CHECK = 0x02;
inline constexpr BYTE BTNS_GROUP = 0x04;
inline constexpr BYTE BTNS_CHECKGROUP = BTNS_GROUP | BTNS_CHECK;
inline constexpr BYTE BTNS_DROPDOWN = 0x08;
inline constexpr BYTE BTNS_AUTOSIZE = 0x10;
inline constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;
inline constexpr UINT TBIF_IMAGE = 0x0001;
inline constexpr UINT TBIF_TEXT = 0x0002;
inline constexpr UINT TBIF_STATE = 0x0004;
inline constexpr UINT TBIF_STYLE = 0x0008;
inline constexpr UINT TBIF_LPARAM = 0x0010;
inline constexpr UINT TBIF_COMMAND = 0x0020;
inline constexpr UINT TBIF_SIZE = 0x0040;  // cx: the button's width
inline constexpr UINT TBIF_BYINDEX = 0x80000000;
inline constexpr UINT TBN_FIRST = UINT(-700);
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;  // -710
inline constexpr LRESULT TBDDRET_DEFAULT = 0;
inline constexpr LRESULT TBDDRET_NODEFAULT = 1;
inline constexpr LRESULT TBDDRET_TREATPRESSED = 2;
// The width of a drop-down button's arrow part.
inline constexpr int kToolbarArrowWidth = 12;
// A toolbar of this style shows a tooltip while the pointer rests on a
// button: it asks its parent for the text (WM_NOTIFY TTN_NEEDTEXTA, idFrom
// the button's command), which answers with a text, or a string resource
// of `hinst` named by MAKEINTRESOURCEA(id) in lpszText.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr UINT TB_GETTOOLTIPS = 0x0423;  // the tooltip window, once it showed
inline constexpr const char* kTooltipClass = "tooltips_class32";
inline constexpr UINT TTN_FIRST = UINT(-520);
inline constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
// The text the tooltip of the toolbar's button `command` shows, as the
// toolbar's parent answers it now; "" when it gives none.
std::string ToolbarButtonTip(HWND toolbar, int command);
struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;
};
// hInst null: nID is an HBITMAP holding the images side by side.
struct TBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;
};
struct TBBUTTONINFOA {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPSTR pszText;
  int cchText;
};
struct NMTOOLBARA {
  NMHDR hdr;
  int iItem;
  TBBUTTON tbButton;
  int cchText;
  LPSTR pszText;
  RECT rcButton;
};

// Tab controls: a row of tabs, one selected. A click on another tab sends
// the parent TCN_SELCHANGING (a nonzero answer keeps the old tab), then
// TCN_SELCHANGE.
inline constexpr const char* kTabControlClass = "SysTabControl32";
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
// lParam MAKELPARAM(width, height): every tab is `width` pixels wide (0:
// as wide as its text again); answers the old size the same way.
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCN_FIRST = UINT(-550);
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;    // -551
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;  // -552
// The height of the row of tabs.
inline constexpr int kTabRowHeight = 20;
struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

}  // namespace platform

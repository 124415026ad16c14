// The editor dialog's set-up and commands.
#include "edit_dialog.h"

#include "platform/cursors.h"

namespace lm::iconsmith {

using namespace platform;

namespace {

constexpr COLORREF kToolbarMask = 0xFFFF00;
constexpr int kToolbarImageWidth = 16;

struct ToolCommand {
  int command;
  Tool tool;
};
constexpr ToolCommand kToolCommands[] = {
    {kDrawCommand, Tool::kDraw}, {kFrameCommand, Tool::kFrame},           {kRectangleCommand, Tool::kRectangle},
    {kFillCommand, Tool::kFill}, {kEyeDropperCommand, Tool::kEyeDropper}, {kMoveCommand, Tool::kMove},
};

}  // namespace

CEditDlg::CEditDlg(HBITMAP bitmap, CWnd* parent) : CDialog(kEditorDialog, parent), field_(bitmap, colors_) {}

RECT CEditDlg::TakePlaceOf(int id) {
  RECT place{};
  if (CWnd* placeholder = GetDlgItem(id)) {
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    placeholder->DestroyWindow();
  }
  return place;
}

BOOL CEditDlg::OnInitDialog() {
  field_.Place(TakePlaceOf(kFieldItem), this, kFieldItem);
  colors_.CreateEx(0, RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, TakePlaceOf(kColorsItem), this,
                   UINT(kColorsItem));
  accelerators_ = LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kAccelerators));
  SetUpToolbar();
  if (CWnd* done = GetDlgItem(IDOK)) done->SetFocus();
  return FALSE;  // the focus is set
}

void CEditDlg::SetUpToolbar() {
  if (!toolbar_.SubclassDlgItem(UINT(kToolbarItem), this)) return;
  toolbar_.ModifyStyle(0, TBSTYLE_TOOLTIPS);
  toolbar_.SetButtonStructSize(20);
  if (images_.Create(kToolbarBitmap, kToolbarImageWidth, 1, kToolbarMask)) toolbar_.SetImageList(&images_);
  constexpr int kCommands[] = {kDrawCommand,       kFrameCommand, kRectangleCommand, kFillCommand,
                               kEyeDropperCommand, kMoveCommand,  kUndoCommand,      kDeleteCommand};
  TBBUTTON buttons[8]{};
  for (int i = 0; i < 8; ++i) {
    buttons[i].iBitmap = i;
    buttons[i].idCommand = kCommands[i];
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = i < 6 ? BTNS_CHECKGROUP : BTNS_BUTTON;
  }
  toolbar_.AddButtons(8, buttons);
  RECT rows{};
  toolbar_.SetRows(2, TRUE, &rows);
  ChooseTool(kDrawCommand, Tool::kDraw);
}

void CEditDlg::ChooseTool(int command, Tool tool) {
  // One tool's button is checked at a time.
  for (const ToolCommand& entry : kToolCommands) toolbar_.CheckButton(entry.command, entry.command == command);
  field_.SetTool(tool);
}

BOOL CEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int command = LOWORD(wParam);
  for (const ToolCommand& entry : kToolCommands) {
    if (entry.command == command) {
      ChooseTool(command, entry.tool);
      return TRUE;
    }
  }
  switch (command) {
    case kUndoCommand: field_.Undo(); return TRUE;
    case kDeleteCommand: field_.Delete(); return TRUE;
    case kLoadItem: LoadBmp(); return TRUE;
    case kSaveItem: SaveBmp(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CEditDlg::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr || header->code != TTN_NEEDTEXTA) return FALSE;
  // The library's string of the command's id is the tip.
  auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
  tip->hinst = AfxGetResourceHandle();
  tip->lpszText = const_cast<LPSTR>(MAKEINTRESOURCEA(header->idFrom));
  *result = 0;
  return TRUE;
}

BOOL CEditDlg::PreTranslateMessage(MSG* message) {
  const bool keyboard = message->message >= WM_KEYDOWN && message->message <= WM_SYSKEYUP;
  return keyboard && accelerators_ != nullptr && TranslateAcceleratorA(m_hWnd, accelerators_, message) != 0;
}

}  // namespace lm::iconsmith

#include "kit_status.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/recorded.h"
#include "platform/windows.h"
#include "status_text.h"

namespace lm::import {
namespace {

using namespace platform;

constexpr const char* kStatusTemplate = "IMStatus";
constexpr const char* kStatusProperty = "StatusInfoHandle";
constexpr int32_t kFullRequestSize = 36;
constexpr int kFirstLine = 101;
constexpr int kProgressBar = 103;
constexpr int kCancelButton = 2;
constexpr COLORREF kBarBlue = 0x00FF0000;
constexpr COLORREF kWhite = 0x00FFFFFF;
// Texts of the caller's resources.
constexpr int32_t kPathPrefix = 1406, kPathSuffix = 1407;
constexpr int32_t kProcedurePrefix = 1408, kProcedureSuffix = 1409;
constexpr int32_t kVersionLine = 1416;
constexpr int32_t kWarningCaption = 1207, kInformationCaption = 1208, kQuestionCaption = 1209;
constexpr int32_t kOtherCaption = 1210;
constexpr int32_t kMessageLimit = 60;

// The bar's client area less one pixel at the top and left.
RECT BarArea(HWND bar) {
  RECT area{};
  GetClientRect(bar, &area);
  area.left += 1;
  area.top += 1;
  return area;
}

void FillArea(HDC dc, const RECT& area, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void DrawBar(HWND dialog, int32_t percentage) {
  const HWND bar = GetDlgItem(dialog, kProgressBar);
  if (bar == nullptr) return;
  const RECT area = BarArea(bar);
  const HDC dc = GetDC(bar);
  if (percentage == 0) {
    FillArea(dc, area, kWhite);
  } else {
    RECT done = area;
    done.right = area.left + percentage * (area.right - area.left) / 100;
    RECT rest = area;
    rest.left = done.right;
    FillArea(dc, done, kBarBlue);
    FillArea(dc, rest, kWhite);
    // The figure in white over the filled part and in blue over the rest.
    const std::string figure = std::to_string(percentage) + "%";
    const HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (const auto& [part, colour] : {std::pair{done, kWhite}, std::pair{rest, kBarBlue}}) {
      SaveDC(dc);
      IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
      SetTextColor(dc, colour);
      RECT text = area;
      DrawTextA(dc, figure.c_str(), int(figure.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      RestoreDC(dc, -1);
    }
    SelectObject(dc, font);
  }
  ReleaseDC(bar, dc);
}

// Over the parent's client area, kept on the screen; a child window in its
// parent's client coordinates.
void CenterOverParent(HWND parent, HWND dialog) {
  RECT own{};
  GetWindowRect(dialog, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (parent != nullptr) {
    GetClientRect(parent, &over);
    POINT corner{0, 0};
    ClientToScreen(parent, &corner);
    over = {corner.x, corner.y, corner.x + over.right, corner.y + over.bottom};
  }
  POINT at{(over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2};
  at.x = std::max(0, std::min<int>(at.x, GetSystemMetrics(SM_CXSCREEN) - width));
  at.y = std::max(0, std::min<int>(at.y, GetSystemMetrics(SM_CYSCREEN) - height));
  if ((GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) != 0 && parent != nullptr) ScreenToClient(parent, &at);
  MoveWindow(dialog, at.x, at.y, width, height, TRUE);
}

LONG_PTR StatusDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto status = reinterpret_cast<KitStatus>(lParam);
      SetPropA(dialog, kStatusProperty, status);
      HWND owner = GetParent(dialog);
      if (LockedStatus record{status}; owner == nullptr && record) owner = record->owner;
      CenterOverParent(owner, dialog);
      DrawBar(dialog, 0);
      SetFocus(GetDlgItem(dialog, kCancelButton));
      UpdateWindow(dialog);
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) != kCancelButton) return 0;
      if (LockedStatus record{GetPropA(dialog, kStatusProperty)}; record) record->cancel = 1;
      return 1;
    case WM_DESTROY: RemovePropA(dialog, kStatusProperty); return 0;
    default: return 0;
  }
}

}  // namespace

LockedStatus::LockedStatus(KitStatus status)
    : status_(status),
      record_(status != nullptr ? static_cast<filterkit::StatusRecord*>(GlobalLock(status)) : nullptr) {}

LockedStatus::~LockedStatus() {
  if (record_ != nullptr) GlobalUnlock(status_);
}

KitStatus CreateStatusDialog(const filterkit::StatusRequest& request, const char* firstText, const char* secondText,
                             const char*, filterkit::StatusProc procedure, uint32_t version) {
  const KitStatus status = GlobalAlloc(GHND, sizeof(filterkit::StatusRecord));
  if (status == nullptr) return nullptr;
  HWND dialog = nullptr;
  {
    LockedStatus record(status);
    if (!record) {
      GlobalFree(status);
      return nullptr;
    }
    record->owner = request.owner;
    record->module = request.module;
    record->resources = request.resources;
    record->show = request.size < kFullRequestSize ? 1 : request.show;
    record->cancel = 0;
    record->scaleMode = 0;
    record->lastPercent = 0;
    record->rangeA[0] = 0;
    record->rangeA[1] = 100;
    record->rangeB[0] = 100;
    record->rangeB[1] = 0;
    record->abortRequested = 0;
    record->procedure = procedure;
  }
  if (LockedStatus { status } -> show != 0) {
    dialog = CreateDialogParamA(request.resources, kStatusTemplate, request.owner, &StatusDialogProc,
                                reinterpret_cast<LPARAM>(status));
  }
  LockedStatus record(status);
  record->dialog = dialog;
  if (dialog == nullptr) return status;
  // The record names the dialog's own procedure while a dialog shows; no
  // one calls it through the record.
  record->procedure = reinterpret_cast<filterkit::StatusProc>(reinterpret_cast<void (*)()>(&StatusDialogProc));
  EnableWindow(request.owner, FALSE);
  const std::string first = firstText != nullptr ? firstText : "";
  if (secondText != nullptr && procedure == nullptr) {
    SetFittedText(dialog, request.resources, first, kPathPrefix, kPathSuffix, kFirstLine);
    SetVersionLine(dialog, request.resources, kVersionLine, secondText, "", version);
  } else if (procedure != nullptr) {
    // A layout no caller of this module asks for: the first line only.
    SetFittedText(dialog, request.resources, first, kProcedurePrefix, kProcedureSuffix, kFirstLine);
  }
  return status;
}

void DestroyStatusDialog(KitStatus status) {
  if (status == nullptr) return;
  {
    LockedStatus record(status);
    if (record && record->dialog != nullptr) {
      EnableWindow(record->owner, TRUE);
      DestroyWindow(record->dialog);
      record->dialog = nullptr;
    }
  }
  GlobalFree(status);
}

int32_t StatusProgress(KitStatus status, int32_t percentage) {
  {
    LockedStatus record(status);
    if (!record) return 0;
    const int16_t percent = int16_t(percentage);
    if (percent < record->lastPercent + 2) return 0;
    record->lastPercent = percent;
    if (record->dialog != nullptr) DrawBar(record->dialog, percent);
  }
  return PumpStatusMessages(status);
}

int32_t PumpStatusMessages(KitStatus status) {
  for (;;) {
    HWND dialog = nullptr;
    {
      LockedStatus record(status);
      if (!record) return 0;
      if (record->cancel != 0) return record->cancel;
      dialog = record->dialog;
    }
    // Without a dialog there is nothing of the kit's to hand messages to.
    MSG message{};
    if (dialog == nullptr || !PeekMessageA(&message, dialog, 0, 0, PM_REMOVE)) return 0;
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

int32_t ShowKitMessage(KitStatus status, int32_t kind, int32_t messageId, int32_t fallbackId, int32_t,
                       const int32_t* arguments) {
  HWND dialog = nullptr;
  HINSTANCE resources = nullptr;
  {
    LockedStatus record(status);
    if (!record || record->dialog == nullptr || messageId == 0) return 1;
    dialog = record->dialog;
    resources = record->resources;
  }
  std::string text = LoadKitString(resources, messageId, kMessageLimit);
  if (text.empty()) {
    std::string fallback = LoadKitString(resources, fallbackId, kMessageLimit);
    text = FormatKitText(fallback.empty() ? "%d" : fallback, {int64_t(messageId)});
  } else {
    std::vector<KitTextArgument> words;
    for (int i = 0; i < 10; ++i) words.emplace_back(int64_t(arguments != nullptr ? arguments[i] : 0));
    text = FormatKitText(text, words);
  }
  return ShowKitMessageBox(resources, dialog, kind, text.c_str());
}

int32_t ShowKitMessageBox(HINSTANCE resources, HWND owner, int32_t kind, const char* text) {
  int32_t captionId = kOtherCaption;
  UINT type = MB_OK | MB_ICONEXCLAMATION;
  if (kind == 1) {
    captionId = kInformationCaption;
    type = MB_OK | MB_ICONINFORMATION;
  } else if (kind == 2) {
    captionId = kQuestionCaption;
    type = MB_YESNO | MB_ICONQUESTION;
  } else if (kind == 3) {
    captionId = kWarningCaption;
  }
  std::string caption = LoadKitString(resources, captionId, kMessageLimit);
  if (caption.empty()) caption = "!";
  const int answer = MessageBoxA(owner, text, caption.c_str(), type);
  if (kind == 2) return answer == IDYES ? 0 : 1;
  return answer == IDOK ? 0 : 1;
}

}  // namespace lm::import

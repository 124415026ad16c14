// "bitmap-editor" in a play script: the button editor library (iconsmith,
// beside the modules) is loaded, the step's BMP file is read into a 4- or
// 8-bit DIB and handed to the library's entry, ordinal 100; the answers and
// window input after the step are the user of its modal dialog, and the
// bitmap the entry returns is written as an 8-bit BMP (nothing on Cancel).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/files.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/gdi_bitmap_bits.h"
#include "platform/keyboard.h"
#include "platform/library.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/recorded_dialogs.h"
#include "platform/staged_file.h"
#include "platform/windows.h"
#include "sdk/byte_order.h"

namespace lm::host {
namespace {

using namespace platform;

constexpr const char* kEditorLibrary = "iconsmith";
constexpr WORD kEditorOrdinal = 100;
using EditBitmap = HBITMAP (*)(HBITMAP, HWND);

std::filesystem::path EditorLibraryPath(Host& host) {
  for (const auto& tool : host.tools().all()) {
    if (!tool->path.empty()) return tool->path.parent_path() / (std::string(kEditorLibrary) + ".so");
  }
  return {};
}

// A BMP file of 4 or 8 bits without compression as a DIB section; null for
// any other file.
HBITMAP ReadPalettedBmp(const std::vector<uint8_t>& file) {
  if (file.size() < 14 + 40 || LoadLE16(file.data()) != 0x4D42) return nullptr;
  const uint64_t pixels = LoadLE32(file.data() + 10);
  const uint32_t headerSize = LoadLE32(file.data() + 14);
  if (headerSize < 40 || 14 + uint64_t(headerSize) > file.size()) return nullptr;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  std::memcpy(&info.header, file.data() + 14, sizeof info.header);
  BITMAPINFOHEADER& h = info.header;
  if ((h.biBitCount != 4 && h.biBitCount != 8) || h.biCompression != BI_RGB || h.biPlanes != 1 || h.biWidth <= 0 ||
      h.biHeight == 0 || h.biWidth > 4096 || h.biHeight > 4096 || h.biHeight < -4096)
    return nullptr;
  const uint64_t colors = h.biClrUsed != 0 ? h.biClrUsed : (1u << h.biBitCount);
  const uint64_t rows = uint64_t(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
  const uint64_t bytes = uint64_t(DibStride(h.biWidth, h.biBitCount)) * rows;
  if (colors > (1u << h.biBitCount) || 14 + headerSize + 4 * colors > pixels || pixels + bytes > file.size())
    return nullptr;
  std::memcpy(info.colors, file.data() + 14 + headerSize, size_t(4 * colors));
  h.biSize = sizeof(BITMAPINFOHEADER);
  void* bits = nullptr;
  const HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) std::memcpy(bits, file.data() + pixels, size_t(bytes));
  return bitmap;
}

// A 1-, 4- or 8-bit bitmap as an 8-bit BMP file of its colour table.
std::optional<std::string> WritePalettedBmp(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmBitsPixel > 8) return std::nullopt;
  RGBQUAD table[256]{};
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  const UINT entries = GetDIBColorTable(dc, 0, 256, table);
  SelectObject(dc, previous);
  DeleteDC(dc);
  std::vector<uint8_t> top(size_t(info.bmWidthBytes) * size_t(info.bmHeight));
  if (entries == 0 || GetBitmapBits(bitmap, LONG(top.size()), top.data()) != LONG(top.size())) return std::nullopt;
  const size_t stride = size_t(DibStride(info.bmWidth, 8));
  const uint32_t offset = 14 + 40 + 4 * 256;
  std::string out(offset + stride * size_t(info.bmHeight), '\0');
  auto* p = reinterpret_cast<uint8_t*>(out.data());
  StoreLE16(p, 0x4D42);
  StoreLE32(p + 2, uint32_t(out.size()));
  StoreLE32(p + 10, offset);
  const BITMAPINFOHEADER header{
      40, info.bmWidth, info.bmHeight, 1, 8, BI_RGB, uint32_t(stride * size_t(info.bmHeight)), 0, 0, 256, 256};
  std::memcpy(p + 14, &header, sizeof header);
  std::memcpy(p + 54, table, sizeof table);
  const int bits = info.bmBitsPixel;
  for (int y = 0; y < info.bmHeight; ++y) {
    const uint8_t* row = top.data() + size_t(y) * size_t(info.bmWidthBytes);
    uint8_t* to = p + offset + size_t(info.bmHeight - 1 - y) * stride;
    for (int x = 0; x < info.bmWidth; ++x) {
      const int bit = x * bits;
      to[x] = uint8_t((row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
    }
  }
  return out;
}

// The dialog's user: one scripted action, or a problem.
// The pointer moved one pixel at a time along the straight way to `to`
// (`to` itself is left to the caller).
void TravelTo(POINT to) {
  POINT from{};
  if (!GetCursorPos(&from)) return;
  const LONG dx = to.x - from.x, dy = to.y - from.y;
  const LONG steps = std::max(std::labs(dx), std::labs(dy));
  if (steps > 4096) return;  // a jump across the screen, not a move of the hand
  for (LONG k = 1; k < steps; ++k) {
    MoveMouseTo(POINT{from.x + dx * k / steps, from.y + dy * k / steps});
    PumpMessages();
  }
}

// The dialog's controls, its own children only.
std::vector<HWND> DialogControls(HWND dialog) {
  std::vector<HWND> controls;
  EnumChildWindows(
      dialog,
      [](HWND control, LPARAM into) {
        reinterpret_cast<std::vector<HWND>*>(into)->push_back(control);
        return TRUE;
      },
      LPARAM(&controls));
  std::erase_if(controls, [dialog](HWND control) { return GetParent(control) != dialog; });
  return controls;
}

bool IsToolbar(HWND control) {
  char name[64] = "";
  GetClassNameA(control, name, sizeof name);
  return std::string_view(name) == kToolbarClass;
}

// A toolbar button the script names by its command: its toolbar and its
// rectangle on the screen.
struct ToolbarButton {
  HWND toolbar = nullptr;
  RECT screen{};
};

std::optional<ToolbarButton> FindToolbarButton(HWND dialog, int command) {
  for (HWND control : DialogControls(dialog)) {
    RECT r{};
    if (!IsToolbar(control) || SendMessageA(control, TB_GETRECT, WPARAM(command), LPARAM(&r)) == 0) continue;
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ClientToScreen(control, &corners[0]);
    ClientToScreen(control, &corners[1]);
    return ToolbarButton{control, RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}};
  }
  return std::nullopt;
}

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The pointer comes to rest on the button; the tip its toolbar shows then.
std::string RestOnButton(const ToolbarButton& button) {
  MoveMouseTo(Middle(button.screen));
  PumpMessages();
  const HWND tip = HWND(SendMessageA(button.toolbar, TB_GETTOOLTIPS, 0, 0));
  if (tip == nullptr || !IsWindowVisible(tip)) return "";
  std::vector<char> text(size_t(GetWindowTextLengthA(tip)) + 1);
  GetWindowTextA(tip, text.data(), int(text.size()));
  return text.data();
}

std::string Perform(Ui& ui, HWND dialog, const UserAction& action) {
  using Kind = UserAction::Kind;
  switch (action.kind) {
    case Kind::kPressItem: {
      if (const HWND item = GetDlgItem(dialog, action.item)) {
        ClickWindow(item);
        return "";
      }
      // A toolbar button is pressed by its command, clicked in its middle.
      const std::optional<ToolbarButton> button = FindToolbarButton(dialog, action.item);
      if (!button) return "the dialog has no item " + std::to_string(action.item);
      TravelTo(Middle(button->screen));
      ClickAt(Middle(button->screen), 0);
      return "";
    }
    case Kind::kAskHelp: {
      const std::optional<ToolbarButton> button = FindToolbarButton(dialog, action.item);
      if (!button) return "the dialog has no toolbar button " + std::to_string(action.item);
      TravelTo(Middle(button->screen));
      const std::string tip = RestOnButton(*button);
      if (tip.empty()) return "toolbar button " + std::to_string(action.item) + " shows no tip";
      ui.NoteShownHelp({int16_t(GetDlgCtrlID(dialog)), action.item, tip});
      return "";
    }
    case Kind::kItemPointer: {
      const HWND item = GetDlgItem(dialog, action.item);
      if (item == nullptr) return "the dialog has no item " + std::to_string(action.item);
      POINT at{LONG(action.point[0]), LONG(action.point[1])};
      ClientToScreen(item, &at);
      // A move or a release travels from where the pointer was: the pointer
      // reports each pixel it passes on the way, as a hand's move does.
      if (action.value != 0) TravelTo(at);
      MoveMouseTo(at);
      if (action.value == 0) MouseDown(at, action.button);
      if (action.value == 2) MouseUp(at, action.button);
      PumpMessages();
      return "";
    }
    case Kind::kPressKey: {
      const uint32_t key = VirtualKeyOf(action.key, action.text);
      if (key == 0) return "the key \"" + action.text + "\" is not one the dialog hears";
      const bool control = (action.modifiers & kModifierControl) != 0, shift = (action.modifiers & kModifierShift) != 0;
      if (control) SetKeyDown(int(VK_CONTROL), true);
      if (shift) SetKeyDown(int(VK_SHIFT), true);
      PressKey(UINT(key));
      if (control) SetKeyDown(int(VK_CONTROL), false);
      if (shift) SetKeyDown(int(VK_SHIFT), false);
      return "";
    }
    case Kind::kPointerDown:
    case Kind::kPointerMove:
    case Kind::kPointerUp: return "the editor's dialog takes clicks as answers on its items";
    default: return "the editor's dialog does not take this answer";
  }
}

bool Closed(HWND dialog) { return !IsWindow(dialog) || !IsWindowVisible(dialog); }

// What a control is, as the host's item lists name it.
std::string ControlKind(HWND control) {
  char name[64] = "";
  GetClassNameA(control, name, sizeof name);
  const std::string_view kind(name);
  const DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
  if (kind == "Button") {
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_AUTO3STATE: return "checkbox";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return "radio";
      case BS_GROUPBOX: return "group";
      case BS_OWNERDRAW: return "user-drawn";
      default: return "button";
    }
  }
  if (kind == "Edit") return "edit";
  if (kind == "Static") return "text";
  if (kind == "ComboBox") return "popup";
  return std::string(kind);
}

nlohmann::json DialogRect(HWND dialog, HWND from, RECT r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ClientToScreen(from, &corners[0]);
  ClientToScreen(from, &corners[1]);
  ScreenToClient(dialog, &corners[0]);
  ScreenToClient(dialog, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A toolbar's buttons as items of their own: the command a script presses
// them by, checked or not, where each is drawn and the tip it shows.
void AddToolbarButtons(HWND dialog, HWND toolbar, nlohmann::json& items) {
  const int count = int(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    RECT r{};
    if (SendMessageA(toolbar, TB_GETBUTTON, WPARAM(i), LPARAM(&button)) == 0 || (button.fsStyle & BTNS_SEP) != 0 ||
        SendMessageA(toolbar, TB_GETRECT, WPARAM(button.idCommand), LPARAM(&r)) == 0)
      continue;
    const bool checks = (button.fsStyle & BTNS_CHECK) != 0;
    nlohmann::json item{{"id", button.idCommand},
                        {"kind", checks ? "radio" : "button"},
                        {"text", ""},
                        {"value", (button.fsState & TBSTATE_CHECKED) != 0 ? 1.0 : 0.0},
                        {"rect", DialogRect(dialog, toolbar, r)},
                        {"enabled", (button.fsState & TBSTATE_ENABLED) != 0},
                        {"visible", IsWindowVisible(toolbar) != 0 && (button.fsState & TBSTATE_HIDDEN) == 0},
                        {"in", GetDlgCtrlID(toolbar)}};
    if (const std::string tip = ToolbarButtonTip(toolbar, button.idCommand); !tip.empty())
      item["tip"] = HostCharsToUtf8(tip);
    items.push_back(std::move(item));
  }
}

// The editor's controls as a script finds them: ids, kinds, texts, check
// states, where they are drawn, and whether they can be used; a toolbar's
// buttons after it.
std::string ControlsText(HWND dialog) {
  nlohmann::json items = nlohmann::json::array();
  for (HWND control : DialogControls(dialog)) {
    std::vector<char> text(size_t(GetWindowTextLengthA(control)) + 1);
    GetWindowTextA(control, text.data(), int(text.size()));
    RECT r{};
    GetWindowRect(control, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    const std::string kind = ControlKind(control);
    const bool checks = kind == "checkbox" || kind == "radio";
    items.push_back({{"id", GetDlgCtrlID(control)},
                     {"kind", kind},
                     {"text", HostCharsToUtf8(text.data())},
                     {"value", checks ? double(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0.0},
                     {"rect", {corners[0].x, corners[0].y, corners[1].x, corners[1].y}},
                     {"enabled", IsWindowEnabled(control) != 0},
                     {"visible", IsWindowVisible(control) != 0}});
    if (IsToolbar(control)) AddToolbarButtons(dialog, control, items);
  }
  std::vector<char> title(size_t(GetWindowTextLengthA(dialog)) + 1);
  GetWindowTextA(dialog, title.data(), int(title.size()));
  return nlohmann::json{{"dialog", kEditorLibrary}, {"title", HostCharsToUtf8(title.data())}, {"items", items}}.dump(
             1) +
         "\n";
}

// The dialog as the user last saw it, among the command line's snapshots,
// with its controls beside it.
void Snapshot(HWND dialog) {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty()) return;
  char name[64];
  std::snprintf(name, sizeof name, "%02zu-%s-dialog", settings.snapshots.size() + 1, kEditorLibrary);
  const std::filesystem::path path = settings.snapshotFolder / (std::string(name) + ".png");
  if (!SaveWindowPng(dialog, path.string().c_str())) {
    settings.problems.push_back(path.string() + ": cannot write the window's picture");
    return;
  }
  settings.snapshots.push_back(path);
  const std::filesystem::path items = settings.snapshotFolder / (std::string(name) + ".json");
  if (WriteWholeFile(items.string(), ControlsText(dialog)) != 0)
    settings.problems.push_back(items.string() + ": cannot write the window's items");
}

}  // namespace

std::string PlayBitmapEditor(Host& host, const PlayStep& step) {
  const std::filesystem::path library = EditorLibraryPath(host);
  static bool registered = false;
  if (!registered && (library.empty() || !RegisterLibraryFile(kEditorLibrary, library.string())))
    return "the button editor library " + (library.empty() ? std::string(kEditorLibrary) : library.string()) +
           " cannot be loaded";
  registered = true;
  std::ifstream in(step.file, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open()) return step.file + ": cannot be read";
  const HBITMAP bitmap = ReadPalettedBmp(file);
  if (bitmap == nullptr) return step.file + ": not an uncompressed BMP of 4 or 8 bits";
  const HMODULE module = LoadLibraryA(kEditorLibrary);
  const auto edit =
      module != nullptr ? ProcedureAs<EditBitmap>(GetProcAddress(module, MAKEINTRESOURCEA(kEditorOrdinal))) : nullptr;
  if (edit == nullptr) {
    DeleteObject(bitmap);
    return "the button editor library has no entry " + std::to_string(kEditorOrdinal);
  }
  // The step's file answers go to the platform's file dialogs the editor opens.
  ResetFileDialogs();
  for (const std::string& path : step.fileAnswers) QueueFileDialogAnswer({path});
  Ui& ui = host.ui();
  std::string problem;
  bool leftOpen = false;
  SetModalDriver([&](HWND dialog) {
    // The window as it opens, before the user does anything.
    Snapshot(dialog);
    for (std::optional<UserAction> next = ui.NextModalAction(); next; next = ui.NextModalAction()) {
      const bool closing =
          (next->kind == UserAction::Kind::kPressItem && (next->item == IDOK || next->item == IDCANCEL)) ||
          (next->kind == UserAction::Kind::kPressKey &&
           (next->key == kKeyReturn || next->key == kKeyEnter || next->key == kKeyEscape));
      if (closing) Snapshot(dialog);
      problem = Perform(ui, dialog, *next);
      if (!problem.empty() || Closed(dialog)) break;
    }
    if (!Closed(dialog)) {
      leftOpen = problem.empty();
      Snapshot(dialog);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  });
  const HBITMAP result = edit(bitmap, nullptr);
  SetModalDriver({});
  FreeLibrary(module);
  DeleteObject(bitmap);
  // The file dialogs the editor showed took their answers.
  Files& files = host.files();
  for (size_t i = 0; i < FileDialogRequests().size() && i < step.fileAnswers.size(); ++i)
    files.TakeDialogAnswer(FileDialogKind::Save, "", "");
  ResetFileDialogs();
  if (problem.empty() && leftOpen) problem = "the Bitmap Editor was left open: the script ends it with Done or Cancel";
  if (!problem.empty()) {
    if (result != nullptr) DeleteObject(result);
    return problem;
  }
  if (result == nullptr) return "";  // cancelled: nothing is written
  const std::optional<std::string> out = WritePalettedBmp(result);
  DeleteObject(result);
  if (!out) return "the bitmap the editor returned cannot be written";
  if (WriteWholeFile(step.action.text, *out) != 0) return step.action.text + ": cannot be written";
  return "";
}

}  // namespace lm::host

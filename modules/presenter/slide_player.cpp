// The player keeps one state while it runs. Each paint renders the current
// slide at the show scale and centres it on black; an advance either reveals
// the next build layer of the slide or changes the slide.
#include "slide_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "presenter_ids.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"
#include "sdk/messages.h"
#include "sdk/procs/messages_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "show_geometry.h"
#include "show_host_flags.h"
#include "slide_picture.h"
#include "transition_effects.h"

namespace lm::presenter {
namespace {

using namespace platform;

constexpr const char* kPlayerClass = "SlideModal";
constexpr UINT kKeyPrior = 0x21;
constexpr UINT kKeyNext = 0x22;
// The keyboard messages, key down to the last key message.
constexpr UINT kFirstKeyMessage = 0x0100;
constexpr UINT kLastKeyMessage = 0x0109;
constexpr uint32_t kHiddenForShow = kLayerSpecial | kLayerRestricted;

struct PlayerState {
  ShowSettings settings;
  std::vector<PageRef> slides;  // the document's pages but its master pages
  PageRef current = 0;
  uint64_t shownAtMs = 0;
  bool finished = false;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  ShowRect show;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  std::vector<uint8_t> bits;  // the rendered slide: a bottom-up 24-bit DIB
  Listener* listener = nullptr;
  HWND window = nullptr;
  std::vector<uint8_t> remembered;  // the slide's layer visibility before its build
  int32_t status = 0;
  std::vector<uint32_t> shown;    // the screen as the player last left it
  bool transitionPending = true;  // the current slide has not been shown yet
  bool inTransition = false;
  const ShowPreview* preview = nullptr;
  int16_t previewAdvances = 0;
  HCURSOR pointer = nullptr;  // the chosen pointer while the show has one
};

PlayerState* gPlayer = nullptr;
bool gClassMade = false;

PageService& Pages() { return *Services().page; }

uint64_t NowMs() { return uint64_t(std::llround(Host().GetTimeSeconds() * 1000.0)); }

// --- layers

uint32_t LayerFlags(PageRef page, int32_t index) { return Pages().GetLayerFlags(Pages().GetLayerByIndex(page, index)); }

bool LayerVisible(PageRef page, int32_t index) {
  return Pages().GetLayerVisible(page, Pages().GetLayerByIndex(page, index)) != 0;
}

void SetLayerVisible(PageRef page, int32_t index, bool on) {
  Pages().SetLayerVisible(page, Pages().GetLayerByIndex(page, index), on ? 1 : 0);
}

// Remembers the slide's layers and hides every visible build layer (neither
// shared, special nor restricted) but the first.
void PrepareBuild(PlayerState& player) {
  const PageRef page = player.current;
  const int32_t count = Pages().GetLayerCount(page);
  player.remembered.assign(size_t(std::max(count, 0)), 0);
  bool first = true;
  for (int32_t i = 1; i <= count; ++i) {
    const bool visible = LayerVisible(page, i);
    player.remembered[size_t(i - 1)] = visible ? 1 : 0;
    if (!visible || (LayerFlags(page, i) & (kHiddenForShow | kLayerShared)) != 0) continue;
    if (first) {
      first = false;
    } else {
      SetLayerVisible(page, i, false);
    }
  }
}

void RestoreBuild(PlayerState& player) {
  const PageRef page = player.current;
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count && size_t(i) <= player.remembered.size(); ++i) {
    if ((LayerFlags(page, i) & kLayerShared) != 0) continue;
    const bool was = player.remembered[size_t(i - 1)] != 0;
    if (LayerVisible(page, i) != was) SetLayerVisible(page, i, was);
  }
  player.remembered.clear();
}

// The first build layer still hidden is shown; false when there is none.
bool RevealNextBuildLayer(PlayerState& player) {
  const PageRef page = player.current;
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count && size_t(i) <= player.remembered.size(); ++i) {
    if ((LayerFlags(page, i) & (kHiddenForShow | kLayerShared)) != 0) continue;
    if (LayerVisible(page, i) != (player.remembered[size_t(i - 1)] != 0)) {
      SetLayerVisible(page, i, true);
      return true;
    }
  }
  return false;
}

// --- the picture

// Draws the slide at the show scale into the DIB; the special and
// restricted layers stay out of it.
int32_t RenderSlide(PlayerState& player) {
  const PageRef page = player.current;
  FixedRect rect{};
  if (Pages().GetPageRect(page, &rect) != 0) return -50;
  const double pageHeight = FixedToDouble(rect.bottom - rect.top);
  const double scale = player.show.scaleX;
  const int32_t width = player.show.width;
  const int32_t height = player.settings.Has(kFitToScreen)
                             ? std::max<int32_t>(1, int32_t(std::lround(pageHeight * scale)))
                             : player.show.height;
  std::vector<int32_t> hidden;
  const int32_t layers = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= layers; ++i) {
    if ((LayerFlags(page, i) & kHiddenForShow) != 0 && LayerVisible(page, i)) {
      SetLayerVisible(page, i, false);
      hidden.push_back(i);
    }
  }
  std::vector<uint8_t> rgb;
  const int32_t status =
      RenderSlidePicture(page, width, height, player.settings.Has(kAntiAliased), DoubleToFixed(scale), rgb);
  for (int32_t i : hidden) SetLayerVisible(page, i, true);
  if (status != 0) return status;
  const int32_t stride = DibStride(width, 24);
  player.bits.assign(size_t(stride) * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = &rgb[size_t(y) * size_t(width) * 3];
    uint8_t* to = &player.bits[size_t(height - 1 - y) * size_t(stride)];
    for (int32_t x = 0; x < width; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  player.imageWidth = width;
  player.imageHeight = height;
  return 0;
}

void Paint(PlayerState& player, HDC dc) {
  const RECT screen{0, 0, player.screenWidth, player.screenHeight};
  FillRect(dc, &screen, HBRUSH(GetStockObject(BLACK_BRUSH)));
  if (player.bits.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = player.imageWidth;
  info.bmiHeader.biHeight = player.imageHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const int x = (player.screenWidth - player.show.width) / 2;
  const int y = (player.screenHeight - player.show.height) / 2;
  if (player.imageHeight == player.show.height && player.imageWidth == player.show.width) {
    SetDIBitsToDevice(dc, x, y, DWORD(player.imageWidth), DWORD(player.imageHeight), 0, 0, 0, UINT(player.imageHeight),
                      player.bits.data(), &info, DIB_RGB_COLORS);
  } else {
    StretchDIBits(dc, x, y, player.show.width, player.show.height, 0, 0, player.imageWidth, player.imageHeight,
                  player.bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
}

// The screen's pixels as 0x00RRGGBB, top row first.
BITMAPINFO ScreenInfo(const PlayerState& player) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = player.screenWidth;
  info.bmiHeader.biHeight = -player.screenHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

void ShowScreen(const PlayerState& player, HDC dc, const std::vector<uint32_t>& pixels, const ChangedArea& area) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  const BITMAPINFO info = ScreenInfo(player);
  SetDIBitsToDevice(dc, area.left, area.top, DWORD(area.right - area.left), DWORD(area.bottom - area.top), area.left,
                    area.top, 0, UINT(player.screenHeight), pixels.data(), &info, DIB_RGB_COLORS);
}

void ShowScreen(const PlayerState& player, HDC dc, const std::vector<uint32_t>& pixels) {
  ShowScreen(player, dc, pixels, {0, 0, player.screenWidth, player.screenHeight});
}

// The frame the slide leaves on the screen: drawn off screen, so that the
// transition can reveal it piece by piece.
bool ComposeFrame(PlayerState& player, HDC dc, std::vector<uint32_t>& frame) {
  const BITMAPINFO info = ScreenInfo(player);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) return false;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  Paint(player, memory);
  const auto* pixels = static_cast<const uint32_t*>(bits);
  frame.assign(pixels, pixels + size_t(player.screenWidth) * size_t(player.screenHeight));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return true;
}

// A character or a key but Shift and Ctrl waiting in the queue ends a
// transition.
bool KeyEndsTransition() {
  MSG message{};
  if (PeekMessageA(&message, nullptr, kFirstKeyMessage, kLastKeyMessage, PM_REMOVE) == 0) return false;
  if (message.message == WM_CHAR) return true;
  return message.message == WM_KEYDOWN && message.wParam != VK_SHIFT && message.wParam != VK_CONTROL;
}

// Paints the current slide; a slide that is new on the screen comes in with
// its transition, stepped on the host's clock.
void PaintWithTransition(PlayerState& player, HDC dc) {
  std::vector<uint32_t> next;
  if (!ComposeFrame(player, dc, next)) return Paint(player, dc);
  const size_t size = next.size();
  if (player.shown.size() != size) player.shown.assign(size, 0);
  if (player.transitionPending && !player.bits.empty()) {
    PageTransition transition{};
    if (player.preview != nullptr) {
      transition = player.preview->transition;
    } else if (Pages().GetPageTransition(player.current, &transition) != 0) {
      transition.kind = 0;
    }
    if (transition.kind != 0) {
      TransitionSurface surface;
      surface.width = player.screenWidth;
      surface.height = player.screenHeight;
      surface.screen = &player.shown;
      surface.next = &next;
      // Each step shows only what it changed.
      const auto showChanged = [&] {
        ShowScreen(player, dc, player.shown, surface.changed);
        surface.changed = {};
      };
      surface.pause = [&](int32_t ms) {
        showChanged();
        Host().WaitMilliseconds(uint32_t(ms));
        return !KeyEndsTransition();
      };
      surface.present = showChanged;
      player.inTransition = true;
      RunTransition(transition.kind, surface, transition.settings[0], transition.settings[1], transition.settings[2]);
      player.inTransition = false;
    }
  }
  player.transitionPending = false;
  player.shown = std::move(next);
  ShowScreen(player, dc, player.shown);
}

// --- moving through the show

void StopListening(PlayerState& player) {
  if (player.listener == nullptr) return;
  Host().StopListeningForMessage(TM_TICK, player.listener);
  Host().DisposeProcRecord(player.listener);
  player.listener = nullptr;
}

void EndShow(PlayerState& player) {
  if (player.finished) return;
  player.finished = true;
  if (player.settings.Has(kProgressiveBuild)) RestoreBuild(player);
  StopListening(player);
  Host().ClosePanel(player.window, 1);
}

void ShowSlide(PlayerState& player, PageRef slide) {
  if (player.settings.Has(kProgressiveBuild)) RestoreBuild(player);
  player.current = slide;
  player.transitionPending = true;
  Pages().SetCurrentPage(slide);
  if (player.settings.Has(kProgressiveBuild)) PrepareBuild(player);
  InvalidateRect(player.window, nullptr, FALSE);
  UpdateWindow(player.window);
}

enum class Step { kForward, kBack, kClickOrTimer };

void Advance(PlayerState& player, Step step) {
  if (player.preview != nullptr && ++player.previewAdvances >= 2) return EndShow(player);
  bool back = step == Step::kBack;
  // The back modifier turns a click or the timer into a step back.
  if (step == Step::kClickOrTimer && Host().IsBackModifierDown() != 0) back = true;
  if (!back && player.settings.Has(kProgressiveBuild) && RevealNextBuildLayer(player)) {
    InvalidateRect(player.window, nullptr, FALSE);
    UpdateWindow(player.window);
    return;
  }
  const size_t count = player.slides.size();
  size_t index = 0;
  while (index < count && player.slides[index] != player.current) ++index;
  const bool loop = player.settings.Has(kLoop);
  size_t target = 0;
  if (back) {
    if (index == 0) {
      if (!loop) return EndShow(player);
      target = count - 1;
    } else {
      target = index - 1;
    }
  } else {
    if (index + 1 >= count) {
      if (!loop) return EndShow(player);
      target = 0;
    } else {
      target = index + 1;
    }
  }
  ShowSlide(player, player.slides[target]);
}

bool OnKey(PlayerState& player, WPARAM key) {
  switch (key) {
    case VK_BACK:
    case kKeyPrior:
    case VK_LEFT:
    case VK_UP: Advance(player, Step::kBack); return true;
    case VK_SPACE:
    case kKeyNext:
    case VK_RIGHT:
    case VK_DOWN: Advance(player, Step::kForward); return true;
    case VK_RETURN:
    case VK_ESCAPE: EndShow(player); return true;
    default: return false;
  }
}

// With Show pointer the player's window shows the chosen pointer.
void TakePointer(PlayerState& player) {
  if (!player.settings.Has(kShowPointer)) return;
  player.pointer =
      LoadCursorA(ModuleInstance, MAKEINTRESOURCEA(UINT_PTR(kFirstPointerCursor + player.settings.pointerChoice)));
  if (player.pointer != nullptr) SetCursor(player.pointer);
}

void GiveBackPointer(PlayerState& player) {
  if (player.pointer == nullptr) return;
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW)));
  DestroyCursor(player.pointer);
  player.pointer = nullptr;
}

LRESULT PlayerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PlayerState* player = gPlayer;
  if (player == nullptr || player->window != window) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      if (!player->finished) {
        player->shownAtMs = NowMs();
        if (const int32_t status = RenderSlide(*player); status != 0) player->bits.clear();
        PaintWithTransition(*player, dc);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      const RECT screen{0, 0, player->screenWidth, player->screenHeight};
      FillRect(HDC(wParam), &screen, HBRUSH(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    case WM_LBUTTONDOWN: Advance(*player, Step::kClickOrTimer); return 0;
    case WM_RBUTTONDOWN: EndShow(*player); return 0;
    case WM_KEYDOWN:
      if (OnKey(*player, wParam)) return 0;
      break;
    case HWM_NOTIFICATION:
      if (uint32_t(wParam) == TM_TICK && player->settings.Has(kAdvanceEvery) && !player->finished &&
          !player->inTransition) {
        const uint64_t seconds = (NowMs() - player->shownAtMs) / 1000;
        if (seconds >= uint64_t(player->settings.advanceSeconds)) Advance(*player, Step::kClickOrTimer);
      }
      return 0;
    case WM_SETCURSOR:
      if (player->pointer == nullptr) break;
      SetCursor(player->pointer);
      return TRUE;
    case WM_DESTROY:
      StopListening(*player);
      GiveBackPointer(*player);
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool MakePlayerClass() {
  if (gClassMade) return true;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &PlayerProc;
  windowClass.lpszClassName = kPlayerClass;
  gClassMade = RegisterClassA(&windowClass) != 0;
  return gClassMade;
}

// Builds the player in the frame; false (with the player's status set) when
// the show cannot be set up.
bool SetUpPlayer(PlayerState& player, HWND frame) {
  player.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  player.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  FixedRect rect{};
  Pages().GetPageRect(player.current, &rect);
  player.show = ComputeShowRect(player.screenWidth, player.screenHeight, FixedToDouble(rect.right - rect.left),
                                FixedToDouble(rect.bottom - rect.top), player.settings.Has(kFitToScreen));
  try {
    player.bits.reserve(size_t(DibStride(player.show.width, 24)) * size_t(player.show.height));
  } catch (const std::bad_alloc&) {
    player.status = -108;
    return false;
  }
  if (!MakePlayerClass()) return false;
  player.window = CreateWindowExA(0, kPlayerClass, "", WS_CHILD | WS_VISIBLE, 0, 0, player.screenWidth,
                                  player.screenHeight, frame, nullptr, nullptr, nullptr);
  if (player.window == nullptr) return false;
  SetFocus(player.window);
  TakePointer(player);
  player.listener = Host().NewWindowListener(player.window);
  if (player.listener != nullptr) Host().ListenForMessage(TM_TICK, player.listener);
  if (player.settings.Has(kProgressiveBuild)) PrepareBuild(player);
  return true;
}

void ReportSetUpFailure(const PlayerState& player) {
  if (player.status == -108) {
    char text[128];
    std::snprintf(text, sizeof text, ToolString().FromResource(kStrCreateDepth).Text(), 24, long(player.show.width),
                  long(player.show.height));
    Host().ShowErrorAlert(-108, ToolString(text), ToolString());
    return;
  }
  Host().ShowErrorAlert(int16_t(player.status != 0 ? player.status : -1), ToolString().FromResource(kStrCreate),
                        ToolString());
}

intptr_t FrameProc(PanelWindow window, uint32_t message, uintptr_t, intptr_t lParam) {
  PlayerState* player = gPlayer;
  if (player == nullptr) return 0;
  if (message == PM_PANEL_DESCRIBE) {
    auto& description = *reinterpret_cast<PanelDescription*>(lParam);
    description.style = 1;
    description.width = description.maximumWidth = int16_t(GetSystemMetrics(SM_CXSCREEN));
    description.height = description.maximumHeight = int16_t(GetSystemMetrics(SM_CYSCREEN));
    description.minimumWidth = 180;
    description.minimumHeight = 50;
    return 1;
  }
  if (message == PM_PANEL_BUILD) {
    if (!SetUpPlayer(*player, GetParent(window))) {
      ReportSetUpFailure(*player);
      player->finished = true;
      Host().ClosePanel(window, 0);
    }
    return 0;
  }
  return DefWindowProcA(window, message, 0, lParam);
}

std::vector<PageRef> SlidesOf() {
  std::vector<PageRef> slides;
  const int32_t count = Pages().GetPageCount();
  for (int32_t i = 1; i <= count; ++i) {
    const PageRef page = Pages().GetPageByIndex(i);
    if (Pages().GetPageFlag(page) == 0) slides.push_back(page);
  }
  return slides;
}

}  // namespace

int32_t PlaySlideShow(const ShowSettings& settings, const ShowPreview* preview) {
  if (gPlayer != nullptr) return -1;
  PlayerState player;
  player.settings = settings;
  player.slides = SlidesOf();
  if (player.slides.empty()) return -1;
  DocumentService& document = *Services().document;
  const int32_t redraw = document.SetRedrawEnabled(0);
  const PageRef startedOn = Pages().GetCurrentPage();
  const LayerRef layerOn = Pages().GetCurrentLayer();
  // The first slide, or the selected one when the show starts from it.
  player.current = player.slides.front();
  if (settings.Has(kStartFromSelected) &&
      std::find(player.slides.begin(), player.slides.end(), startedOn) != player.slides.end())
    player.current = startedOn;
  player.preview = preview;
  if (preview != nullptr && std::find(player.slides.begin(), player.slides.end(), preview->page) != player.slides.end())
    player.current = preview->page;
  Pages().SetCurrentPage(player.current);
  gPlayer = &player;
  const ShowHostFlags flags;
  const int32_t result = Host().RunModalWindow(&FrameProc);
  if (!player.finished && player.settings.Has(kProgressiveBuild)) RestoreBuild(player);
  StopListening(player);
  GiveBackPointer(player);
  gPlayer = nullptr;
  Pages().SetCurrentPage(startedOn);
  Pages().SetCurrentLayer(layerOn);
  document.SetRedrawEnabled(redraw);
  if (player.status != 0) return player.status;
  return result < 0 ? result : 0;
}

void ForgetPlayerClass() {
  if (gClassMade) UnregisterClassA(kPlayerClass, nullptr);
  gClassMade = false;
}

}  // namespace lm::presenter

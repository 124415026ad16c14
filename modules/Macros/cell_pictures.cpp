#include "cell_pictures.h"

#include "palette_globals.h"
#include "rip_suite.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr Fixed kCellMargin = 4 << 16;
constexpr Fixed kOneUnit = 1 << 16;
constexpr int32_t kRipSixteenBit = 3;
constexpr int32_t kRipImageMode = 3;

// The macro's picture fitted into `rect` and drawn; false when it has none
// or the host could not draw it. `rect` is left as the fitted rectangle.
bool DrawFittedMacroPicture(const MacroEntry& entry, FixedRect* rect, bool application) {
  HostProcs& host = Host();
  (application ? host.LockAppMacroPicture : host.LockMacroPicture)(entry);
  const void* picture = (application ? host.GetAppMacroPicture : host.GetMacroPicture)(entry);
  bool drawn = false;
  if (picture != nullptr) {
    FitPictureToRect(picture, rect);
    drawn = host.DrawPicture(picture, rect, 0) == 0;
  }
  (application ? host.UnlockAppMacroPicture : host.UnlockMacroPicture)(entry);
  return drawn;
}

int32_t RipDrawMacroPicture(int32_t, RipDrawRecord* record) {
  MacroEntry entry{};
  if (record == nullptr || GetMacroEntryOfCell(record->frame, record->cell, &entry) == 0) return -1;
  FixedRect rect = record->rect;
  return DrawFittedMacroPicture(entry, &rect, false) ? 0 : -1;
}

int32_t RipOutputCallback(const RipImage* image, RipDrawRecord* record) {
  if (image == nullptr || record == nullptr || record->drawPixelMap == nullptr) return -1;
  Rect16 pixels{};
  Host().ShortRectOfFixedRect(&record->rect, &pixels);
  const PixelMapRecord map{1,
                           0,
                           0,
                           pixels.bottom - pixels.top,
                           pixels.right - pixels.left,
                           kRipImageMode,
                           image->rowBytes,
                           image->pixelStep,
                           image->planeStep,
                           image->baseAddr,
                           {0, 0, 0, 0}};
  return record->drawPixelMap(&map, 0, pixels.top, pixels.left, nullptr, nullptr, 0);
}

void DrawMacroCell(PanelWindow window, int16_t cell, FixedRect* rect, bool application) {
  HostProcs& host = Host();
  const SetList* list = GetCurrentSetList(window);
  host.InsetFixedRect(rect, kCellMargin, kCellMargin);
  const FixedRect area0 = *rect;
  bool drawn = false;
  const bool inList = list != nullptr && list->count > 0 && cell >= 1 && cell <= list->count;
  if (inList && (!application || cell <= host.CountAppMacros())) {
    const MacroEntry entry = SetEntryAt(*list, cell - 1);
    FixedRect area = *rect;
    host.InsetFixedRect(&area, -kOneUnit, -kOneUnit);
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    const int32_t state = port.SavePortState();
    port.DrawRect(kVerbClip, &area);
    port.ClipPortState();
    drawn = DrawFittedMacroPicture(entry, rect, application);
    port.RestorePortState(state);
  }
  if (!drawn) *rect = area0;
  host.InsetFixedRect(rect, -kCellMargin, -kCellMargin);
}

}  // namespace

void CenterRectInRect(FixedRect* inner, const FixedRect* outer) {
  const Fixed width = inner->right - inner->left;
  const Fixed height = inner->bottom - inner->top;
  inner->left = outer->left + ((outer->right - outer->left - width) >> 1);
  inner->top = outer->top + ((outer->bottom - outer->top - height) >> 1);
  inner->right = inner->left + width;
  inner->bottom = inner->top + height;
}

void FitPictureToRect(const void* picture, FixedRect* rect) {
  HostProcs& host = Host();
  FixedRect frame{};
  if (host.GetPictureFrame(picture, &frame) != 0) return;
  const Fixed frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  if (frameWidth <= 0 || frameHeight <= 0) return;
  const Fixed sv = host.FixedDiv(rect->bottom - rect->top, frameHeight);
  const Fixed sh = host.FixedDiv(rect->right - rect->left, frameWidth);
  const Fixed s = sh < sv ? sh : sv;
  const FixedRect entry = *rect;
  rect->right = rect->left + host.FixedMul(frameWidth, s);
  rect->bottom = rect->top + host.FixedMul(frameHeight, s);
  CenterRectInRect(rect, &entry);
}

void DrawDocumentMacroCell(PanelWindow window, int16_t cell, FixedRect* rect) {
  DrawMacroCell(window, cell, rect, false);
}

void DrawApplicationMacroCell(PanelWindow window, int16_t cell, FixedRect* rect) {
  DrawMacroCell(window, cell, rect, true);
}

int32_t GetMacroEntryOfCell(PanelWindow window, int16_t cell, MacroEntry* out) {
  const SetList* list = GetCurrentSetList(window);
  if (cell <= 0 || list == nullptr || list->count == 0 || cell > list->count) return 0;
  *out = SetEntryAt(*list, cell - 1);
  return 1;
}

int32_t RenderMacroCellWithRip(PanelWindow frame, int16_t cell, const FixedRect* rect) {
  HostProcs& host = Host();
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (host.GetSuiteBroker(&broker) != 0 || broker == nullptr ||
      broker->AcquireSuite(kRipSuiteName, kRipSuiteVersion, &table) != 0 || table == nullptr) {
    return -1;
  }
  Rect16 pixels{};
  host.ShortRectOfFixedRect(rect, &pixels);
  RipParameters parameters{};
  parameters.kind = kRipSixteenBit;
  parameters.one = 1;
  parameters.background[0] = parameters.background[1] = parameters.background[2] = 0xFF;
  parameters.height = int16_t(pixels.bottom - pixels.top);
  parameters.width = int16_t(pixels.right - pixels.left);
  parameters.rect =
      FixedRect{IntToFixed(pixels.top), IntToFixed(pixels.left), IntToFixed(pixels.bottom), IntToFixed(pixels.right)};
  parameters.draw = &RipDrawMacroPicture;
  parameters.output = &RipOutputCallback;
  parameters.flag = 1;
  parameters.scaleX = parameters.scaleY = 1.0;
  RipDrawRecord record{frame, *rect, cell, ModuleHostGlobals->hostContext->drawPort->DrawPixmap};
  const int32_t result = static_cast<const RipSuite*>(table)->Render(&parameters, &record);
  broker->ReleaseSuite(kRipSuiteName, kRipSuiteVersion);
  return result;
}

}  // namespace lm::macros

#include "cell_pictures.h"

#include "palette_globals.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr Fixed kCellMargin = 4 << 16;
constexpr Fixed kOneUnit = 1 << 16;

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
    (application ? host.LockAppMacroPicture : host.LockMacroPicture)(entry);
    const void* picture = (application ? host.GetAppMacroPicture : host.GetMacroPicture)(entry);
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    const int32_t state = port.SavePortState();
    port.DrawRect(kVerbClip, &area);
    port.ClipPortState();
    if (picture != nullptr) {
      FitPictureToRect(picture, rect);
      drawn = host.DrawPicture(picture, rect, 0) == 0;
    }
    (application ? host.UnlockAppMacroPicture : host.UnlockMacroPicture)(entry);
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

}  // namespace lm::macros

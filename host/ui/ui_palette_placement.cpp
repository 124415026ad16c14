#include "ui_palette_placement.h"

#include <optional>

#include "host/host.h"
#include "host/ui.h"
#include "platform/windows.h"
#include "ui_frame_procs.h"

namespace lm::host {

class PalettePlacements final : public WindowLayer {
 public:
  explicit PalettePlacements(Ui& ui) : ui_(ui) {}

  std::optional<WindowPlacement> Placement(WindowRef window) override {
    DialogWindow* palette = ui_.Live(static_cast<DialogWindow*>(window));
    if (palette == nullptr) return std::nullopt;
    WindowPlacement placement;
    if (!palette->palette) {
      // A modal dialog that keeps its place: where its window stands, at its size.
      platform::RECT outer{};
      if (palette->parent != nullptr || palette->window == nullptr ||
          platform::GetWindowRect(palette->window, &outer) == 0)
        return std::nullopt;
      placement.left = outer.left;
      placement.top = outer.top;
      placement.width = palette->width;
      placement.height = palette->height;
      placement.open = !palette->closed && ui_.disposing_ != palette;
      placement.active = placement.open;
      return placement;
    }
    placement.left = palette->left;
    placement.top = palette->top;
    placement.width = palette->width;
    placement.height = palette->height;
    placement.open = palette->visible && (ui_.disposing_ != palette || ui_.quitting_);
    placement.active = placement.open && !ui_.palettes().empty() && ui_.palettes().back() == palette;
    return placement;
  }

  void Activate(WindowRef window) override {
    if (DialogWindow* palette = ui_.Live(static_cast<DialogWindow*>(window)); palette != nullptr && palette->palette)
      ui_.RaisePalette(palette);
  }

 private:
  Ui& ui_;
};

std::unique_ptr<WindowLayer> MakePalettePlacements(Ui& ui) { return std::make_unique<PalettePlacements>(ui); }

void RestorePaletteSize(DialogWindow& palette) {
  WindowState state{};
  if (!Host::Current()->keyedBlocks().GetWindowState(palette.paletteOwner, palette.paletteStateId, state)) return;
  if (state.width <= 0 || state.height <= 0) return;
  if (state.width == palette.width && state.height == palette.height) return;
  ResizeDialog(palette, state.width, state.height);
}

}  // namespace lm::host

// The library's resources: the editor's dialog, its tooltips, its keys and
// the toolbar's images. The library's instance handle is their address.
#include <array>

#include "editor_ids.h"
#include "platform/gdi.h"
#include "platform/gdi_bitmap_bits.h"
#include "sdk/dialog_template.h"
#include "sdk/procs/ui_types.h"
#include "toolbar_images.h"

namespace lm::iconsmith {
namespace {

using Kind = DialogItemKind;

constexpr DialogItemTemplate kEditorItems[] = {
    {Kind::kText, kFieldItem, ItemPlace(8, 8, 192, 192), ""},
    {Kind::kToolbar, kToolbarItem, ItemPlace(8, 206, 92, 44), ""},
    {Kind::kText, kColorsItem, ItemPlace(212, 8, 144, 173), ""},
    {Kind::kButton, 2, ItemPlace(286, 218, 70, 22), "Cancel"},
    {Kind::kButton, 1, ItemPlace(212, 218, 70, 22), "Done"},
    {Kind::kButton, kLoadItem, ItemPlace(212, 190, 70, 22), "Load BMP"},
    {Kind::kButton, kSaveItem, ItemPlace(286, 190, 70, 22), "Save BMP"},
};
constexpr DialogTemplate kEditor = {int16_t(kEditorDialog), "Bitmap Editor", 366, 258, ResourceList(kEditorItems)};

constexpr StringResource kStrings[] = {
    {uint32_t(kDrawCommand), "Draw Tool (D)"},
    {uint32_t(kFrameCommand), "Frame Tool (F)"},
    {uint32_t(kRectangleCommand), "Rectangle Tool (R)"},
    {uint32_t(kFillCommand), "Fill Tool (F)"},
    {uint32_t(kEyeDropperCommand), "Eye Dropper Tool (Y)"},
    {uint32_t(kMoveCommand), "Move Tool (M)"},
    {uint32_t(kUndoCommand), "Undo (Ctrl+Z)"},
    {uint32_t(kDeleteCommand), "Delete (Del)"},
};

constexpr AcceleratorEntry kKeys[] = {
    {'D', 0, kDrawCommand},
    {'E', 0, kFrameCommand},
    {'R', 0, kRectangleCommand},
    {'F', 0, kFillCommand},
    {'Y', 0, kEyeDropperCommand},
    {'H', 0, kMoveCommand},
    {'M', 0, kMoveCommand},
    {'Z', 0, kUndoCommand},
    {'Z', uint16_t(kModifierControl), kUndoCommand},
    {uint16_t(platform::VK_DELETE), 0, kDeleteCommand},
    {uint16_t(platform::VK_RETURN), 0, 1},
    {uint16_t(platform::VK_ESCAPE), 0, 2},
};

// A packed 8-bit DIB of the toolbar's images: entry 0 the mask colour,
// entry 1 black.
struct ToolbarDib {
  platform::BITMAPINFOHEADER header;
  platform::RGBQUAD colors[2];
  uint8_t bits[kToolbarImagesWidth * kToolbarImagesHeight];
};

constexpr ToolbarDib MakeToolbarDib() {
  ToolbarDib dib{};
  dib.header = {sizeof(platform::BITMAPINFOHEADER), kToolbarImagesWidth, kToolbarImagesHeight, 1, 8, 0, 0, 0, 0, 2, 2};
  dib.colors[0] = {0xFF, 0xFF, 0x00, 0};  // 0xFFFF00: blue and green
  dib.colors[1] = {0, 0, 0, 0};
  for (int y = 0; y < kToolbarImagesHeight; ++y) {
    for (int x = 0; x < kToolbarImagesWidth; ++x) {
      // Bottom-up rows.
      dib.bits[(kToolbarImagesHeight - 1 - y) * kToolbarImagesWidth + x] = kToolbarImageRows[y][x] == '#' ? 1 : 0;
    }
  }
  return dib;
}
constexpr ToolbarDib kToolbarDib = MakeToolbarDib();

constexpr BlobResource kBlobs[] = {
    DialogBlob(kEditor),
    {kAcceleratorTableType, kAccelerators, kKeys, sizeof kKeys},
    {platform::kBitmapResourceType, kToolbarBitmap, &kToolbarDib, sizeof kToolbarDib},
};

}  // namespace
}  // namespace lm::iconsmith

extern "C" __attribute__((visibility("default"))) const lm::ModuleResources lumaro_module_resources = {
    .name = "iconsmith",
    .strings = lm::ResourceList(lm::iconsmith::kStrings),
    .blobs = lm::ResourceList(lm::iconsmith::kBlobs),
};

// The Lumitube Manager palette (dialog 250): the current neon settings, the
// nib editor, Apply, and the selection's neon stroke taken over.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm {
struct PanelDialogRecord;
struct MenuCommandRecord;
}  // namespace lm

namespace lm::neon {

inline constexpr int16_t kPaletteDialog = 250;
inline constexpr int16_t kStyleDialog = 200;
inline constexpr int32_t kManagerCommand = 1;

// Items of dialog 250.
enum NeonItem : int16_t {
  kItemApply = 3,
  kItemJoin = 110,
  kItemMiter = 111,
  kItemCap = 112,
  kItemTaper = 127,
  kItemTaperLabel = 128,
  kItemHeightLabel = 160,
  kItemAngleLabel = 161,
  kItemHeight = 162,
  kItemAngle = 163,
  kItemPen = 164,
  kItemFullOuter = 165,
  kItemFullCore = 166,
  kItemPartialOuter = 169,
  kItemPartialCore = 170,
  kItemSample = 312,
  kItemCoreColor = 315,
  kItemOuterColor = 316,
  kItemNib = 317,
  kItemZoom = 318,
  kItemWeightLabel = 310,
  kItemWeight = 311,
  kItemPartial = 320,
};

int32_t NeonPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
void DescribeNeonPanel(PanelDialogRecord& record);
void AddNeonMenuItem();
DialogWindow* OpenNeonPalette();
void CloseNeonPalette();
// The selection changed: an object with a neon stroke gives the palette its settings.
void LoadSelectedNeonStroke();
// Takes a stroke's record (any layout) as the current one; false when it is
// not a neon record that can be read.
bool LoadNeonStroke(const void* data, uint32_t size);

// The nib editor's geometry.
double NibAngle(double dx, double dy, int32_t handle, double distance);
// Handle 1, 2 or 3 of the working copy under the point (item pixels), 0 none.
int32_t HitNibHandle(double h, double v);
// Drags a handle to (h, v), item pixels: width, height and nib angle change.
void DragNibHandle(double h, double v, int32_t handle);
// The nib picture fitted to the record's width and height and turned by its angle.
void UpdateNibWorkingCopy();

}  // namespace lm::neon

// The toolbar's drop-down buttons: pop-up panels of pictures from which the
// user picks a ready-made orientation for a parallel extrusion (506), one for
// an extrusion by revolution (507) or one of nine light positions (508).
#pragma once

#include <cstdint>

#include "math3d.h"
#include "platform/controls.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::extrude {

inline constexpr int32_t kButtonParallelPresets = 506;
inline constexpr int32_t kButtonRevolutionPresets = 507;
inline constexpr int32_t kButtonLightPresets = 508;
inline constexpr int16_t kParallelPanel = 118;
inline constexpr int16_t kLightPanel = 119;
inline constexpr int16_t kRevolutionPanel = 120;
inline constexpr int16_t kPanelPictures = 100;
inline constexpr int32_t kParallelStrip = 1100;
inline constexpr int32_t kRevolutionStrip = 1200;
inline constexpr int32_t kLightStrip = 1300;
inline constexpr int32_t kParallelPresetCount = 8;
inline constexpr int32_t kRevolutionPresetCount = 6;
inline constexpr int32_t kLightPresetCount = 9;
inline constexpr int32_t kStrLightNeeds3D = 22030;

// One drop-down's panel: the strip's pictures as an image list, and the
// picture chosen (-1 none) once the panel has closed.
class ImagePopupPanel {
 public:
  ImagePopupPanel(int16_t toolId, int16_t width, int16_t height, int16_t dialogId, int32_t stripId);
  ~ImagePopupPanel();
  ImagePopupPanel(const ImagePopupPanel&) = delete;
  ImagePopupPanel& operator=(const ImagePopupPanel&) = delete;
  // Shows the panel with its top left 10 pixels below the screen point and
  // answers the picture chosen, or -1.
  int32_t Show(int16_t x, int16_t y);

  int32_t count() const { return count_; }
  int32_t cellWidth() const { return cellWidth_; }
  int32_t cellHeight() const { return cellHeight_; }
  platform::HIMAGELIST images() const { return images_; }
  int32_t chosen = -1;

 private:
  int16_t toolId_;
  int16_t width_, height_, dialogId_;
  platform::HIMAGELIST images_ = nullptr;
  int32_t count_ = 0, cellWidth_ = 0, cellHeight_ = 0;
};

int32_t ImagePanelProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

// The bottom-left corner of a toolbar button, on the screen.
Point16 ToolbarButtonAnchor(DialogWindow* palette, int32_t button);

// The orientation tables' rows as matrices; false for an index outside.
bool OrientationPreset(int32_t index, Matrix4& out);
bool RevolutionPreset(int32_t index, Matrix4& out);
// The lamps: x 0.5 (index mod 3), y 0.5 (index div 3), z 1.0.
bool LightPreset(int32_t index, Vector3& out);

void ApplyParallelPreset(ObjectRef object, int32_t index);
void ApplyRevolutionPreset(ObjectRef object, int32_t index);
bool ApplyPresetOrientation(ObjectRef object, const Matrix4& m, bool parallel);
void ApplyLightPreset(ObjectRef object, int32_t index);

void ChooseParallelPreset(DialogWindow* palette);
void ChooseRevolutionPreset(DialogWindow* palette);
void ChooseLightPreset(DialogWindow* palette);

}  // namespace lm::extrude

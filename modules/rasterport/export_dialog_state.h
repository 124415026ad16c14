// The state of one export preview dialog: its four pane models, its copy of
// the image to export, the view shared by the panes (origin and zoom), the
// selected pane, tile and dropper modes; with the view arithmetic, the pane
// layout and the stored form that keeps the panes from one export to the next.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "preview_item.h"
#include "sdk/fixed.h"
#include "sdk/geometry.h"

namespace lm::rasterport {

inline constexpr uint32_t kDialogStateTag = 0x08261999;
inline constexpr uint32_t kPreviewListKind = 3;
inline constexpr uint32_t kPaneIds[4] = {500, 600, 700, 800};
inline constexpr int32_t kOptionAreaHeight = 160;  // below the panes

// Tile modes: one pane, two above each other (500, 700), two side by side
// (500, 600), four.
inline constexpr uint32_t kTileSingle = 1, kTileAbove = 2, kTileBeside = 3, kTileFour = 4;
// Dropper modes: add or remove transparent colours, make one the only
// transparent one, none; 4 (transparency from a channel) is never stored.
inline constexpr uint32_t kDropperToggle = 1, kDropperOverride = 2, kDropperNone = 3, kDropperChannel = 4;

class ExportDialogState {
 public:
  ExportDialogState();
  ~ExportDialogState();
  ExportDialogState(const ExportDialogState&) = delete;
  ExportDialogState& operator=(const ExportDialogState&) = delete;

  // -108 when the items could not be made.
  int32_t Status() const { return status_; }

  uint32_t owner = 0;
  RGBColor16 pointerColor{};
  uint32_t hoveredItem = 0;
  std::array<uint32_t, 7> buttonState{1, 1, 1, 1, 2, 2, 2};

  PreviewItem* Item(uint32_t paneId) const;
  PreviewItem* ItemAt(uint32_t index) const { return index < 4 ? items_[index] : nullptr; }
  PreviewItem* SelectedItem() const { return Item(selectedPane_); }
  uint32_t SelectedPane() const { return selectedPane_; }
  // Only the four pane ids are taken.
  void SetSelectedPane(uint32_t id);
  uint32_t TileMode() const { return tileMode_; }
  void SetTileModeValue(uint32_t mode) { tileMode_ = mode; }
  bool IsPaneVisible(uint32_t id) const;
  uint32_t DropperMode() const { return dropperMode_; }
  void SetDropperModeValue(uint32_t mode);

  // Takes the image (a copy owned by the state), marks every pane to build.
  int32_t SetSourceImage(const ImageDoc* image);
  ImageDoc* SourceImage() const { return source_; }
  // Builds the visible panes that are not up to date; the first error.
  int32_t RefreshPanes();
  // Builds one pane from the source. The source's colours are counted once,
  // when a pane first needs them for a GIF, and every pane reduces from
  // that count.
  int32_t BuildPane(PreviewItem* item, uint32_t flags);
  OctreeNode* Histogram() const { return histogram_.get(); }

  // The view: image pixel at the panes' top left corner, and the scale.
  Fixed originV = 0, originH = 0;
  Fixed zoom = 0x10000;
  // Clamps `origin` (v, h) for the selected pane's preview in a pane area of
  // the given size; true when it had nothing to change.
  bool ClampViewOrigin(Fixed origin[2], int32_t areaWidth, int32_t areaHeight) const;
  void SetViewOrigin(Fixed v, Fixed h, int32_t areaWidth, int32_t areaHeight);
  // The image pixel under a point of a pane's area (vertical first).
  Point16 PaneToImagePoint(Point16 p) const;
  // A new zoom (2^(command - 6)) that keeps the image point at the centre of
  // the area where it is.
  void ZoomAroundCentre(int32_t command, int32_t areaWidth, int32_t areaHeight);

  // The stored form: tag, the item list (kind, tag, count, each item), the
  // selected pane and the tile mode.
  std::string Stored();
  // Reads a stored form; anything that does not check out leaves the state
  // as it is.
  int32_t Load(const uint8_t* bytes, size_t size);

 private:
  int32_t status_ = 0;
  std::array<PreviewItem*, 4> items_{};
  void ShareHistogram(OctreeNode* histogram);

  ImageDoc* source_ = nullptr;
  std::unique_ptr<OctreeNode> histogram_;
  uint32_t selectedPane_ = 500;
  uint32_t tileMode_ = kTileSingle;
  uint32_t dropperMode_ = kDropperNone;
};

struct PaneSize {
  int32_t width = 0, height = 0;
};
// The size of every pane of a tile mode in a dialog of that size.
PaneSize ComputePaneSize(int32_t dialogWidth, int32_t dialogHeight, uint32_t tileMode);
// The rectangle (top, left, bottom, right) of pane i (0-3) for panes of that
// size, one pixel apart.
Rect16 PaneRect(uint32_t index, PaneSize pane);
// The preview area inside a pane: below its controls in the top row, above
// them in the bottom row.
Rect16 PaneAreaRect(uint32_t index, const Rect16& pane);
// "2.50 K" for 2560 bytes.
std::string SizeText(uint32_t bytes);
// The magnification pop-up's entry text of command 1 (3.12 %) to 11 (3200 %).
std::string ZoomEntryText(int32_t command);
// The command of a zoom (1 for 1/32 ... 11 for 32), 0 for none.
int32_t ZoomCommandOf(Fixed zoom);

// A number typed into one of the settings fields, within its range; false
// for text that is no number or one out of range.
bool ParseFieldNumber(const char* text, double lowest, double highest, double* out);

}  // namespace lm::rasterport

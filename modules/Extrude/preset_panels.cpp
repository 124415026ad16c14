#include "preset_panels.h"

#include <array>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "eligibility.h"
#include "extrude_actions.h"
#include "extrude_palette.h"
#include "extrusion_settings.h"
#include "module_state.h"
#include "orientation_steps.h"
#include "palette_toolbar.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "record_access.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

using namespace platform;

constexpr int32_t kHostStrOk = 10004;

// Degrees about x, y and z.
constexpr std::array<std::array<double, 3>, kParallelPresetCount> kParallelAngles{{
    {12, 12, 1},
    {12, -12, -1},
    {-12, -12, 1},
    {-12, 12, -1},
    {-30, 30, 0},
    {-30, -30, 0},
    {30, 30, 0},
    {30, -30, 0},
}};
constexpr std::array<std::array<double, 3>, kRevolutionPresetCount> kRevolutionAngles{{
    {10, 0, 0},
    {0, -30, 90},
    {45, 0, 45},
    {-45, 0, -45},
    {-90, 30, -30},
    {-90, -30, 30},
}};

template <size_t N>
bool PresetFrom(const std::array<std::array<double, 3>, N>& table, int32_t index, Matrix4& out) {
  if (index < 0 || size_t(index) >= N) return false;
  RotationMatrixFromDegrees(table[size_t(index)][0], table[size_t(index)][1], table[size_t(index)][2], out);
  return true;
}

void ShowHostAlert(int32_t id) {
  Host().ShowAlert(ToolString().FromResource(id), ToolString().FromResource(kHostStrOk), ToolString(""),
                   ToolString(""));
}

// Presets, like Apply, leave the user with the selection tool.
void SelectArrowTool() {
  if (PaletteTool* arrow = Host().FindPaletteTool(FourCC("ARRW"))) Host().SelectPaletteTool(arrow);
}

void ShowWorkingSettings(const ExtrusionSettings& settings) {
  CopyToPaletteSettings(settings);
  ShowSettingsInPalette(Module().palette.window, settings);
}

// After a preset the palette shows the object the extrusion left selected.
void RefreshPalette() {
  if (!IsExtrudedObject(Module().palette.currentObject)) SyncPaletteToSelection(false);
  UpdatePaletteControls(Module().palette.window);
}

struct PanelKind {
  int32_t button;
  int16_t dialog;
  int16_t width, height;
  int32_t strip;
  void (*apply)(ObjectRef, int32_t);
};

void RunPanel(DialogWindow* palette, const PanelKind& kind) {
  ImagePopupPanel panel(ModuleToolId, kind.width, kind.height, kind.dialog, kind.strip);
  const Point16 anchor = ToolbarButtonAnchor(palette, kind.button);
  const int32_t chosen = panel.Show(anchor.h, anchor.v);
  if (chosen >= 0) kind.apply(Module().palette.currentObject, chosen);
  if (Module().palette.window == palette) RefreshPalette();
}

}  // namespace

ImagePopupPanel::ImagePopupPanel(int16_t toolId, int16_t width, int16_t height, int16_t dialogId, int32_t stripId)
    : toolId_(toolId), width_(width), height_(height), dialogId_(dialogId) {
  const HBITMAP strip = palettekit::LoadBitmapResource(ModuleInstance, uint32_t(stripId), false);
  if (strip == nullptr) return;
  BITMAP info{};
  GetObjectA(strip, sizeof info, &info);
  if (info.bmHeight > 0 && info.bmWidth >= info.bmHeight) {
    count_ = info.bmWidth / info.bmHeight;
    cellWidth_ = info.bmWidth / count_;
    cellHeight_ = info.bmHeight;
    images_ = ImageList_Create(cellWidth_, cellHeight_, ILC_COLOR32, count_, 0);
    if (images_ != nullptr) ImageList_Add(images_, strip, nullptr);
  }
  DeleteObject(strip);
}

ImagePopupPanel::~ImagePopupPanel() {
  if (images_ != nullptr) ImageList_Destroy(images_);
}

int32_t ImagePopupPanel::Show(int16_t x, int16_t y) {
  // A strip that cannot be loaded offers nothing to choose.
  if (images_ == nullptr) return -1;
  Host().ShowPopupPanel(dialogId_, width_, height_, Guarded<&ImagePanelProc>, x, int16_t(y + 10), toolId_, 0, this,
                        nullptr);
  return chosen;
}

namespace {

int32_t InitPanel(ImagePopupPanel& panel, DialogWindow* window, int32_t) {
  ListItemSetup setup{};
  setup.itemId = kPanelPictures;
  setup.rowProc = Guarded<&ImagePanelProc>;
  setup.cellHeight = int16_t(panel.cellHeight() + 2);
  setup.cellWidth = int16_t(panel.cellWidth() + 2);
  setup.rowCount = int16_t(panel.count());
  setup.flags[3] = 1;
  setup.flags[5] = 1;
  Host().InitListItem(window, &setup);
  return 1;
}

int32_t DrawPanelRow(ImagePopupPanel& panel, DialogWindow*, int32_t item, const ListRowDrawRecord& draw) {
  if (item != kPanelPictures) return 1;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint8_t rgb[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
  auto* dc = static_cast<HDC>(draw.target);
  Host().FillRectWithColor(dc, &draw.rect, rgb, 0);
  const int x = draw.rect.left, y = draw.rect.top;
  RECT edge{x, y, x + panel.cellWidth() + 2, y + panel.cellHeight() + 2};
  DrawEdge(dc, &edge, 0, BF_RECT);
  ImageList_Draw(panel.images(), draw.row - 1, dc, x + 1, y + 1, ILD_NORMAL);
  return 1;
}

const DialogTable<ImagePopupPanel> kPanelEvents =
    DialogTable<ImagePopupPanel>{}
        .On<TM_DIALOG_INIT>(&InitPanel)
        .On<TM_DIALOG_LIST_SELECT>([](ImagePopupPanel& panel, DialogWindow*, int32_t, const ListRowRecord& row) {
          panel.chosen = row.row - 1;
          return 1;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>(&DrawPanelRow);

}  // namespace

int32_t ImagePanelProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPanelEvents.Dispatch(window, item, code, extra);
}

Point16 ToolbarButtonAnchor(DialogWindow* palette, int32_t button) {
  auto* bar = static_cast<HWND>(Host().GetDialogItemWindow(palette, kItemToolbar));
  RECT r{};
  if (bar == nullptr) return Point16{};
  SendMessageA(bar, TB_GETRECT, WPARAM(button), LPARAM(&r));
  POINT p{r.left, r.bottom};
  ClientToScreen(bar, &p);
  return Point16{int16_t(p.y), int16_t(p.x)};
}

bool OrientationPreset(int32_t index, Matrix4& out) { return PresetFrom(kParallelAngles, index, out); }
bool RevolutionPreset(int32_t index, Matrix4& out) { return PresetFrom(kRevolutionAngles, index, out); }

bool LightPreset(int32_t index, Vector3& out) {
  if (index < 0 || index >= kLightPresetCount) return false;
  out = {0.5 * (index % 3), 0.5 * (index / 3), 1.0};
  return true;
}

namespace {

// An extruded object takes the preset's orientation and keeps its type; any
// other is extruded with the preset's type and orientation.
void ApplyOrientation(ObjectRef object, bool found, const Matrix4& m, bool parallel) {
  if (!found) return;
  if (IsExtrudedObject(object)) {
    EditExtrude(object, m, false);
  } else {
    ApplyPresetOrientation(object, m, parallel);
  }
}

}  // namespace

void ApplyParallelPreset(ObjectRef object, int32_t index) {
  Matrix4 m;
  const bool found = OrientationPreset(index, m);
  ApplyOrientation(object, found, m, true);
}

void ApplyRevolutionPreset(ObjectRef object, int32_t index) {
  Matrix4 m;
  const bool found = RevolutionPreset(index, m);
  ApplyOrientation(object, found, m, false);
}

bool ApplyPresetOrientation(ObjectRef object, const Matrix4& m, bool parallel) {
  ExtrusionSettings settings = Module().palette.working;
  settings.type = parallel ? kExtrudeParallel : kExtrudeCircular;
  settings.matrix = m;
  ShowWorkingSettings(settings);
  SelectArrowTool();
  if (IsObjectLocked(object)) {
    ShowHostAlert(kHostStrLocked);
    return false;
  }
  int32_t refused = 0;
  // Not interactive: a revolution is made at once, without radius editing.
  const int16_t error = ApplyExtrusion(&settings, false, &refused);
  const ObjectRef current = Module().palette.currentObject;
  if (error == 0 && current != kNoObject && refused == 0) {
    RecordExtrudeSettings(settings, IsRecordInEdit(current), 0);
  }
  return error == 0;
}

void ApplyLightPreset(ObjectRef object, int32_t index) {
  Vector3 position;
  if (!LightPreset(index, position)) return;
  if (IsObjectLocked(object)) {
    ShowHostAlert(kHostStrLocked);
    return;
  }
  if (!IsExtrudedObject(object)) {
    ShowAlertText(ToolString().FromResource(kStrLightNeeds3D).Text());
    return;
  }
  ExtrusionSettings settings = Module().palette.working;
  settings.light.position = position;
  ShowWorkingSettings(settings);
  SelectArrowTool();
  int32_t refused = 0;
  if (ApplyExtrusion(&settings, true, &refused) == 0 && refused == 0) {
    const double recorded[3] = {position.x, position.y, position.z};
    RecordExtrudeLight(recorded, IsRecordInEdit(Module().palette.currentObject), 0);
  }
}

void ChooseParallelPreset(DialogWindow* palette) {
  RunPanel(palette, {kButtonParallelPresets, kParallelPanel, 100, 50, kParallelStrip, &ApplyParallelPreset});
}
void ChooseRevolutionPreset(DialogWindow* palette) {
  RunPanel(palette, {kButtonRevolutionPresets, kRevolutionPanel, 93, 62, kRevolutionStrip, &ApplyRevolutionPreset});
}
void ChooseLightPreset(DialogWindow* palette) {
  RunPanel(palette, {kButtonLightPresets, kLightPanel, 78, 78, kLightStrip, &ApplyLightPreset});
}

}  // namespace lm::extrude

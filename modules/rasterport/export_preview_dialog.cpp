#include "export_preview_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "export_dialog_state.h"
#include "image_io_suite.h"
#include "image_limits.h"
#include "palettekit/dialogs.h"
#include "palettekit/lines.h"
#include "palettekit/list_geometry.h"
#include "palettekit/menus.h"
#include "pane_pixels.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "rasterport_ids.h"
#include "saved_settings.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr int16_t kExportItem = 1, kCancelItem = 2;
constexpr int16_t kFormatPopup = 120, kQualityField = 140, kGifOptimizedBox = 160, kExifBox = 180;
constexpr int16_t kReadoutText = 200;
constexpr int16_t kOriginText = 190, kZoomPopup = 210, kColoursCombo = 220, kPalettePopup = 240;
constexpr int16_t kDitherBox = 250, kDitherAmountField = 260, kInterlacedBox = 280, kProgressiveBox = 290;
constexpr int16_t kDownsamplingBox = 300, kJpegOptimizedBox = 320, kSmoothingField = 340;
constexpr int16_t kTransparencyPopup = 370;
constexpr int16_t kSwatch = 170, kOriginButton = 360, kColourGrid = 2000;
constexpr int16_t kGridCell = 8;
// Cursors: the host's arrow and zoom-out and zoom-in glasses; the module's
// two droppers.
constexpr int32_t kArrowCursor = 1, kZoomOutCursor = 20, kZoomInCursor = 21;
constexpr int32_t kToggleCursor = 4280, kOverrideCursor = 4290;
// Keys seen over the panes only: the option area below them is left alone.
// The zoom key is the host's Control key.
constexpr uint32_t kZoomKeyBit = kModifierControl, kAltKeyBit = kModifierAlt;
constexpr uint16_t kAltKeyCode = 0x921, kZoomKeyCode = 0x920;
// Pane p's items: frame p, preview p+10, size text p+20, saved settings
// p+30, "Show Preview" p+40, "+"/"-" p+50, colour count p+60, selection
// frame p+70, "Colors:" p+80.
constexpr int16_t kPaneArea = 10, kPaneSize = 20, kPaneNamed = 30, kPaneShow = 40, kPaneAddRemove = 50;
constexpr int16_t kPaneColours = 60, kPaneFrame = 70, kPaneColoursLabel = 80;
constexpr int16_t kPaneSubItems[] = {
    0, kPaneArea, kPaneSize, kPaneNamed, kPaneShow, kPaneAddRemove, kPaneColours, kPaneFrame, kPaneColoursLabel};
// The tile buttons and the mode each shows; the magnifier and the droppers.
constexpr int16_t kTileButtons[4] = {2050, 2060, 2070, 2080};
constexpr int16_t kMagnifyButton = 2090, kToggleDropper = 2110, kOverrideDropper = 2120;
constexpr size_t kMagnifyState = 4, kToggleState = 5, kOverrideState = 6;
constexpr double kLeastZoom = 1.0 / 32.0, kMostZoom = 32.0;
constexpr uint32_t kTileOfButton[4] = {kTileSingle, kTileBeside, kTileAbove, kTileFour};
constexpr int16_t kJpegGroup[] = {150, kQualityField,   kProgressiveBox, kDownsamplingBox, kJpegOptimizedBox,
                                  330, kSmoothingField, kExifBox};
constexpr int16_t kGifGroup[] = {
    kGifOptimizedBox, kInterlacedBox,     270,         kColoursCombo,  kDitherBox,      kDitherAmountField, 230,
    kPalettePopup,    kTransparencyPopup, kColourGrid, kToggleDropper, kOverrideDropper};
constexpr int32_t kStrPreviewsTooLarge = 5030;
constexpr int32_t kStrExportPreview = 5001, kStrJpeg = 5003, kStrGif = 5004, kStrSelectedColours = 5012;
constexpr int32_t kStrFirstColourCount = 5015, kStrLastColourCount = 5020;
constexpr int32_t kPaletteStrings[] = {5022, 5023, 5024, 5028};
constexpr int32_t kStateBlockId = 200;
constexpr int32_t kStrAskName = 5013, kStrSavingSetting = 5014, kStrDeleteSetting = 5029;

// A colour grid cell as last drawn.
struct GridCell {
  int32_t red = 0, green = 0, blue = 0;
  bool transparent = false;
  bool operator==(const GridCell&) const = default;
};

// The controls below the panes follow the frame's bottom edge when it is
// resized; Export and Cancel its corner, the options' frame and the
// transparency pop-up stretch to the right as well.
struct Anchor {
  int16_t item;
  const char* name;
  int32_t left, top, right, bottom;
};
constexpr Anchor kAnchors[] = {
    {2100, "kMiscFrameAID", 0, 1, 1, 1},
    {kFormatPopup, "kFormatPopUpMenuID", 0, 1, 0, 1},
    {kZoomPopup, "kMagnificationPopUpMenuID", 0, 1, 0, 1},
    {kPalettePopup, "kPalettePopUpMenuID", 0, 1, 0, 1},
    {130, "kFormatStaticTextID", 0, 1, 0, 1},
    {kSmoothingField, "kSmoothingEditTextID", 0, 1, 0, 1},
    {kQualityField, "kQualityEditTextID", 0, 1, 0, 1},
    {150, "kQualityStaticTextID", 0, 1, 0, 1},
    {330, "kSmoothingStaticTextID", 0, 1, 0, 1},
    {kProgressiveBox, "kProgressiveCheckBoxID", 0, 1, 0, 1},
    {kExifBox, "kEXIFCheckBoxID", 0, 1, 0, 1},
    {kDownsamplingBox, "kDownSamplingCheckBoxID", 0, 1, 0, 1},
    {kJpegOptimizedBox, "kOptimizedJPEGCheckBoxID", 0, 1, 0, 1},
    {kGifOptimizedBox, "kOptimizedCheckBoxID", 0, 1, 0, 1},
    {kInterlacedBox, "kInterlacedCheckBoxID", 0, 1, 0, 1},
    {kDitherBox, "kDitherCheckBoxID", 0, 1, 0, 1},
    {kDitherAmountField, "kDitherAmountEditTextID", 0, 1, 0, 1},
    {230, "kPaletteStaticTextID", 0, 1, 0, 1},
    {270, "kMaxColorsStaticTextID", 0, 1, 0, 1},
    {kCancelItem, "kCancelButtonID", 1, 1, 1, 1},
    {kExportItem, "kOKButtonID", 1, 1, 1, 1},
    {kColoursCombo, "kMaxColorsComboBoxID", 0, 1, 0, 1},
    {2050, "kTileModeSingleButtonID", 0, 1, 0, 1},
    {2060, "kTileModeVerticalButtonID", 0, 1, 0, 1},
    {2070, "kTileModeHorizontalButtonID", 0, 1, 0, 1},
    {2080, "kTileModeFourTiledButtonID", 0, 1, 0, 1},
    {kMagnifyButton, "kMagnifyButtonID", 0, 1, 0, 1},
    {kOverrideDropper, "kDropperOverrideButtonID", 0, 1, 0, 1},
    {kToggleDropper, "kDropperToggleButtonID", 0, 1, 0, 1},
    {kSwatch, "kPixelColorOwnerDrawID", 0, 1, 0, 1},
    {kOriginText, "kPreviewOriginStaticBoxID", 0, 1, 0, 1},
    {kReadoutText, "kPreviewMouseStaticBoxID", 0, 1, 0, 1},
    {kColourGrid, "kColorTableGridItemID", 0, 1, 0, 1},
    {kOriginButton, "kPreviewOriginOwnerDrawID", 0, 1, 0, 1},
    {kTransparencyPopup, "kTransparencyModePopUpMenuID", 0, 1, 1, 1},
};
// The frame is resized from 600 x 520 up to 10000 x 10000.
constexpr int32_t kLeastWidth = 600, kLeastHeight = 520, kMostSide = 10000;

// The dialog's own state beside the shared record: the caller's request,
// each pane's last build result, the number field a hit was taken from
// since the last redraw, and the colour grid as drawn.
struct DialogRun {
  std::vector<GridCell> shownGrid;
  ExportDialogState state;
  ExportPreviewRequest* request = nullptr;
  int32_t paneError[4] = {};
  int16_t guardedField = 0;
  bool gridTracking = false;
  uint32_t gridPickOp = 0;  // 1 add, 2 remove: what a dropper drag does
};

uint32_t PaneIndex(uint32_t pane) { return pane / 100 - 5; }

DialogRun* RunOf(DialogWindow* window) {
  if (Host().GetDialogPrivateDataSize(window) != sizeof(DialogRun)) return nullptr;
  auto* run = static_cast<DialogRun*>(Host().GetDialogPrivateData(window));
  return run != nullptr && run->state.owner != 0 ? run : nullptr;
}

Rect16 ItemRect(DialogWindow* window, int32_t item) {
  Rect16 r{};
  Host().GetDialogItemRect(window, item, &r);
  return r;
}

void SetText(DialogWindow* window, int32_t item, const std::string& text) {
  Host().SetDialogItemText(window, item, text.c_str());
}

std::string ItemText(DialogWindow* window, int32_t item) {
  char text[64] = {};
  Host().GetDialogItemText(window, item, text, sizeof text);
  return text;
}

void ShowItem(DialogWindow* window, int32_t item, bool shown) {
  shown ? Host().ShowDialogItem(window, item) : Host().HideDialogItem(window, item);
}

void EnableItem(DialogWindow* window, int32_t item, bool enabled) {
  enabled ? Host().EnableDialogItem(window, item) : Host().DisableDialogItem(window, item);
}

// A pop-up of texts, each entry's command given.
void MakePopup(DialogWindow* window, int32_t item, const std::vector<std::pair<std::string, int32_t>>& entries,
               uint32_t owner = 0) {
  MenuHandle menu = Host().NewMenu("kPopUpMenuID", 0, 0);
  if (menu == nullptr) return;
  for (const auto& [text, command] : entries) palettekit::AddPopupItem(menu, text.c_str(), owner, command, nullptr);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().InitPopupItem(window, item, &source);
}

std::string ModuleText(int32_t id) { return ToolString().FromResource(id).Text(); }

int32_t PopupCommand(DialogWindow* window, int32_t item) {
  MenuHandle menu = Host().GetDialogItemMenu(window, item);
  const auto position = int32_t(Host().GetDialogItemValue(window, item));
  if (menu == nullptr || position < 1) return 0;
  MenuHandle entry = Host().GetMenuItem(menu, position);
  return entry != nullptr ? Host().GetMenuItemCommand(entry) : 0;
}

void SelectPopupCommand(DialogWindow* window, int32_t item, int32_t command) {
  int32_t position = 0;
  if (palettekit::FindMenuItemByCommand(Host().GetDialogItemMenu(window, item), command, &position) != nullptr)
    Host().SetDialogItemValue(window, item, double(position));
}

Rect16 Inset(Rect16 r, int16_t by) {
  return {int16_t(r.top + by), int16_t(r.left + by), int16_t(r.bottom - by), int16_t(r.right - by)};
}

Rect16 Placed(const Rect16& current, int16_t left, int16_t top) {
  return {top, left, int16_t(top + current.bottom - current.top), int16_t(left + current.right - current.left)};
}

// The pane's items in their places: the area below the controls in the top
// row, above them in the bottom one.
void LayoutPane(DialogWindow* window, uint32_t index, const Rect16& pane) {
  const auto p = int16_t(kPaneIds[index]);
  const Rect16 area = PaneAreaRect(index, pane);
  Host().MoveDialogItem(window, p, &pane);
  const Rect16 frame = Inset(area, -3);
  Host().MoveDialogItem(window, p + kPaneFrame, &frame);
  Host().MoveDialogItem(window, p + kPaneArea, &area);
  const bool lower = index >= 2;
  const auto row = [&](int16_t y) { return int16_t(lower ? pane.bottom + y - 50 : pane.top + y + 5); };
  const struct {
    int16_t item, x, y;
  } texts[] = {{kPaneSize, 10, 8},        {kPaneShow, 160, 8},          {kPaneNamed, 10, 28},
               {kPaneAddRemove, 165, 28}, {kPaneColoursLabel, 200, 30}, {kPaneColours, 250, 30}};
  for (const auto& t : texts) {
    const Rect16 placed = Placed(ItemRect(window, p + t.item), int16_t(pane.left + t.x), row(t.y));
    Host().MoveDialogItem(window, p + t.item, &placed);
  }
}

PaneSize DialogPaneSize(DialogWindow* window, uint32_t mode) {
  const Rect16 dialog = ItemRect(window, 0);
  return ComputePaneSize(dialog.right - dialog.left, dialog.bottom - dialog.top, mode);
}

Rect16 AreaOf500(DialogWindow* window) { return ItemRect(window, 500 + kPaneArea); }

void SetPaneVisible(DialogWindow* window, DialogRun& run, uint32_t pane, bool shown) {
  const PreviewItem* item = run.state.Item(pane);
  for (int16_t sub : kPaneSubItems) {
    const bool gifOnly = sub == kPaneColours || sub == kPaneColoursLabel;
    ShowItem(window, int32_t(pane) + sub, shown && (!gifOnly || (item != nullptr && item->IsGif())));
  }
}

void RelayoutPanes(DialogWindow* window, DialogRun& run) {
  const PaneSize size = DialogPaneSize(window, run.state.TileMode());
  for (uint32_t i = 0; i < 4; ++i) LayoutPane(window, i, PaneRect(i, size));
  for (uint32_t pane : kPaneIds) SetPaneVisible(window, run, pane, run.state.IsPaneVisible(pane));
  const Rect16 area = AreaOf500(window);
  run.state.SetViewOrigin(run.state.originV, run.state.originH, area.right - area.left, area.bottom - area.top);
}

void UpdatePaneInfo(DialogWindow* window, DialogRun& run, uint32_t pane) {
  const auto p = int32_t(pane);
  const PreviewItem* item = run.state.Item(pane);
  const bool visible = run.state.IsPaneVisible(pane);
  Host().InvalidateDialogItem(window, p + kPaneArea);
  Host().InvalidateDialogItem(window, p + kPaneFrame);
  if (item == nullptr) return;
  Host().SetDialogItemValue(window, p + kPaneShow, double(item->ShowsPreview()));
  const int32_t error = run.paneError[PaneIndex(pane)];
  const bool shows = item->ShowsPreview() != 0;
  // A pane whose build failed says so with the error, and cannot be exported.
  SetText(window, p + kPaneSize, error != 0 ? std::to_string(error) : SizeText(item->SizeEstimate()));
  ShowItem(window, p + kPaneSize, visible && (shows || error != 0));
  SetText(window, p + kPaneColours, std::to_string(item->PaletteSize()));
  ShowItem(window, p + kPaneColours, visible && shows && item->IsGif());
  ShowItem(window, p + kPaneColoursLabel, visible && shows && item->IsGif());
}

void UpdateAllPanes(DialogWindow* window, DialogRun& run) {
  for (uint32_t pane : kPaneIds) UpdatePaneInfo(window, run, pane);
}

void UpdateViewControls(DialogWindow* window, DialogRun& run) {
  if (const int32_t command = ZoomCommandOf(run.state.zoom)) SelectPopupCommand(window, kZoomPopup, command);
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d)", int32_t(FixedToDouble(run.state.originH)),
                int32_t(FixedToDouble(run.state.originV)));
  SetText(window, kOriginText, text);
}

bool SourceHasExif(const ImageDoc* source) {
  return source != nullptr && source->taggedData != nullptr &&
         Host().HasTaggedData(source->taggedData, FourCC("QZX5"), FourCC("EXIF"), 1) != 0;
}

void ShowFormatControls(DialogWindow* window, uint32_t kind, bool shown) {
  if (kind == kJpegSettingsKind) {
    for (int16_t item : kJpegGroup) ShowItem(window, item, shown);
  } else if (kind == kGifSettingsKind) {
    for (int16_t item : kGifGroup) ShowItem(window, item, shown);
  }
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// The colour grid shows the selected GIF pane's palette, a cell a colour:
// rows that appear, disappear or change are drawn again, no others.
void SyncColourGrid(DialogWindow* window, DialogRun& run) {
  const PreviewItem* item = run.state.SelectedItem();
  std::vector<GridCell> now;
  if (item != nullptr && item->IsGif()) {
    now.reserve(item->PaletteSize());
    for (uint32_t i = 0; i < item->PaletteSize(); ++i) {
      const ColorDataObject c = item->PaletteColorAt(i);
      now.push_back({c.Red(), c.Green(), c.Blue(), item->IsTransparentColorAt(i)});
    }
  }
  const size_t before = run.shownGrid.size(), rows = std::max(before, now.size());
  if (now.size() != before) Host().SetListRowCount(window, kColourGrid, int32_t(now.size()));
  for (size_t i = 0; i < rows; ++i)
    if (i >= before || i >= now.size() || !(now[i] == run.shownGrid[i]))
      Host().InvalidateListRow(window, kColourGrid, int32_t(i + 1));
  run.shownGrid = std::move(now);
  Host().UpdateDialogItem(window, kColourGrid);
}

void UpdateSettingsControls(DialogWindow* window, DialogRun& run) {
  const PreviewItem* item = run.state.SelectedItem();
  const WebSettings* s = item != nullptr ? item->CurrentSettings() : nullptr;
  if (s == nullptr) return;
  const uint32_t kind = s->Kind();
  ShowFormatControls(window, kind == kJpegSettingsKind ? kGifSettingsKind : kJpegSettingsKind, false);
  ShowFormatControls(window, kind, true);
  Host().SetDialogItemValue(window, kFormatPopup, double(kind));
  if (kind == kJpegSettingsKind) {
    const auto& jpeg = static_cast<const JpegSettings&>(*s);
    SetText(window, kQualityField, Number(double(jpeg.quality) * 100.0));
    SetText(window, kSmoothingField, std::to_string(jpeg.smoothing));
    Host().SetDialogItemValue(window, kProgressiveBox, jpeg.progressive != 0);
    Host().SetDialogItemValue(window, kDownsamplingBox, jpeg.downsampling != 0);
    Host().SetDialogItemValue(window, kJpegOptimizedBox, jpeg.optimized != 0);
    const bool exif = SourceHasExif(run.state.SourceImage());
    EnableItem(window, kExifBox, exif);
    Host().SetDialogItemValue(window, kExifBox, exif && jpeg.includeExif != 0);
  } else {
    const auto& gif = static_cast<const GifSettings&>(*s);
    Host().SetDialogItemValue(window, kDitherBox, gif.dither != 0);
    SetText(window, kDitherAmountField, std::to_string(int32_t(std::lround(gif.ditherAmount * 100.0f))));
    EnableItem(window, kDitherAmountField, gif.dither != 0);
    Host().SetDialogItemValue(window, kInterlacedBox, gif.interlaced != 0);
    Host().SetDialogItemValue(window, kGifOptimizedBox, gif.optimized != 0);
    SetText(window, kColoursCombo, std::to_string(gif.MaxColors()));
    Host().SetDialogItemValue(window, kPalettePopup, double(gif.palette));
    int32_t position = 0;
    MenuHandle menu = Host().GetDialogItemMenu(window, kTransparencyPopup);
    if (palettekit::FindMenuItemByCommand(menu, gif.transparency, &position) == nullptr)
      palettekit::FindMenuItemByCommand(menu, 0, &position);
    if (position > 0) Host().SetDialogItemValue(window, kTransparencyPopup, double(position));
  }
  SyncColourGrid(window, run);
  // Export takes the selected pane's build; a pane that failed has none.
  EnableItem(window, kExportItem, run.paneError[PaneIndex(run.state.SelectedPane())] == 0);
}

// The pane's pop-up shows the saved setting its settings equal, and the
// button offers to remove it; other settings can be added.
void UpdateNamedSettingControls(DialogWindow* window, DialogRun& run, uint32_t pane) {
  const PreviewItem* item = run.state.Item(pane);
  const WebSettings* s = item != nullptr ? item->CurrentSettings() : nullptr;
  if (s == nullptr) return;
  int32_t index = -1;
  const bool saved = FindSavedSetting(*s, &index, nullptr);
  Host().SetDialogItemValue(window, int32_t(pane) + kPaneNamed, saved ? double(index + 1) : 0.0);
  SetText(window, int32_t(pane) + kPaneAddRemove, saved ? "-" : "+");
}

// Every pane's pop-up lists the saved settings' names in their order.
void FillNamedSettingPopups(DialogWindow* window, DialogRun& run) {
  std::vector<std::pair<std::string, int32_t>> names;
  const uint32_t count = CountSavedSettings();
  for (uint32_t i = 0; i < count; ++i) names.emplace_back(GetSavedSettingName(i), 0);
  for (uint32_t pane : kPaneIds) {
    MakePopup(window, int32_t(pane) + kPaneNamed, names);
    UpdateNamedSettingControls(window, run, pane);
  }
}

// Rebuilds the selected pane after a change of its settings.
int32_t RebuildSelected(DialogWindow* window, DialogRun& run, uint32_t flags = 0) {
  PreviewItem* item = run.state.SelectedItem();
  int32_t& error = run.paneError[PaneIndex(run.state.SelectedPane())];
  error = run.state.BuildPane(item, flags);
  item->SetUpToDate(error == 0 ? 1 : 0);
  UpdatePaneInfo(window, run, run.state.SelectedPane());
  SetPaneVisible(window, run, run.state.SelectedPane(), true);
  UpdateSettingsControls(window, run);
  UpdateNamedSettingControls(window, run, run.state.SelectedPane());
  return error;
}

void RebuildPane(DialogWindow* window, DialogRun& run, uint32_t pane) {
  PreviewItem* item = run.state.Item(pane);
  int32_t& error = run.paneError[PaneIndex(pane)];
  error = run.state.BuildPane(item, 0);
  item->SetUpToDate(error == 0 ? 1 : 0);
  UpdatePaneInfo(window, run, pane);
  SetPaneVisible(window, run, pane, run.state.IsPaneVisible(pane));
  UpdateSettingsControls(window, run);
  UpdateNamedSettingControls(window, run, pane);
}

void NamedSettingChosen(DialogWindow* window, DialogRun& run, uint32_t pane) {
  PreviewItem* item = run.state.Item(pane);
  const int32_t position = int32_t(Host().GetDialogItemValue(window, int32_t(pane) + kPaneNamed));
  std::unique_ptr<WebSettings> saved = position >= 1 ? LoadSavedSetting(uint32_t(position - 1)) : nullptr;
  if (item == nullptr || saved == nullptr) return;
  item->UseSettings(saved.get());
  RebuildPane(window, run, pane);
}

void AddOrRemoveNamedSetting(DialogWindow* window, DialogRun& run, uint32_t pane) {
  const HostProcs& host = Host();
  const PreviewItem* item = run.state.Item(pane);
  const WebSettings* s = item != nullptr ? item->CurrentSettings() : nullptr;
  if (s == nullptr) return;
  const std::string button = ItemText(window, int32_t(pane) + kPaneAddRemove);
  if (button == "+") {
    char name[64] = {};
    if (host.AskForText(ModuleText(kStrAskName).c_str(), ModuleText(kStrOk).c_str(), ModuleText(kStrCancel).c_str(),
                        name, int32_t(sizeof name) - 1, ModuleText(kStrSavingSetting).c_str(), 0) != 1)
      return;
    if (AddSavedSetting(*s, name) != 0) return;
  } else if (button == "-") {
    if (host.ShowAlert(ModuleText(kStrDeleteSetting).c_str(), ModuleText(kStrOk).c_str(),
                       ModuleText(kStrCancel).c_str(), "") != 1)
      return;
    const int32_t position = int32_t(host.GetDialogItemValue(window, int32_t(pane) + kPaneNamed));
    if (position < 1 || RemoveSavedSetting(uint32_t(position - 1)) != 0) return;
  } else {
    return;
  }
  FillNamedSettingPopups(window, run);
}

template <typename Settings>
Settings* SelectedSettings(DialogRun& run, uint32_t kind) {
  PreviewItem* item = run.state.SelectedItem();
  WebSettings* s = item != nullptr ? item->CurrentSettings() : nullptr;
  return s != nullptr && s->Kind() == kind ? static_cast<Settings*>(s) : nullptr;
}

// A typed number within its range, or nothing changes.
bool TypedNumber(DialogWindow* window, int32_t item, double lowest, double highest, double* value) {
  return ParseFieldNumber(ItemText(window, item).c_str(), lowest, highest, value);
}

void NumberFieldChanged(DialogWindow* window, DialogRun& run, int16_t item) {
  // A field's second hit before the dialog was drawn again is the same
  // change reaching the dialog twice.
  if (run.guardedField == item) return;
  run.guardedField = item;
  double value = 0;
  if (item == kQualityField || item == kSmoothingField) {
    auto* jpeg = SelectedSettings<JpegSettings>(run, kJpegSettingsKind);
    if (jpeg == nullptr) return;
    if (item == kQualityField && TypedNumber(window, item, 0, 100, &value)) {
      if (float(value / 100.0) == jpeg->quality) return;
      jpeg->quality = float(value / 100.0);
    } else if (item == kSmoothingField && TypedNumber(window, item, 0, 6, &value)) {
      if (int32_t(value) == jpeg->smoothing) return;
      jpeg->smoothing = int32_t(value);
    } else {
      UpdateSettingsControls(window, run);  // the field shows the kept value again
      return;
    }
  } else {
    auto* gif = SelectedSettings<GifSettings>(run, kGifSettingsKind);
    if (gif == nullptr) return;
    if (item == kColoursCombo && TypedNumber(window, item, 1, 256, &value)) {
      if (int32_t(value) == gif->MaxColors() || gif->SetMaxColors(int32_t(value)) != 0) return;
    } else if (item == kDitherAmountField && TypedNumber(window, item, 1, 100, &value)) {
      gif->ditherAmount = float(std::trunc(value) / 100.0);
    } else {
      UpdateSettingsControls(window, run);
      return;
    }
  }
  RebuildSelected(window, run);
}

int32_t BoxValue(DialogWindow* window, int32_t item) { return int32_t(Host().GetDialogItemValue(window, item)); }

void BoxChanged(DialogWindow* window, DialogRun& run, int16_t item) {
  const int32_t value = BoxValue(window, item);
  if (auto* jpeg = SelectedSettings<JpegSettings>(run, kJpegSettingsKind)) {
    switch (item) {
      case kProgressiveBox: jpeg->progressive = value; break;
      case kDownsamplingBox: jpeg->downsampling = value; break;
      case kJpegOptimizedBox: jpeg->optimized = value; break;
      case kExifBox: jpeg->includeExif = value; break;
      default: return;
    }
  } else if (auto* gif = SelectedSettings<GifSettings>(run, kGifSettingsKind)) {
    switch (item) {
      case kDitherBox: gif->dither = value; break;
      case kInterlacedBox: gif->interlaced = value; break;
      case kGifOptimizedBox: gif->optimized = value; break;
      case kPalettePopup:
        if (value < 1 || value > 4) return;
        gif->palette = value;
        break;
      default: return;
    }
  } else {
    return;
  }
  RebuildSelected(window, run);
}

void FormatChosen(DialogWindow* window, DialogRun& run) {
  PreviewItem* item = run.state.SelectedItem();
  const int32_t index = BoxValue(window, kFormatPopup) - 1;
  if (item == nullptr || index < 0 || index > 1 || uint32_t(index) == item->SettingsIndex()) return;
  const uint32_t old = item->SettingsIndex();
  item->SetSettingsIndex(uint32_t(index));
  if (RebuildSelected(window, run) != 0) {
    item->SetSettingsIndex(old);
    RebuildSelected(window, run);
  }
}

void TransparencyChosen(DialogWindow* window, DialogRun& run) {
  auto* gif = SelectedSettings<GifSettings>(run, kGifSettingsKind);
  if (gif == nullptr) return;
  const int32_t channel = PopupCommand(window, kTransparencyPopup);
  if (channel == gif->transparency) return;
  // A channel leaves one palette entry for the transparent colour.
  const bool lowered = channel != 0 && gif->MaxColors() == 256;
  if (lowered) gif->SetMaxColors(255);
  gif->transparency = channel;
  RebuildSelected(window, run, lowered ? 0 : kPreviewTransparencyOnly);
}

void ShowPreviewToggled(DialogWindow* window, DialogRun& run, uint32_t pane) {
  PreviewItem* item = run.state.Item(pane);
  if (item == nullptr) return;
  const uint32_t old = item->ShowsPreview();
  item->SetShowsPreview(uint32_t(BoxValue(window, int32_t(pane) + kPaneShow)));
  int32_t& error = run.paneError[PaneIndex(pane)];
  error = run.state.BuildPane(item, 0);
  if (error != 0) item->SetShowsPreview(old);
  UpdatePaneInfo(window, run, pane);
  UpdateSettingsControls(window, run);
}

void SelectPane(DialogWindow* window, DialogRun& run, uint32_t pane) {
  if (pane == run.state.SelectedPane() || !run.state.IsPaneVisible(pane)) return;
  const uint32_t old = run.state.SelectedPane();
  run.state.SetSelectedPane(pane);
  Host().InvalidateDialogItem(window, int32_t(old) + kPaneFrame);
  Host().InvalidateDialogItem(window, int32_t(pane) + kPaneFrame);
  UpdateSettingsControls(window, run);
}

void SetTileMode(DialogWindow* window, DialogRun& run, uint32_t mode) {
  if (mode == run.state.TileMode()) return;
  for (uint32_t pane : kPaneIds) SetPaneVisible(window, run, pane, false);
  for (int16_t button : kTileButtons) Host().InvalidateDialogItem(window, button);
  run.state.SetTileModeValue(mode);
  if (!run.state.IsPaneVisible(run.state.SelectedPane())) run.state.SetSelectedPane(500);
  RelayoutPanes(window, run);
  for (uint32_t pane : kPaneIds) {
    PreviewItem* item = run.state.Item(pane);
    if (item == nullptr || !run.state.IsPaneVisible(pane) || item->IsUpToDate() != 0) continue;
    int32_t& error = run.paneError[PaneIndex(pane)];
    error = run.state.BuildPane(item, 0);
    item->SetUpToDate(error == 0 ? 1 : 0);
  }
  UpdateAllPanes(window, run);
  UpdateSettingsControls(window, run);
  UpdateViewControls(window, run);
}

void MagnificationChosen(DialogWindow* window, DialogRun& run) {
  const Rect16 area = AreaOf500(window);
  run.state.ZoomAroundCentre(PopupCommand(window, kZoomPopup), area.right - area.left, area.bottom - area.top);
  UpdateViewControls(window, run);
  for (uint32_t pane : kPaneIds) Host().InvalidateDialogItem(window, int32_t(pane) + kPaneArea);
}

// The dropper in use: 4 while the transparency comes from a channel.
uint32_t GetDropperMode(DialogWindow* window, DialogRun& run) {
  return PopupCommand(window, kTransparencyPopup) != 0 ? kDropperChannel : run.state.DropperMode();
}

// The pointer in the item's own pixels.
Point16 MouseInItem(DialogWindow* window, int32_t item) {
  Point16 at{};
  Host().GetMousePoint(&at);
  Host().GlobalToItemPoint(window, item, &at);
  const Rect16 r = ItemRect(window, item);
  return {int16_t(at.v - r.top), int16_t(at.h - r.left)};
}

void InvalidateAreas(DialogWindow* window) {
  for (uint32_t pane : kPaneIds) Host().InvalidateDialogItem(window, int32_t(pane) + kPaneArea);
}

// Applies a dropper pick to palette row `row` (from 1) of the selected pane.
int32_t ToggleTransparentColor(DialogWindow* window, DialogRun& run, uint32_t row) {
  PreviewItem* item = run.state.SelectedItem();
  const uint32_t mode = GetDropperMode(window, run);
  if (row == 0 || item == nullptr || (mode != kDropperToggle && mode != kDropperOverride)) return 0;
  const uint32_t index = row - 1;
  int32_t error = 0;
  if (mode == kDropperToggle) {
    const bool transparent = item->IsTransparentColorAt(index);
    uint32_t op = transparent ? 2 : 1;
    // A drag keeps doing what its first pick did.
    if (run.gridTracking) {
      op = run.gridPickOp;
    } else {
      run.gridPickOp = op;
    }
    if (op == 1 && !transparent) error = item->AddTransparentColorAt(index);
    if (op == 2 && transparent) item->RemoveTransparentColorAt(index);
  } else {
    for (uint32_t j = 0; j < item->PaletteSize(); ++j) {
      const bool transparent = item->IsTransparentColorAt(j);
      if (j == index && !transparent && error == 0) error = item->AddTransparentColorAt(j);
      if (j != index && transparent) item->RemoveTransparentColorAt(j);
    }
  }
  if (error != 0) return error;
  int32_t& paneError = run.paneError[PaneIndex(run.state.SelectedPane())];
  paneError = run.state.BuildPane(item, kPreviewTransparencyOnly);
  UpdatePaneInfo(window, run, run.state.SelectedPane());
  UpdateSettingsControls(window, run);
  return paneError;
}

void DrawColourGridCell(DialogRun& run, const ListRowDrawRecord& cell) {
  const PreviewItem* item = run.state.SelectedItem();
  if (item == nullptr || cell.target == nullptr || cell.row < 1) return;
  const ColorDataObject c = item->PaletteColorAt(uint32_t(cell.row - 1));
  const uint8_t rgb[3] = {uint8_t(c.Red()), uint8_t(c.Green()), uint8_t(c.Blue())};
  const HostProcs& host = Host();
  host.FillRectWithColor(cell.target, &cell.rect, rgb, 0);
  // The dividing lines along the right and bottom edges.
  const Rect16 right{cell.rect.top, int16_t(cell.rect.right - 1), cell.rect.bottom, cell.rect.right};
  const Rect16 bottom{int16_t(cell.rect.bottom - 1), cell.rect.left, cell.rect.bottom, cell.rect.right};
  host.FillRectWithColor(cell.target, &right, nullptr, 1);
  host.FillRectWithColor(cell.target, &bottom, nullptr, 1);
  // The colour under the pointer and each transparent colour get a frame.
  const bool pointed = run.state.hoveredItem != 0 && ColorDataObject(run.state.pointerColor).Equals(c) != 0;
  const bool transparent = item->IsTransparentColorAt(uint32_t(cell.row - 1));
  for (int32_t i = 0; i < int32_t(pointed) + int32_t(transparent); ++i)
    host.FrameRectWithColor(cell.target, &cell.rect, nullptr, 2);
}

// Keeps the colour under the pointer for the swatch; in a GIF pane the grid
// cells of the old and the new colour are drawn again, when they differ.
void UpdatePointerColor(DialogWindow* window, DialogRun& run, int32_t item, const RGBColor16& colour) {
  const PreviewItem* selected = run.state.SelectedItem();
  if (selected == nullptr || (item != int32_t(run.state.SelectedPane()) + kPaneArea && item != kColourGrid)) return;
  const RGBColor16 before = run.state.pointerColor;
  run.state.pointerColor = colour;
  Host().InvalidateDialogItem(window, kSwatch);
  if (!selected->IsGif()) return;
  uint32_t was = 0, is = 0;
  const bool wasFound = selected->FindPaletteColor(ColorDataObject(before), &was);
  const bool isFound = selected->FindPaletteColor(ColorDataObject(colour), &is);
  if (wasFound && (!isFound || was != is)) Host().InvalidateListRow(window, kColourGrid, int32_t(was + 1));
  if (isFound && (!wasFound || was != is)) Host().InvalidateListRow(window, kColourGrid, int32_t(is + 1));
}

// The dropper's cursor over the grid and a GIF preview: the module's
// droppers in their modes, the arrow in the others.
void SetDropperCursor(uint32_t mode) {
  if (mode == kDropperToggle || mode == kDropperOverride) {
    platform::SetCursor(platform::LoadCursorA(
        ModuleInstance, platform::MAKEINTRESOURCEA(mode == kDropperToggle ? kToggleCursor : kOverrideCursor)));
  } else {
    Host().SetStandardCursor(kArrowCursor);
  }
}

// The grid cell (from 1) under the pointer, 0 for none.
int32_t GridCellUnderMouse(DialogWindow* window) {
  const Point16 at = MouseInItem(window, kColourGrid);
  const Rect16 r = ItemRect(window, kColourGrid);
  return Host().GetListCellAtPoint(window, kColourGrid, int16_t(at.h + r.left), int16_t(at.v + r.top));
}

// Follows a dropper drag over the grid: each cell passed over is picked once.
void TrackColorGridPick(DialogWindow* window, DialogRun& run, int32_t firstCell) {
  const uint32_t mode = GetDropperMode(window, run);
  const Point16 start = MouseInItem(window, kColourGrid);
  int32_t last = firstCell;
  run.gridTracking = true;
  while (Host().IsMouseButtonDown() != 0) {
    SetDropperCursor(mode);
    if (MouseInItem(window, kColourGrid) == start) continue;
    const int32_t cell = GridCellUnderMouse(window);
    if (cell == 0 || cell == last) continue;
    ToggleTransparentColor(window, run, uint32_t(cell));
    last = cell;
  }
  run.gridTracking = false;
}

// A pick in the grid: past the last colour nothing happens.
void GridPicked(DialogWindow* window, DialogRun& run, int32_t cell) {
  const PreviewItem* item = run.state.SelectedItem();
  if (item == nullptr || cell < 1 || uint32_t(cell) > item->PaletteSize()) return;
  ToggleTransparentColor(window, run, uint32_t(cell));
  TrackColorGridPick(window, run, cell);
}

// The pointer over the grid: the dropper's cursor and the cell's colour.
void PointerOverGrid(DialogWindow* window, DialogRun& run) {
  SetDropperCursor(GetDropperMode(window, run));
  const PreviewItem* item = run.state.SelectedItem();
  const int32_t cell = GridCellUnderMouse(window);
  if (item == nullptr || cell < 1 || uint32_t(cell) > item->PaletteSize()) return;
  UpdatePointerColor(window, run, kColourGrid, item->PaletteColorAt(uint32_t(cell - 1)).GetRgb16());
}

// The pointer over a preview: the cursor of the tool in use, the readout of
// the image pixel (column first) and its colour for the swatch.
void PointerOverPane(DialogWindow* window, DialogRun& run, uint32_t pane, const DialogMouseRecord& at) {
  const HostProcs& host = Host();
  const uint32_t mode = GetDropperMode(window, run);
  const bool zoomKey = host.IsControlKeyDown() != 0;
  const PreviewItem* item = run.state.Item(pane);
  if (mode == kDropperNone || zoomKey) {
    if (!zoomKey && run.state.buttonState[kMagnifyState] != 3) {
      host.SetStandardCursor(kArrowCursor);
    } else {
      host.SetStandardCursor(host.IsAltKeyDown() != 0 ? kZoomOutCursor : kZoomInCursor);
    }
  } else if (pane == run.state.SelectedPane() && item != nullptr) {
    item->IsGif() ? SetDropperCursor(mode) : host.SetStandardCursor(kArrowCursor);
  }
  const Point16 p = run.state.PaneToImagePoint({int16_t(at.point.v - at.rect.top), int16_t(at.point.h - at.rect.left)});
  char text[128];
  std::snprintf(text, sizeof text, "(%d,%d)", p.h, p.v);
  SetText(window, kReadoutText, text);
  if (const PreviewItem* selected = run.state.SelectedItem())
    UpdatePointerColor(window, run, int32_t(pane) + kPaneArea, selected->PixelColorAt(p));
}

// A key over the panes shows the zoom glass it means; over the option area
// (the lowest 160 pixels) the cursor stays as it is.
void KeyChanged(DialogWindow* window, uint32_t code, const DialogKeyRecord& key) {
  const HostProcs& host = Host();
  Point16 at{};
  host.GetMousePoint(&at);
  host.GlobalToItemPoint(window, 0, &at);
  const Rect16 bounds = ItemRect(window, 0);
  const int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top - kOptionAreaHeight;
  if (at.h <= 0 || at.v <= 0 || at.h >= width || at.v >= height) return;
  if (code == TM_DIALOG_KEY_DOWN) {
    if ((key.modifiers & kZoomKeyBit) != 0)
      host.SetStandardCursor((key.modifiers & kAltKeyBit) != 0 ? kZoomOutCursor : kZoomInCursor);
    return;
  }
  if (key.key == kAltKeyCode) host.SetStandardCursor(host.IsAltKeyDown() != 0 ? kZoomInCursor : kArrowCursor);
  if (key.key == kZoomKeyCode)
    host.SetStandardCursor(palettekit::GetHostGlobalFlag() != 0 ? kZoomInCursor : kArrowCursor);
}

// Follows a dropper drag: each colour passed over is picked once.
void TrackDropper(DialogWindow* window, DialogRun& run, uint32_t pane) {
  const int32_t area = int32_t(pane) + kPaneArea;
  const Point16 start = MouseInItem(window, area);
  RGBColor16 last{};
  run.gridTracking = true;
  while (Host().IsMouseButtonDown() != 0) {
    const Point16 now = MouseInItem(window, area);
    if (now == start) continue;
    const PreviewItem* item = run.state.Item(pane);
    if (item == nullptr) break;
    const RGBColor16 c = item->PixelColorAt(run.state.PaneToImagePoint(now));
    if (c.red == last.red && c.green == last.green && c.blue == last.blue) continue;
    last = c;
    uint32_t index = 0;
    if (item->IsGif() && item->FindPaletteColor(ColorDataObject(c), &index))
      ToggleTransparentColor(window, run, index + 1);
  }
  run.gridTracking = false;
}

// Follows a drag that moves every preview with the pointer.
void TrackScroll(DialogWindow* window, DialogRun& run, int32_t area) {
  const Point16 start = MouseInItem(window, area);
  Point16 last = start;
  const Fixed startV = run.state.originV, startH = run.state.originH;
  const Rect16 r = AreaOf500(window);
  bool moved = false;
  while (Host().IsMouseButtonDown() != 0) {
    moved = true;
    Host().SetStandardCursor(2);
    const Point16 now = MouseInItem(window, area);
    if (now == last) continue;
    const double z = FixedToDouble(run.state.zoom);
    const auto dh = int32_t(std::trunc((start.h - now.h) / z)), dv = int32_t(std::trunc((start.v - now.v) / z));
    run.state.SetViewOrigin(startV + dv * 65536, startH + dh * 65536, r.right - r.left, r.bottom - r.top);
    UpdateViewControls(window, run);
    Host().InvalidateDialogItem(window, area);
    last = now;
  }
  if (!moved) return;
  if (!(last == start)) InvalidateAreas(window);
  Host().SetStandardCursor(1);
  UpdateViewControls(window, run);
}

// A press in a preview: a dropper pick, a zoom step, or selection and scrolling.
void PaneMouseDown(DialogWindow* window, DialogRun& run, uint32_t pane, const DialogMouseRecord& press) {
  const HostProcs& host = Host();
  const uint32_t mode = GetDropperMode(window, run);
  const bool zoomKey = host.IsControlKeyDown() != 0;
  const int32_t area = int32_t(pane) + kPaneArea;
  const Point16 at{int16_t(press.point.v - press.rect.top), int16_t(press.point.h - press.rect.left)};
  if ((mode == kDropperToggle || mode == kDropperOverride) && !zoomKey) {
    const PreviewItem* item = run.state.SelectedItem();
    if (run.state.hoveredItem != pane || item == nullptr) return;
    const RGBColor16 c = item->PixelColorAt(run.state.PaneToImagePoint(at));
    uint32_t index = 0;
    if (item->IsGif() && item->FindPaletteColor(ColorDataObject(c), &index)) {
      ToggleTransparentColor(window, run, index + 1);
      TrackDropper(window, run, pane);
    }
    return;
  }
  if (zoomKey || run.state.buttonState[kMagnifyState] == 3) {
    const double z = FixedToDouble(run.state.zoom), zn = z * (host.IsAltKeyDown() != 0 ? 0.5 : 2.0);
    if (zn < kLeastZoom || zn > kMostZoom) return;
    const Rect16 r = ItemRect(window, area);
    const int32_t aw = r.right - r.left, ah = r.bottom - r.top;
    const double h = (FixedToDouble(run.state.originH) * z + at.h) / z - (aw / 2) / zn;
    const double v = (FixedToDouble(run.state.originV) * z + at.v) / z - (ah / 2) / zn;
    run.state.zoom = DoubleToFixed(zn);
    run.state.SetViewOrigin(DoubleToFixed(v), DoubleToFixed(h), aw, ah);
    UpdateViewControls(window, run);
    InvalidateAreas(window);
    return;
  }
  SelectPane(window, run, pane);
  InvalidateAreas(window);
  TrackScroll(window, run, area);
}

// The two droppers exclude each other; choosing the one on turns both off.
void SetDropperButtons(DialogWindow* window, DialogRun& run, uint32_t which) {
  const uint32_t mode = GetDropperMode(window, run);
  auto& states = run.state.buttonState;
  uint32_t next = which;
  if (which == kDropperToggle) {
    states[kOverrideState] = 2;
    next = mode == kDropperToggle ? kDropperNone : kDropperToggle;
    states[kToggleState] = next == kDropperToggle ? 3 : 2;
  } else if (which == kDropperOverride) {
    states[kToggleState] = 2;
    next = mode == kDropperOverride ? kDropperNone : kDropperOverride;
    states[kOverrideState] = next == kDropperOverride ? 3 : 2;
  }
  run.state.SetDropperModeValue(next);
  Host().InvalidateDialogItem(window, kToggleDropper);
  Host().InvalidateDialogItem(window, kOverrideDropper);
}

// The magnifier: pressed, it is released only once the button comes up.
void MagnifyPressed(DialogWindow* window, DialogRun& run, bool tracked) {
  uint32_t& state = run.state.buttonState[kMagnifyState];
  if (state == 3) {
    while (tracked && Host().IsMouseButtonDown() != 0) {
    }
    state = 2;
  } else {
    state = 3;
  }
  Host().InvalidateDialogItem(window, kMagnifyButton);
}

void FinishExportDialog(DialogWindow* window, DialogRun& run, int32_t button) {
  ExportPreviewRequest* request = run.request;
  PreviewItem* item = run.state.SelectedItem();
  const WebSettings* s = item != nullptr ? item->CurrentSettings() : nullptr;
  if (request != nullptr && button == kExportItem && s != nullptr) {
    WebSettings* copy =
        s->Kind() == kJpegSettingsKind
            ? static_cast<WebSettings*>(new (std::nothrow) JpegSettings(*static_cast<const JpegSettings*>(s)))
            : new (std::nothrow) GifSettings(*static_cast<const GifSettings*>(s));
    if (copy == nullptr) return;  // the dialog stays open
    request->encoder = item->Encoder();
    item->SetOwnsEncoder(0);
    request->paletteSize = item->PaletteSize();
    delete request->settings;
    request->settings = copy;
    uint32_t first = request->paletteSize;
    if (s->Kind() == kGifSettingsKind) {
      for (uint32_t i = 0; i < request->paletteSize && first == request->paletteSize; ++i)
        if (item->IsTransparentColorAt(i)) first = i;
      // A channel's transparent pixels have the entry after the colours.
      if (static_cast<const GifSettings*>(s)->transparency != 0 && request->paletteSize > 0)
        first = request->paletteSize - 1;
    }
    request->transparentIndex = s->Kind() == kGifSettingsKind ? uint8_t(first) : 0;
  }
  if (request != nullptr) request->error = 0;
  Host().CloseDialog(window, button == kExportItem ? 1 : 0);
}

// The pane drawn off screen, then through the host's port into the target.
void DrawPane(DialogRun& run, uint32_t pane, const DialogDrawItemRecord& draw) {
  const PreviewItem* item = run.state.Item(pane);
  const int32_t w = draw.rect.right - draw.rect.left, h = draw.rect.bottom - draw.rect.top;
  if (item == nullptr || w <= 0 || h <= 0 || draw.target == nullptr) return;
  PixelBuffer buffer;
  if (buffer.Allocate(Rect32{0, 0, h, w}, kModeRGB) != 0) return;
  const platform::COLORREF face = platform::GetSysColor(platform::COLOR_BTNFACE);
  const uint8_t background[3] = {uint8_t(face & 0xFF), uint8_t(face >> 8 & 0xFF), uint8_t(face >> 16 & 0xFF)};
  const PaneView view{FixedToDouble(run.state.zoom), FixedToDouble(run.state.originH),
                      FixedToDouble(run.state.originV)};
  ComposePanePixels(*item, view, background, buffer);
  const HostProcs& host = Host();
  host.BeginDrawToDC(draw.target, 1, 1);
  buffer.Draw(Rect32{draw.rect.top, draw.rect.left, draw.rect.bottom, draw.rect.right});
  host.EndDrawToDC(0);
}

void FillFrame(platform::HDC dc, const Rect16& r, platform::COLORREF colour, int32_t width) {
  platform::HBRUSH brush = platform::CreateSolidBrush(colour);
  for (int32_t i = 0; i < width; ++i) {
    const platform::RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
    platform::FrameRect(dc, &ring, brush);
  }
  platform::DeleteObject(brush);
}

// The tile buttons: the panes of their mode as small squares, framed while
// the mode is on.
void DrawTileButton(DialogRun& run, uint32_t index, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (dc == nullptr) return;
  const platform::RECT all{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  platform::FillRect(dc, &all, platform::GetSysColorBrush(platform::COLOR_BTNFACE));
  const uint32_t mode = kTileOfButton[index];
  const Rect16 inner = Inset(draw.rect, 3);
  const int16_t midH = int16_t((inner.left + inner.right) / 2), midV = int16_t((inner.top + inner.bottom) / 2);
  const bool split = mode == kTileBeside || mode == kTileFour, stacked = mode == kTileAbove || mode == kTileFour;
  for (int32_t cell = 0; cell < 4; ++cell) {
    const bool right = cell % 2 == 1, lower = cell >= 2;
    if ((right && !split) || (lower && !stacked)) continue;
    const Rect16 r{lower ? int16_t(midV + 1) : inner.top, right ? int16_t(midH + 1) : inner.left,
                   stacked && !lower ? midV : inner.bottom, split && !right ? midH : inner.right};
    FillFrame(dc, r, platform::RGB(40, 40, 40), 1);
  }
  const uint32_t state = run.state.buttonState[index];
  const bool on = mode == run.state.TileMode() || state == 3;
  FillFrame(dc, draw.rect, on ? platform::RGB(100, 100, 200) : platform::RGB(160, 160, 160), 1);
}

// The magnifier (a ring) and the droppers (a drop, filled for the override):
// pressed ones framed in blue.
void DrawToggleButton(uint32_t state, size_t which, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (dc == nullptr) return;
  const platform::RECT all{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  platform::FillRect(dc, &all, platform::GetSysColorBrush(platform::COLOR_BTNFACE));
  const Rect16 glyph = Inset(draw.rect, 5);
  FillFrame(dc, glyph, platform::RGB(40, 40, 40), which == 0 ? 2 : 1);
  if (which == 2) {
    platform::HBRUSH brush = platform::CreateSolidBrush(platform::RGB(40, 40, 40));
    const platform::RECT inner{glyph.left + 2, glyph.top + 2, glyph.right - 2, glyph.bottom - 2};
    platform::FillRect(dc, &inner, brush);
    platform::DeleteObject(brush);
  }
  FillFrame(dc, draw.rect, state == 3 ? platform::RGB(100, 100, 200) : platform::RGB(160, 160, 160), 1);
}

// A 16-bit component as the byte the swatch shows: the integer part of
// c / 65535 x 255, the quotient taken in 16.16.
uint8_t SwatchByte(uint16_t c) {
  const auto quotient = Fixed((int64_t(c) << 16) / 65535);
  return uint8_t(std::min(255.0, std::trunc(FixedToDouble(quotient) * 255.0)));
}

// The swatch: the colour last under the pointer in a raised frame.
void DrawSwatch(DialogRun& run, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (dc == nullptr) return;
  palettekit::Draw3DFrameDC(dc, draw.rect, 1, false, nullptr);
  const RGBColor16 c = run.state.pointerColor;
  const uint8_t rgb[3] = {SwatchByte(c.red), SwatchByte(c.green), SwatchByte(c.blue)};
  const Rect16 inner = Inset(draw.rect, 1);
  Host().FillRectWithColor(dc, &inner, rgb, 0);
}

// The view-origin button: cross hairs on the button face.
void DrawOriginButton(const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (dc == nullptr) return;
  const platform::RECT all{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  platform::FillRect(dc, &all, platform::GetSysColorBrush(platform::COLOR_BTNFACE));
  const int16_t midH = int16_t((draw.rect.left + draw.rect.right) / 2);
  const int16_t midV = int16_t((draw.rect.top + draw.rect.bottom) / 2);
  FillFrame(dc, Rect16{int16_t(draw.rect.top + 3), midH, int16_t(draw.rect.bottom - 3), int16_t(midH + 1)},
            platform::RGB(40, 40, 40), 1);
  FillFrame(dc, Rect16{midV, int16_t(draw.rect.left + 3), int16_t(midV + 1), int16_t(draw.rect.right - 3)},
            platform::RGB(40, 40, 40), 1);
  palettekit::Draw3DFrameDC(dc, draw.rect, 1, false, nullptr);
}

bool DrawItem(DialogRun& run, int32_t item, const DialogDrawItemRecord& draw) {
  run.guardedField = 0;
  for (uint32_t pane : kPaneIds) {
    if (item == int32_t(pane) + kPaneArea) {
      DrawPane(run, pane, draw);
      return true;
    }
    if (item == int32_t(pane) + kPaneFrame) {
      // Only a pane with a model gets a frame: the selected one in blue.
      if (run.state.Item(pane) != nullptr && draw.target != nullptr) {
        const bool selected = pane == run.state.SelectedPane();
        FillFrame(static_cast<platform::HDC>(draw.target), draw.rect,
                  selected ? platform::RGB(100, 100, 200) : platform::RGB(192, 192, 192), 3);
      }
      return true;
    }
  }
  for (uint32_t i = 0; i < 4; ++i) {
    if (item == kTileButtons[i]) {
      DrawTileButton(run, i, draw);
      return true;
    }
  }
  if (item == kSwatch) {
    DrawSwatch(run, draw);
    return true;
  }
  if (item == kOriginButton) {
    DrawOriginButton(draw);
    return true;
  }
  const int16_t toggles[3] = {kMagnifyButton, kToggleDropper, kOverrideDropper};
  for (size_t i = 0; i < 3; ++i) {
    if (item == toggles[i]) {
      DrawToggleButton(run.state.buttonState[kMagnifyState + i], i, draw);
      return true;
    }
  }
  return false;
}

void FillTransparencyMenu(DialogWindow* window, const ImageDoc* source) {
  std::vector<std::pair<std::string, int32_t>> entries{{ModuleText(kStrSelectedColours), 0}};
  ImageDocService& images = *Services().imageDoc;
  int16_t mode = 0, count = 0;
  if (source != nullptr && images.GetImageMode(source, &mode) == 0 && images.GetChannelCount(source, &count) == 0) {
    for (int16_t c = int16_t(Host().GetModeChannelCount(mode)); c < count; ++c) {
      char name[64] = {};
      uint32_t id = 0;
      images.GetChannelName(source, c, name);
      images.GetChannelId(source, c, &id);
      entries.emplace_back(name, int32_t(id));
    }
  }
  MakePopup(window, kTransparencyPopup, entries, kOwner);
}

void LoadStoredState(ExportDialogState& state) {
  const HostProcs& host = Host();
  PrefBlock block = host.FindPrefBlock(kOwner, kStateBlockId, kAnyPrefBlockSize);
  if (block == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(host.LockPrefBlock(block));
  if (bytes != nullptr) state.Load(bytes, size_t(host.GetPrefBlockSize(block)));
  host.UnlockPrefBlock(block);
}

void SaveStoredState(ExportDialogState& state) {
  const HostProcs& host = Host();
  const std::string stored = state.Stored();
  if (stored.empty()) return;
  PrefBlock block = host.FindPrefBlock(kOwner, kStateBlockId, kAnyPrefBlockSize);
  if (block == 0) block = host.NewPrefBlock(kOwner, kStateBlockId);
  if (block == 0 || host.SetPrefBlockSize(block, int32_t(stored.size())) == 0) return;
  if (void* data = host.LockPrefBlock(block)) std::memcpy(data, stored.data(), stored.size());
  host.UnlockPrefBlock(block);
}

// The notices the open dialog hears: the selection changed, and one it
// answers without doing anything.
constexpr uint32_t kNoticeIgnored = 0x08000001;
constexpr uint32_t kFollowedNotices[] = {TM_NOTIFY_SELECTION_CHANGED, kNoticeIgnored};

void InitPanesFromCaller(DialogWindow* window, DialogRun& state, const ExportPreviewRequest* request);

void InitExportPreviewDialog(DialogWindow* window, ExportPreviewRequest* request) {
  const HostProcs& host = Host();
  const int16_t tool = host.FindToolByCode(kOwner);
  if (tool == -1 || host.SetDialogPrivateDataSize(window, sizeof(DialogRun)) == 0) return;
  auto* run = new (host.GetDialogPrivateData(window)) DialogRun;
  run->request = request;
  if (run->state.Status() != 0) return;  // owner stays 0: the dialog does nothing
  // The tool id plus one, so that a tool numbered 0 still marks the dialog live.
  run->state.owner = uint32_t(tool) + 1;

  MakePopup(window, kFormatPopup, {{ModuleText(kStrJpeg), 0}, {ModuleText(kStrGif), 0}});
  std::vector<std::pair<std::string, int32_t>> palettes;
  for (int32_t id : kPaletteStrings) palettes.emplace_back(ModuleText(id), 0);
  MakePopup(window, kPalettePopup, palettes);
  std::vector<std::pair<std::string, int32_t>> zooms;
  for (int32_t command = 11; command >= 1; --command) zooms.emplace_back(ZoomEntryText(command), command);
  MakePopup(window, kZoomPopup, zooms);
  std::vector<std::pair<std::string, int32_t>> counts;
  for (int32_t id = kStrFirstColourCount; id <= kStrLastColourCount; ++id) counts.emplace_back(ModuleText(id), 0);
  MenuHandle countMenu = host.NewMenu("kMaxColorsComboBoxID", 0, 0);
  if (countMenu != nullptr) {
    for (const auto& [text, command] : counts) palettekit::AddPopupItem(countMenu, text.c_str(), 0, command, nullptr);
    ItemSource source{};
    source.menu = countMenu;
    source.ownsMenu = 1;
    source.itemId = kColoursCombo;
    host.InitComboItem(window, kColoursCombo, &source);
  }
  for (int16_t box :
       {kProgressiveBox, kExifBox, kDownsamplingBox, kJpegOptimizedBox, kGifOptimizedBox, kInterlacedBox, kDitherBox})
    host.InitCheckBoxItem(window, box);
  for (int16_t button : kTileButtons) host.InitUserDrawnItem(window, button);
  for (int16_t button : {kMagnifyButton, kToggleDropper, kOverrideDropper, kSwatch, kOriginButton})
    host.InitUserDrawnItem(window, button);
  ListItemSetup grid{};
  grid.itemId = kColourGrid;
  grid.style = 2;
  grid.cellHeight = kGridCell;
  grid.cellWidth = kGridCell;
  grid.flags[5] = 1;
  host.InitListItem(window, &grid);
  for (uint32_t pane : kPaneIds) {
    host.InitUserDrawnItem(window, int32_t(pane) + kPaneArea);
    host.InitUserDrawnItem(window, int32_t(pane) + kPaneFrame);
    host.InitCheckBoxItem(window, int32_t(pane) + kPaneShow);
  }
  FillTransparencyMenu(window, request != nullptr ? request->source : nullptr);
  void* frame = host.GetFrameWindow(window);
  for (const Anchor& a : kAnchors)
    host.RegisterNamedControl(frame, window, a.item, a.name, a.left, a.top, a.right, a.bottom);
  host.SetWindowData(frame, kFrameMinimumHeight, kLeastHeight);
  host.SetWindowData(frame, kFrameMaximumHeight, kMostSide);
  host.SetWindowData(frame, kFrameMinimumWidth, kLeastWidth);
  host.SetWindowData(frame, kFrameMaximumWidth, kMostSide);
  ShowFormatControls(window, kJpegSettingsKind, false);
  ShowFormatControls(window, kGifSettingsKind, false);

  LoadStoredState(run->state);
  // A change of the document's selection starts the panes again from the
  // caller's kind, settings and picture.
  for (const uint32_t notice : kFollowedNotices) host.ListenForMessageInWindow(window, notice);
  InitPanesFromCaller(window, *run, request);
}

void InitPanesFromCaller(DialogWindow* window, DialogRun& state, const ExportPreviewRequest* request) {
  DialogRun* run = &state;
  if (request != nullptr) {
    for (uint32_t pane : kPaneIds) {
      PreviewItem* item = run->state.Item(pane);
      if (request->kind != 0) item->SelectSettingsKind(request->kind);
      if (request->settings != nullptr) item->UseSettings(request->settings);
    }
  }
  // The panes' previews are built before the panes take their size, so that
  // the coders' working memory is gone before the pane windows' pixels come.
  if (request != nullptr && request->source != nullptr) {
    const int32_t error = run->state.SetSourceImage(request->source);
    // The first pane that did not build shows the error.
    for (uint32_t pane : kPaneIds) {
      const PreviewItem* item = run->state.Item(pane);
      if (error != 0 && run->state.IsPaneVisible(pane) && item->IsUpToDate() == 0) {
        run->paneError[PaneIndex(pane)] = error;
        break;
      }
    }
  }
  RelayoutPanes(window, *run);
  if (request != nullptr && request->source != nullptr) {
    const Rect16 area = AreaOf500(window);
    run->state.SetViewOrigin(0, 0, area.right - area.left, area.bottom - area.top);
    RelayoutPanes(window, *run);
  }
  UpdateAllPanes(window, *run);
  UpdateSettingsControls(window, *run);
  UpdateViewControls(window, *run);
  FillNamedSettingPopups(window, *run);
}

int32_t ExportPreviewDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  const HostProcs& host = Host();
  if (code == TM_DIALOG_INIT) {
    InitExportPreviewDialog(window, static_cast<ExportPreviewRequest*>(host.GetDialogUserData(window)));
    return 1;
  }
  if (code == TM_DIALOG_CLOSING) {
    // Where the dialog was, for its next opening; the notices end with it.
    host.SaveWindowState(window, kOwner, kExportPreviewDialogId, host.FindToolByCode(kOwner), 0, 0, 0, 0);
    for (const uint32_t notice : kFollowedNotices) host.StopListeningInWindow(window, notice);
    if (host.GetDialogPrivateDataSize(window) == sizeof(DialogRun)) {
      auto* run = static_cast<DialogRun*>(host.GetDialogPrivateData(window));
      if (run->state.owner != 0) SaveStoredState(run->state);
      run->~DialogRun();
      host.SetDialogPrivateDataSize(window, 0);
    }
    return 1;
  }
  DialogRun* run = RunOf(window);
  if (run == nullptr) {
    // Without its state the dialog can only be left.
    if (code == TM_DIALOG_ITEM_HIT && (item == kExportItem || item == kCancelItem)) host.CloseDialog(window, 0);
    return code == TM_DIALOG_ITEM_HIT ? 1 : 0;
  }
  if (code == TM_NOTIFY_SELECTION_CHANGED) {
    InitPanesFromCaller(window, *run, static_cast<ExportPreviewRequest*>(host.GetDialogUserData(window)));
    return 1;
  }
  if (code == kNoticeIgnored) return 1;
  if (code == TM_DIALOG_DRAW_ITEM && extra != nullptr)
    // Not on a table yet: its mouse events route by item and pane; `extra` is checked above.
    return DrawItem(*run, item, *static_cast<const DialogDrawItemRecord*>(extra)) ? 1 : 0;
  if (code == TM_DIALOG_ADJUST_CURSOR && extra != nullptr) {
    if (item == kColourGrid) {
      PointerOverGrid(window, *run);
      return 1;
    }
    for (uint32_t pane : kPaneIds) {
      if (item != int32_t(pane) + kPaneArea) continue;
      // As above: not on a table yet, `extra` checked above.
      PointerOverPane(window, *run, pane, *static_cast<const DialogMouseRecord*>(extra));
      return 1;
    }
    return 0;
  }
  if (code == TM_DIALOG_MOUSE_ENTER || code == TM_DIALOG_MOUSE_LEAVE) {
    const bool entered = code == TM_DIALOG_MOUSE_ENTER;
    if (item == kColourGrid) {
      if (!entered) host.SetStandardCursor(kArrowCursor);
      run->state.hoveredItem = entered ? uint32_t(kColourGrid) : 0;
    }
    for (uint32_t pane : kPaneIds) {
      if (item != int32_t(pane) + kPaneArea) continue;
      // The grid cell of the colour last under the pointer loses its frame.
      const PreviewItem* selected = run->state.SelectedItem();
      uint32_t index = 0;
      if (!entered && pane == run->state.SelectedPane() && selected != nullptr && selected->IsGif() &&
          selected->FindPaletteColor(ColorDataObject(run->state.pointerColor), &index))
        host.InvalidateListRow(window, kColourGrid, int32_t(index + 1));
      run->state.hoveredItem = entered ? pane : 0;
    }
    for (uint32_t i = 0; i < 4; ++i) {
      if (item != kTileButtons[i]) continue;
      run->state.buttonState[i] = entered ? 2 : 1;
      host.InvalidateDialogItem(window, item);
    }
    return 0;
  }
  if ((code == TM_DIALOG_KEY_DOWN || code == TM_DIALOG_KEY_UP) && extra != nullptr) {
    // As above: not on a table yet, `extra` checked above.
    KeyChanged(window, code, *static_cast<const DialogKeyRecord*>(extra));
    return 0;
  }
  if (code == TM_DIALOG_WINDOW_MESSAGE && extra != nullptr) {
    // A resized frame: the panes laid out anew in the new size.
    if (static_cast<const WindowMessageRecord*>(extra)->message != kFrameResizedMessage) return 0;
    RelayoutPanes(window, *run);
    UpdateAllPanes(window, *run);
    UpdateViewControls(window, *run);
    return 1;
  }
  if (code == TM_GET_PALETTE_INFO && extra != nullptr) {
    // As above: not on a table yet, `extra` checked above.
    auto& info = *static_cast<PaletteInfoRecord*>(extra);
    std::memset(info.title, 0, sizeof info.title);
    host.GetDialogItemText(window, 0, info.title, 100);
    info.title[99] = 0;
    info.owner = kOwner;
    info.id = kExportPreviewDialogId;
    info.one = 1;
    return 1;
  }
  if (code == TM_DIALOG_DRAW_LIST_ROW && item == kColourGrid && extra != nullptr) {
    // As above: not on a table yet, `extra` checked above.
    DrawColourGridCell(*run, *static_cast<const ListRowDrawRecord*>(extra));
    return 1;
  }
  if (code == TM_DIALOG_LIST_SELECT && item == kColourGrid && extra != nullptr) {
    // As above: not on a table yet, `extra` checked above.
    GridPicked(window, *run, static_cast<const ListRowRecord*>(extra)->row);
    return 1;
  }
  if (code == TM_DIALOG_MOUSE_DOWN && item == kColourGrid && extra != nullptr) {
    // As above: not on a table yet, `extra` checked above.
    const auto& press = *static_cast<const DialogMouseRecord*>(extra);
    GridPicked(window, *run, host.GetListCellAtPoint(window, kColourGrid, press.point.h, press.point.v));
    return 1;
  }
  const bool field =
      item == kQualityField || item == kSmoothingField || item == kColoursCombo || item == kDitherAmountField;
  if (code == TM_DIALOG_CHANGED && field) {
    NumberFieldChanged(window, *run, int16_t(item));
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_MOUSE_DOWN) return 0;
  for (uint32_t i = 0; i < 4; ++i) {
    if (item == kTileButtons[i]) {
      SetTileMode(window, *run, kTileOfButton[i]);
      return 1;
    }
  }
  if (item == kMagnifyButton) {
    MagnifyPressed(window, *run, code == TM_DIALOG_MOUSE_DOWN);
    return 1;
  }
  if (item == kToggleDropper || item == kOverrideDropper) {
    SetDropperButtons(window, *run, item == kToggleDropper ? kDropperToggle : kDropperOverride);
    return 1;
  }
  for (uint32_t pane : kPaneIds) {
    if (item == int32_t(pane) + kPaneArea && code == TM_DIALOG_MOUSE_DOWN && extra != nullptr) {
      // As above: not on a table yet, `extra` checked above.
      PaneMouseDown(window, *run, pane, *static_cast<const DialogMouseRecord*>(extra));
      return 1;
    }
    if (item == int32_t(pane) + kPaneArea) {
      SelectPane(window, *run, pane);
      return 1;
    }
    if (item == int32_t(pane) + kPaneShow && code == TM_DIALOG_ITEM_HIT) {
      ShowPreviewToggled(window, *run, pane);
      return 1;
    }
    if (item == int32_t(pane) + kPaneNamed && code == TM_DIALOG_ITEM_HIT) {
      NamedSettingChosen(window, *run, pane);
      return 1;
    }
    if (item == int32_t(pane) + kPaneAddRemove && code == TM_DIALOG_ITEM_HIT) {
      AddOrRemoveNamedSetting(window, *run, pane);
      return 1;
    }
  }
  if (code != TM_DIALOG_ITEM_HIT) return 1;
  switch (item) {
    case kExportItem:
    case kCancelItem: FinishExportDialog(window, *run, item); return 1;
    case kQualityField:
    case kSmoothingField:
    case kColoursCombo:
    case kDitherAmountField: NumberFieldChanged(window, *run, int16_t(item)); return 1;
    case kFormatPopup: FormatChosen(window, *run); return 1;
    case kZoomPopup: MagnificationChosen(window, *run); return 1;
    case kTransparencyPopup: TransparencyChosen(window, *run); return 1;
    default: BoxChanged(window, *run, int16_t(item)); return 1;
  }
}

}  // namespace

bool PreviewsFit(int32_t width, int32_t height) {
  const uint64_t one = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * kPreviewBytesPerPixel;
  return one * kMostPanes <= kMostImageBytes;
}

int8_t RunExportPreviewDialog(ExportPreviewRequest* request) {
  if (request == nullptr) return 0;
  // Four panes may each hold a preview of the source: refused, with the
  // size, before any is made.
  if (request->source != nullptr && !PreviewsFit(request->source->width, request->source->height)) {
    char text[256];
    std::snprintf(text, sizeof text, ModuleText(kStrPreviewsTooLarge).c_str(), int(request->source->width),
                  int(request->source->height), unsigned(kMostImageBytes >> 20));
    Host().ShowAlert(text, ModuleText(kStrOk).c_str(), "", "");
    return 0;
  }
  const int32_t result = palettekit::RunToolDialog(kOwner, kExportPreviewDialogId, Guarded<&ExportPreviewDialogProc>,
                                                   request, ModuleText(kStrExportPreview).c_str());
  return int8_t(result == 1 ? 1 : 0);
}

}  // namespace lm::rasterport

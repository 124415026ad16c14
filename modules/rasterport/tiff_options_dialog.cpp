#include "tiff_options_dialog.h"

#include <string>

#include "export_options.h"
#include "palettekit/dialogs.h"
#include "rasterport_ids.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

// One row per compression: the record's code, its radio button, its code
// in the defaults and in a recorded action.
struct CompressionRow {
  int32_t record;
  int16_t item;
  int32_t defaultCode;
  int32_t actionCode;
};
constexpr CompressionRow kCompressions[] = {
    {0, 3010, 0, 0}, {1, 3050, 4, 1}, {2, 3040, 3, 9}, {3, 3020, 1, 7},
    {4, 3030, 2, 8}, {6, 0, 0, 2},    {7, 0, 0, 6},    {8, 3070, 6, 10},
};
constexpr int16_t kStripItems[3] = {3080, 3090, 3100};
constexpr int32_t kStrExportTiff = 8003;

int32_t gDefaultCompression = 0;  // in the defaults' code
uint8_t gDefaultStrip = kStripSingle;

// The image modes whose pictures the fax compressions cannot code.
bool FaxRefused(int16_t mode) { return mode == kModeGray || mode == kModeIndexed || mode == kModeRGB; }

struct TiffDialogState {
  ExportFormatInfo* info;
  const ImageDoc* image;
};

void CheckOnly(DialogWindow* window, int16_t on, bool compressionGroup) {
  const HostProcs& host = Host();
  if (compressionGroup) {
    for (const CompressionRow& row : kCompressions)
      if (row.item != 0) host.SetDialogItemValue(window, row.item, row.item == on ? 1.0 : 0.0);
  } else {
    for (int16_t item : kStripItems) host.SetDialogItemValue(window, item, item == on ? 1.0 : 0.0);
  }
}

void InitTiffOptionsDialog(DialogWindow* window, TiffDialogState& state) {
  const HostProcs& host = Host();
  ExportFormatInfo& info = *state.info;
  for (const CompressionRow& row : kCompressions) {
    if (row.item == 0) continue;
    host.InitRadioButtonItem(window, row.item);
    host.EnableDialogItem(window, row.item);
  }
  for (int16_t item : kStripItems) host.InitRadioButtonItem(window, item);
  // Without an image description every compression the writer has for RGB
  // pictures is offered.
  const int16_t mode = state.image != nullptr ? state.image->mode : int16_t(kModeRGB);
  int32_t compression = int32_t(info.compression);  // still in the defaults' code
  if (FaxRefused(mode)) {
    for (int16_t item : {3020, 3030, 3040}) host.DisableDialogItem(window, item);
    if (compression >= 1 && compression <= 3) compression = 0;
  }
  info.compression = uint32_t(TiffCompressionOfDefault(compression));
  int16_t on = 3010;
  for (const CompressionRow& row : kCompressions)
    if (row.item != 0 && row.record == int32_t(info.compression)) on = row.item;
  CheckOnly(window, on, true);
  CheckOnly(window, kStripItems[info.stripLayout <= kStripPerRow ? info.stripLayout : 0], false);
}

int32_t TiffOptionsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* state = static_cast<TiffDialogState*>(Host().GetDialogUserData(window));
  if (state == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitTiffOptionsDialog(window, *state);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  for (const CompressionRow& row : kCompressions) {
    if (row.item == 0 || row.item != item) continue;
    CheckOnly(window, row.item, true);
    state->info->compression = uint32_t(row.record);
    return 1;
  }
  for (uint8_t mode = 0; mode < 3; ++mode) {
    if (kStripItems[mode] != item) continue;
    CheckOnly(window, kStripItems[mode], false);
    state->info->stripLayout = mode;
    return 1;
  }
  return 0;  // OK and Cancel are the host's
}

const CompressionRow* RowOf(int32_t compression) {
  for (const CompressionRow& row : kCompressions)
    if (row.record == compression) return &row;
  return nullptr;
}

}  // namespace

int32_t TiffActionCode(int32_t compression) {
  const CompressionRow* row = RowOf(compression);
  return row != nullptr ? row->actionCode : 0;
}
int32_t TiffCompressionOfAction(int32_t code) {
  for (const CompressionRow& row : kCompressions)
    if (row.actionCode == code) return row.record;
  return 0;
}
int32_t TiffDefaultCode(int32_t compression) {
  const CompressionRow* row = RowOf(compression);
  return row != nullptr ? row->defaultCode : 0;
}
int32_t TiffCompressionOfDefault(int32_t code) {
  for (const CompressionRow& row : kCompressions)
    if (row.defaultCode == code && row.item != 0) return row.record;
  return 0;
}

void ResetTiffDefaults() {
  gDefaultCompression = 0;
  gDefaultStrip = kStripSingle;
}

bool ReplayedTiffOptions(ExportFormatInfo* info) {
  const ExportFormatOptions* current = GetCurrentExportOptions();
  if (current == nullptr || current->state() != -1 || current->formatCode() != kCodeTiff || current->block() == nullptr)
    return false;
  const auto& recorded = *static_cast<const TiffExportOptions*>(current->block());
  info->compression = uint32_t(TiffCompressionOfAction(recorded.compression));
  const int32_t strip = recorded.stripLayout;
  info->stripLayout = strip >= 1 && strip <= 3 ? uint8_t(strip - 1) : kStripSingle;
  // Stored actions rely on unknown codes writing plain single strips; the
  // user hears which code was not understood.
  const bool knownCompression = recorded.compression == 0 || info->compression != 0;
  if (!knownCompression || strip < 0 || strip > 3) {
    const std::string line = "The recorded TIFF export holds an unknown " +
                             std::string(!knownCompression ? "compression code " + std::to_string(recorded.compression)
                                                           : "strip code " + std::to_string(strip)) +
                             "; the file is written " +
                             (!knownCompression ? "without compression." : "with all rows in one strip.");
    Host().ShowAlertOfKind(line.c_str(), ToolString().FromResource(kStrOk), ToolString(""), ToolString(""), 475);
  }
  return true;
}

bool RunTiffExportOptions(ExportFormatInfo& info, const ImageDoc& image) {
  if (ReplayedTiffOptions(&info)) return true;
  info.compression = uint32_t(gDefaultCompression);
  info.stripLayout = gDefaultStrip;
  TiffDialogState state{&info, &image};
  const bool ok = palettekit::RunToolDialog(kOwner, kTiffDialogId, Guarded<&TiffOptionsDialogProc>, &state,
                                            ToolString().FromResource(kStrExportTiff).Text()) != 0;
  if (!ok) return false;
  gDefaultStrip = info.stripLayout;
  gDefaultCompression = TiffDefaultCode(int32_t(info.compression));
  if (HostRecording()) {
    if (ExportFormatOptions* current = GetCurrentExportOptions()) {
      auto* block = static_cast<TiffExportOptions*>(current->Options(kCodeTiff));
      if (block != nullptr) {
        block->compression = TiffActionCode(int32_t(info.compression));
        block->stripLayout = info.stripLayout + 1;
      }
    }
  }
  return true;
}

}  // namespace lm::rasterport

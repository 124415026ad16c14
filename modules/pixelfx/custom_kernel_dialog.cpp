// Custom's dialog: the 5 x 5 grid of weights (an empty field is an empty
// cell), the scale and the offset, Load and Save of kernel files, Preview;
// and the kernel files themselves.
#include <cmath>

#include "custom_kernel.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/file_system_service.h"
#include "sdk/tool_string.h"
#include "settings_file.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

int16_t ReadCustomKernelFile(FileSpec file, CustomSettings& into) {
  InputPipe* pipe = nullptr;
  if (const int16_t status = Host().OpenFileInputPipe(file, &pipe); status != 0) return status;
  int16_t status = Host().SetInputPipeByteOrder(pipe, kPipeBigEndian);
  int16_t kernel[kCustomCells] = {};
  int16_t scale = 0, offset = 0;
  for (int16_t& weight : kernel)
    if (status == 0) status = Host().ReadPipeShortInRange(pipe, &weight, -kCustomWeightLimit, kCustomWeightLimit);
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &scale, 1, kCustomScaleLimit);
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &offset, -kCustomOffsetLimit, kCustomOffsetLimit);
  Host().CloseInputPipe(pipe);
  if (status != 0) return status;
  // The cells' use is not in the file: it stays as it was.
  std::copy(std::begin(kernel), std::end(kernel), into.kernel);
  into.scale = scale;
  into.offset = offset;
  return 0;
}

int16_t WriteCustomKernelFile(FileSpec file, const CustomSettings& s) {
  SettingsFileWriter out(file);
  for (const int16_t weight : s.kernel) out.Word(weight);
  out.Word(s.scale);
  out.Word(s.offset);
  return out.Finish();
}

namespace {

constexpr int16_t kCustomDialog = 5260;
constexpr int32_t kCustomTitle = 18041;
constexpr int32_t kCustomFirstCell = 105, kCustomLastCell = kCustomFirstCell + kCustomCells - 1;
constexpr int32_t kCustomScaleField = 130, kCustomOffsetField = 131;
constexpr int32_t kCustomLoadButton = 1001, kCustomSaveButton = 1002;
constexpr int32_t kCustomFileText = 18098, kCustomLoadPrompt = 18094, kCustomSavePrompt = 18095;
constexpr int32_t kCustomSaveFailed = 18010, kCustomLoadFailed = 18011;

bool IsCustomCell(int32_t item) { return item >= kCustomFirstCell && item <= kCustomLastCell; }

// A field shows its number, or nothing for 0.
void ShowNumberOrEmpty(DialogWindow* window, int32_t item, int32_t value) {
  if (value == 0) {
    Host().SetDialogItemText(window, item, "");
  } else {
    Host().SetDialogItemValue(window, item, value);
  }
}

void ShowCustomFields(DialogWindow* window, const CustomSettings& s) {
  for (int32_t i = 0; i < kCustomCells; ++i) {
    InitNumberField(window, kCustomFirstCell + i, -kCustomWeightLimit, kCustomWeightLimit, 1, 0, true);
    ShowNumberOrEmpty(window, kCustomFirstCell + i, s.kernel[i]);
  }
  InitNumberField(window, kCustomScaleField, 1, kCustomScaleLimit, 1);
  InitNumberField(window, kCustomOffsetField, -kCustomOffsetLimit, kCustomOffsetLimit, 1, 0, true);
  Host().SetDialogItemValue(window, kCustomScaleField, s.scale);
  ShowNumberOrEmpty(window, kCustomOffsetField, s.offset);
}

bool CustomItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  CustomSettings& s = CustomOf(record);
  if (!IsCustomCell(item) && item != kCustomScaleField && item != kCustomOffsetField) return false;
  record.hostProc->RestartPreview();
  if (IsCustomCell(item)) {
    char text[256] = {};
    Host().GetDialogItemText(window, item, text, 255);
    const int32_t cell = item - kCustomFirstCell;
    const bool empty = text[0] == '\0';
    s.kernel[cell] = empty ? 0 : int16_t(std::trunc(Host().GetDialogItemValue(window, item)));
    s.cellUsed[cell] = empty ? 0 : 1;
  } else {
    (item == kCustomScaleField ? s.scale : s.offset) = int16_t(std::trunc(Host().GetDialogItemValue(window, item)));
  }
  return true;
}

void LoadCustomKernel(FilterRecord& record, DialogWindow* window) {
  SettingsFileRequest open(kCustomFileText, kCustomLoadPrompt, ".ACF", FourCC("8BCK"));
  FileSpec chosen = 0;
  if (Services().fileSystem->OpenFileDialog(&open.request, &chosen) != 0) return;
  CustomSettings& s = CustomOf(record);
  if (const int16_t status = ReadCustomKernelFile(chosen, s); status != 0) {
    Host().ShowErrorAlert(status, ToolString().FromResource(kCustomLoadFailed), ToolString());
  } else {
    record.hostProc->RestartPreview();
    ShowCustomFields(window, s);
    if (const int16_t rerun = RerunCustom(record); rerun != 0) EndFilterDialog(window, rerun);
  }
  Services().fileSystem->DisposeFileSpec(chosen);
}

void SaveCustomKernel(FilterRecord& record) {
  SettingsFileRequest save(kCustomFileText, kCustomSavePrompt, ".ACF", FourCC("8BCK"));
  FileSpec chosen = 0;
  if (Services().fileSystem->SaveFileDialog(&save.request, &chosen) != 0) return;
  if (const int16_t status = WriteCustomKernelFile(chosen, CustomOf(record)); status != 0)
    Host().ShowErrorAlert(status, ToolString().FromResource(kCustomSaveFailed), ToolString());
  Services().fileSystem->DisposeFileSpec(chosen);
}

bool CustomItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item == kCustomLoadButton || item == kCustomSaveButton) {
    if (Host().CommitDialogEdits(window, 1))
      item == kCustomLoadButton ? LoadCustomKernel(record, window) : SaveCustomKernel(record);
    return true;
  }
  if (!IsCustomCell(item) && item != kCustomScaleField && item != kCustomOffsetField) return false;
  if (const int16_t status = RerunCustom(record); status != 0) {
    // A failed new run from a cell only restarts the preview; from the scale or offset it ends the dialog.
    if (IsCustomCell(item)) {
      record.hostProc->RestartPreview();
    } else {
      EndFilterDialog(window, status);
    }
  }
  return true;
}

const DialogTable<FilterRecord> kCustomEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &CustomOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          for (const int32_t button : {kCustomLoadButton, kCustomSaveButton}) Host().InitPushButtonItem(window, button);
          ShowCustomFields(window, CustomOf(record));
          InitPreviewBox(window, record, CustomOf(record).previewOn);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&CustomItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&CustomItemHit);

int32_t CustomDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kCustomEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunCustomDialog(FilterRecord& record) {
  return RunFilterDialog(kCustomDialog, kCustomTitle, &CustomDialogProc, &record);
}

}  // namespace lm::pixelfx

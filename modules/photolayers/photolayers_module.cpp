// The module's dispatcher: registration, commands, file import and export,
// the export by path, the recorded export, and the host's acquire and export
// module calls.
#include "psd_actions.h"
#include "psd_export.h"
#include "psd_frame.h"
#include "psd_import.h"
#include "psd_reader.h"
#include "psd_state.h"
#include "sdk/file_messages.h"
#include "sdk/filter_records.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

void HandleFileExport(FileRecord& record) {
  if (ExportPhotoshopFile(record, false) == kFileDone && Services().action->IsRecording() != 0)
    RecordPhotoshopExport(record);
}

int32_t RunExportModule(WriteImageRequest& request) {
  ModuleState& state = State();
  FlagScope noCancel(state.cancelTestEnabled, 0);
  FlagScope given(state.exportToGivenFile, 1);
  state.exportImageDoc = request.image;
  const int16_t status = ExportPhotoshopImage(request.file, request.image, request.keepContents);
  state.exportImageDoc = nullptr;
  return status;
}

int32_t RunAcquireModule(ReadImageRequest& request) {
  FlagScope noCancel(State().cancelTestEnabled, 0);
  return AcquirePhotoshopImage(&request.image, request.file);
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&InitPhotoshopModule)
        // Both property lists are served by the module calls; no entry is given
        // and the host's record is left as it was.
        .On<TM_GET_PIPL_ENTRY>([] {})
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& menu) { RunPhotoshopCommand(menu.command); })
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& menu) { EnablePhotoshopCommand(menu.command, menu.item); })
        .On<TM_MENU_HELP>([](const MenuCommandRecord& menu) { ShowPhotoshopCommandHelp(menu.command); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          PlayActionMessage(record);
          return 1;
        })
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
          PerformActionMessage(record);
          return 1;
        })
        .On<TM_FILE_FORMAT_LEVEL>([](uint8_t& level) { level = 0; })
        .On<TM_FILE_IMPORT>([](FileRecord& record) { ImportPhotoshopFile(record); })
        .On<TM_FILE_EXPORT>([](FileRecord& record) { HandleFileExport(record); })
        .On<TM_FILE_HAS_EXPORTABLE>([](uint8_t& has) { has = HasExportableObjects() == 0 ? 1 : 0; })
        .On<TM_FILE_PREVIEW>([](FilePreviewRecord& record) { ForwardFilePreview(record); })
        .On<TM_FILE_BY_PATH>([](FileByPathRequest& request) { HandleFileByPath(request); })
        .On<TM_RUN_EXPORT_MODULE>(&RunExportModule)
        .On<TM_RUN_ACQUIRE_MODULE>(&RunAcquireModule);

}  // namespace
}  // namespace lm::photolayers

int32_t ToolDispatch() {
  const int32_t result = lm::photolayers::kMessages.Dispatch(*lm::CurrentToolParams);
  // Every message ends with the host's data word of this tool in toolData.
  if (uintptr_t* word = lm::GetToolDataByCode(lm::FourCC(LUMARO_MODULE_CODE))) lm::CurrentToolParams->toolData = *word;
  return result;
}

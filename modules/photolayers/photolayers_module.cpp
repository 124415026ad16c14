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
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

void HandleFileExport(FileRecord& record) {
  record.status = ExportPhotoshopFile(record, false);
  if (record.status == 0 && Services().action->IsRecording() != 0) RecordPhotoshopExport(record);
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: InitPhotoshopModule(); return 0;
    case TM_GET_PIPL_ENTRY:
      // Both property lists are served by the module calls; no entry is given
      // and the host's record is left as it was.
      return 0;
    case TM_MENU_COMMAND: RunPhotoshopCommand(static_cast<MenuCommandRecord*>(data)->command); return 0;
    case TM_MENU_ENABLE: {
      auto& menu = *static_cast<MenuCommandRecord*>(data);
      EnablePhotoshopCommand(menu.command, menu.item);
      return 0;
    }
    case TM_MENU_HELP: ShowPhotoshopCommandHelp(static_cast<MenuCommandRecord*>(data)->command); return 0;
    case TM_ACTION_PLAY: PlayActionMessage(*static_cast<ActionPlayRecord*>(data)); return 1;
    case TM_ACTION_PERFORM: PerformActionMessage(*static_cast<const ActionPerformRecord*>(data)); return 1;
    case TM_FILE_FORMAT_LEVEL: *static_cast<uint8_t*>(data) = 0; return 0;
    case TM_FILE_IMPORT: ImportPhotoshopFile(*static_cast<FileRecord*>(data)); return 0;
    case TM_FILE_EXPORT: HandleFileExport(*static_cast<FileRecord*>(data)); return 0;
    case TM_FILE_HAS_EXPORTABLE: *static_cast<uint8_t*>(data) = HasExportableObjects() == 0 ? 1 : 0; return 0;
    case TM_FILE_PREVIEW: ForwardFilePreview(*static_cast<FilePreviewRecord*>(data)); return 0;
    case TM_FILE_BY_PATH: HandleFileByPath(*static_cast<FileByPathRequest*>(data)); return 0;
    case TM_RUN_EXPORT_MODULE: {
      auto& request = *static_cast<WriteImageRequest*>(data);
      ModuleState& state = State();
      FlagScope noCancel(state.cancelTestEnabled, 0);
      FlagScope given(state.exportToGivenFile, 1);
      state.exportImageDoc = request.image;
      const int16_t status = ExportPhotoshopImage(request.file, request.image, request.keepContents);
      state.exportImageDoc = nullptr;
      return status;
    }
    case TM_RUN_ACQUIRE_MODULE: {
      auto& request = *static_cast<ReadImageRequest*>(data);
      FlagScope noCancel(State().cancelTestEnabled, 0);
      return AcquirePhotoshopImage(&request.image, request.file);
    }
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::photolayers

int32_t ToolDispatch() {
  const int32_t result = lm::photolayers::Dispatch();
  // Every message ends with the host's data word of this tool in toolData.
  if (uintptr_t* word = lm::GetToolDataByCode(lm::FourCC(LUMARO_MODULE_CODE))) lm::CurrentToolParams->toolData = *word;
  return result;
}

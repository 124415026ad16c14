// The module's dispatcher: initialisation, the suites' messages, the file
// import, export, preview and export by path, the object menu, and every
// other code to the EPSF object messages.
#include "epsf_commands.h"
#include "epsf_frame.h"
#include "epsf_object.h"
#include "sdk/file_messages.h"
#include "sdk/messages.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

int32_t EpsfDispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_ACTION_PLAY: HandleEpsfMessage(params.messageCode, data); return 1;
    case TM_FILE_BY_PATH: ExportByPath(data); return 0;
    case TM_INIT: InitEpsfModule(); return 0;
    case TM_QUIT: return 0;
    case TM_PUBLISH_SUITES:
      WriteEpsfDefaults();
      PublishEpsfObjectSuite();
      return 0;
    case TM_RESTORE_SUITES: ReplaceEpsfObjectSuite(); return 0;
    case TM_WITHDRAW_SUITES: WithdrawEpsfObjectSuite(); return 0;
    // Every import the host sends is carried out, whenever it comes.
    case TM_FILE_IMPORT: return HandleEpsfMessage(params.messageCode, data);
    case TM_ACTION_PERFORM: HandleEpsfMessage(params.messageCode, data); return 1;
    case TM_OBJECT_MENU: AddObjectMenuItems(*static_cast<const ObjectMenuRecord*>(data)); return 0;
    case TM_FILE_EXPORT: HandleEpsfMessage(params.messageCode, data); return 0;
    case TM_FILE_PREVIEW: return PreviewEpsFile(*static_cast<FilePreviewRecord*>(data));
    default: return EpsfObjectMessage(params.messageCode, data, params.messageData2);
  }
}

}  // namespace
}  // namespace lm::postframe

int32_t ToolDispatch() { return lm::postframe::EpsfDispatch(); }

// The module's dispatcher: initialisation, the EPSF object suite's
// messages, the file import, export, preview and export by path, the object
// menu, and every other code to the EPSF object messages.
#include "epsf_commands.h"
#include "epsf_frame.h"
#include "epsf_object.h"
#include "sdk/file_messages.h"
#include "sdk/messages.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

// The file and action messages go to the EPS engine as they came: it reads
// their records and answers a missing one itself.
int32_t ToEngine(ToolParams& params) { return HandleEpsfMessage(params.messageCode, params.messageData); }

const MessageTable kMessages =
    MessageTable{}
        .On<TM_ACTION_PLAY>([](ToolParams& p) {
          ToEngine(p);
          return 1;
        })
        .On<TM_FILE_BY_PATH>(&ExportByPath)
        .On<TM_INIT>(&InitEpsfModule)
        .On<TM_QUIT>([] {})
        .On<TM_PUBLISH_SUITES>([] {
          WriteEpsfDefaults();
          PublishEpsfObjectSuite();
        })
        .On<TM_RESTORE_SUITES>([] { ReplaceEpsfObjectSuite(); })
        .On<TM_WITHDRAW_SUITES>([] { WithdrawEpsfObjectSuite(); })
        // Every import the host sends is carried out, whenever it comes.
        .On<TM_FILE_IMPORT>(&ToEngine)
        // A step performed answers 1, data that is not a step's -1 and
        // another step 0 (not handled).
        .On<TM_ACTION_PERFORM>(&ToEngine)
        .On<TM_OBJECT_MENU>(&AddObjectMenuItems)
        .On<TM_FILE_EXPORT>([](ToolParams& p) { ToEngine(p); })
        .On<TM_FILE_PREVIEW>(&PreviewEpsFile)
        .Otherwise([](ToolParams& p) { return EpsfObjectMessage(p.messageCode, p.messageData, p.messageData2); });

}  // namespace
}  // namespace lm::postframe

int32_t ToolDispatch() { return lm::postframe::kMessages.Dispatch(*lm::CurrentToolParams); }

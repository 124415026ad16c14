// The gradient module's dispatcher: every host message it answers, handed
// to the fill drawing, the ink data, the fill questions and the suite.
#include <cstdint>

#include "edit_recording.h"
#include "fill_descriptor.h"
#include "fill_messages.h"
#include "gradient_editor.h"
#include "gradient_fill.h"
#include "gradient_suite.h"
#include "gradient_tools.h"
#include "ink_swap.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { StartGradientModule(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&QuitGradientModule)
        .On<TM_GET_PANEL_DIALOG>(&DescribeEditorPanel)
        .On<TM_DRAW_FILL>(&HandleDrawFill)
        // The ink's data and its size.
        .On<TM_SWAP_FILL_DATA>([](ToolParams& p) { return SwapGradientInkData(p.messageData, p.messageData2); })
        .On<TM_PUBLISH_SUITES>(&PublishGradientSuite)
        .On<TM_GET_FILL_OPACITY>([](ToolParams& p) { return AnswerFillOpacity(p.messageData, p.messageData2); })
        .On<TM_GET_FILL_SPOT_COLORS>(&CollectSpotColors)
        .On<TM_CONVERT_FILL_DATA>(&ConvertFillData)
        .On<TM_EXPORT_OLD_FILL_DATA>(&ExportOldFillData)
        // 0x104 is also another message (TM_LIST_OBJECT_RESOURCES): the code names no record.
        .On<TM_ENUM_FILL_COLORS, EnumFillColorsRecord>(
            [](EnumFillColorsRecord* record) { return record != nullptr ? EnumerateFillColors(*record) : 0; })
        .On<TM_QUERY_FILL_TRANSPARENCY>(&QueryFillTransparency)
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
          return PerformEditStep(record.actionId, record.data, record.size);
        })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          PlayGradientAction(record);
          return 1;
        })
        .On<TM_ACTION_RECORD_FILL, const RecordFillMessage>([](const RecordFillMessage* message) {
          if (message != nullptr) RecordGradientAction(*message);
          return 1;
        })
        .On<TM_ACTION_WRITE_FILL_PARAMS, WriteFillParamsMessage>([](WriteFillParamsMessage* message) {
          if (message != nullptr) WriteFillParams(*message);
          return 1;
        })
        .On<TM_ACTION_READ_FILL_PARAMS, ReadFillParamsMessage>([](ReadFillParamsMessage* message) {
          if (message != nullptr) ReadFillParams(*message);
          return 1;
        })
        .On<TM_RESTORE_SUITES>(&RestoreGradientSuite)
        .On<TM_WITHDRAW_SUITES>(&WithdrawGradientSuite);

}  // namespace
}  // namespace lm::gradient

int32_t ToolDispatch() { return lm::gradient::kMessages.Dispatch(*lm::CurrentToolParams); }

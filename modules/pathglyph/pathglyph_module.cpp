// The text module's dispatcher: start-up and shutdown, the Bind Text
// command, binding requests of other modules and the object messages of
// curve-text objects. Messages of the parts that are not here yet are
// answered 0.
#include <cstdint>

#include "bind_text.h"
#include "convert_text.h"
#include "curve_flow_suite.h"
#include "curve_text_dump.h"
#include "curve_text_expand.h"
#include "curve_text_handles.h"
#include "curve_text_object.h"
#include "edit_attributes.h"
#include "edit_session.h"
#include "frame_change.h"
#include "keep_in_step.h"
#include "module_state.h"
#include "object_menu.h"
#include "pair_membership.h"
#include "sdk/messages.h"
#include "sdk/object_handle_drag.h"
#include "sdk/object_transformed.h"
#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"
#include "sdk/tool_string.h"
#include "selection_transform.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "spell_check.h"
#include "stream_draw.h"
#include "style_report.h"
#include "text_exchange.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kStrToolHelp = 18001;

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { return StartCurveText(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&QuitCurveText)
        .On<TM_PUBLISH_SUITES>([] { PublishCurveFlowSuite(); })
        .On<TM_WITHDRAW_SUITES>([] { WithdrawCurveFlowSuite(); })
        .On<TM_RESTORE_SUITES>([] { RestoreCurveFlowSuite(); })
        .On<TM_OBJECT_DRAW>([](ObjectDrawRecord& record) { DrawCurveTextObject(record, false); })
        .On<TM_OBJECT_DRAW_CONTENT>([](ObjectDrawRecord& record) { DrawCurveTextObject(record, true); })
        .On<TM_OBJECT_GET_BOUNDS>(&CurveTextBounds)
        .On<TM_OBJECT_HIT_TEST>(&HitTestCurveText)
        .On<TM_OBJECT_HANDLE_AT, ObjectPointRecord>(&CurveTextHandleAt)
        .On<TM_OBJECT_CONTEXT_CLICK, ObjectContextClick>(&CurveTextContextClick)
        .On<TM_OBJECT_DRAG_HANDLE, ObjectHandleDragRecord>(&DragCurveTextHandle)
        .On<TM_OBJECT_DRAW_HANDLES>(&DrawCurveTextHandles)
        .On<TM_OBJECT_KIND_NAME>(&NameCurveTextKind)
        .On<TM_OBJECT_WRITE>(&WriteCurveTextObject)
        .On<TM_OBJECT_READ>(&ReadCurveTextObject)
        .On<TM_OBJECT_SWAP_BLOCK>(&SwapCurveTextStored)
        .On<TM_OBJECT_DRAW_FROM_STREAM>(&DrawCurveTextFromStream)
        .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) { SwapCurveTextObject(object); })
        .On<TM_DEBUG_DUMP_OBJECT>([](ObjectDumpPrinter& printer) { DumpCurveTextRecord(printer); })
        .On<TM_OBJECT_DATA_DUPLICATED>([](ObjectRef& object) { TakeCopiedReferences(object); })
        .On<TM_OBJECT_APPLY_PEN_INK>(
            [](ObjectRef object) { return ApplyAttributeToObject(TM_OBJECT_APPLY_PEN_INK, object); })
        .On<TM_OBJECT_APPLY_FILL_INK>(
            [](ObjectRef object) { return ApplyAttributeToObject(TM_OBJECT_APPLY_FILL_INK, object); })
        .On<TM_OBJECT_APPLY_STROKE>(
            [](ObjectRef object) { return ApplyAttributeToObject(TM_OBJECT_APPLY_STROKE, object); })
        .On<TM_OBJECT_PATH_FLAG_ON>([](ObjectRef& object) { SetPathFlag(object, true); })
        .On<TM_OBJECT_PATH_FLAG_OFF>([](ObjectRef& object) { SetPathFlag(object, false); })
        .On<TM_OBJECT_GET_TEXT_STYLE>(&ReportCurveTextStyle)
        .On<TM_OBJECT_MENU>([](const ObjectMenuRecord& record) { BuildCurveTextMenu(record); })
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) {
          if (record.command == kBindTextCommand) EnableBindText(record);
        })
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
          if (record.command == kBindTextCommand) RunBindText();
        })
        .On<TM_MENU_HELP>([] { Host().SetStatusText(ToolString().FromResource(kStrToolHelp).Text(), 1, 1); })
        .On<TM_ATTACHMENT_MOVE_BEGIN>(&CurveTextMoveBegins)
        .On<TM_ATTACHMENT_MOVE_STEP>(&CurveTextMoveSteps)
        .On<TM_ATTACHMENT_MOVE_END>(&CurveTextMoveEnds)
        .On<TM_ATTACHMENT_SETTLED>(&CurveTextMoveSettled)
        .On<TM_ATTACHMENT_RESHAPE_END>(&CurveTextPathChanged)
        .On<TM_ATTACHMENT_POINTS_CHANGED>(&CurveTextPathChanged)
        .On<TM_ATTACHMENT_TRANSFORMED>(&CurveTextMemberTransformed)
        .On<TM_OBJECT_COPIED, ObjectCopiedRecord>(&CurveTextCopied)
        .On<TM_ATTACHMENT_GROUPED>(&CurveTextGrouped)
        .On<TM_ATTACHMENT_DELETED>(&CurveTextMemberDeleted)
        .On<TM_ATTACHMENT_COPIED>(&CurveTextCopiesRebound)
        .On<TM_EXCHANGE_OBJECT_TEXT>(&ExchangeObjectText)
        .On<TM_BIND_TEXT_TO_PATH>([](BindTextToPathRequest& request) { BindTextToPath(request); })
        .On<TM_APPLY_TEXT_STYLE, ApplyTextStyleMessage>([](ApplyTextStyleMessage& message) {
          // The text edited in place takes the change where its edit stands,
          // any other the change throughout.
          return IsBeingEdited(message.object) ? ApplyStyleInEdit(message) : ApplyStyleToObject(message);
        })
        .On<TM_OBJECT_TRANSFORMED>([](ObjectRef& object) { return CurveTextTransformed(object); })
        .On<TM_OBJECT_EXPAND>(&ExpandCurveText)
        .On<TM_OBJECT_CAN_CONVERT>(&CanConvertCurveText)
        .On<TM_OBJECT_CONVERT>(&ConvertCurveText)
        .On<TM_OBJECT_FRAME_WILL_CHANGE>(&CurveTextFrameWillChange)
        .On<TM_OBJECT_SET_FRAME>(&CurveTextFrameChanged);

}  // namespace
}  // namespace lm::pathglyph

int32_t ToolDispatch() {
  const int32_t result = lm::pathglyph::kMessages.Dispatch(*lm::CurrentToolParams);
  return int32_t(int16_t(result));
}

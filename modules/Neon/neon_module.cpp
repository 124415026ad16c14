// The neon module's dispatcher: every host message it answers, handed to
// the record, the drawing, the recorded steps and the palette.
#include <cstdint>

#include "neon_draw.h"
#include "neon_messages.h"
#include "neon_palette.h"
#include "neon_params.h"
#include "neon_state.h"
#include "neon_style.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/stroke_effect_messages.h"
#include "sdk/text_tool_messages.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

int32_t Start() {
  NeonState& state = CurrentNeonState();
  const bool first = !state.started;
  NeonInit();
  state.toolId = CurrentToolParams->toolId;
  if (first) {
    state.styleHandle = RegisterNeonStyle();
    AddNeonMenuItem();
  }
  return 0;
}

void Quit() {
  CloseNeonPalette();
  NeonQuit();
  CurrentToolParams->toolData = 0;
}

int32_t Draw(uint32_t code, const StrokeEffectRecord& record) {
  return DrawNeonStroke(record, code == TM_STROKE_EFFECT_DRAW_ALT);
}

// The record whose pointer is the message's first word.
int32_t Record(void* const* record) {
  if (record != nullptr) RecordNeonAction(*record);
  return 1;
}

// A missing record still answers 1.
template <typename T, void (*Handler)(T&)>
int32_t Answer1(T* record) {
  if (record != nullptr) Handler(*record);
  return 1;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_QUIT>(&Quit)
        .On<TM_GET_PANEL_DIALOG>([](PanelDialogRecord& record) { DescribeNeonPanel(record); })
        .On<TM_STROKE_EFFECT_DRAW>(&Draw)
        .On<TM_STROKE_EFFECT_DRAW_ALT>(&Draw)
        .On<TM_SWAP_EFFECT_DATA>(&SwapEffectData)
        .On<TM_EFFECT_RECORD_UPGRADE>([](FillDataConversionRecord& r) { UpgradeNeonRecord(r); })
        .On<TM_EFFECT_RECORD_DOWNGRADE>([](FillDataConversionRecord& r) { DowngradeNeonRecord(r); })
        .On<TM_EFFECT_TRANSPARENCY_QUERY>(
            [](ToolParams& p) { return AnswerTransparency(p.messageData, uint32_t(p.messageData2)); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) { return PlayNeonAction(record); })
        .On<TM_ACTION_RECORD, void* const>(&Record)
        .On<TM_ACTION_WRITE_PARAMS, NeonWriteParams>(&Answer1<NeonWriteParams, &WriteNeonParams>)
        .On<TM_ACTION_READ_PARAMS, NeonReadParams>(&Answer1<NeonReadParams, &ReadNeonParams>)
        .On<TM_EFFECT_RECORD_QUERY, EffectRecordQuery>(&Answer1<EffectRecordQuery, &AnswerEffectQuery>)
        .On<TM_EFFECT_RECORD_DUPLICATE, EffectRecordDuplicate>(&Answer1<EffectRecordDuplicate, &DuplicateNeonRecord>)
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
          if (record.command == kManagerCommand) OpenNeonPalette();
        })
        .On<TM_SELECTION_CHANGED>(&LoadSelectedNeonStroke);

}  // namespace
}  // namespace lm::neon

int32_t ToolDispatch() { return lm::neon::kMessages.Dispatch(*lm::CurrentToolParams); }

// A test-only owner of effect strokes ('ltub'): it answers the width query
// of its strokes with 6.0 and 8.0.
#include "sdk/module_resources.h"
#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  if (params.messageCode != lm::TM_EFFECT_RECORD_QUERY) return 0;
  auto& query = *static_cast<lm::EffectRecordQuery*>(params.messageData);
  query.widths[0] = lm::IntToFixed(6);
  query.widths[1] = lm::IntToFixed(8);
  return 1;
}

LM_MODULE_RESOURCES({
    .name = "effectprobe",
    .toolList = lm::ModuleTool(lm::FourCC("ltub")),
    .strings = {},
    .blobs = {},
});

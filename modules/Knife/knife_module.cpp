// The knife module's dispatcher: start-up registers the tool; the host's
// request cuts the selection along an object's outline.
#include <cstdint>

#include "knife_tool.h"
#include "knife_walk.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

const MessageTable kMessages =
    MessageTable{}.On<TM_INIT>(&KnifeInit).On<TM_KNIFE_CUT_ALONG>([](KnifeCutAlongRecord& request) {
      request.status = CutAlongObject(request.object);
    });

}  // namespace
}  // namespace lm::knife

int32_t ToolDispatch() { return lm::knife::kMessages.Dispatch(*lm::CurrentToolParams); }

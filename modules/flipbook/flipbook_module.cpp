// The module's dispatcher: the palette tool at start-up, the
// animated GIF object's messages, and nothing for everything else.
#include "flipbook_ids.h"
#include "gif_object.h"
#include "gif_placing.h"
#include "sdk/messages.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// Frame changes and message 199 need nothing of the module.
constexpr uint32_t kSetFrame = 3, kMessage199 = 199;

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([](ToolParams& p) {
          RegisterGifTool(p.toolId);
          return 0;
        })
        .On<TM_QUIT>([] {})
        .On<kSetFrame, void>([] { return 1; })
        .On<kMessage199, void>([] { return 1; })
        .Otherwise([](ToolParams& p) { return GifObjectMessage(p.messageCode, p.messageData, p.messageData2); });

}  // namespace
}  // namespace lm::flipbook

int32_t ToolDispatch() { return lm::flipbook::kMessages.Dispatch(*lm::CurrentToolParams); }

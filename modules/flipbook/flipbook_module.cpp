// The module's dispatcher: the palette tool and the import type at start-up,
// GIF import, the animated GIF object's messages, and nothing for the rest.
#include <string>
#include "flipbook_ids.h"
#include "gif_import.h"
#include "gif_object.h"
#include "gif_placing.h"
#include "object_drawing.h"

#include "sdk/messages.h"
#include "sdk/procs/files_types.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// "GIF Animated (*.GIF)": not the extension's first importer, which the
// raster module is; chosen by name (lumaro convert --importer flipbook).
void RegisterImportType() {
  const std::string text = std::string(ToolString().FromResource(kStringTypeName).Text()) + " (*.GIF)";
  const FileTypeRecord record = MakeFileTypeRecord({
      .owner = kAnimatedGifOwner,
      .pattern = "*.gif",
      .formatId = 1,
      .name = text,
      .count = 3,
  });
  Host().RegisterImportFileType(&record);
}

// Frame changes and message 199 need nothing of the module.
constexpr uint32_t kSetFrame = 3, kMessage199 = 199;

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([](ToolParams& p) {
          if (RegisterGifTool(p.toolId)) RegisterImportType();
          return 0;
        })
        .On<TM_QUIT>([] { ForgetContinuedFrames(kNoObject); })
        .On<TM_FILE_IMPORT>(&ImportGif)
        .On<kSetFrame, void>([] { return 1; })
        .On<kMessage199, void>([] { return 1; })
        .Otherwise([](ToolParams& p) { return GifObjectMessage(p.messageCode, p.messageData, p.messageData2); });

}  // namespace
}  // namespace lm::flipbook

int32_t ToolDispatch() { return lm::flipbook::kMessages.Dispatch(*lm::CurrentToolParams); }

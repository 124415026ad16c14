// A module of the grid objects' owner code: while it is loaded, the host has
// that object type. It answers nothing.
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

namespace {

// The last message heard, kept so that the shell's entry is linked in.
volatile uint32_t gLastMessage = 0;

}  // namespace

int32_t ToolDispatch() {
  gLastMessage = lm::CurrentToolParams->messageCode;
  return 0;
}

LM_MODULE_RESOURCES({
    .name = "gridprobe",
    .toolList = lm::ModuleTool(lm::FourCC("GrdM")),
    .strings = {},
    .blobs = {},
});

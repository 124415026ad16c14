#include "shell/item_help.h"

#include <cstring>

#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm {
namespace {

constexpr uint32_t kHelpBlockFlags = 66;
constexpr size_t kShortHelp = 100;
constexpr int16_t kWideHelpWindow = 300;

}  // namespace

int32_t AnswerItemHelp(DialogItemHelpRecord& record, int32_t stringId) {
  ToolString text;
  text.FromResource(stringId);
  const size_t length = std::strlen(text.Text());
  if (length <= 1) return kResultOk;
  MemBlock block = Host().AllocMemBlock(uint32_t(length + 1), kHelpBlockFlags);
  if (block == nullptr) return kResultOutOfMemory;
  std::memcpy(block, text.Text(), length + 1);
  record.text = block;
  record.size = int16_t(length + 1);
  record.width = length <= kShortHelp ? -1 : kWideHelpWindow;
  record.given = 1;
  return kResultOk;
}

}  // namespace lm

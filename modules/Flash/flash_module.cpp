// The Flash export module: its filter on the export framework.
#include <new>

#include "exportkit/filter.h"
#include "exportkit/message_text.h"
#include "flash_filter.h"
#include "flash_messages.h"
#include "shell/module_globals.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() {
  size_t count = 0;
  const lm::exportkit::MessageRecord* messages = lm::flash::FlashMessages(&count);
  lm::exportkit::SetModuleMessages(messages, count);
  return new (std::nothrow) lm::flash::FlashFilter;
}

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }

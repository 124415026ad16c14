// The SVG export module: one filter object answers the host's file messages.
#include "exportkit/filter.h"
#include "exportkit/message_text.h"
#include "shell/module_globals.h"
#include "svg_filter.h"
#include "svg_options_dialog.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() {
  // The dialog's texts join the framework's own before any message needs them.
  size_t count = 0;
  const lm::exportkit::MessageRecord* messages = lm::vectorweb::SvgOptionsMessages(&count);
  lm::exportkit::SetModuleMessages(messages, count);
  return new lm::vectorweb::CSvgFilt;
}

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }

// The PDF export module: one filter object answers the host's file messages.
#include "exportkit/filter.h"
#include "exportkit/message_text.h"
#include "pdf_filter.h"
#include "pdf_options_dialog.h"
#include "shell/module_globals.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() {
  // The dialog's texts join the framework's own before any message needs them.
  size_t count = 0;
  const lm::exportkit::MessageRecord* messages = lm::docpress::PdfOptionsMessages(&count);
  lm::exportkit::SetModuleMessages(messages, count);
  return lm::docpress::NewPdfFilter();
}

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }

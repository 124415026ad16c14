// The HTML export module: one filter object answers the host's file messages.
#include "exportkit/filter.h"
#include "exportkit/message_text.h"
#include "html_filter.h"
#include "html_options_dialog.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

namespace {
constexpr lm::StringResource kStrings[] = {{1, "HTML Export Filter"}, {100, "HTML Export Filter"}};
const lm::BlobResource kBlobs[] = {lm::DialogBlob(webpage::HtmlOptionsDialogTemplate())};
}  // namespace

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() {
  // The dialog's texts join the framework's own before any message needs them.
  size_t count = 0;
  const lm::exportkit::MessageRecord* messages = webpage::HtmlOptionsMessages(&count);
  lm::exportkit::SetModuleMessages(messages, count);
  return new webpage::CHtmFilt;
}

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }

LM_MODULE_RESOURCES({
    .name = "webpage",
    .toolList = {webpage::kHtmlCode, {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});

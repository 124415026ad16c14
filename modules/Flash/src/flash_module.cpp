// The Flash export module: its filter on the export framework.
#include "exportkit/filter.h"
#include "flash_filter.h"
#include "flash_options_dialog.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return new (std::nothrow) flash::FlashFilter; }

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }

namespace {
const lm::BlobResource kBlobs[] = {lm::DialogBlob(flash::OptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = "Flash",
    .toolList = {lm::FourCC("FLSH"), {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});

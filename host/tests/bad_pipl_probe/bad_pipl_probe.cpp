// A test-only module whose second property list claims more bytes than it
// holds: the host must refuse both of its lists and offer no entry.
#include <vector>

#include "sdk/filter_records.h"
#include "sdk/pipl.h"
#include "shell/module_globals.h"

namespace {

constexpr uint32_t kCode = lm::FourCC("BPPL");

const std::vector<uint8_t> kGood = lm::PiplWriter().Kind(lm::kPiplKindFilter).Name("Fine").Take();
const std::vector<uint8_t> kBad = [] {
  std::vector<uint8_t> bytes = lm::PiplWriter().Kind(lm::kPiplKindFilter).Name("Broken").Take();
  lm::StoreLE32(bytes.data() + 10 + 16 + 4 + 12, 200);  // the name's length
  return bytes;
}();
const lm::BlobResource kBlobs[] = {
    {lm::kPiplResourceType, 16000, kGood.data(), kGood.size()},
    {lm::kPiplResourceType, 16001, kBad.data(), kBad.size()},
};

void Entry(int16_t, lm::FilterRecord*, intptr_t*, int16_t* result) { *result = 0; }

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT:
      lm::ModuleHostProcs->RegisterPluginEntry(params.toolId, 16000, 16000, 1, 0);
      lm::ModuleHostProcs->RegisterPluginEntry(params.toolId, 16001, 16001, 1, 0);
      return 0;
    case lm::TM_GET_PIPL_ENTRY: static_cast<lm::PiplEntryRequest*>(params.messageData)->entry = &Entry; return 0;
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "badpiplprobe",
    .toolList = lm::ModuleTool(kCode),
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});

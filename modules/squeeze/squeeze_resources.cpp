// The module's resources: its tool-list entry and the property list that
// declares the compression suite.
#include <cstring>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"
#include "sdk/suites/compression.h"

namespace {

// The declaration of the compression suite: 150 bytes, vendor 'ADBE'.
std::vector<uint8_t> SuitePipl() {
  const uint32_t vendor = lm::FourCC("ADBE");
  uint8_t suite[40] = {};
  lm::StoreLE32(suite, 1);
  lm::StoreLE32(suite + 4, 32);
  std::memcpy(suite + 8, lm::kCompressionSuiteName, std::strlen(lm::kCompressionSuiteName));
  lm::StoreLE32(suite + 40 - 4, uint32_t(lm::kCompressionSuiteVersion));
  constexpr char kEntry[] = "LMCompressionSuitePlugin";
  uint8_t entry[28] = {};
  std::memcpy(entry, kEntry, sizeof kEntry - 1);
  return lm::PiplWriter()
      .Word(vendor, lm::FourCC("kind"), lm::FourCC("SPEA"))
      .Word(vendor, lm::FourCC("ivrs"), 2)
      .Raw(vendor, lm::FourCC("wx86"), entry, sizeof entry)
      .Raw(vendor, lm::FourCC("expt"), suite, sizeof suite)
      .Take();
}
const std::vector<uint8_t> gSuitePipl = SuitePipl();

const lm::BlobResource kBlobs[] = {
    {lm::kPiplResourceType, 16000, gSuitePipl.data(), gSuitePipl.size()},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .blobs = lm::ResourceList(kBlobs),
});

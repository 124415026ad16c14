#include "html_slices.h"

#include <algorithm>
#include <cstring>

#include "exportkit/host_access.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"
#include "sdk/slice_records.h"

namespace lm::webpage {
namespace {

lm::Fixed WholePoint(int32_t v) {
  const int64_t shown = std::max<int64_t>(v, 0) + 0x8000;
  return lm::Fixed((shown >> 16) << 16);
}

}  // namespace

std::vector<lm::FixedRect> PageSlices(int32_t pageIndex) {
  std::vector<lm::FixedRect> slices;
  const int16_t slicer = Host().FindToolByCode(FourCC("IMSL"));
  if (slicer < 0) return slices;
  SlicePartsArgs args{Services().page->GetPageByIndex(pageIndex), 1};
  SliceListReply reply{};
  SliceRequestRecord request{kSliceRequestParts, &args, &reply, 0, 0};
  const int32_t sent = Host().SendToolMessage(slicer, 0, TM_SLICE_REQUEST, &request);
  if (sent == 0 && request.found != 0 && request.failed == 0 && reply.block != nullptr) {
    for (uint32_t i = 0; i < reply.count; ++i) {
      SlicePartItem item{};
      std::memcpy(&item, static_cast<const uint8_t*>(reply.block) + size_t(i) * sizeof item, sizeof item);
      slices.push_back({WholePoint(item.top), WholePoint(item.left), WholePoint(item.bottom), WholePoint(item.right)});
    }
  }
  // The block is ours whatever the answer.
  if (reply.block != nullptr) Host().FreeMemBlock(reply.block);
  return slices;
}

}  // namespace lm::webpage

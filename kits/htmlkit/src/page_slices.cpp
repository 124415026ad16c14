#include "htmlkit/page_slices.h"

#include <algorithm>
#include <cstring>

#include "exportkit/host_access.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"
#include "sdk/slice_records.h"

namespace lm::htmlkit {
namespace {

lm::Fixed WholePoint(int32_t v) {
  const int64_t shown = std::max<int64_t>(v, 0) + 0x8000;
  return lm::Fixed((shown >> 16) << 16);
}

}  // namespace

std::vector<PageSlice> PageSlices(lm::PageRef page) {
  std::vector<PageSlice> slices;
  const int16_t slicer = Host().FindToolByCode(FourCC("IMSL"));
  if (slicer < 0) return slices;
  SlicePartsArgs args{page, 1};
  SliceListReply reply{};
  SliceRequestRecord request{kSliceRequestParts, &args, &reply, 0, 0};
  const int32_t sent = Host().SendToolMessage(slicer, 0, TM_SLICE_REQUEST, &request);
  if (sent == 0 && request.found != 0 && request.failed == 0 && reply.block != nullptr) {
    for (uint32_t i = 0; i < reply.count; ++i) {
      SlicePartItem item{};
      std::memcpy(&item, static_cast<const uint8_t*>(reply.block) + size_t(i) * sizeof item, sizeof item);
      slices.push_back({{WholePoint(item.top), WholePoint(item.left), WholePoint(item.bottom), WholePoint(item.right)},
                        item.slice,
                        item.part});
    }
  }
  // The block is ours whatever the answer.
  if (reply.block != nullptr) Host().FreeMemBlock(reply.block);
  return slices;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

bool AskSlicePicture(const PageSlice& slice, const std::vector<uint8_t>& rgb, int32_t width, int32_t height,
                     SlicePicture* out) {
  const int16_t slicer = Host().FindToolByCode(FourCC("IMSL"));
  if (slicer < 0 || out == nullptr || size_t(width) * size_t(height) * 3 != rgb.size()) return false;
  // The slicer only reads the pixels.
  const PlanarImageRecord image = InterleavedRgbImage(const_cast<uint8_t*>(rgb.data()), width, height);
  SlicePartInfoArgs args{slice.slice, slice.part, &image};
  SlicePartInfo info{};
  info.options = &out->options;
  SliceRequestRecord request{kSliceRequestPartInfo, &args, &info, 0, 0};
  if (Host().SendToolMessage(slicer, 0, TM_SLICE_REQUEST, &request) != 0 || request.found == 0 || request.failed != 0)
    return false;
  // The slicer's texts are fixed fields; a field without its end is cut.
  const auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
  out->name = text(info.imageName, sizeof info.imageName);
  out->alt = text(info.altText, sizeof info.altText);
  out->title = text(info.imageTitle, sizeof info.imageTitle);
  return true;
}

}  // namespace lm::htmlkit

#include "slice_requests.h"

#include <cstring>
#include <vector>

#include "sdk/sdk.h"
#include "sdk/suites/image_io.h"
#include "shell/module_globals.h"
#include "slice_image_options.h"
#include "slice_layer.h"
#include "slice_names.h"
#include "slice_objects.h"
#include "slice_record.h"

namespace lm::webcutter {
namespace {

SlicePartItem ItemOf(ObjectRef slice, uint32_t part, const FixedRect& rect) {
  return SlicePartItem{slice, part, rect.top, rect.left, rect.bottom, rect.right};
}

void AddVisibleParts(PageRef page, bool requireVisible, ObjectRef slice, std::vector<SlicePartItem>& items) {
  FixedRect rect{};
  MemBlock pieces = nullptr;
  const int32_t count = GetVisibleSliceParts(page, slice, &rect, &pieces, requireVisible, nullptr);
  if (count == 1) items.push_back(ItemOf(slice, 0, rect));
  for (int32_t i = 0; pieces != nullptr && i < count; ++i) {
    int32_t v[4];
    std::memcpy(v, static_cast<const uint8_t*>(pieces) + 16 * size_t(i), 16);
    items.push_back(ItemOf(slice, uint32_t(i + 1), FixedRect{v[0], v[1], v[2], v[3]}));
  }
  if (pieces != nullptr) Host().FreeMemBlock(pieces);
}

void AnswerParts(SliceRequestRecord& record) {
  auto* reply = static_cast<SliceListReply*>(record.reply);
  if (reply == nullptr || record.arguments == nullptr) {
    record.failed = uint32_t(-1);
    return;
  }
  *reply = SliceListReply{};
  const auto& args = *static_cast<const SlicePartsArgs*>(record.arguments);
  const bool requireVisible = args.requireVisible != 0;
  MemBlock slices = ListSlices(args.page, requireVisible, 0);
  std::vector<SlicePartItem> items;
  for (uint32_t i = 0; i < SliceCount(slices); ++i) {
    AddVisibleParts(args.page, requireVisible, SliceAt(slices, i), items);
  }
  MemBlock block = nullptr;
  const size_t bytes = items.size() * sizeof(SlicePartItem);
  if (items.empty()) {
    // A page without visible slices answers none.
  } else if (Host().NewMemBlock(&block, uint32_t(bytes)) != 0 || block == nullptr) {
    // Without the reply the sender must not read "no slices" and export the
    // page without them: the listing failed.
    record.failed = uint32_t(-1);
  } else {
    std::memcpy(block, items.data(), bytes);
    *reply = SliceListReply{uint32_t(items.size()), block};
  }
  if (slices != nullptr) Host().FreeMemBlock(slices);
}

void CopyText(char* to, size_t size, const uint8_t* from) {
  const size_t length = strnlen(reinterpret_cast<const char*>(from), size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

void AnswerPartInfo(SliceRequestRecord& record) {
  const auto* args = static_cast<const SlicePartInfoArgs*>(record.arguments);
  auto* reply = static_cast<SlicePartInfo*>(record.reply);
  const SliceRecord* slice = args != nullptr ? GetSliceRecord(args->slice, true) : nullptr;
  if (slice == nullptr || reply == nullptr) {
    record.failed = uint32_t(-1);
    return;
  }
  if (reply->options != nullptr) ResolveSliceImageOptions(nullptr, slice, args->image, *reply->options, nullptr);
  SliceName(*slice, int32_t(args->part), reply->imageName, sizeof reply->imageName);
  CopyText(reply->altText, sizeof reply->altText, slice->bytes + kFieldAltText);
  CopyText(reply->imageTitle, sizeof reply->imageTitle, slice->bytes + kFieldImageTitle);
}

bool SlicerToolIsCurrent() {
  PaletteTool* tool = Host().GetCurrentPaletteTool();
  const PaletteToolData* data = tool != nullptr ? Host().GetPaletteToolData(tool) : nullptr;
  return data != nullptr && data->ownerTool == ModuleToolId;
}

void AnswerSelection(SliceRequestRecord& record) {
  auto* reply = static_cast<SliceListReply*>(record.reply);
  if (reply == nullptr) return;
  *reply = SliceListReply{};
  if (!SlicerToolIsCurrent()) return;
  MemBlock selected = CollectSelectedSlices();
  const uint32_t count = SliceCount(selected);
  if (count == 0) return;
  // The references move to the start of the block, over its count.
  auto* bytes = static_cast<uint8_t*>(selected);
  std::memmove(bytes, bytes + 4, size_t(count) * 4);
  *reply = SliceListReply{count, selected};
}

}  // namespace

int32_t AnswerSliceRequest(SliceRequestRecord& record) {
  record.found = 0;
  record.failed = 0;
  switch (record.request) {
    case kSliceRequestParts:
      record.found = 1;
      AnswerParts(record);
      break;
    case kSliceRequestPartInfo:
      record.found = 1;
      AnswerPartInfo(record);
      break;
    case kSliceRequestSelection:
      record.found = 1;
      AnswerSelection(record);
      break;
    default: break;
  }
  return 0;
}

}  // namespace lm::webcutter

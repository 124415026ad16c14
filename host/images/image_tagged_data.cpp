// Tagged data of images and FindImageData.
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/image_tagged_data.h"
#include "host/images.h"

namespace lm::host {
namespace {

TaggedDataList* Find(const TaggedDataList* list) { return list ? CurrentImages().FindTaggedList(list) : nullptr; }

TaggedDataList* HostNewTaggedDataList() { return CurrentImages().NewTaggedList(); }

void HostDisposeTaggedDataList(TaggedDataList* list) {
  if (Find(list)) CurrentImages().DisposeTaggedList(list);
}

uint8_t HostHasTaggedData(const TaggedDataList* list, uint32_t owner, uint32_t kind, int32_t index) {
  const TaggedDataList* found = Find(list);
  return found && found->Find(owner, kind, index) ? 1 : 0;
}

uint32_t HostGetTaggedDataSize(const TaggedDataList* list, uint32_t owner, uint32_t kind, int32_t index) {
  const TaggedDataList* found = Find(list);
  const TaggedDataList::Entry* entry = found ? found->Find(owner, kind, index) : nullptr;
  return entry ? uint32_t(entry->data.size()) : 0;
}

int16_t HostGetTaggedData(const TaggedDataList* list, uint32_t owner, uint32_t kind, int32_t index, void* out) {
  const TaggedDataList* found = Find(list);
  const TaggedDataList::Entry* entry = found ? found->Find(owner, kind, index) : nullptr;
  if (!entry || !out) return int16_t(kImageNotFound);
  if (!entry->data.empty()) std::memcpy(out, entry->data.data(), entry->data.size());
  return 0;
}

int16_t HostSetTaggedData(TaggedDataList* list, uint32_t owner, uint32_t kind, int32_t index, const void* data,
                          uint32_t size) {
  TaggedDataList* found = Find(list);
  if (!found || (!data && size > 0)) return int16_t(kImageBadArgument);
  try {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + size);
    for (TaggedDataList::Entry& e : found->entries)
      if (e.owner == owner && e.kind == kind && e.index == index) {
        e.data = std::move(copy);
        return 0;
      }
    found->entries.push_back({owner, kind, index, std::move(copy)});
  } catch (const std::bad_alloc&) {
    return int16_t(kResultOutOfMemory);
  }
  return 0;
}

int16_t HostRemoveTaggedData(TaggedDataList* list, uint32_t owner, uint32_t kind, int32_t index) {
  TaggedDataList* found = Find(list);
  if (!found) return int16_t(kImageNotFound);
  for (auto it = found->entries.begin(); it != found->entries.end(); ++it)
    if (it->owner == owner && it->kind == kind && it->index == index) {
      found->entries.erase(it);
      return 0;
    }
  return int16_t(kImageNotFound);
}

uint8_t HostFindImageData(const ImageDoc* image, uint32_t owner, uint32_t kind, int32_t index) {
  const Images::Document* document = image ? CurrentImages().FindImage(image) : nullptr;
  return document ? HostHasTaggedData(document->record.taggedData, owner, kind, index) : 0;
}

}  // namespace

void InstallTaggedDataProcs(HostProcs& procs) {
  procs.NewTaggedDataList = HostNewTaggedDataList;
  procs.DisposeTaggedDataList = HostDisposeTaggedDataList;
  procs.HasTaggedData = HostHasTaggedData;
  procs.GetTaggedDataSize = HostGetTaggedDataSize;
  procs.GetTaggedData = HostGetTaggedData;
  procs.SetTaggedData = HostSetTaggedData;
  procs.RemoveTaggedData = HostRemoveTaggedData;
  procs.FindImageData = HostFindImageData;
}

}  // namespace lm::host

#include "platform/resources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sdk/module_resources.h"

namespace platform {

HRSRC FindResourceA(HINSTANCE instance, uint32_t id, const char* type) {
  if (instance == nullptr || type == nullptr) return nullptr;
  for (const lm::BlobResource& blob : instance->blobs) {
    if (blob.id == id && blob.type != nullptr && std::strcmp(blob.type, type) == 0) return &blob;
  }
  return nullptr;
}

uint32_t SizeofResource(HINSTANCE, HRSRC resource) { return resource ? uint32_t(resource->size) : 0; }

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  return resource ? const_cast<void*>(static_cast<const void*>(resource->data)) : nullptr;
}

const void* LockResource(HGLOBAL loaded) { return loaded; }

int FreeResource(HGLOBAL) { return 0; }

BOOL EnumResourceNamesA(HINSTANCE instance, const char* type, ENUMRESNAMEPROCA proc, LONG_PTR param) {
  if (instance == nullptr || type == nullptr || proc == nullptr) return FALSE;
  std::vector<uint32_t> ids;
  for (const lm::BlobResource& blob : instance->blobs) {
    if (blob.type != nullptr && std::strcmp(blob.type, type) == 0) ids.push_back(blob.id);
  }
  std::sort(ids.begin(), ids.end());
  for (uint32_t id : ids) {
    if (proc(instance, type, id, param) == 0) return FALSE;
  }
  return ids.empty() ? FALSE : TRUE;
}

}  // namespace platform

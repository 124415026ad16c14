// The private heap of the library and the identifier counter.
#include "storage/object.h"

#include "platform/memory.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {
int32_t identifierCounter = 0;
}  // namespace

void* CObject::hHeap = nullptr;
int32_t CObject::numAllocsInHeap = 0;

CObject::CObject() : identifier_(++identifierCounter) {}

void CObject::Dispose() { delete this; }

int16_t CObject::Copy(CObject*) { return 1; }

int32_t CObject::SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) {
  baseClassMemId_ = baseClassMemId;
  memId_ = memId;
  return baseClassMemId;
}

int32_t CObject::GetCIdentifier() { return identifier_; }

void CObject::SetCIdentifier(int32_t identifier) { identifier_ = identifier; }

void* CObject::operator new(size_t size) noexcept {
  if (hHeap == nullptr) {
    hHeap = platform::HeapCreate(platform::HEAP_NO_SERIALIZE, 0, 0);
    if (hHeap == nullptr) return nullptr;
  }
  void* block = Host().AllocOnHeap(hHeap, 0, uint32_t(size));
  if (block != nullptr) ++numAllocsInHeap;
  return block;
}

void CObject::operator delete(void* block) noexcept {
  if (hHeap == nullptr || block == nullptr) return;
  if (Host().FreeOnHeap(hHeap, 0, block) != 0) --numAllocsInHeap;
  if (numAllocsInHeap == 0 && platform::HeapDestroy(hHeap)) hHeap = nullptr;
}

}  // namespace lm::legacydoc

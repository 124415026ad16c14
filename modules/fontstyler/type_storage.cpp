// The type module's preference blocks and the shared ruler block's end.
#include "type_storage.h"

#include <cstring>

#include "fontstyler_ids.h"
#include "shell/module_globals.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

// The block of `id`, made when missing and grown to `size`; 0 when it cannot be had.
PrefBlock SizedBlock(int32_t id, int32_t size) {
  HostProcs& host = Host();
  PrefBlock block = host.FindPrefBlock(kTypeOwner, id, kAnyPrefBlockSize);
  const bool made = block == 0;
  if (made) block = host.NewPrefBlock(kTypeOwner, id);
  if (block == 0) return 0;
  if ((made || host.GetPrefBlockSize(block) != size) && host.SetPrefBlockSize(block, size) == 0) {
    if (made) host.DeletePrefBlock(block);
    return 0;
  }
  return block;
}

}  // namespace

uint8_t* GetDefaultTypeAttributes() {
  const PrefBlock block = Host().FindPrefBlock(kTypeOwner, kPrefDefaults, int32_t(kTypeAttributesSize));
  return block == 0 ? nullptr : static_cast<uint8_t*>(Host().GetPrefBlockData(block));
}

bool SetDefaultTypeAttributes(const TypeAttributes& record) {
  const PrefBlock block = SizedBlock(kPrefDefaults, int32_t(kTypeAttributesSize));
  if (block == 0) return false;
  const auto bytes = EncodeTypeAttributes(record);
  void* data = Host().LockPrefBlock(block);
  if (data == nullptr) return false;
  std::memcpy(data, bytes.data(), bytes.size());
  Host().UnlockPrefBlock(block);
  return true;
}

TypeDialogState MakeTypeDialogState(bool open, int16_t top, int16_t left) {
  TypeDialogState state{};
  state[0] = open ? 1 : 0;
  std::memcpy(state.data() + 2, &top, sizeof top);
  std::memcpy(state.data() + 4, &left, sizeof left);
  return state;
}

TypeDialogState GetTypeDialogState() {
  const PrefBlock block = Host().FindPrefBlock(kTypeOwner, kPrefDialogState, kAnyPrefBlockSize);
  TypeDialogState state = MakeTypeDialogState(false, 100, 100);
  if (block == 0) return state;
  const int32_t size = Host().GetPrefBlockSize(block);
  if (const void* data = Host().GetPrefBlockData(block); data != nullptr && size > 0) {
    std::memcpy(state.data(), data, std::min(size_t(size), state.size()));
  }
  return state;
}

bool SetTypeDialogState(const TypeDialogState& state) {
  const PrefBlock block = SizedBlock(kPrefDialogState, int32_t(state.size()));
  if (block == 0) return false;
  void* data = Host().LockPrefBlock(block);
  if (data == nullptr) return false;
  std::memcpy(data, state.data(), state.size());
  Host().UnlockPrefBlock(block);
  return true;
}

int32_t TypeDocumentListener(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_DOCUMENT_CLOSING) return 0;
  const TypeToolData* tool = Module().data;
  if (tool == nullptr || tool->tabBlockSlot == 0) return 1;
  if (void* block = Host().GetSharedSlotValue(tool->tabBlockSlot)) {
    Host().SetSharedSlotValue(tool->tabBlockSlot, nullptr);
    Host().FreeMemBlock(MemBlock(block));
  }
  return 1;
}

}  // namespace lm::fontstyler

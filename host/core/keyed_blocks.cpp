// Keyed blocks: the preference and document block operations, shared slots and
// saved window states.
//
// A window state is kept as a 48-byte block of the window-state store,
// little-endian, field by field: u16 version, u16 0, i32, i32, i32 left,
// i32 top, u8 open, u8 activate, i16 width, i16 height, u16 0, i32 user word,
// four i32 user extras. Window states have a store of their own because tools
// use the same key for a preference block and a window placement.
#include "host/keyed_blocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/host.h"

namespace lm::host {
namespace {

constexpr size_t kStoredWindowState = 48;

KeyedBlocks& Blocks() { return CurrentHost().keyedBlocks(); }
BlockStore& Prefs() { return Blocks().prefs(); }
BlockStore& Docs() { return Blocks().activeDocument().blocks(); }

std::vector<uint8_t> StoreWindowState(const WindowState& s) {
  ByteWriter out;
  out.U16(s.version).U16(s.reserved0).I32(s.reserved1).I32(s.reserved2).I32(s.left).I32(s.top);
  out.U8(s.open).U8(s.activate).I16(s.width).I16(s.height).U16(s.reserved3).I32(s.userWord);
  for (int32_t word : s.userExtra) out.I32(word);
  return out.Take();
}

WindowState LoadWindowState(const std::vector<uint8_t>& bytes) {
  ByteReader in(bytes);
  WindowState s{};
  s.version = in.U16();
  s.reserved0 = in.U16();
  s.reserved1 = in.I32();
  s.reserved2 = in.I32();
  s.left = in.I32();
  s.top = in.I32();
  s.open = in.U8();
  s.activate = in.U8();
  s.width = in.I16();
  s.height = in.I16();
  s.reserved3 = in.U16();
  s.userWord = in.I32();
  for (int32_t& word : s.userExtra) word = in.I32();
  return s;
}

// Preference blocks.
PrefBlock FindPrefBlock(uint32_t code, int32_t id, int32_t size) { return Prefs().Find(code, id, size); }
PrefBlock NewPrefBlock(uint32_t code, int32_t id) { return Prefs().Create(code, id); }
uint8_t SetPrefBlockSize(PrefBlock block, int32_t size) { return Prefs().Resize(block, size) ? 1 : 0; }
int32_t GetPrefBlockSize(PrefBlock block) {
  const KeyedBlock* b = Prefs().Get(block);
  return b ? int32_t(b->bytes.size()) : 0;
}
void* GetPrefBlockData(PrefBlock block) { return Prefs().Data(block); }
void* LockPrefBlock(PrefBlock block) { return Prefs().Lock(block); }
void UnlockPrefBlock(PrefBlock block) { Prefs().Unlock(block); }
void DeletePrefBlock(PrefBlock block) { Prefs().Delete(block); }

// Document blocks of the active document.
DocBlock FindDocBlock(uint32_t code, int32_t id) { return Docs().Find(code, id); }
DocBlock NewDocBlock(uint32_t code, int32_t id) { return Docs().Create(code, id); }
uint8_t SetDocBlockSize(DocBlock block, int32_t size) { return Docs().Resize(block, size) ? 1 : 0; }
int32_t GetDocBlockSize(DocBlock block) {
  const KeyedBlock* b = Docs().Get(block);
  return b ? int32_t(b->bytes.size()) : 0;
}
void* GetDocBlockData(DocBlock block) { return Docs().Data(block); }
void* LockDocBlock(DocBlock block) { return Docs().Lock(block); }
void UnlockDocBlock(DocBlock block) { Docs().Unlock(block); }
void DeleteDocBlock(DocBlock block) { Docs().Delete(block); }
int16_t NewDocBlockWithKey(uint32_t code, int32_t id, DocBlock* block) {
  if (block == nullptr) return int16_t(kResultOutOfMemory);
  *block = Docs().Create(code, id);
  return *block != 0 ? 0 : int16_t(kResultOutOfMemory);
}
int16_t SetDocBlockWithKeySize(DocBlock block, int32_t size) {
  return Docs().Resize(block, size) ? 0 : int16_t(kResultOutOfMemory);
}

// Shared slots.
SharedSlot NewSharedSlot(uint32_t code, int32_t number, int32_t flags) {
  return Blocks().DeclareSlot(code, number, flags, 0, nullptr);
}
SharedSlot NewSharedSlotWithData(uint32_t code, int32_t number, int32_t flags, int32_t size, const void* initial) {
  if (size <= 0 || size > BlockStore::kMaxBlockSize) return 0;
  return Blocks().DeclareSlot(code, number, flags, size, initial);
}
SharedSlot FindSharedSlot(uint32_t code, int32_t number) { return Blocks().FindSlot(code, number); }
void* GetSharedSlotValue(SharedSlot slot) {
  return Blocks().Slot(slot) ? Blocks().activeDocument().SlotValue(slot) : nullptr;
}
uint8_t SetSharedSlotValue(SharedSlot slot, void* value) {
  if (Blocks().Slot(slot) == nullptr) return 0;
  Blocks().activeDocument().SetSlotValue(slot, value);
  return 1;
}
void* GetSharedSlotData(SharedSlot slot) {
  const SharedSlotDeclaration* declaration = Blocks().Slot(slot);
  if (declaration == nullptr) return nullptr;
  return Blocks().activeDocument().SlotData(slot, declaration->dataSize, declaration->initialData);
}
void* LockSharedSlotData(SharedSlot slot) {
  void* data = GetSharedSlotData(slot);
  if (data != nullptr) Blocks().activeDocument().LockSlotData(slot);
  return data;
}
void ReleaseSharedSlotData(SharedSlot slot) { Blocks().activeDocument().ReleaseSlotData(slot); }

// Window states.
uint8_t GetWindowState(uint32_t code, int32_t id, WindowState* state) {
  return state != nullptr && Blocks().GetWindowState(code, id, *state) ? 1 : 0;
}
void SaveWindowState(WindowRef window, uint32_t code, int32_t id, int32_t userWord, int32_t extra1, int32_t extra2,
                     int32_t extra3, int32_t extra4) {
  Blocks().SaveWindowState(window, code, id, userWord, {extra1, extra2, extra3, extra4});
}
void ActivateWindowState(WindowRef window) { Blocks().ActivateWindow(window); }

}  // namespace

KeyedBlocks::KeyedBlocks(Host& host) : host_(host) {
  HostProcs& p = host.procs();
  p.FindPrefBlock = &FindPrefBlock;
  p.NewPrefBlock = &NewPrefBlock;
  p.SetPrefBlockSize = &SetPrefBlockSize;
  p.GetPrefBlockSize = &GetPrefBlockSize;
  p.GetPrefBlockData = &GetPrefBlockData;
  p.LockPrefBlock = &LockPrefBlock;
  p.UnlockPrefBlock = &UnlockPrefBlock;
  p.DeletePrefBlock = &DeletePrefBlock;
  p.FindDocBlock = &FindDocBlock;
  p.NewDocBlock = &NewDocBlock;
  p.SetDocBlockSize = &SetDocBlockSize;
  p.GetDocBlockSize = &GetDocBlockSize;
  p.GetDocBlockData = &GetDocBlockData;
  p.LockDocBlock = &LockDocBlock;
  p.UnlockDocBlock = &UnlockDocBlock;
  p.DeleteDocBlock = &DeleteDocBlock;
  p.NewDocBlockWithKey = &NewDocBlockWithKey;
  p.SetDocBlockWithKeySize = &SetDocBlockWithKeySize;
  p.NewSharedSlot = &NewSharedSlot;
  p.NewSharedSlotWithData = &NewSharedSlotWithData;
  p.FindSharedSlot = &FindSharedSlot;
  p.GetSharedSlotValue = &GetSharedSlotValue;
  p.SetSharedSlotValue = &SetSharedSlotValue;
  p.GetSharedSlotData = &GetSharedSlotData;
  p.LockSharedSlotData = &LockSharedSlotData;
  p.ReleaseSharedSlotData = &ReleaseSharedSlotData;
  p.GetWindowState = &lm::host::GetWindowState;
  p.SaveWindowState = &lm::host::SaveWindowState;
  p.SaveWindowStateWithValue = &lm::host::SaveWindowState;
  p.ActivateWindowState = &ActivateWindowState;
  Load();
}

KeyedBlocks::~KeyedBlocks() {
  try {
    Flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: the preferences were not saved: %s\n", e.what());
  }
}

SharedSlot KeyedBlocks::DeclareSlot(uint32_t code, int32_t number, int32_t flags, int32_t dataSize,
                                    const void* initial) {
  if (const SharedSlot known = FindSlot(code, number); known != 0) {
    // A slot declared first without data gets its data block when declared with one.
    SharedSlotDeclaration& declaration = slots_.at(known);
    if (declaration.dataSize == 0 && dataSize > 0) {
      declaration.dataSize = dataSize;
      if (initial)
        declaration.initialData.assign(static_cast<const uint8_t*>(initial),
                                       static_cast<const uint8_t*>(initial) + dataSize);
    }
    return known;
  }
  const SharedSlot slot = NewKeyedId();
  if (slot == 0) return 0;
  SharedSlotDeclaration declaration{code, number, flags, dataSize, {}};
  if (initial && dataSize > 0) {
    declaration.initialData.assign(static_cast<const uint8_t*>(initial),
                                   static_cast<const uint8_t*>(initial) + dataSize);
  }
  slots_.emplace(slot, std::move(declaration));
  slotKeys_.emplace(std::make_pair(code, number), slot);
  return slot;
}

SharedSlot KeyedBlocks::FindSlot(uint32_t code, int32_t number) const {
  const auto it = slotKeys_.find({code, number});
  return it == slotKeys_.end() ? 0 : it->second;
}

const SharedSlotDeclaration* KeyedBlocks::Slot(SharedSlot slot) const {
  const auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : &it->second;
}

bool KeyedBlocks::GetWindowState(uint32_t code, int32_t id, WindowState& state) const {
  const KeyedBlock* block = windowStates_.Get(windowStates_.Find(code, id, int32_t(kStoredWindowState)));
  if (block == nullptr) return false;
  state = LoadWindowState(block->bytes);
  return true;
}

std::vector<uint32_t> KeyedBlocks::OwnersOfWindowsSavedOpen() const {
  std::vector<uint32_t> owners;
  for (const auto& [key, block] : windowStates_.blocks()) {
    if (block.bytes.size() < kStoredWindowState || LoadWindowState(block.bytes).open == 0) continue;
    if (owners.empty() || owners.back() != key.first) owners.push_back(key.first);
  }
  return owners;
}

void KeyedBlocks::SaveWindowState(WindowRef window, uint32_t code, int32_t id, int32_t userWord,
                                  const int32_t (&extra)[4]) {
  WindowState state{};
  state.version = 1;
  // Without a window layer the placement is unknown, so the saved one stays.
  GetWindowState(code, id, state);
  if (windowLayer_ != nullptr) {
    if (const auto placement = windowLayer_->Placement(window)) {
      state.left = placement->left;
      state.top = placement->top;
      state.width = placement->width;
      state.height = placement->height;
      state.open = placement->open ? 1 : 0;
      state.activate = placement->active ? 1 : 0;
    }
  }
  state.userWord = userWord;
  std::copy(std::begin(extra), std::end(extra), std::begin(state.userExtra));
  int32_t block = windowStates_.Find(code, id, int32_t(kStoredWindowState));
  if (block == 0) {
    block = windowStates_.Create(code, id);
    if (!windowStates_.Resize(block, int32_t(kStoredWindowState))) return;
  }
  const auto bytes = StoreWindowState(state);
  std::memcpy(windowStates_.Data(block), bytes.data(), bytes.size());
}

void KeyedBlocks::MarkWindowClosed(uint32_t code, int32_t id) {
  WindowState state{};
  if (!GetWindowState(code, id, state) || state.open == 0) return;
  state.open = 0;
  const auto bytes = StoreWindowState(state);
  std::memcpy(windowStates_.Data(windowStates_.Find(code, id, int32_t(kStoredWindowState))), bytes.data(),
              bytes.size());
}

void KeyedBlocks::ActivateWindow(WindowRef window) {
  activated_.push_back(window);
  if (windowLayer_ != nullptr) windowLayer_->Activate(window);
}

}  // namespace lm::host

// The clipboard service and the Edit menu's cut, copy and paste
// (host/ui_clipboard.h).
#include "host/ui_clipboard.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/ui.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

// Registered formats get numbers from here on, as the system's own do.
constexpr uint32_t kFirstFormat = 0xC000;

Clipboards& Store() { return CurrentHost().ui().clipboards(); }

int32_t QueryInterface(Clipboard*, uint32_t, void** out) {
  if (out != nullptr) *out = nullptr;
  return kResultRefused;
}
int32_t AddRefOp(Clipboard* clipboard) {
  ClipboardObject* live = Store().Live(clipboard);
  return live ? Store().AddRef(*live) : 0;
}
int32_t ReleaseOp(Clipboard* clipboard) {
  ClipboardObject* live = Store().Live(clipboard);
  return live ? Store().Release(*live) : 0;
}
const ClipboardObjectProcs kObjectProcs = {&QueryInterface, &AddRefOp, &ReleaseOp};

auto Key(const ClipFormat& format) { return std::make_tuple(format.tag, format.format, format.kind); }

}  // namespace

Clipboards::~Clipboards() {
  for (auto& clipboard : clipboards_) Free(*clipboard);
}

uint32_t Clipboards::Register(const std::string& name) {
  if (name.empty()) return 0;
  auto [it, made] = formats_.emplace(name, kFirstFormat + uint32_t(formats_.size()));
  return it->second;
}

ClipboardObject* Clipboards::Make() {
  auto clipboard = std::make_unique<ClipboardObject>();
  clipboard->procs = &kObjectProcs;
  clipboards_.push_back(std::move(clipboard));
  return clipboards_.back().get();
}

ClipboardObject* Clipboards::Live(Clipboard* clipboard) const {
  for (const auto& live : clipboards_) {
    if (live.get() == clipboard) return live.get();
  }
  return nullptr;
}

void Clipboards::Free(ClipboardObject& clipboard) {
  for (auto& [key, stored] : clipboard.items) host_.procs().FreeMemBlock(stored.block);
  clipboard.items.clear();
}

int32_t Clipboards::Release(ClipboardObject& clipboard) {
  const int32_t refs = --clipboard.refs;
  if (refs > 0) return refs;
  if (writing_ == &clipboard) writing_ = nullptr;
  if (current_ == &clipboard) current_ = nullptr;
  Free(clipboard);
  std::erase_if(clipboards_, [&clipboard](const auto& live) { return live.get() == &clipboard; });
  return 0;
}

void Clipboards::SetCurrent(ClipboardObject* clipboard) {
  if (clipboard == current_) return;
  if (clipboard != nullptr) AddRef(*clipboard);
  ClipboardObject* old = std::exchange(current_, clipboard);
  if (old != nullptr) Release(*old);
}

bool Clipboards::Put(ClipboardObject& clipboard, const ClipFormat& format, const ClipItem& item) {
  Memory& memory = host_.memory();
  const BlockHeader* header = memory.blocks().Find(item.data, MemKind::Block);
  if (header == nullptr || item.kind != format.kind || item.size > header->size) return false;
  const uint32_t size = item.size != 0 ? item.size : uint32_t(header->size);
  // The clipboard's copy is the host's, so that it outlives the module.
  MemBlock copy = nullptr;
  {
    Memory::OwnerScope owner(memory, Memory::kHostOwner);
    if (host_.procs().NewMemBlock(&copy, size) != kMemNoError) return false;
  }
  std::memcpy(copy, item.data, size);
  host_.procs().FreeMemBlock(item.data);
  ClipboardObject::Stored& stored = clipboard.items[Key(format)];
  if (stored.block != nullptr) host_.procs().FreeMemBlock(stored.block);
  stored = {copy, size};
  return true;
}

// --- the Edit menu

int32_t Clipboards::Copy(bool cut) {
  ClipboardObject* clipboard = Make();
  EditCopyRecord record{cut ? 1u : 0u, clipboard};
  const int32_t answer = host_.ui().SendToolEvent(TM_TOOL_EDIT_COPY, &record);
  if (!clipboard->items.empty()) SetCurrent(clipboard);
  Release(*clipboard);
  return answer;
}

int32_t Clipboards::Paste() {
  EditPasteRecord record{current_};
  return host_.ui().SendToolEvent(TM_TOOL_EDIT_PASTE, &record);
}

bool Clipboards::CanCopy() {
  MenuNode* item = host_.ui().NewNode("Copy", false);
  item->enabled = false;
  EditCanCopyRecord record{0, item};
  host_.ui().SendToolEvent(TM_TOOL_EDIT_CAN_COPY, &record);
  const bool enabled = item->enabled;
  host_.ui().DisposeNode(item);
  return enabled;
}

bool Clipboards::CanPaste() {
  MenuNode* item = host_.ui().NewNode("Paste", false);
  item->enabled = false;
  EditCanPasteRecord record{item, 0, current_};
  host_.ui().SendToolEvent(TM_TOOL_EDIT_CAN_PASTE, &record);
  const bool enabled = item->enabled;
  host_.ui().DisposeNode(item);
  return enabled;
}

namespace {

// --- the service

int32_t HasClipboardData(Clipboard* clipboard, const ClipFormat* format) {
  ClipboardObject* live = Store().Live(clipboard);
  return live != nullptr && format != nullptr && live->items.count(Key(*format)) ? 1 : 0;
}

uint32_t RegisterClipboardFormat(const char* name, int32_t) { return name ? Store().Register(name) : 0; }

Clipboard* GetCurrentClipboard() { return Store().current(); }

Clipboard* GetClipboard() { return Store().Make(); }

int32_t SetClipboard(Clipboard* clipboard) {
  ClipboardObject* live = Store().Live(clipboard);
  if (clipboard != nullptr && live == nullptr) return kResultRefused;
  Store().SetCurrent(live);
  return kResultOk;
}

int32_t BeginClipboardWrite(Clipboard* clipboard) {
  ClipboardObject* live = Store().Live(clipboard);
  if (live == nullptr || Store().writing() != nullptr) return kResultRefused;
  Store().SetWriting(live);
  return kResultOk;
}

int32_t EndClipboardWrite() {
  if (Store().writing() == nullptr) return kResultRefused;
  Store().SetWriting(nullptr);
  return kResultOk;
}

int32_t PutClipboardData(Clipboard* clipboard, const ClipFormat* format, const ClipItem* item, int32_t) {
  ClipboardObject* live = Store().Live(clipboard);
  if (live == nullptr || format == nullptr || item == nullptr) return kResultRefused;
  return Store().Put(*live, *format, *item) ? kResultOk : kResultRefused;
}

int32_t GetClipboardItem(Clipboard* clipboard, const ClipFormat* format, ClipItem* item) {
  ClipboardObject* live = Store().Live(clipboard);
  if (item != nullptr) *item = ClipItem{};
  if (live == nullptr || format == nullptr || item == nullptr) return kResultRefused;
  auto it = live->items.find(Key(*format));
  if (it == live->items.end()) return kResultRefused;
  *item = ClipItem{format->kind, it->second.block, it->second.size};
  return kResultOk;
}

int32_t IsClipboardFilled(Clipboard* clipboard) {
  ClipboardObject* live = Store().Live(clipboard);
  return live != nullptr && !live->items.empty() ? 1 : 0;
}

int32_t GetScrap(Clipboard** scrap) {
  if (scrap != nullptr) *scrap = nullptr;
  ClipboardObject* current = Store().current();
  if (current == nullptr || current->items.empty()) return kResultRefused;
  if (scrap != nullptr) *scrap = current;
  return kResultOk;
}

ClipboardService gService = {
    &HasClipboardData,
    &RegisterClipboardFormat,
    &GetCurrentClipboard,
    &GetClipboard,
    &SetClipboard,
    &BeginClipboardWrite,
    &EndClipboardWrite,
    &PutClipboardData,
    &GetClipboardItem,
    &IsClipboardFilled,
    &GetScrap,
};

}  // namespace

void InstallClipboardService(Host& host) { host.services().clipboard = &gService; }

}  // namespace lm::host

// The Memory theme: accounting per owner, the limit, owners, the last error
// and recorded check failures. The families live in memory_*.cpp.
#include "host/memory.h"

#include "host/host.h"
#include "host/memory_families.h"

namespace lm::host {
namespace {

void BeginMemoryOwner(uint32_t owner) { CurrentMemory().BeginOwner(owner); }
void EndMemoryOwner(uint32_t owner) { CurrentMemory().EndOwner(owner); }
int16_t IsMemoryLow() { return CurrentMemory().IsLow() ? 1 : 0; }
int16_t GetMemError() { return CurrentMemory().lastError(); }

void ReportAssertFailureProc(const char* text, const char* file, int32_t line) {
  CurrentMemory().ReportAssertFailure(text ? text : "", file ? file : "", line);
}

uint32_t& CountOf(OwnerUsage& usage, MemKind kind) {
  switch (kind) {
    case MemKind::Block: return usage.blocks;
    case MemKind::HeapBlock: return usage.heapBlocks;
    case MemKind::Handle: return usage.handles;
    case MemKind::ItemList:
    case MemKind::HostList: break;
  }
  return usage.lists;
}

}  // namespace

Memory& CurrentMemory() { return CurrentHost().memory(); }

Memory::Memory(Host& host)
    : blocks_(std::make_unique<MemBlocks>(*this)),
      handles_(std::make_unique<MemHandles>(*this)),
      lists_(std::make_unique<MemLists>(*this)) {
  HostProcs& procs = host.procs();
  procs.GetMemError = &GetMemError;
  procs.ReportAssertFailure = &ReportAssertFailureProc;
  procs.BeginMemoryOwner = &BeginMemoryOwner;
  procs.EndMemoryOwner = &EndMemoryOwner;
  procs.IsMemoryLow = &IsMemoryLow;
  InstallBlockProcs(procs);
  InstallByteProcs(procs);
  InstallHandleProcs(procs);
  InstallListProcs(procs);
}

Memory::~Memory() {
  lists_.reset();
  handles_.reset();
  blocks_.reset();
}

OwnerUsage Memory::Usage(uint32_t owner) const {
  auto it = usage_.find(owner);
  return it == usage_.end() ? OwnerUsage{} : it->second;
}

std::vector<LiveAllocation> Memory::Live(uint32_t owner) const {
  std::vector<LiveAllocation> out;
  blocks_->AppendLive(owner, out);
  handles_->AppendLive(owner, out);
  lists_->AppendLive(owner, out);
  return out;
}

void Memory::EndOwner(uint32_t owner) {
  if (!owners_.empty() && owners_.back() == owner) {
    owners_.pop_back();
    return;
  }
  ReportAssertFailure("EndMemoryOwner: the owner is not the innermost one begun", "host memory", 0);
}

Memory::OwnerScope::OwnerScope(Memory& memory, uint32_t owner) : memory_(memory), depth_(memory.owners_.size()) {
  memory_.owners_.push_back(owner);
}

Memory::OwnerScope::~OwnerScope() {
  if (memory_.owners_.size() > depth_ + 1) {
    memory_.ReportAssertFailure("BeginMemoryOwner without EndMemoryOwner before the message ended", "host memory", 0);
  }
  memory_.owners_.resize(depth_);
}

void Memory::ReportAssertFailure(std::string text, std::string file, int32_t line) {
  assertFailures_.push_back({std::move(text), std::move(file), line});
}

bool Memory::Charge(uint32_t owner, MemKind kind, uint64_t bytes) {
  if (bytes > limit_ || liveBytes_ > limit_ - bytes) {
    lastError_ = kMemErrorOutOfMemory;
    return false;
  }
  OwnerUsage& usage = usage_[owner];
  ++CountOf(usage, kind);
  usage.bytes += bytes;
  liveBytes_ += bytes;
  lastError_ = kMemNoError;
  return true;
}

bool Memory::Resize(uint32_t owner, uint64_t oldBytes, uint64_t newBytes) {
  if (newBytes > oldBytes) {
    const uint64_t more = newBytes - oldBytes;
    if (more > limit_ || liveBytes_ > limit_ - more) {
      lastError_ = kMemErrorOutOfMemory;
      return false;
    }
  }
  OwnerUsage& usage = usage_[owner];
  usage.bytes = usage.bytes - oldBytes + newBytes;
  liveBytes_ = liveBytes_ - oldBytes + newBytes;
  lastError_ = kMemNoError;
  return true;
}

void Memory::Release(uint32_t owner, MemKind kind, uint64_t bytes) {
  auto it = usage_.find(owner);
  if (it == usage_.end()) return;
  --CountOf(it->second, kind);
  it->second.bytes -= bytes;
  liveBytes_ -= bytes;
  if (it->second.empty()) usage_.erase(it);
}

const char* Memory::Intern(const char* text) {
  if (text == nullptr) return nullptr;
  return files_.emplace(text).first->c_str();
}

}  // namespace lm::host

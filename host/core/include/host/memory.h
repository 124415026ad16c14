// Host memory: blocks, heap blocks, relocatable handles and lists, all
// accounted per owner (the tool whose message is being delivered, or the
// owner a module names with BeginMemoryOwner), under one limit that tests
// can lower to reach the out-of-memory paths.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lm::host {

class Host;
class MemBlocks;
class MemHandles;
class MemLists;

enum class MemKind : uint8_t { Block, HeapBlock, Handle, ItemList, HostList };

// What one owner holds live.
struct OwnerUsage {
  uint32_t blocks = 0;      // NewMemBlock / AllocMemBlock
  uint32_t heapBlocks = 0;  // AllocHeapBlock / AllocZeroedHeapBlock
  uint32_t handles = 0;     // NewHostHandle
  uint32_t lists = 0;       // NewList / NewHostList
  uint64_t bytes = 0;       // payload bytes of all of them
  bool empty() const { return blocks == 0 && heapBlocks == 0 && handles == 0 && lists == 0 && bytes == 0; }
  bool operator==(const OwnerUsage&) const = default;
};

// One live allocation, to say what a tool left behind.
struct LiveAllocation {
  MemKind kind;
  uint32_t owner;
  uint64_t size;
  std::string file;  // empty when the module gave none
  int32_t line;
};

struct AssertFailure {
  std::string text;
  std::string file;
  int32_t line;
};

class Memory {
 public:
  // Owner of what the host allocates outside any message.
  static constexpr uint32_t kHostOwner = 0;
  // Live bytes allowed unless a test sets another limit: large requests fail
  // with -108 instead of exhausting the machine.
  static constexpr uint64_t kDefaultLimit = uint64_t(1) << 30;
  // IsMemoryLow answers nonzero when less than this remains under the limit.
  static constexpr uint64_t kLowReserve = 64 * 1024;

  explicit Memory(Host& host);
  ~Memory();  // frees whatever is still live
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // Accounting.
  OwnerUsage Usage(uint32_t owner) const;
  // Every owner that holds something.
  const std::map<uint32_t, OwnerUsage>& UsageByOwner() const { return usage_; }
  std::vector<LiveAllocation> Live(uint32_t owner) const;
  uint64_t liveBytes() const { return liveBytes_; }

  // The limit on live bytes of all owners together.
  void SetLimit(uint64_t bytes) { limit_ = bytes; }
  uint64_t limit() const { return limit_; }
  bool IsLow() const { return liveBytes_ + kLowReserve > limit_; }

  // Owners: the innermost of the delivered tools and the modules' own
  // BeginMemoryOwner scopes; kHostOwner outside all of them.
  uint32_t CurrentOwner() const { return owners_.empty() ? kHostOwner : owners_.back(); }
  void BeginOwner(uint32_t owner) { owners_.push_back(owner); }
  void EndOwner(uint32_t owner);
  // Makes `owner` current for a scope; message delivery opens one per tool.
  // Owners a module began inside the scope and did not end are closed with it.
  class OwnerScope {
   public:
    OwnerScope(Memory& memory, uint32_t owner);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

   private:
    Memory& memory_;
    size_t depth_;
  };

  // The status of the last allocating operation (GetMemError).
  int16_t lastError() const { return lastError_; }
  void SetLastError(int16_t status) { lastError_ = status; }

  // Failed internal checks, the modules' and the host's own (misuse of a
  // block, handle or list); recorded for tests, never fatal.
  void ReportAssertFailure(std::string text, std::string file, int32_t line);
  const std::vector<AssertFailure>& assertFailures() const { return assertFailures_; }

  // For the families of allocations. Charge counts a new allocation of
  // `bytes` for `owner`; Resize changes its size; both answer false (and
  // set -108) when the limit would be passed, changing nothing.
  bool Charge(uint32_t owner, MemKind kind, uint64_t bytes);
  bool Resize(uint32_t owner, uint64_t oldBytes, uint64_t newBytes);
  void Release(uint32_t owner, MemKind kind, uint64_t bytes);
  // A copy of a module's source-file text that outlives the module.
  const char* Intern(const char* text);

  MemBlocks& blocks() { return *blocks_; }
  MemHandles& handles() { return *handles_; }
  MemLists& lists() { return *lists_; }

 private:
  uint64_t limit_ = kDefaultLimit;
  uint64_t liveBytes_ = 0;
  int16_t lastError_ = 0;
  std::map<uint32_t, OwnerUsage> usage_;
  std::vector<uint32_t> owners_;
  std::vector<AssertFailure> assertFailures_;
  std::set<std::string, std::less<>> files_;
  std::unique_ptr<MemBlocks> blocks_;
  std::unique_ptr<MemHandles> handles_;
  std::unique_ptr<MemLists> lists_;
};

}  // namespace lm::host

#include "point_list.h"

#include <cstring>

#include "import_errors.h"
#include "shell/module_globals.h"

namespace lm::import {

namespace {

struct Header {
  uint32_t word0;
  int32_t count;
};

Header* HeaderOf(MemBlock block) { return static_cast<Header*>(block); }

}  // namespace

PointList& PointList::operator=(PointList&& other) noexcept {
  if (this != &other) {
    Reset();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

int32_t PointList::count() const {
  if (block_ == nullptr) return 0;
  const uint32_t size = Host().GetBlockSize(block_);
  if (size < sizeof(Header)) return 0;
  const int64_t room = (int64_t(size) - int64_t(sizeof(Header))) / int64_t(sizeof(FixedPoint));
  const int32_t n = HeaderOf(block_)->count;
  return n < 0 ? 0 : (n > room ? int32_t(room) : n);
}

FixedPoint* PointList::points() const {
  return block_ == nullptr ? nullptr : reinterpret_cast<FixedPoint*>(static_cast<std::byte*>(block_) + sizeof(Header));
}

void PointList::Reserve(int64_t entries) {
  if (entries < 1 || entries > int64_t(UINT32_MAX / sizeof(FixedPoint))) throw LmBadAllocException();
  const uint32_t size = uint32_t(entries * int64_t(sizeof(FixedPoint)));
  HostProcs& host = Host();
  if (block_ == nullptr) {
    MemBlock made = nullptr;
    if (host.NewMemBlock(&made, size) != 0 || made == nullptr) throw LmBadAllocException();
    std::memset(made, 0, size);
    block_ = made;
    return;
  }
  if (host.GetBlockSize(block_) >= size) return;
  if (host.ResizeMemBlock(&block_, size) != 0) throw LmBadAllocException();
}

void PointList::Append(const FixedPoint* source, int32_t n) {
  if (n <= 0) {
    if (block_ == nullptr) Reserve(1);
    return;
  }
  const int32_t have = count();
  Reserve(int64_t(have) + n + 1);
  std::memmove(points() + have, source, size_t(n) * sizeof(FixedPoint));
  HeaderOf(block_)->count = have + n;
}

void PointList::Reset() {
  if (block_ != nullptr) Host().FreeMemBlock(block_);
  block_ = nullptr;
}

}  // namespace lm::import

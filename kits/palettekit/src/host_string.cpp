#include "palettekit/host_string.h"

#include <cstring>
#include <utility>

#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

// Host blocks of module strings are movable ones (flag 2), as the host's own.
constexpr uint32_t kStringBlockFlags = 2;

}  // namespace

HostString::HostString(const char* text, uint32_t size) {
  if (size == 0) return;
  block_ = Host().AllocMemBlock(size, kStringBlockFlags);
  if (block_ == nullptr) return;
  text_ = static_cast<char*>(block_);
  size_ = size;
  if (text != nullptr) std::memcpy(text_, text, size - 1);
  text_[size - 1] = '\0';
}

HostString::HostString() : HostString("", 1) {}

HostString HostString::FromText(const char* text) {
  if (text == nullptr) return HostString(nullptr, 0);
  return HostString(text, uint32_t(std::strlen(text)) + 1);
}

HostString HostString::FromChar(char c) {
  const char text[2] = {c, '\0'};
  return HostString(text, 2);
}

HostString::HostString(const HostString& other) : HostString(other.text_, other.size_) {}

HostString::HostString(HostString&& other) noexcept
    : size_(std::exchange(other.size_, 0)),
      text_(std::exchange(other.text_, nullptr)),
      block_(std::exchange(other.block_, nullptr)) {}

HostString& HostString::operator=(HostString&& other) noexcept {
  if (this != &other) {
    Free();
    size_ = std::exchange(other.size_, 0);
    text_ = std::exchange(other.text_, nullptr);
    block_ = std::exchange(other.block_, nullptr);
  }
  return *this;
}

HostString::~HostString() { Free(); }

void HostString::Free() {
  if (block_ != nullptr) Host().FreeMemBlock(block_);
  block_ = nullptr;
  text_ = nullptr;
  size_ = 0;
}

HostString& HostString::Assign(const HostString& other) {
  if (text_ == nullptr || other.size_ == 0) return *this;
  // The new block is filled before the old one goes, so assigning to itself works.
  HostString copy(other.text_, other.size_);
  if (copy.block_ == nullptr) return *this;
  return *this = std::move(copy);
}

HostString HostString::Concat(const HostString& other) const {
  const uint32_t left = Length();
  const uint32_t right = other.Length();
  HostString out(nullptr, left + right + 1);
  if (out.block_ == nullptr) return HostString();
  if (left > 0) std::memcpy(out.text_, text_, left);
  if (right > 0) std::memcpy(out.text_ + left, other.text_, right);
  return out;
}

HostString& HostString::Append(const HostString& other) { return Assign(Concat(other)); }

bool HostString::Equals(const HostString& other) const {
  const char* a = text_ != nullptr ? text_ : "";
  const char* b = other.text_ != nullptr ? other.text_ : "";
  return std::strcmp(a, b) == 0;
}

void HostString::CopyTo(char* destination, const int32_t* capacity) const {
  if (destination == nullptr || capacity == nullptr || *capacity <= 0) return;
  const uint32_t room = uint32_t(*capacity);
  if (text_ == nullptr) {
    destination[0] = '\0';
  } else if (room < size_) {
    std::memcpy(destination, text_, room - 1);
    destination[room - 1] = '\0';
  } else {
    std::memcpy(destination, text_, size_);
  }
}

int16_t HostString::ToBlock(MemBlock* block) const {
  const int16_t status = Host().NewMemBlock(block, size_);
  if (status == 0 && size_ > 0) Host().MoveBytes(text_, *block, size_);
  return status;
}

int32_t HostString::Write(OutputPipe* pipe) const {
  int16_t status = Host().WritePipeLong(pipe, &size_);
  if (status == 0) status = Host().WritePipeBytes(pipe, text_, size_);
  return status;
}

int32_t HostString::Read(InputPipe* pipe) {
  uint32_t size = 0;
  int16_t status = Host().ReadPipeLong(pipe, &size);
  if (status != 0) return status;
  if (size == 0 || size > kHostStringMaxStored || size > Host().GetInputPipeRemaining(pipe)) return kResultRefused;
  MemBlock block = Host().AllocMemBlock(size, kStringBlockFlags);
  if (block == nullptr) return kResultOutOfMemory;
  status = Host().ReadPipeBytes(pipe, block, size);
  if (status == 0 && static_cast<const char*>(block)[size - 1] != '\0') status = int16_t(kResultRefused);
  if (status != 0) {
    Host().FreeMemBlock(block);
    return status;
  }
  Free();
  block_ = block;
  text_ = static_cast<char*>(block);
  size_ = size;
  return 0;
}

void HostString::Skip(uint8_t* buffer, uint8_t** next) {
  uint32_t size = 0;
  std::memcpy(&size, buffer, 4);
  Host().SwapLong(&size);
  std::memcpy(buffer, &size, 4);
  *next = buffer + 4 + size;
}

}  // namespace lm::palettekit

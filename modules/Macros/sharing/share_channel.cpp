#include "sharing/share_channel.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "sharing/share_link.h"

namespace lm::macros {
namespace {

constexpr uint32_t kFreeWaitMs = 1000;
constexpr uint32_t kLockWaitMs = 200;
// The area name's field keeps "TarnwellArea", the suffix and a NUL.
constexpr size_t kAreaPrefixLength = 12;
constexpr size_t kSuffixLength = 32 - kAreaPrefixLength - 1;

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
  PutWord(out, uint32_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

uint32_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

}  // namespace

uint32_t AreaView::Word(uint32_t offset) const {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | base_[offset + uint32_t(i)];
  return value;
}

void AreaView::SetWord(uint32_t offset, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) base_[offset + i] = uint8_t(value >> (8 * i));
}

void AreaView::Attach(uint32_t code) {
  SetWord(0, Capacity());
  SetWord(4, code);
  SetWord(8, kChannelHeaderSize);
  // Only for the other side's reference: no one reads an address from here.
  SetWord(16, uint32_t(reinterpret_cast<uintptr_t>(base_ + kChannelHeaderSize)));
}

void AreaView::Clear() {
  SetWord(12, 0);
  SetWord(24, 0);
}

int32_t AreaView::AppendBytes(const void* data, uint32_t count) {
  if (!LengthFits() || count > FreeSpace()) return kChannelNoRoom;
  const uint32_t used = UsedLength();
  if (count != 0) std::memcpy(base_ + kChannelHeaderSize + used, data, count);
  SetWord(12, used + count);
  SetWord(24, used + count);
  return kChannelDone;
}

int32_t AreaView::AppendString(const std::string& text) { return AppendBytes(text.c_str(), uint32_t(text.size() + 1)); }

int32_t AreaView::Read(void* buffer, uint32_t max) {
  if (!LengthFits()) {
    Clear();
    return -1;
  }
  const uint32_t count = std::min(UsedLength(), max);
  if (count != 0) std::memcpy(buffer, base_ + kChannelHeaderSize, count);
  Clear();
  return int32_t(count);
}

SharedArea::SharedArea(uint32_t size, const std::string& suffix) : size_(size) {
  // A suffix too long for the area name keeps its first characters.
  const std::string cut = suffix.substr(0, kSuffixLength);
  std::memcpy(suffix_, cut.data(), cut.size());
  const std::string name = "TarnwellArea" + cut;
  std::memcpy(name_, name.data(), name.size());
}

SharedArea::~SharedArea() { Unlock(); }

int32_t SharedArea::Open(bool openExisting) {
  const std::string suffix = suffix_;
  const std::string eventModified = "TarnwellEventModified" + suffix;
  const std::string eventFree = "TarnwellEventFree" + suffix;
  const std::string lock = "TarnwellMutex" + suffix;
  if (openExisting) {
    mapping_ = platform::SharedMemory::Open(name_);
    // The creator wrote the total size at offset 20; an area whose word
    // disagrees with what was mapped is no area of this channel.
    if (mapping_ && (mapping_->size() <= kChannelHeaderSize ||
                     AreaView(mapping_->data(), uint32_t(mapping_->size())).Word(20) != mapping_->size())) {
      mapping_.reset();
    }
    if (mapping_) size_ = uint32_t(mapping_->size());
    modifiedEvent_ = platform::SharedEvent::Open(eventModified);
    freeEvent_ = platform::SharedEvent::Open(eventFree);
    areaLock_ = platform::SharedLock::Open(lock);
  } else {
    if (size_ <= kChannelHeaderSize) return 0;
    mapping_ = platform::SharedMemory::Create(name_, size_);
    if (mapping_) AreaView(mapping_->data(), size_).SetWord(20, size_);
    modifiedEvent_ = platform::SharedEvent::Create(eventModified);
    freeEvent_ = platform::SharedEvent::Create(eventFree);
    areaLock_ = platform::SharedLock::Create(lock);
  }
  if (mapping_ && modifiedEvent_ && freeEvent_ && areaLock_) return 1;
  mapping_.reset();
  modifiedEvent_.reset();
  freeEvent_.reset();
  areaLock_.reset();
  return 0;
}

uint8_t* SharedArea::View() const { return mapping_ ? mapping_->data() : nullptr; }

platform::SharedEvent* SharedArea::Event(int32_t which) const {
  return which == 0 ? modifiedEvent_.get() : freeEvent_.get();
}

void SharedArea::Signal(int32_t which) {
  if (platform::SharedEvent* event = Event(which)) event->Set();
}

void SharedArea::Reset(int32_t which) {
  if (platform::SharedEvent* event = Event(which)) event->Reset();
}

bool SharedArea::WaitFor(int32_t which, uint32_t timeoutMs) {
  platform::SharedEvent* event = Event(which);
  return event != nullptr && event->Wait(timeoutMs);
}

bool SharedArea::Lock(uint32_t timeoutMs) {
  if (areaLock_ == nullptr || locked_) return false;
  locked_ = areaLock_->Lock(timeoutMs);
  return locked_;
}

void SharedArea::Unlock() {
  if (!locked_) return;
  areaLock_->Unlock();
  locked_ = false;
}

std::vector<std::string> PartnerArguments() {
  return {std::string("/in_name=") + kChannelInSuffix, std::string("/out_name=") + kChannelOutSuffix,
          "/in_size=" + std::to_string(kChannelInSize), "/out_size=" + std::to_string(kChannelOutSize)};
}

int32_t ShareChannel::OpenChannel() {
  CloseChannel();
  auto in = std::make_unique<SharedArea>(kChannelInSize, kChannelInSuffix);
  auto out = std::make_unique<SharedArea>(kChannelOutSize, kChannelOutSuffix);
  if (in->Open(false) == 0 || out->Open(false) == 0) return kChannelCreateFailed;
  in_ = std::move(in);
  out_ = std::move(out);
  return kChannelDone;
}

void ShareChannel::CloseChannel() {
  in_.reset();
  out_.reset();
}

int32_t ShareChannel::PostChannelMessage(uint32_t code, const void* data, uint32_t length) {
  if (in_ == nullptr) return kChannelNoAccess;
  if (!in_->WaitFor(1, kFreeWaitMs) || !in_->Lock(kLockWaitMs)) return kChannelNoAccess;
  AreaView view = in_->Memory();
  view.Attach(code);
  view.Clear();
  const int32_t status = view.AppendBytes(data, length);
  in_->Unlock();
  if (status != kChannelDone) {
    // Nothing was written: the area is still free for the next message.
    in_->Signal(1);
    return status;
  }
  in_->Signal(0);
  return kChannelDone;
}

int32_t ShareChannel::WaitChannelReply(ChannelReply* reply, uint32_t timeoutMs, bool emptyIsReply) {
  if (out_ == nullptr || reply == nullptr) return kChannelNoReply;
  *reply = ChannelReply{};
  const auto start = std::chrono::steady_clock::now();
  if (!out_->WaitFor(0, timeoutMs)) return kChannelNoReply;
  const uint32_t elapsed = ElapsedMs(start);
  if (!out_->Lock(timeoutMs > elapsed ? timeoutMs - elapsed : 0)) {
    // The message stays for the next wait.
    out_->Signal(0);
    return kChannelNoReply;
  }
  AreaView view = out_->Memory();
  reply->code = view.Code();
  std::vector<uint8_t> buffer(kChannelOutSize + 1, 0);
  const int32_t read = view.Read(buffer.data(), kChannelOutSize);
  out_->Unlock();
  out_->Signal(1);
  if (read < 0) return kChannelNoReply;
  buffer.resize(size_t(read));
  reply->data = std::move(buffer);
  if (reply->data.empty() && !emptyIsReply) return kChannelNoReply;
  return kChannelDone;
}

int32_t ShareChannel::LaunchPartner(const std::string& program, const std::string& userIdText,
                                    const PartnerStart& start, const std::string& workingFolder) {
  if (in_ == nullptr || !in_->Lock(kLockWaitMs)) return kChannelNoAccess;
  std::vector<uint8_t> message;
  PutWord(message, 1);
  const uint64_t userId = uint64_t(ParseLoginId(userIdText));
  PutWord(message, uint32_t(userId));
  PutWord(message, uint32_t(userId >> 32));
  PutText(message, start.texts[0]);
  PutText(message, start.texts[1]);
  PutWord(message, 80);
  PutText(message, start.texts[2]);
  PutText(message, start.texts[3]);
  for (const uint32_t value : start.values) PutWord(message, value);
  AreaView view = in_->Memory();
  view.Attach(kMessageStartRequest);
  view.Clear();
  const bool written = view.AppendBytes(message.data(), uint32_t(message.size())) == kChannelDone;
  in_->Unlock();
  if (!written) return 0;
  in_->Signal(0);
  std::vector<std::string> argv = PartnerArguments();
  argv.insert(argv.begin(), program);
  platform::SpawnOptions options;
  options.workingFolder = workingFolder.empty() ? nullptr : workingFolder.c_str();
  std::string error;
  partner_ = platform::Process::Spawn(program, argv, &error, nullptr, options);
  return partner_.valid() ? int32_t(partner_.id()) : 0;
}

}  // namespace lm::macros

// A message channel to a partner program over two named shared-memory areas:
// the in-area (client to partner) and the out-area (partner to client), each
// guarded by a lock and signalled through a "modified" and a "free" event.
// A message is a code and a length-prefixed block of data behind a 28-byte
// header of little-endian words. The areas are the current user's alone and
// exist only while the channel that made them is open.
//
// Nothing in the sharing client talks over it yet; it is kept so that the
// names, sizes and layouts stay fixed for the day something does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/named_shared.h"
#include "platform/process.h"

namespace lm::macros {

inline constexpr uint32_t kChannelHeaderSize = 28;
inline constexpr uint32_t kChannelInSize = 16384;
inline constexpr uint32_t kChannelOutSize = 65536;
inline constexpr const char* kChannelInSuffix = "A";
inline constexpr const char* kChannelOutSuffix = "B";
inline constexpr uint32_t kMessageStartRequest = 1001;

enum ChannelStatus : int32_t {
  kChannelDone = 0,
  kChannelNoRoom = 4002,
  kChannelNoAccess = 4003,
  kChannelCreateFailed = 4004,
  kChannelNoReply = 4005,
};

// The header and data of one area's memory. Every length read from the
// memory is checked against the area's own size first, since the other side
// may have written anything there.
class AreaView {
 public:
  AreaView(uint8_t* base, uint32_t size) : base_(base), size_(size) {}
  uint32_t Capacity() const { return size_ > kChannelHeaderSize ? size_ - kChannelHeaderSize : 0; }
  // Sets up the header for writing a message of `code`.
  void Attach(uint32_t code);
  void Clear();
  int32_t AppendBytes(const void* data, uint32_t count);
  // The text and its terminating zero.
  int32_t AppendString(const std::string& text);
  uint32_t Code() const { return Word(4); }
  // The used length as the memory says, which may exceed the capacity.
  uint32_t UsedLength() const { return Word(12); }
  bool LengthFits() const { return UsedLength() <= Capacity(); }
  uint32_t FreeSpace() const { return LengthFits() ? Capacity() - UsedLength() : 0; }
  // Copies min(used length, max) bytes and clears the message; -1, copying
  // nothing, when the used length runs past the area.
  int32_t Read(void* buffer, uint32_t max);
  uint32_t Word(uint32_t offset) const;
  void SetWord(uint32_t offset, uint32_t value);

 private:
  uint8_t* base_;
  uint32_t size_;
};

// One named area with its lock and two events.
class SharedArea {
 public:
  SharedArea(uint32_t size, const std::string& suffix);
  virtual ~SharedArea();
  SharedArea(const SharedArea&) = delete;
  SharedArea& operator=(const SharedArea&) = delete;
  // Opens the area another process made, or makes it (zero-filled, its total
  // size stored); either way its events and lock too. 1 when all are there,
  // else 0 (and nothing is kept). Making an area whose name is taken fails:
  // it never wipes another channel's memory.
  int32_t Open(bool openExisting);
  uint8_t* View() const;
  AreaView Memory() const { return AreaView(View(), size_); }
  uint32_t size() const { return size_; }
  const char* name() const { return name_; }
  // 0 the modified event, 1 the free event.
  void Signal(int32_t which);
  void Reset(int32_t which);
  bool WaitFor(int32_t which, uint32_t timeoutMs);
  bool Lock(uint32_t timeoutMs);
  void Unlock();

 private:
  platform::SharedEvent* Event(int32_t which) const;
  uint32_t size_;
  char name_[32] = {};
  char suffix_[32] = {};
  std::unique_ptr<platform::SharedMemory> mapping_;
  std::unique_ptr<platform::SharedEvent> modifiedEvent_;
  std::unique_ptr<platform::SharedEvent> freeEvent_;
  std::unique_ptr<platform::SharedLock> areaLock_;
  bool locked_ = false;
};

// What message 1001 carries besides the user id.
struct PartnerStart {
  std::string texts[4];
  uint32_t values[4] = {};
};

struct ChannelReply {
  uint32_t code = 0;
  std::vector<uint8_t> data;
};

class ShareChannel {
 public:
  ShareChannel() = default;
  ~ShareChannel() { CloseChannel(); }
  int32_t OpenChannel();
  void CloseChannel();
  int32_t PostChannelMessage(uint32_t code, const void* data, uint32_t length);
  // The partner's next message; an empty one answers kChannelNoReply unless
  // `emptyIsReply`.
  int32_t WaitChannelReply(ChannelReply* reply, uint32_t timeoutMs, bool emptyIsReply = false);
  // Writes message 1001 into the in-area and starts `program` (a path the
  // caller's settings name, never one a message gave) with the areas' names
  // and sizes as its arguments, through the process spawn, never a shell.
  // kChannelNoAccess when the in-area's lock was not had in time; otherwise
  // the started program's process id, 0 when it did not start or the message
  // did not fit.
  int32_t LaunchPartner(const std::string& program, const std::string& userIdText, const PartnerStart& start,
                        const std::string& workingFolder);
  SharedArea* inArea() const { return in_.get(); }
  SharedArea* outArea() const { return out_.get(); }

 private:
  std::unique_ptr<SharedArea> in_;
  std::unique_ptr<SharedArea> out_;
  platform::Process partner_;
};

// The partner's arguments for the channel's areas.
std::vector<std::string> PartnerArguments();

}  // namespace lm::macros

// Named objects two of the current user's processes share: a block of shared
// memory, an auto-reset event and a lock. Each lives in private shared memory
// (mode 0600) under a name that carries the user's id, so another user's
// process can neither open nor plant one. The process that created an object
// removes its name when it lets the object go; one that opened it only
// detaches. Every wait is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// What Create and Open answer with besides the object.
enum class SharedOpen { kCreated, kOpened, kExists, kMissing, kNotPrivate, kFailed };

class SharedMemory {
 public:
  // A new zero-filled block of `size` bytes; kExists when the name is taken.
  static std::unique_ptr<SharedMemory> Create(const std::string& name, size_t size, SharedOpen* result = nullptr);
  // The block another process made; kNotPrivate when it is not this user's
  // alone.
  static std::unique_ptr<SharedMemory> Open(const std::string& name, SharedOpen* result = nullptr);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  SharedMemory(std::string name, uint8_t* data, size_t size, bool owner)
      : name_(std::move(name)), data_(data), size_(size), owner_(owner) {}
  std::string name_;
  uint8_t* data_;
  size_t size_;
  bool owner_;
};

// An event that lets one waiter through each time it is set, then is clear.
class SharedEvent {
 public:
  static std::unique_ptr<SharedEvent> Create(const std::string& name, SharedOpen* result = nullptr);
  static std::unique_ptr<SharedEvent> Open(const std::string& name, SharedOpen* result = nullptr);
  ~SharedEvent();
  SharedEvent(const SharedEvent&) = delete;
  SharedEvent& operator=(const SharedEvent&) = delete;
  void Set();
  void Reset();
  // True when the event was set within the time-out (and is clear again).
  bool Wait(uint32_t timeoutMs);
  // What the block holds.
  struct Shared;

 private:
  friend class SharedLock;
  SharedEvent(std::unique_ptr<SharedMemory> memory);
  Shared* shared() const;
  std::unique_ptr<SharedMemory> memory_;
};

// A lock one holder takes at a time; Lock on an object that holds it already
// answers false.
class SharedLock {
 public:
  static std::unique_ptr<SharedLock> Create(const std::string& name, SharedOpen* result = nullptr);
  static std::unique_ptr<SharedLock> Open(const std::string& name, SharedOpen* result = nullptr);
  ~SharedLock();
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;
  bool Lock(uint32_t timeoutMs);
  // Releases the lock this object took; nothing when it holds none.
  void Unlock();

 private:
  SharedLock(std::unique_ptr<SharedEvent> gate) : gate_(std::move(gate)) {}
  std::unique_ptr<SharedEvent> gate_;
  bool held_ = false;
};

// The name a shared object of `name` has for the system (for tests).
std::string SharedObjectName(const std::string& name);

}  // namespace platform

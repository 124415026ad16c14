// Named shared objects over POSIX shared memory: the block itself, and the
// events and locks as a process-shared mutex, condition and flag in a small
// block of their own.
#include "platform/named_shared.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <new>

#include "platform/threads.h"

namespace platform {
namespace {

// A name is one path element of a sensible length.
bool UsableName(const std::string& name) {
  return !name.empty() && name.size() <= 200 && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void Report(SharedOpen* result, SharedOpen value) {
  if (result != nullptr) *result = value;
}

// Another process's object is used only when it is this user's and no one
// else may reach it.
bool Private(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 && S_ISREG(info.st_mode);
}

// The block's size once its creator has set it; a block just made is 0
// bytes for a moment, which is waited out boundedly.
off_t SettledSize(int fd) {
  off_t size = 0;
  PollUntil(500, [&] {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return true;
    size = info.st_size;
    return size > 0;
  });
  return size;
}

timespec DeadlineAfter(uint32_t timeoutMs) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  now.tv_sec += timeoutMs / 1000;
  now.tv_nsec += long(timeoutMs % 1000) * 1000000L;
  if (now.tv_nsec >= 1000000000L) {
    now.tv_sec += 1;
    now.tv_nsec -= 1000000000L;
  }
  return now;
}

}  // namespace

std::string SharedObjectName(const std::string& name) { return "/lumaro-" + std::to_string(::geteuid()) + "-" + name; }

std::unique_ptr<SharedMemory> SharedMemory::Create(const std::string& name, size_t size, SharedOpen* result) {
  Report(result, SharedOpen::kFailed);
  if (!UsableName(name) || size == 0) return nullptr;
  const std::string system = SharedObjectName(name);
  const int fd = ::shm_open(system.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) Report(result, SharedOpen::kExists);
    return nullptr;
  }
  // The mode is set outright: the process's umask has no say in who may open it.
  void* data = MAP_FAILED;
  if (::fchmod(fd, 0600) == 0 && ::ftruncate(fd, off_t(size)) == 0) {
    data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  ::close(fd);
  if (data == MAP_FAILED) {
    ::shm_unlink(system.c_str());
    return nullptr;
  }
  Report(result, SharedOpen::kCreated);
  return std::unique_ptr<SharedMemory>(new SharedMemory(system, static_cast<uint8_t*>(data), size, true));
}

std::unique_ptr<SharedMemory> SharedMemory::Open(const std::string& name, SharedOpen* result) {
  Report(result, SharedOpen::kFailed);
  if (!UsableName(name)) return nullptr;
  const std::string system = SharedObjectName(name);
  const int fd = ::shm_open(system.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) Report(result, SharedOpen::kMissing);
    return nullptr;
  }
  if (!Private(fd)) {
    ::close(fd);
    Report(result, SharedOpen::kNotPrivate);
    return nullptr;
  }
  const off_t size = SettledSize(fd);
  void* data = size > 0 ? ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (data == MAP_FAILED) return nullptr;
  Report(result, SharedOpen::kOpened);
  return std::unique_ptr<SharedMemory>(new SharedMemory(system, static_cast<uint8_t*>(data), size_t(size), false));
}

SharedMemory::~SharedMemory() {
  ::munmap(data_, size_);
  if (owner_) ::shm_unlink(name_.c_str());
}

struct SharedEvent::Shared {
  pthread_mutex_t mutex;
  pthread_cond_t changed;
  int32_t set;
  // Set last by the creator: an opener uses nothing before it reads 1.
  std::atomic<int32_t> ready;
};

namespace {

// Takes the mutex; a holder that died leaves it consistent again, since the
// flag it guards is whole at every moment.
bool LockShared(pthread_mutex_t* mutex) {
  const int status = ::pthread_mutex_lock(mutex);
  if (status == EOWNERDEAD) return ::pthread_mutex_consistent(mutex) == 0;
  return status == 0;
}

std::unique_ptr<SharedMemory> MakeEventBlock(const std::string& name, bool initiallySet, SharedOpen* result) {
  std::unique_ptr<SharedMemory> memory = SharedMemory::Create(name, sizeof(SharedEvent::Shared), result);
  if (!memory) return nullptr;
  auto* shared = new (memory->data()) SharedEvent::Shared{};
  pthread_mutexattr_t mutexAttributes;
  pthread_condattr_t condAttributes;
  ::pthread_mutexattr_init(&mutexAttributes);
  ::pthread_mutexattr_setpshared(&mutexAttributes, PTHREAD_PROCESS_SHARED);
  ::pthread_mutexattr_setrobust(&mutexAttributes, PTHREAD_MUTEX_ROBUST);
  ::pthread_condattr_init(&condAttributes);
  ::pthread_condattr_setpshared(&condAttributes, PTHREAD_PROCESS_SHARED);
  ::pthread_condattr_setclock(&condAttributes, CLOCK_MONOTONIC);
  const bool made = ::pthread_mutex_init(&shared->mutex, &mutexAttributes) == 0 &&
                    ::pthread_cond_init(&shared->changed, &condAttributes) == 0;
  ::pthread_mutexattr_destroy(&mutexAttributes);
  ::pthread_condattr_destroy(&condAttributes);
  if (!made) {
    Report(result, SharedOpen::kFailed);
    return nullptr;
  }
  shared->set = initiallySet ? 1 : 0;
  shared->ready.store(1, std::memory_order_release);
  return memory;
}

std::unique_ptr<SharedMemory> OpenEventBlock(const std::string& name, SharedOpen* result) {
  std::unique_ptr<SharedMemory> memory = SharedMemory::Open(name, result);
  if (!memory) return nullptr;
  auto* shared = reinterpret_cast<SharedEvent::Shared*>(memory->data());
  const bool ready = memory->size() == sizeof(SharedEvent::Shared) &&
                     PollUntil(500, [&] { return shared->ready.load(std::memory_order_acquire) == 1; });
  if (!ready) {
    Report(result, SharedOpen::kFailed);
    return nullptr;
  }
  return memory;
}

}  // namespace

SharedEvent::SharedEvent(std::unique_ptr<SharedMemory> memory) : memory_(std::move(memory)) {}

SharedEvent::~SharedEvent() {
  // The creator destroys nothing in the block: an opener may still hold it
  // mapped, and the name goes with the block.
}

SharedEvent::Shared* SharedEvent::shared() const { return reinterpret_cast<Shared*>(memory_->data()); }

std::unique_ptr<SharedEvent> SharedEvent::Create(const std::string& name, SharedOpen* result) {
  std::unique_ptr<SharedMemory> memory = MakeEventBlock(name, false, result);
  return memory ? std::unique_ptr<SharedEvent>(new SharedEvent(std::move(memory))) : nullptr;
}

std::unique_ptr<SharedEvent> SharedEvent::Open(const std::string& name, SharedOpen* result) {
  std::unique_ptr<SharedMemory> memory = OpenEventBlock(name, result);
  return memory ? std::unique_ptr<SharedEvent>(new SharedEvent(std::move(memory))) : nullptr;
}

void SharedEvent::Set() {
  Shared* s = shared();
  if (!LockShared(&s->mutex)) return;
  s->set = 1;
  ::pthread_cond_broadcast(&s->changed);
  ::pthread_mutex_unlock(&s->mutex);
}

void SharedEvent::Reset() {
  Shared* s = shared();
  if (!LockShared(&s->mutex)) return;
  s->set = 0;
  ::pthread_mutex_unlock(&s->mutex);
}

bool SharedEvent::Wait(uint32_t timeoutMs) {
  Shared* s = shared();
  if (!LockShared(&s->mutex)) return false;
  const timespec deadline = DeadlineAfter(timeoutMs);
  int status = 0;
  while (s->set == 0 && status != ETIMEDOUT) {
    status = ::pthread_cond_timedwait(&s->changed, &s->mutex, &deadline);
    if (status == EOWNERDEAD) status = ::pthread_mutex_consistent(&s->mutex);
    if (status != 0 && status != ETIMEDOUT) break;
  }
  const bool taken = s->set != 0;
  if (taken) s->set = 0;
  ::pthread_mutex_unlock(&s->mutex);
  return taken;
}

std::unique_ptr<SharedLock> SharedLock::Create(const std::string& name, SharedOpen* result) {
  std::unique_ptr<SharedMemory> memory = MakeEventBlock(name, true, result);
  if (!memory) return nullptr;
  return std::unique_ptr<SharedLock>(new SharedLock(std::unique_ptr<SharedEvent>(new SharedEvent(std::move(memory)))));
}

std::unique_ptr<SharedLock> SharedLock::Open(const std::string& name, SharedOpen* result) {
  std::unique_ptr<SharedMemory> memory = OpenEventBlock(name, result);
  if (!memory) return nullptr;
  return std::unique_ptr<SharedLock>(new SharedLock(std::unique_ptr<SharedEvent>(new SharedEvent(std::move(memory)))));
}

SharedLock::~SharedLock() { Unlock(); }

bool SharedLock::Lock(uint32_t timeoutMs) {
  if (held_) return false;
  held_ = gate_->Wait(timeoutMs);
  return held_;
}

void SharedLock::Unlock() {
  if (!held_) return;
  held_ = false;
  gate_->Set();
}

}  // namespace platform

// Undo records, saved states and object changes: what modules make and hand
// to the history.
#include <cstring>
#include <new>
#include <utility>

#include "host/host.h"
#include "host/undo.h"
#include "undo_record.h"

namespace lm::host {
namespace {

// A posted record is refused while the history replays or a module has
// switched recording off: it would not belong to any step.
bool Recording(bool replaying) { return !replaying && CurrentHost().globals().undoRecordingOff == 0; }

}  // namespace

UndoRecord* Undo::NewServiceRecord(UndoServiceProc proc, uint32_t size, uint32_t owner) {
  try {
    auto record = std::make_unique<UndoRecord>();
    record->path = UndoRecord::Path::Service;
    record->serviceProc = proc;
    record->owner = owner;
    if (size > 0) {
      record->buffer.reset(new uint8_t[size]());
      record->size = record->capacity = size;
    }
    UndoRecord* address = record.get();
    records_.emplace(address, std::move(record));
    ++liveByOwner_[owner];
    return address;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

UndoRecord* Undo::NewPlainRecord(const UndoProcHandle& proc, uint32_t owner) {
  try {
    auto record = std::make_unique<UndoRecord>();
    record->path = UndoRecord::Path::Plain;
    record->plainProc = proc;
    record->owner = owner;
    UndoRecord* address = record.get();
    records_.emplace(address, std::move(record));
    ++liveByOwner_[owner];
    return address;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* Undo::Data(UndoRecord* record) { return IsLive(record) ? record->data() : nullptr; }

uint32_t Undo::DataSize(UndoRecord* record) {
  // A handed-over block's size is kept by the memory blocks, not here.
  if (!IsLive(record) || record->handedOver != nullptr) return 0;
  return record->size;
}

bool Undo::Resize(UndoRecord* record, uint32_t size) {
  if (!IsLive(record) || record->handedOver != nullptr) return false;
  if (size <= record->capacity) {
    if (size > record->size) std::memset(record->buffer.get() + record->size, 0, size - record->size);
    record->size = size;
    return true;
  }
  // Growing moves the block, which a lock forbids.
  if (record->locks > 0) return false;
  try {
    std::unique_ptr<uint8_t[]> grown(new uint8_t[size]());
    if (record->size > 0) std::memcpy(grown.get(), record->buffer.get(), record->size);
    record->buffer = std::move(grown);
    record->size = record->capacity = size;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Undo::Lock(UndoRecord* record) {
  if (IsLive(record)) ++record->locks;
}

void Undo::Unlock(UndoRecord* record) {
  if (IsLive(record) && record->locks > 0) --record->locks;
}

void Undo::HandOver(UndoRecord* record, MemBlock block) {
  if (!IsLive(record) || block == record->handedOver) return;
  if (record->handedOver != nullptr) host_.procs().FreeMemBlock(record->handedOver);
  record->handedOver = block;
  record->buffer.reset();
  record->size = record->capacity = 0;
}

int32_t Undo::Post(UndoRecord* record) {
  if (!IsLive(record) || record->state != UndoRecord::State::Made) return kResultRefused;
  if (!Recording(replaying_)) return kResultRefused;
  record->state = UndoRecord::State::Pending;
  try {
    AddEntry(Entry{record, nullptr});
  } catch (const std::bad_alloc&) {
    record->state = UndoRecord::State::Made;
    return kResultOutOfMemory;
  }
  return kResultOk;
}

int32_t Undo::PostWithStatus(UndoRecord* record, int32_t status) {
  if (!IsLive(record) || record->state != UndoRecord::State::Made) {
    return status != kResultOk ? status : kResultRefused;
  }
  if (status != kResultOk || !Recording(replaying_)) {
    // A failed change left nothing to take back; an unrecorded one stays.
    record->state = status != kResultOk ? UndoRecord::State::Undone : UndoRecord::State::Done;
    Entry entry{record, nullptr};
    DiscardEntry(entry, status == kResultOk);
    return status;
  }
  record->state = UndoRecord::State::Pending;
  try {
    AddEntry(Entry{record, nullptr});
  } catch (const std::bad_alloc&) {
    Entry entry{record, nullptr};
    DiscardEntry(entry, true);
    return kResultOutOfMemory;
  }
  return kResultOk;
}

void Undo::Discard(UndoRecord* record) {
  if (!IsLive(record)) return;
  if (record->state == UndoRecord::State::Made) {
    FreeRecord(record);
    return;
  }
  const bool inEffect = record->state != UndoRecord::State::Undone;
  auto take = [record](std::vector<Entry>& entries) -> std::ptrdiff_t {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].record == record) return std::ptrdiff_t(i);
    }
    return -1;
  };
  // The history is put in order before the record's procedure is called.
  auto leave = [&](std::vector<Entry>& entries, std::ptrdiff_t at) {
    Entry entry = std::move(entries[size_t(at)]);
    entries.erase(entries.begin() + at);
    return entry;
  };
  if (open_) {
    if (std::ptrdiff_t at = take(open_->entries); at >= 0) {
      // Groups opened after the record now start one entry earlier.
      for (size_t& start : groupStarts_) {
        if (start > size_t(at)) --start;
      }
      Entry entry = leave(open_->entries, at);
      DiscardEntry(entry, inEffect);
      return;
    }
  }
  auto fromList = [&](auto& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      if (std::ptrdiff_t at = take(steps[i].entries); at >= 0) {
        Entry entry = leave(steps[i].entries, at);
        // A step with nothing left to run is no step.
        if (steps[i].entries.empty()) steps.erase(steps.begin() + std::ptrdiff_t(i));
        DiscardEntry(entry, inEffect);
        return true;
      }
    }
    return false;
  };
  if (!fromList(done_)) fromList(redo_);
}

int32_t Undo::SaveState(int16_t kind, ObjectList* list) {
  if (kind < kFirstUndoStateKind || kind > kLastUndoStateKind) return kResultRefused;
  if (!Recording(replaying_) || !saver_) return kResultOk;
  try {
    std::unique_ptr<UndoState> state = saver_(kind, list);
    if (state) AddEntry(Entry{nullptr, std::move(state)});
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  return kResultOk;
}

bool Undo::recording() const { return Recording(replaying_); }

int32_t Undo::AddState(std::unique_ptr<UndoState> state) {
  if (!state || !Recording(replaying_)) return kResultOk;
  try {
    AddEntry(Entry{nullptr, std::move(state)});
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  return kResultOk;
}

void Undo::BeginObjectChanges() {
  objectChanges_ = true;
  ++objectChangeCount_;
}

void Undo::EndObjectChanges() { objectChanges_ = false; }

}  // namespace lm::host

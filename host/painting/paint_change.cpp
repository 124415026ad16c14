// Changes a paint tool makes to the edited image itself (the Bucket's
// fill): the session's state is taken when the change opens; committing
// makes the change one step of the history with the state after it, which
// also keeps the tool's change record; aborting puts the state back.
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/painting.h"

namespace lm::host {
namespace {

constexpr uint32_t kChangeOwner = 0x7043686E;  // 'pChn'

PaintChange* TokenOf(const Painting::Change* change) {
  return reinterpret_cast<PaintChange*>(const_cast<Painting::Change*>(change));
}

int16_t BeginChange(PaintChange** out) { return CurrentPainting().BeginChange(out); }
void AbortChange(PaintChange* change) { CurrentPainting().AbortChange(change); }
int16_t CommitChange(PaintChange* change, void* record) { return CurrentPainting().CommitChange(change, record); }
int16_t NewChangeRecord(uint32_t, uint32_t size, void** out) { return CurrentPainting().NewChangeRecord(size, out); }
void DisposeChangeRecord(void* record) { CurrentPainting().DisposeChangeRecord(record); }

void ReportPaintStatus(ImageDoc* image, int32_t status) {
  Painting& painting = CurrentPainting();
  if (painting.Live(image)) painting.NotePaintStatus(status);
}

}  // namespace

int16_t Painting::BeginChange(PaintChange** out) {
  if (out == nullptr) return int16_t(kImageBadArgument);
  *out = nullptr;
  if (!current_) return int16_t(kImageBadArgument);
  if (change_) return int16_t(kPaintBadRequest);
  auto change = std::unique_ptr<Change>(new (std::nothrow) Change);
  if (change == nullptr) return int16_t(kResultOutOfMemory);
  change->before = Take(true);
  change_ = std::move(change);
  *out = TokenOf(change_.get());
  return 0;
}

void Painting::AbortChange(PaintChange* token) {
  if (!change_ || token != TokenOf(change_.get())) return;
  Restore(change_->before);
  Free(change_->before);
  change_.reset();
  NoteRefresh();
}

int16_t Painting::CommitChange(PaintChange* token, void* record) {
  if (!change_ || token != TokenOf(change_.get())) return int16_t(kImageBadArgument);
  std::unique_ptr<uint8_t[]> kept;
  if (record != nullptr) {
    const auto found = changeRecords_.find(record);
    if (found == changeRecords_.end()) return int16_t(kImageBadArgument);
    kept = std::move(found->second);
    changeRecords_.erase(found);
  }
  std::unique_ptr<Change> change = std::move(change_);
  // The step trades its planes with the image's: the pixels after are not copied.
  const int32_t status = PostStep(std::move(change->before), Take(false), std::move(kept));
  NoteRefresh();
  return int16_t(status);
}

int16_t Painting::NewChangeRecord(uint32_t size, void** out) {
  if (out == nullptr) return int16_t(kImageBadArgument);
  *out = nullptr;
  auto data = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
  if (data == nullptr) return int16_t(kResultOutOfMemory);
  *out = data.get();
  changeRecords_.emplace(*out, std::move(data));
  return 0;
}

void Painting::DisposeChangeRecord(void* record) { changeRecords_.erase(record); }

void FillChangeProcs(PaintChangeProcs& procs) {
  procs.BeginChange = &BeginChange;
  procs.AbortChange = &AbortChange;
  procs.CommitChange = &CommitChange;
  procs.NewChangeRecord = &NewChangeRecord;
  procs.DisposeChangeRecord = &DisposeChangeRecord;
  procs.changeOwner = kChangeOwner;
}

void FillSessionStatus(PESessionSuite& suite) { suite.ReportPaintStatus = &ReportPaintStatus; }

}  // namespace lm::host

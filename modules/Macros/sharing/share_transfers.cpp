#include "sharing/share_transfers.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "palette_globals.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

std::vector<TransferJob>& Jobs(TransferKind kind) {
  static std::vector<TransferJob> downloads;
  static std::vector<TransferJob> uploads;
  return kind == TransferKind::kDownload ? downloads : uploads;
}

// The list view of the open pane that shows the jobs; none while it is closed.
platform::HWND ListWindow(TransferKind kind) {
  PaletteGlobals* globals = ModuleGlobals();
  DialogWindow* pane = globals != nullptr ? globals->share.sharingPalette : nullptr;
  if (pane == nullptr) return nullptr;
  const int32_t item = kind == TransferKind::kDownload ? kDownloadList : kUploadList;
  return static_cast<platform::HWND>(Host().GetDialogItemWindow(pane, item));
}

void RefreshRow(TransferKind kind, int32_t number) {
  platform::HWND list = ListWindow(kind);
  if (list == nullptr) return;
  platform::RECT rect{platform::LVIR_BOUNDS, 0, 0, 0};
  if (platform::SendMessageA(list, platform::LVM_GETITEMRECT, platform::WPARAM(number), platform::LPARAM(&rect)) == 0)
    return;
  platform::InvalidateRect(list, &rect, platform::FALSE);
}

void InsertRow(TransferKind kind, const TransferJob& job) {
  platform::HWND list = ListWindow(kind);
  if (list == nullptr) return;
  platform::LVITEMA row{};
  row.mask = platform::LVIF_TEXT | platform::LVIF_STATE | platform::LVIF_PARAM;
  row.iItem = TransferCount(kind);
  row.stateMask = ~0u;
  row.pszText = const_cast<char*>(job.userText);
  row.lParam = platform::LPARAM(uint32_t(job.fileId));
  platform::SendMessageA(list, platform::LVM_INSERTITEMA, 0, platform::LPARAM(&row));
}

void Put(TransferKind kind, const TransferJob& job, int32_t number) {
  std::vector<TransferJob>& jobs = Jobs(kind);
  if (number < 0 || std::size_t(number) >= jobs.size()) return;
  jobs[std::size_t(number)] = job;
  RefreshRow(kind, number);
}

void Remove(TransferKind kind, int32_t number) {
  std::vector<TransferJob>& jobs = Jobs(kind);
  if (number < 0 || std::size_t(number) >= jobs.size()) return;
  jobs.erase(jobs.begin() + number);
  if (platform::HWND list = ListWindow(kind))
    platform::SendMessageA(list, platform::LVM_DELETEITEM, platform::WPARAM(number), 0);
}

template <typename Match>
bool FindLast(TransferKind kind, int32_t* number, TransferJob* job, Match match) {
  const std::vector<TransferJob>& jobs = Jobs(kind);
  for (std::size_t i = jobs.size(); i-- > 0;) {
    if (!match(jobs[i])) continue;
    if (number != nullptr) *number = int32_t(i);
    if (job != nullptr) *job = jobs[i];
    return true;
  }
  return false;
}

bool Failed(const TransferJob& job) { return job.status != 0 && job.status != kTransferQueued; }
bool Complete(const TransferJob& job) { return job.doneBytes == job.totalBytes; }

TransferJob NewJob(uint64_t userId, uint64_t fileId, uint64_t jobKey, const TransferFigures& figures,
                   const char* name) {
  TransferJob job{};
  std::snprintf(job.userText, sizeof job.userText, "%" PRIu64, userId);
  job.totalBytes = figures.totalBytes;
  job.doneBytes = figures.doneBytes;
  job.elapsedMs = figures.elapsedMs;
  job.jobKey = jobKey;
  job.fileId = fileId;
  if (name != nullptr) std::strncpy(job.name, name, sizeof job.name - 1);
  return job;
}

void Append(TransferKind kind, const TransferJob& job) {
  if (AppendTransferJob(kind, job) >= 0) InsertRow(kind, job);
}

}  // namespace

int32_t TransferCount(TransferKind kind) { return int32_t(Jobs(kind).size()); }

bool GetTransferJob(TransferKind kind, int32_t number, TransferJob* job) {
  const std::vector<TransferJob>& jobs = Jobs(kind);
  if (number < 0 || std::size_t(number) >= jobs.size() || job == nullptr) return false;
  *job = jobs[std::size_t(number)];
  return true;
}

int32_t AppendTransferJob(TransferKind kind, const TransferJob& job) {
  try {
    Jobs(kind).push_back(job);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return int32_t(Jobs(kind).size()) - 1;
}

void ClearTransferJobs() {
  Jobs(TransferKind::kDownload).clear();
  Jobs(TransferKind::kUpload).clear();
}

bool GetDownloadJob(TransferJob* job, int32_t number) { return GetTransferJob(TransferKind::kDownload, number, job); }
bool GetUploadJob(TransferJob* job, int32_t number) { return GetTransferJob(TransferKind::kUpload, number, job); }
void PutDownloadJob(const TransferJob& job, int32_t number) { Put(TransferKind::kDownload, job, number); }
void PutUploadJob(const TransferJob& job, int32_t number) { Put(TransferKind::kUpload, job, number); }
void RemoveDownloadJob(int32_t number) { Remove(TransferKind::kDownload, number); }
void RemoveUploadJob(int32_t number) { Remove(TransferKind::kUpload, number); }

int32_t FindDownloadJob(uint64_t fileId, uint64_t jobKey) {
  const std::vector<TransferJob>& jobs = Jobs(TransferKind::kDownload);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].fileId == fileId && jobs[i].jobKey == jobKey) return int32_t(i);
  }
  return -1;
}

int32_t FindUploadJob(int32_t fileId, int32_t jobKey) {
  const std::vector<TransferJob>& jobs = Jobs(TransferKind::kUpload);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].fileId == uint64_t(int64_t(fileId)) && jobs[i].jobKey == uint64_t(int64_t(jobKey))) return int32_t(i);
  }
  return -1;
}

bool FindCompletedDownloadWithAction(int32_t* number, TransferJob* job) {
  return FindLast(TransferKind::kDownload, number, job,
                  [](const TransferJob& j) { return Complete(j) && j.action != kActionDone; });
}
bool FindFailedDownload(int32_t* number, TransferJob* job) {
  return FindLast(TransferKind::kDownload, number, job, Failed);
}
bool FindFailedUpload(int32_t* number, TransferJob* job) {
  return FindLast(TransferKind::kUpload, number, job, Failed);
}
bool FindNoActionDownload(int32_t* number, TransferJob* job) {
  return FindLast(TransferKind::kDownload, number, job, [](const TransferJob& j) { return j.action == kActionDone; });
}
bool FindCompletedUpload(int32_t* number, TransferJob* job) {
  return FindLast(TransferKind::kUpload, number, job, Complete);
}

void AddOrUpdateDownload(uint64_t userId, uint64_t fileId, uint64_t jobKey, const TransferFigures& figures,
                         const char* name, int32_t action, const PlaceRect& rect, uint32_t target) {
  const int32_t number = FindDownloadJob(fileId, jobKey);
  if (number < 0) {
    TransferJob job = NewJob(userId, fileId, jobKey, figures, name);
    job.action = action;
    job.placeRect[0] = rect.top;
    job.placeRect[1] = rect.left;
    job.placeRect[2] = rect.bottom;
    job.placeRect[3] = rect.right;
    job.target = target;
    Append(TransferKind::kDownload, job);
    return;
  }
  TransferJob& job = Jobs(TransferKind::kDownload)[std::size_t(number)];
  job.status = 0;
  if (action == kActionProgress) {
    job.totalBytes = figures.totalBytes;
    job.doneBytes = figures.doneBytes;
    job.elapsedMs = figures.elapsedMs;
    const double now = Host().GetTimeSeconds();
    if (job.startedAt == 0) job.startedAt = now;
    job.lastUpdate = now;
    RefreshRow(TransferKind::kDownload, number);
    return;
  }
  job.action = action;
  job.placeRect[0] = rect.top;
  job.placeRect[1] = rect.left;
  job.placeRect[2] = rect.bottom;
  job.placeRect[3] = rect.right;
}

void AddOrUpdateUpload(uint64_t userId, uint64_t fileId, uint64_t jobKey, const TransferFigures& figures,
                       const char* name) {
  const int32_t number = FindUploadJob(int32_t(uint32_t(fileId)), int32_t(uint32_t(jobKey)));
  const double now = Host().GetTimeSeconds();
  if (number < 0) {
    // Kept as the finder compares them, so that the next progress finds the job.
    TransferJob job = NewJob(userId, uint64_t(int64_t(int32_t(uint32_t(fileId)))),
                             uint64_t(int64_t(int32_t(uint32_t(jobKey)))), figures, name);
    job.startedAt = now;
    Append(TransferKind::kUpload, job);
    return;
  }
  TransferJob& job = Jobs(TransferKind::kUpload)[std::size_t(number)];
  job.totalBytes = figures.totalBytes;
  job.doneBytes = figures.doneBytes;
  job.elapsedMs = figures.elapsedMs;
  job.lastUpdate = now;
  RefreshRow(TransferKind::kUpload, number);
}

}  // namespace lm::macros

// The sharing client's transfer jobs: one list of downloads and one of
// uploads, kept for the module's lifetime (not stored), shown by the pane's
// two list views, one row per job (row r shows job r - 1).
#pragma once

#include <cstdint>

namespace lm::macros {

struct TransferJob {
  double totalBytes;
  double doneBytes;
  double elapsedMs;
  double startedAt;   // host clock seconds
  double lastUpdate;  // host clock seconds
  uint64_t jobKey;
  uint64_t fileId;
  char userText[128];
  int32_t action;
  int32_t placeRect[4];
  uint32_t target;
  char name[1024];
  int32_t status;  // 0 normal, 7004 queued, 50 cancelled, 4 busy, 5 down, 6 connection failed, else an error
};

// The transfer statuses the server reports.
inline constexpr int32_t kTransferQueued = 7004;
inline constexpr int32_t kTransferCancelled = 50;
inline constexpr int32_t kTransferServerBusy = 4;
inline constexpr int32_t kTransferServerDown = 5;
inline constexpr int32_t kTransferConnectionFailed = 6;

enum class TransferKind { kDownload, kUpload };

int32_t TransferCount(TransferKind kind);
// A copy of job `number` (from 0); false for a number at or past the count.
bool GetTransferJob(TransferKind kind, int32_t number, TransferJob* job);
// Appends a job; its number, -1 when memory ran out.
int32_t AppendTransferJob(TransferKind kind, const TransferJob& job);
// Every job of both lists goes, when the module quits.
void ClearTransferJobs();

}  // namespace lm::macros

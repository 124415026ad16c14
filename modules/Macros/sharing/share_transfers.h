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

// What happens when a download completes.
inline constexpr int32_t kActionDone = 0;  // completed and dealt with
inline constexpr int32_t kActionNothing = 1;
inline constexpr int32_t kActionPlace = 2;
inline constexpr int32_t kActionOpen = 3;
inline constexpr int32_t kActionProgress = 4;  // first listed by the server's progress

enum class TransferKind { kDownload, kUpload };

int32_t TransferCount(TransferKind kind);
// A copy of job `number` (from 0); false for a number at or past the count.
bool GetTransferJob(TransferKind kind, int32_t number, TransferJob* job);
// Appends a job; its number, -1 when memory ran out.
int32_t AppendTransferJob(TransferKind kind, const TransferJob& job);
// Every job of both lists goes, when the module quits.
void ClearTransferJobs();

inline int32_t DownloadCount() { return TransferCount(TransferKind::kDownload); }
inline int32_t UploadCount() { return TransferCount(TransferKind::kUpload); }
bool GetDownloadJob(TransferJob* job, int32_t number);
bool GetUploadJob(TransferJob* job, int32_t number);
// Writes a job back and redraws its row of the open pane; a number at or
// past the count changes nothing.
void PutDownloadJob(const TransferJob& job, int32_t number);
void PutUploadJob(const TransferJob& job, int32_t number);
// The first job with both ids, -1 when none. Uploads compare the two values
// widened with their signs, as the server's upload ids are 32-bit.
int32_t FindDownloadJob(uint64_t fileId, uint64_t jobKey);
int32_t FindUploadJob(int32_t fileId, int32_t jobKey);
// Removes the job and its row of the open pane; later jobs move up.
void RemoveDownloadJob(int32_t number);
void RemoveUploadJob(int32_t number);

// The LAST matching job, with its number: clearing goes from the end.
bool FindCompletedDownloadWithAction(int32_t* number, TransferJob* job);  // complete, action not 0
bool FindFailedDownload(int32_t* number, TransferJob* job);               // status neither 0 nor 7004
bool FindFailedUpload(int32_t* number, TransferJob* job);
bool FindNoActionDownload(int32_t* number, TransferJob* job);  // action 0
bool FindCompletedUpload(int32_t* number, TransferJob* job);   // done = total

// A rectangle in 16.16 units: top, left, bottom, right.
struct PlaceRect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};
struct TransferFigures {
  double totalBytes = 0;
  double doneBytes = 0;
  double elapsedMs = 0;
};
// Lists a new download at the end, or updates the one with these ids: a
// progress update (action 4) takes the figures and the clock, any other
// action only the action and the rectangle.
void AddOrUpdateDownload(uint64_t userId, uint64_t fileId, uint64_t jobKey, const TransferFigures& figures,
                         const char* name, int32_t action, const PlaceRect& rect, uint32_t target);
void AddOrUpdateUpload(uint64_t userId, uint64_t fileId, uint64_t jobKey, const TransferFigures& figures,
                       const char* name);

}  // namespace lm::macros

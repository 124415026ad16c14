#include "sharing/share_transfers.h"

#include <cstddef>
#include <new>
#include <vector>

namespace lm::macros {
namespace {

std::vector<TransferJob>& Jobs(TransferKind kind) {
  static std::vector<TransferJob> downloads;
  static std::vector<TransferJob> uploads;
  return kind == TransferKind::kDownload ? downloads : uploads;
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

}  // namespace lm::macros

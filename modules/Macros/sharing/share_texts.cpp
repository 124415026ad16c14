#include "sharing/share_texts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "macros_ids.h"
#include "sharing/share_ids.h"

namespace lm::macros {
namespace {

constexpr size_t kCellNameLength = 20;

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

int32_t Whole(double value) { return int32_t(std::trunc(value)); }

}  // namespace

std::string FormatSize(double bytes) {
  if (bytes > 1000000.0) return Format("%.2f MB", bytes / 1024 / 1024);
  if (bytes > 1000.0) return Format("%.2f KB", bytes / 1024);
  return Format("%.0f B", bytes);
}

std::string FormatTimeLeft(double minutes) {
  const double hours = minutes / 60.0;
  if (hours > 24.0) {
    const double days = hours / 24.0;
    return Format("%d days %dhrs", Whole(days), Whole((days - std::trunc(days)) * 24));
  }
  if (hours > 1.0) return Format("%d hrs %dmins", Whole(hours), Whole((hours - std::trunc(hours)) * 60));
  if (minutes > 1.0) return Format("%d min %d secs", Whole(minutes), Whole((minutes - std::trunc(minutes)) * 60));
  return Format("%d secs", Whole(minutes * 60));
}

std::string CellName(const std::string& name) { return name.substr(0, kCellNameLength); }

std::string TransferStatusText(int32_t status) {
  switch (status) {
    case 0: return Text(kStrUnknown).Text();
    case kTransferQueued: return Text(kStrRequestQueued).Text();
    case kTransferCancelled: return Text(kStrJobCanceled).Text();
    case kTransferServerBusy: return Text(kStrServerBusy).Text();
    case kTransferServerDown: return Text(kStrServerDown).Text();
    case kTransferConnectionFailed: return Text(kStrConnectionFailed).Text();
    default: return Text(kStrErrorTransfer).Text();
  }
}

std::string TransferColumnText(const TransferJob& job, TransferKind kind, int32_t column) {
  switch (column) {
    case 1: return std::string(job.name, strnlen(job.name, sizeof job.name));
    case 2: return FormatSize(job.totalBytes);
    case 3: return job.totalBytes > 0 ? Format("%d%%", Whole(job.doneBytes / job.totalBytes * 100)) : "0%";
    case 4: {
      if (job.doneBytes <= 0 || job.status != 0) return TransferStatusText(job.status);
      const double elapsed = kind == TransferKind::kDownload ? job.lastUpdate - job.startedAt : job.elapsedMs / 1000.0;
      return FormatTimeLeft((job.totalBytes / job.doneBytes * elapsed - elapsed) / 60.0);
    }
    default: return {};
  }
}

}  // namespace lm::macros

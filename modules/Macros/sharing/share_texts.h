// The texts the sharing pane shows: sizes, remaining times, names cut for a
// cell, and the columns of the transfer lists.
#pragma once

#include <cstdint>
#include <string>

#include "sharing/share_transfers.h"

namespace lm::macros {

// Above 1000000 bytes "%.2f MB" of MiB, above 1000 "%.2f KB" of KiB, else "%.0f B".
std::string FormatSize(double bytes);
// Minutes left as days and hours, hours and minutes, minutes and seconds, or seconds.
std::string FormatTimeLeft(double minutes);
// A name as a cell shows it: its first 20 characters.
std::string CellName(const std::string& name);
// The text of column 1 to 4 of a transfer list's row.
std::string TransferColumnText(const TransferJob& job, TransferKind kind, int32_t column);
// What the time column shows for a job that has no time to give.
std::string TransferStatusText(int32_t status);

}  // namespace lm::macros

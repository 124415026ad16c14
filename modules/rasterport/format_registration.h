// Registration of the format tables' rows with the host: file types, menu
// commands and proxy formats.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"
#include "sdk/services/paint_suites.h"

namespace lm::rasterport {

// 0 on success or when the row registers nothing; 1 when the host refused the
// file type; otherwise the proxy registration's error.
int32_t RegisterAcquireFormat(int32_t row, const PaintProxySuite* proxySuite);
int32_t RegisterExportFormat(int32_t row, const PaintProxySuite* proxySuite);

// Lets the user choose one or more files of an import row; the list is the
// caller's on success. `startFolder` is used for rows with a file type code.
int32_t ChooseAcquireFiles(FileList** out, int32_t row, const char* startFolder);

// The alert shown when the proxy suite is missing at start-up.
void ShowProxyHandlerFailure();

// A row's filter text split at its separator: the type name and the pattern.
struct FilterText {
  char name[256] = {};
  char pattern[256] = {};
};
bool LoadFilterText(int32_t textId, FilterText& out);

}  // namespace lm::rasterport

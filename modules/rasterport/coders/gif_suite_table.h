// The host suites a module holds for its whole life, acquired and released
// together.
#pragma once

#include <cstdint>

#include "sdk/host_procs.h"

namespace lm::rasterport {

struct SuiteTableEntry {
  const char* suiteName;  // null ends the table
  int32_t version;
  void** table;  // receives the suite's function table
};

// 0 when every suite was acquired; otherwise the first failure's result,
// with the suites acquired before it released and their pointers cleared.
int32_t AcquireSuiteTable(const HostProcs& procs, SuiteTableEntry* entries);
// Releases every suite of the table; the pointers keep their values.
void ReleaseSuiteTable(const HostProcs& procs, const SuiteTableEntry* entries);

}  // namespace lm::rasterport

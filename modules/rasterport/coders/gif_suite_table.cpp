#include "coders/gif_suite_table.h"

#include "sdk/suite_broker.h"

namespace lm::rasterport {

int32_t AcquireSuiteTable(const HostProcs& procs, SuiteTableEntry* entries) {
  SuiteBroker* broker = nullptr;
  if (int32_t e = procs.GetSuiteBroker(&broker)) return e;
  int32_t status = 0;
  uint32_t failed = 0;
  for (; entries[failed].suiteName; ++failed) {
    status = broker->AcquireSuite(entries[failed].suiteName, entries[failed].version, entries[failed].table);
    if (status) break;
  }
  if (status) {
    for (uint32_t i = 0; i < failed; ++i) {
      broker->ReleaseSuite(entries[i].suiteName, entries[i].version);
      *entries[i].table = nullptr;
    }
  }
  return status;
}

void ReleaseSuiteTable(const HostProcs& procs, const SuiteTableEntry* entries) {
  SuiteBroker* broker = nullptr;
  if (procs.GetSuiteBroker(&broker) || !broker) return;
  for (const SuiteTableEntry* e = entries; e->suiteName; ++e) broker->ReleaseSuite(e->suiteName, e->version);
}

}  // namespace lm::rasterport

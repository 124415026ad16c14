#include "dxf_suites.h"

#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

struct SuiteTableEntry {
  const char* name;
  int32_t version;
  void* suite;
};

SuiteTableEntry gSuites[] = {
    {"QZX LM Page Suite", 1, nullptr},
    {"QZX LM Document Suite", 1, nullptr},
    {"QZX Channel Suite", 1, nullptr},
    {"ImageDoc Suite", 1, nullptr},
    {"Image Mode Suite", 2, nullptr},
    {"QZX LM Paint Object Suite", 1, nullptr},
    {"QZX LM Color Calibration Suite", 1, nullptr},
    {nullptr, 0, nullptr},
};

SuiteBroker* Broker() {
  SuiteBroker* broker = nullptr;
  return Host().GetSuiteBroker(&broker) == 0 ? broker : nullptr;
}

}  // namespace

int32_t AcquireSuiteEntries() {
  SuiteBroker* broker = Broker();
  int32_t status = broker == nullptr ? -1 : 0;
  for (SuiteTableEntry* entry = gSuites; entry->name != nullptr; ++entry) {
    entry->suite = nullptr;
    if (broker != nullptr) status = broker->AcquireSuite(entry->name, entry->version, &entry->suite);
  }
  return status;
}

void ReleaseAcquiredSuites() {
  SuiteBroker* broker = Broker();
  if (broker == nullptr) return;
  for (SuiteTableEntry* entry = gSuites; entry->name != nullptr; ++entry) {
    if (entry->suite != nullptr) broker->ReleaseSuite(entry->name, entry->version);
    entry->suite = nullptr;
  }
}

}  // namespace lm::cadbridge

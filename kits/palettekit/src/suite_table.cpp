#include "palettekit/suite_table.h"

#include "sdk/sdk.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

void Release(SuiteBroker* broker, std::span<const SuiteTableEntry> entries) {
  for (const SuiteTableEntry& entry : entries) {
    if (*entry.suite == nullptr) continue;
    if (broker != nullptr) broker->ReleaseSuite(entry.name, entry.version);
    *entry.suite = nullptr;
  }
}

}  // namespace

int32_t AcquireSuiteTable(std::span<const SuiteTableEntry> table) {
  SuiteBroker* broker = nullptr;
  if (const int32_t status = Host().GetSuiteBroker(&broker); status != 0 || broker == nullptr) {
    return status != 0 ? status : kResultRefused;
  }
  for (size_t i = 0; i < table.size(); ++i) {
    *table[i].suite = nullptr;
    const int32_t status = broker->AcquireSuite(table[i].name, table[i].version, table[i].suite);
    if (status != 0 || *table[i].suite == nullptr) {
      *table[i].suite = nullptr;
      Release(broker, table.first(i));
      return status != 0 ? status : kResultRefused;
    }
  }
  return 0;
}

void ReleaseSuiteTable(std::span<const SuiteTableEntry> table) {
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  Release(broker, table);
}

}  // namespace lm::palettekit

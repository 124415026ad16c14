// A module's table of host suites, acquired together at start-up and released
// together at shutdown through the host's suite broker.
#pragma once

#include <cstdint>
#include <span>

namespace lm::palettekit {

struct SuiteTableEntry {
  const char* name;
  int32_t version;
  void** suite;  // the module's pointer to the suite, null while not acquired
};

// Acquires the entries in order; at the first failure releases the ones
// acquired before it, clears their pointers and answers that failure.
int32_t AcquireSuiteTable(std::span<const SuiteTableEntry> table);
// Releases every entry that was acquired and clears its pointer.
void ReleaseSuiteTable(std::span<const SuiteTableEntry> table);

}  // namespace lm::palettekit

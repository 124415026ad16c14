// The suite broker: named, versioned tables of operations that the host and
// modules publish and that any module acquires by name and version.
//
// A suite is published with its size in bytes of the original 32-bit table
// (four bytes per entry); the broker keeps one native pointer per four bytes.
// Users hold the broker's copy of the table, so a publisher that swaps its
// functions (ReplaceSuiteFunctions) reaches every user at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

// One entry of a suite table. Suites are structs of function pointers of
// their own types; the broker only stores and copies them.
using SuiteProc = void (*)();

// Results of the broker's operations; callers test for nonzero.
inline constexpr int32_t kSuiteOk = 0;
inline constexpr int32_t kSuiteNotFound = -1;          // no suite of that name and version
inline constexpr int32_t kSuiteBadParameter = -2;      // null name or table, or a size not a whole table
inline constexpr int32_t kSuiteAlreadyPublished = -3;  // that name and version has a publisher
inline constexpr int32_t kSuiteNotOwner = -4;          // only the publisher may replace the functions
inline constexpr int32_t kSuiteNotAcquired = -5;       // released more often than acquired
// What the placeholder answers to a caller of a withdrawn suite.
inline constexpr int32_t kSuiteWithdrawn = -1;

// Four bytes of the original table per entry.
constexpr uint32_t SuiteSlotCount(uint32_t bytes32) { return bytes32 / 4; }
constexpr uint32_t SuiteBytes32(uint32_t slotCount) { return slotCount * 4; }

struct SuiteBroker {
  // 0 and the broker's table in *table; on failure an error and null.
  int32_t (*AcquireSuite)(const char* name, int32_t version, void** table);  // +0
  // Ends one acquisition of the current tool.
  int32_t (*ReleaseSuite)(const char* name, int32_t version);  // +4
  void* reserved8;                                             // +8
  void* reserved12;                                            // +12
  void* reserved16;                                            // +16
  void* reserved20;                                            // +20
  // Fills withdrawn tables: callable with any arguments, changes nothing
  // and answers kSuiteWithdrawn.
  SuiteProc Placeholder;  // +24
};
// Modules read the placeholder from the seventh entry.
static_assert(offsetof(SuiteBroker, Placeholder) / sizeof(void*) == 24 / 4);

// Fills `slotCount` entries of a suite table with the broker's placeholder.
inline void FillWithPlaceholder(const SuiteBroker& broker, void* table, uint32_t slotCount) {
  auto* slots = static_cast<SuiteProc*>(table);
  for (uint32_t i = 0; i < slotCount; ++i) slots[i] = broker.Placeholder;
}

}  // namespace lm

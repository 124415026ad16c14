// The suites the framework uses, acquired from the host's broker on first
// use and released at the end of every export run. A suite nobody publishes
// gives null; each user decides what that means.
#pragma once

#include <cstdint>

namespace lm::exportkit {

enum SuiteIndex : int32_t {
  kSuiteProgress = 1,
  kSuiteImageIO = 2,
  kSuiteDocumentProperties = 3,
  kSuiteUrlEngine = 4,
  kSuiteRegisteredUser = 5,
};

void* GetSuite(int32_t index);
void* AcquireSuiteByIndex(int32_t index);
void ReleaseSuiteByIndex(int32_t index);
void ReleaseAllSuites();
// Forgets every cached suite without releasing it.
int32_t ClearSuiteTable();
// 1 with the name and version; 0 outside 1..5.
int32_t SuiteNameByIndex(int32_t index, const char** name, int32_t* version);

}  // namespace lm::exportkit

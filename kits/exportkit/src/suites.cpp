#include "exportkit/suites.h"

#include "exportkit/host_access.h"
#include "sdk/suite_broker.h"

namespace lm::exportkit {
namespace {

struct SuiteName {
  const char* name;
  int32_t version;
};
constexpr SuiteName kSuites[6] = {
    {nullptr, 0},
    {"QZ Progress Suite", 1},
    {"QZX LM Image IO Suite", 1},
    {"QZX LM Document Properties Suite", 1},
    {"QZXLMPict Url Eng Suite", 1},
    {"QZX LM Reg User Suite", 1},
};
void* gCache[6] = {};

SuiteBroker* Broker() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0) return nullptr;
  return broker;
}

}  // namespace

int32_t SuiteNameByIndex(int32_t index, const char** name, int32_t* version) {
  if (index < 1 || index > 5) return 0;
  if (name) *name = kSuites[index].name;
  if (version) *version = kSuites[index].version;
  return 1;
}

void* GetSuite(int32_t index) {
  if (index >= 1 && index <= 5 && gCache[index] != nullptr) return gCache[index];
  return AcquireSuiteByIndex(index);
}

void* AcquireSuiteByIndex(int32_t index) {
  const char* name = nullptr;
  int32_t version = 0;
  if (SuiteNameByIndex(index, &name, &version) == 0) return nullptr;
  SuiteBroker* broker = Broker();
  if (broker == nullptr) return nullptr;
  void* table = nullptr;
  if (broker->AcquireSuite(name, version, &table) != kSuiteOk || table == nullptr) return nullptr;
  gCache[index] = table;
  return table;
}

void ReleaseSuiteByIndex(int32_t index) {
  const char* name = nullptr;
  int32_t version = 0;
  if (SuiteNameByIndex(index, &name, &version) == 0) return;
  SuiteBroker* broker = Broker();
  if (broker == nullptr) return;
  gCache[index] = nullptr;
  broker->ReleaseSuite(name, version);
}

void ReleaseAllSuites() {
  for (int32_t i = 5; i >= 1; --i)
    if (gCache[i] != nullptr) ReleaseSuiteByIndex(i);
}

int32_t ClearSuiteTable() {
  for (void*& entry : gCache) entry = nullptr;
  return 0;
}

}  // namespace lm::exportkit

// The suite broker: the published suites, who holds them, and the host
// operations and broker record that modules call.
#include "host/broker.h"

#include <cstring>

#include "host/host.h"
#include "host/tools.h"

namespace lm::host {
namespace {

int32_t GetSuiteBroker(SuiteBroker** broker) {
  if (broker == nullptr) return kSuiteBadParameter;
  *broker = &CurrentHost().broker().record();
  return kSuiteOk;
}

int32_t PublishSuite(uint32_t owner, const char* name, int32_t version, int32_t revision, const void* table,
                     uint32_t bytes, void** reference) {
  if (reference) *reference = nullptr;
  if (name == nullptr || owner == kHostOwner) return kSuiteBadParameter;
  return CurrentHost().broker().Publish(owner, name, version, revision, table, bytes, reference);
}

int32_t ReplaceSuiteFunctions(uint32_t owner, const char* name, int32_t version, int32_t /*revision*/,
                              const void* table, uint32_t bytes) {
  if (name == nullptr) return kSuiteBadParameter;
  return CurrentHost().broker().Replace(owner, name, version, table, bytes);
}

int32_t AcquireSuite(const char* name, int32_t version, void** table) {
  if (table == nullptr) return kSuiteBadParameter;
  *table = nullptr;
  if (name == nullptr) return kSuiteBadParameter;
  return CurrentHost().broker().Acquire(name, version, table);
}

int32_t ReleaseSuite(const char* name, int32_t version) {
  if (name == nullptr) return kSuiteBadParameter;
  return CurrentHost().broker().Release(name, version);
}

// Called through suite tables of every type, so it reads no arguments and
// answers in the full return register: -1 at any width, never a success
// and never a plausible pointer.
intptr_t Placeholder() {
  if (Host* host = Host::Current()) host->broker().NotePlaceholderCall();
  return intptr_t(kSuiteWithdrawn);
}

bool IsWholeTable(const void* table, uint32_t bytes32) {
  return table != nullptr && bytes32 > 0 && bytes32 % SuiteBytes32(1) == 0;
}

}  // namespace

Broker::Broker(Host& host) : host_(host) {
  host.procs().GetSuiteBroker = &GetSuiteBroker;
  host.procs().PublishSuite = &PublishSuite;
  host.procs().ReplaceSuiteFunctions = &ReplaceSuiteFunctions;
  record_.AcquireSuite = &AcquireSuite;
  record_.ReleaseSuite = &ReleaseSuite;
  record_.Placeholder = reinterpret_cast<SuiteProc>(&Placeholder);
}

Broker::~Broker() = default;

int32_t Broker::PublishHostSuite(std::string_view name, int32_t version, void* table, size_t slotCount) {
  if (name.empty() || (table == nullptr && slotCount > 0)) return kSuiteBadParameter;
  if (Find(name, version)) return kSuiteAlreadyPublished;
  auto suite = std::make_unique<PublishedSuite>();
  suite->name = name;
  suite->version = version;
  suite->owner = kHostOwner;
  suite->revision = 1;
  suite->slotCount = slotCount;
  suite->table = static_cast<SuiteProc*>(table);
  suites_.push_back(std::move(suite));
  return kSuiteOk;
}

int32_t Broker::Publish(uint32_t owner, std::string_view name, int32_t version, int32_t revision, const void* table,
                        uint32_t bytes32, void** reference) {
  if (name.empty() || !IsWholeTable(table, bytes32)) return kSuiteBadParameter;
  // The suite of an unloaded tool makes way for its next publisher.
  if (const PublishedSuite* stale = Find(name, version); stale && OwnerGone(*stale)) {
    std::erase_if(suites_, [stale](const auto& suite) { return suite.get() == stale; });
  }
  // A second publisher would pull the table from under the first one's users.
  if (Find(name, version) || FindOrPublishService(name, version)) return kSuiteAlreadyPublished;
  auto suite = std::make_unique<PublishedSuite>();
  suite->name = name;
  suite->version = version;
  suite->owner = owner;
  suite->ownerLoaded = host_.tools().Find(owner) >= 0;
  suite->revision = revision;
  suite->slotCount = SuiteSlotCount(bytes32);
  suite->copy = std::make_unique<SuiteProc[]>(suite->slotCount);
  std::memcpy(suite->copy.get(), table, suite->slotCount * sizeof(SuiteProc));
  suite->table = suite->copy.get();
  if (reference) *reference = suite->table;
  suites_.push_back(std::move(suite));
  return kSuiteOk;
}

int32_t Broker::Replace(uint32_t owner, std::string_view name, int32_t version, const void* table, uint32_t bytes32) {
  PublishedSuite* suite = FindMutable(name, version);
  if (suite == nullptr) return kSuiteNotFound;
  if (suite->owner != owner || suite->owner == kHostOwner) return kSuiteNotOwner;
  if (!IsWholeTable(table, bytes32) || SuiteSlotCount(bytes32) != suite->slotCount) return kSuiteBadParameter;
  // In place: users keep the table pointer they acquired.
  std::memcpy(suite->table, table, suite->slotCount * sizeof(SuiteProc));
  return kSuiteOk;
}

int32_t Broker::Acquire(std::string_view name, int32_t version, void** table) {
  if (table == nullptr) return kSuiteBadParameter;
  *table = nullptr;
  PublishedSuite* suite = FindOrPublishService(name, version);
  // An unloaded tool's functions are gone with its library.
  if (suite == nullptr || OwnerGone(*suite) || hidden_.count({std::string(name), version}) != 0) return kSuiteNotFound;
  ++suite->holders[CurrentOwner()];
  *table = suite->table;
  return kSuiteOk;
}

int32_t Broker::Release(std::string_view name, int32_t version) {
  PublishedSuite* suite = FindMutable(name, version);
  if (suite == nullptr) return kSuiteNotFound;
  auto holder = suite->holders.find(CurrentOwner());
  if (holder == suite->holders.end()) return kSuiteNotAcquired;
  if (--holder->second == 0) suite->holders.erase(holder);
  return kSuiteOk;
}

void Broker::WithdrawSuites() {
  withdrawn_ = true;
  host_.tools().SendToAll(TM_WITHDRAW_SUITES, nullptr);
}

void Broker::RestoreSuites() {
  withdrawn_ = false;
  host_.tools().SendToAll(TM_RESTORE_SUITES, nullptr);
}

const PublishedSuite* Broker::Find(std::string_view name, int32_t version) const {
  for (const auto& suite : suites_) {
    if (suite->version == version && suite->name == name) return suite.get();
  }
  return nullptr;
}

PublishedSuite* Broker::FindMutable(std::string_view name, int32_t version) {
  return const_cast<PublishedSuite*>(Find(name, version));
}

PublishedSuite* Broker::FindOrPublishService(std::string_view name, int32_t version) {
  if (PublishedSuite* suite = FindMutable(name, version)) return suite;
  // A service table is published on first demand: its theme may fill
  // HostServices after the broker exists.
  for (const ServiceSuite& service : ServiceSuites()) {
    if (service.version != version || name != service.name) continue;
    void* table = service.table(host_.services());
    if (table == nullptr) return nullptr;
    if (PublishHostSuite(name, version, table, service.slotCount) != kSuiteOk) return nullptr;
    return FindMutable(name, version);
  }
  return nullptr;
}

int32_t Broker::HeldCount(std::string_view name, int32_t version) const {
  const PublishedSuite* suite = Find(name, version);
  if (suite == nullptr) return 0;
  int32_t count = 0;
  for (const auto& [code, held] : suite->holders) count += held;
  return count;
}

int32_t Broker::HeldCount(std::string_view name, int32_t version, uint32_t toolCode) const {
  const PublishedSuite* suite = Find(name, version);
  if (suite == nullptr) return 0;
  auto holder = suite->holders.find(toolCode);
  return holder == suite->holders.end() ? 0 : holder->second;
}

int32_t Broker::HeldBy(uint32_t toolCode) const {
  int32_t count = 0;
  for (const auto& suite : suites_) {
    auto holder = suite->holders.find(toolCode);
    if (holder != suite->holders.end()) count += holder->second;
  }
  return count;
}

void Broker::OwnerUnloading(uint32_t toolCode) {
  for (const auto& suite : suites_) {
    if (suite->ownerLoaded && suite->owner == toolCode) suite->ownerUnloaded = true;
  }
}

bool Broker::OwnerGone(const PublishedSuite& suite) const {
  return suite.ownerLoaded && (suite.ownerUnloaded || host_.tools().Find(suite.owner) < 0);
}

uint32_t Broker::CurrentOwner() const { return host_.tools().callerCode(); }

}  // namespace lm::host

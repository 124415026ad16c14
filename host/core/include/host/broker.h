// The suite broker: publication, acquisition and release of named, versioned
// suites, withdrawal and restoration, and the host's own suites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/host_services.h"
#include "sdk/suite_broker.h"

namespace lm::host {

class Host;

// The owner code of the host's own suites and of acquisitions the host makes
// outside any tool's message. No module may publish under it.
inline constexpr uint32_t kHostOwner = 0;

struct PublishedSuite {
  std::string name;
  int32_t version = 0;
  uint32_t owner = kHostOwner;
  // The owner was a loaded tool when it published: its functions live in
  // that tool's library, and go with it when the library is closed, even if
  // a tool of the same code loads again.
  bool ownerLoaded = false;
  bool ownerUnloaded = false;
  int32_t revision = 0;
  size_t slotCount = 0;
  // What users hold. A module's suite points at `copy`; a host suite at the
  // host's own table. Either way it stays put while the broker lives.
  SuiteProc* table = nullptr;
  std::unique_ptr<SuiteProc[]> copy;
  // Outstanding acquisitions by tool code (kHostOwner: the host).
  std::map<uint32_t, int32_t> holders;
};

// A HostServices table that the broker also hands out under a suite name.
struct ServiceSuite {
  const char* name;
  int32_t version;
  void* (*table)(HostServices& services);  // null while its theme has not filled it
  size_t slotCount;
};

// Every HostServices table that has a suite name.
const std::vector<ServiceSuite>& ServiceSuites();

class Broker {
 public:
  explicit Broker(Host& host);
  ~Broker();
  Broker(const Broker&) = delete;
  Broker& operator=(const Broker&) = delete;

  // The record GetSuiteBroker hands out.
  SuiteBroker& record() { return record_; }

  // Publishes one of the host's own suites. The table is not copied: it is
  // the host's implementation, shared with HostServices where there is one,
  // and must outlive the broker.
  int32_t PublishHostSuite(std::string_view name, int32_t version, void* table, size_t slotCount);

  // The operations behind PublishSuite, ReplaceSuiteFunctions and the
  // broker record; sizes are bytes of the original table (see suite_broker.h).
  int32_t Publish(uint32_t owner, std::string_view name, int32_t version, int32_t revision, const void* table,
                  uint32_t bytes32, void** reference);
  int32_t Replace(uint32_t owner, std::string_view name, int32_t version, const void* table, uint32_t bytes32);
  int32_t Acquire(std::string_view name, int32_t version, void** table);
  int32_t Release(std::string_view name, int32_t version);

  // TM_WITHDRAW_SUITES / TM_RESTORE_SUITES to every running tool: publishers
  // swap the placeholder in and their real functions back.
  void WithdrawSuites();
  void RestoreSuites();
  bool withdrawn() const { return withdrawn_; }
  // The tool of this code is about to close its library: the suites it
  // published point into code that is going.
  void OwnerUnloading(uint32_t toolCode);
  // For tests: a hidden suite cannot be acquired (kSuiteNotFound) until it
  // is shown again.
  void SetSuiteHidden(std::string_view name, int32_t version, bool hidden) {
    if (hidden) {
      hidden_.emplace(std::string(name), version);
    } else {
      hidden_.erase({std::string(name), version});
    }
  }

  // Null when no suite of that name and version is published.
  const PublishedSuite* Find(std::string_view name, int32_t version) const;
  // Outstanding acquisitions of one suite, of one suite by one tool, and of
  // every suite by one tool.
  int32_t HeldCount(std::string_view name, int32_t version) const;
  int32_t HeldCount(std::string_view name, int32_t version, uint32_t toolCode) const;
  int32_t HeldBy(uint32_t toolCode) const;
  // How often users reached the placeholder.
  int32_t placeholderCalls() const { return placeholderCalls_; }
  void NotePlaceholderCall() { ++placeholderCalls_; }

 private:
  PublishedSuite* FindMutable(std::string_view name, int32_t version);
  PublishedSuite* FindOrPublishService(std::string_view name, int32_t version);
  // True when the publishing tool has been unloaded since.
  bool OwnerGone(const PublishedSuite& suite) const;
  // The code of the tool whose message is running, kHostOwner outside any.
  uint32_t CurrentOwner() const;

  Host& host_;
  SuiteBroker record_{};
  std::vector<std::unique_ptr<PublishedSuite>> suites_;
  bool withdrawn_ = false;
  std::set<std::pair<std::string, int32_t>> hidden_;
  int32_t placeholderCalls_ = 0;
};

}  // namespace lm::host

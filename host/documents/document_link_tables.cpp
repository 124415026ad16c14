// The link tables of the documents, published as the Link Table Suite: plain
// lists of LinkRecords, the links in force in the primary table and the ones
// taken off an object in the secondary table until they are purged.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/link_table_suite.h"
#include "sdk/suite_broker.h"

namespace lm {

// The key of a link for the duplicate test: both objects and both sites.
struct LinkKey {
  uint64_t objects;
  uint32_t sites;
  bool operator==(const LinkKey&) const = default;
};
struct LinkKeyHash {
  size_t operator()(const LinkKey& key) const {
    return std::hash<uint64_t>{}(key.objects ^ (uint64_t(key.sites) * 0x9E3779B97F4A7C15ull));
  }
};

struct LinkTable {
  std::vector<LinkRecord> links;
  // The keys of `links`, so that adding a link need not scan the table; made
  // again at the next addition after any other change.
  std::unordered_set<LinkKey, LinkKeyHash> keys;
  bool keysCurrent = false;
};

namespace host {
namespace {

constexpr uint32_t kLinkStreamBytes = 16;

// Every table the suite made and has not disposed of; what is left goes with
// the process.
std::unordered_map<LinkTable*, std::unique_ptr<LinkTable>>& Tables() {
  static std::unordered_map<LinkTable*, std::unique_ptr<LinkTable>> tables;
  return tables;
}

LinkTable* Live(LinkTable* table) { return table != nullptr && Tables().contains(table) ? table : nullptr; }

LinkTable* NewLinkTable() {
  auto table = std::make_unique<LinkTable>();
  LinkTable* made = table.get();
  Tables().emplace(made, std::move(table));
  return made;
}

void DisposeLinkTable(LinkTable* table) { Tables().erase(table); }

bool Touches(const LinkRecord& link, int32_t object) { return link.first == object || link.second == object; }
LinkKey KeyOf(const LinkRecord& link) {
  return {uint64_t(uint32_t(link.first)) << 32 | uint32_t(link.second),
          uint32_t(uint16_t(link.firstSite)) << 16 | uint16_t(link.secondSite)};
}

// Every change to a table's links but an addition goes through here.
std::vector<LinkRecord>& Changed(LinkTable& table) {
  table.keysCurrent = false;
  return table.links;
}

uint8_t AddLink(const LinkRecord* link, LinkTable* primary, LinkTable* secondary) {
  primary = Live(primary);
  if (link == nullptr || primary == nullptr || Live(secondary) == nullptr) return 0;
  if (link->first == link->second || link->first <= 0 || link->second <= 0) return 0;
  if (!primary->keysCurrent) {
    primary->keys.clear();
    for (const LinkRecord& held : primary->links) primary->keys.insert(KeyOf(held));
    primary->keysCurrent = true;
  }
  if (!primary->keys.insert(KeyOf(*link)).second) return 0;
  primary->links.push_back(*link);
  return 1;
}

uint8_t UnlinkObject(int32_t object, LinkTable* primary, LinkTable* secondary) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr) return 0;
  for (const LinkRecord& link : primary->links) {
    if (Touches(link, object)) Changed(*secondary).push_back(link);
  }
  std::erase_if(Changed(*primary), [&](const LinkRecord& link) { return Touches(link, object); });
  return 1;
}

void PurgeObjectLinks(int32_t object, LinkTable*, LinkTable* secondary) {
  if ((secondary = Live(secondary)) == nullptr) return;
  std::erase_if(Changed(*secondary), [&](const LinkRecord& link) { return Touches(link, object); });
}

uint8_t RelinkObject(int32_t object, LinkTable* primary, LinkTable* secondary) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr) return 0;
  for (const LinkRecord& link : secondary->links) {
    if (Touches(link, object)) AddLink(&link, primary, secondary);
  }
  PurgeObjectLinks(object, primary, secondary);
  return 1;
}

uint8_t ObjectHasLinks(int32_t object, LinkTable* primary, LinkTable*) {
  if ((primary = Live(primary)) == nullptr) return 0;
  return std::ranges::any_of(primary->links, [&](const LinkRecord& link) { return Touches(link, object); }) ? 1 : 0;
}

int32_t LinkTablesStreamSize(LinkTable* primary, LinkTable* secondary) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr) return -1;
  return int32_t(8 + kLinkStreamBytes * (primary->links.size() + secondary->links.size()));
}

int16_t WriteTable(const LinkTable& table, OutputPipe* pipe) {
  HostProcs& procs = CurrentHost().procs();
  const uint32_t count = uint32_t(table.links.size());
  int16_t status = procs.WritePipeLong(pipe, &count);
  for (const LinkRecord& link : table.links) {
    const uint16_t shorts[4] = {uint16_t(link.firstSite), uint16_t(link.secondSite), uint16_t(link.elastic), 0};
    const uint32_t objects[2] = {uint32_t(link.first), uint32_t(link.second)};
    for (const uint16_t& value : shorts) status = status != 0 ? status : procs.WritePipeShort(pipe, &value);
    for (const uint32_t& value : objects) status = status != 0 ? status : procs.WritePipeLong(pipe, &value);
  }
  return status;
}

int16_t WriteLinkTables(LinkTable* primary, LinkTable* secondary, OutputPipe* pipe) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr || pipe == nullptr) return int16_t(kResultRefused);
  const int16_t status = WriteTable(*primary, pipe);
  return status != 0 ? status : WriteTable(*secondary, pipe);
}

// The links of one table; the count is checked against the bytes the pipe
// still holds before a link is read, so a damaged count reads nothing.
int16_t ReadTable(LinkTable& table, InputPipe* pipe) {
  HostProcs& procs = CurrentHost().procs();
  uint32_t count = 0;
  if (const int16_t status = procs.ReadPipeLong(pipe, &count); status != 0) return status;
  if (uint64_t(count) * kLinkStreamBytes > procs.GetInputPipeRemaining(pipe)) return int16_t(kFileEndOfFile);
  std::vector<LinkRecord> links(count);
  for (LinkRecord& link : links) {
    uint16_t shorts[4] = {};
    uint32_t objects[2] = {};
    int16_t status = 0;
    for (uint16_t& value : shorts) status = status != 0 ? status : procs.ReadPipeShort(pipe, &value);
    for (uint32_t& value : objects) status = status != 0 ? status : procs.ReadPipeLong(pipe, &value);
    if (status != 0) return status;
    link = {int16_t(shorts[0]), int16_t(shorts[1]), int16_t(shorts[2]), 0, int32_t(objects[0]), int32_t(objects[1])};
  }
  Changed(table) = std::move(links);
  return 0;
}

int16_t ReadLinkTables(LinkTable* primary, LinkTable* secondary, InputPipe* pipe) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr || pipe == nullptr) return int16_t(kResultRefused);
  int16_t status = ReadTable(*primary, pipe);
  if (status == 0) status = ReadTable(*secondary, pipe);
  if (status != 0) {
    Changed(*primary).clear();
    Changed(*secondary).clear();
  }
  return status;
}

void SwapLinkTable(LinkTable* table) {
  if ((table = Live(table)) == nullptr) return;
  HostProcs& procs = CurrentHost().procs();
  for (LinkRecord& link : Changed(*table)) {
    for (int16_t* value : {&link.firstSite, &link.secondSite, &link.elastic, &link.spare}) {
      procs.SwapShort(reinterpret_cast<uint16_t*>(value));
    }
    for (int32_t* value : {&link.first, &link.second}) procs.SwapLong(reinterpret_cast<uint32_t*>(value));
  }
}

int32_t GetLinks(LinkTable* primary, LinkRecord* out, int32_t capacity) {
  if ((primary = Live(primary)) == nullptr) return 0;
  const int32_t count = int32_t(primary->links.size());
  if (out != nullptr) std::copy_n(primary->links.begin(), std::clamp(capacity, 0, count), out);
  return count;
}

bool Exists(int32_t object) { return object > 0 && CurrentHost().documents().FindObject(object) != nullptr; }

// The link turned so that `from` is its first side.
LinkRecord FromSide(const LinkRecord& link, int32_t from) {
  if (link.first == from) return link;
  return {link.secondSite, link.firstSite, link.elastic, 0, link.second, link.first};
}

// Breadth first over the links in force: each level holds the links that
// touch an object reached by the level before and were not taken yet. An
// index of the links by object keeps the walk linear in the network's size.
NetworkLink* CollectLinkNetwork(const int32_t* objects, int32_t objectCount, int32_t, int32_t* count,
                                LinkTable* primary, LinkTable*, NetworkLink** second) {
  if (second != nullptr) *second = nullptr;
  if (count != nullptr) *count = 0;
  primary = Live(primary);
  if (primary == nullptr || objects == nullptr || objectCount <= 0 || count == nullptr) return nullptr;
  std::unordered_map<int32_t, std::vector<size_t>> byObject;
  for (size_t i = 0; i < primary->links.size(); ++i) {
    const LinkRecord& link = primary->links[i];
    if (!Exists(link.first) || !Exists(link.second)) continue;
    byObject[link.first].push_back(i);
    byObject[link.second].push_back(i);
  }
  std::vector<NetworkLink> network;
  std::vector<bool> taken(primary->links.size(), false);
  std::unordered_set<int32_t> reached(objects, objects + objectCount);
  std::vector<int32_t> frontier(objects, objects + objectCount);
  for (int32_t level = 1; !frontier.empty(); ++level) {
    std::vector<int32_t> next;
    for (int32_t from : frontier) {
      const auto found = byObject.find(from);
      if (found == byObject.end()) continue;
      for (size_t index : found->second) {
        if (taken[index]) continue;
        taken[index] = true;
        const LinkRecord link = FromSide(primary->links[index], from);
        network.push_back({link, level});
        if (reached.insert(link.second).second) next.push_back(link.second);
      }
    }
    frontier = std::move(next);
  }
  if (network.empty()) return nullptr;
  HostProcs& procs = CurrentHost().procs();
  auto* block = static_cast<NetworkLink*>(procs.AllocMemBlock(uint32_t(network.size() * sizeof(NetworkLink)), 66));
  if (block == nullptr) return nullptr;
  std::memcpy(block, network.data(), network.size() * sizeof(NetworkLink));
  *count = int32_t(network.size());
  return block;
}

int16_t ReplaceLinkedObject(LinkTable* primary, LinkTable* secondary, int32_t a, int32_t b) {
  int16_t changed = 0;
  for (LinkTable* table : {Live(primary), Live(secondary)}) {
    if (table == nullptr || a <= 0 || b <= 0 || a == b) continue;
    for (LinkRecord& link : Changed(*table)) {
      for (int32_t* side : {&link.first, &link.second}) {
        if (*side == a) *side = b, changed = 1;
      }
    }
  }
  return changed;
}

LinkTableSuite gLinkTables{
    &NewLinkTable,        &NewLinkTable,     &AddLink,        &UnlinkObject,
    &PurgeObjectLinks,    &RelinkObject,     &ObjectHasLinks, &LinkTablesStreamSize,
    &WriteLinkTables,     &ReadLinkTables,   &SwapLinkTable,  &SwapLinkTable,
    &DisposeLinkTable,    &DisposeLinkTable, &GetLinks,       &CollectLinkNetwork,
    &ReplaceLinkedObject,
};

}  // namespace

void PublishLinkTableSuite(Host& host) {
  host.broker().PublishHostSuite(kLinkTableSuiteName, kLinkTableSuiteVersion, &gLinkTables,
                                 sizeof gLinkTables / sizeof(SuiteProc));
}

}  // namespace host
}  // namespace lm

// The link tables of the documents, published as the Link Table Suite: plain
// lists of LinkRecords, the links in force in the primary table and the ones
// taken off an object in the secondary table until they are purged.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/link_table_suite.h"
#include "sdk/suite_broker.h"

namespace lm {

struct LinkTable {
  std::vector<LinkRecord> links;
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
bool SameLink(const LinkRecord& a, const LinkRecord& b) {
  return a.first == b.first && a.second == b.second && a.firstSite == b.firstSite && a.secondSite == b.secondSite;
}

uint8_t AddLink(const LinkRecord* link, LinkTable* primary, LinkTable* secondary) {
  primary = Live(primary);
  if (link == nullptr || primary == nullptr || Live(secondary) == nullptr) return 0;
  if (link->first == link->second || link->first <= 0 || link->second <= 0) return 0;
  const auto same = [&](const LinkRecord& held) { return SameLink(held, *link); };
  if (std::ranges::any_of(primary->links, same)) return 0;
  primary->links.push_back(*link);
  return 1;
}

uint8_t UnlinkObject(int32_t object, LinkTable* primary, LinkTable* secondary) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr) return 0;
  for (const LinkRecord& link : primary->links) {
    if (Touches(link, object)) secondary->links.push_back(link);
  }
  std::erase_if(primary->links, [&](const LinkRecord& link) { return Touches(link, object); });
  return 1;
}

void PurgeObjectLinks(int32_t object, LinkTable*, LinkTable* secondary) {
  if ((secondary = Live(secondary)) == nullptr) return;
  std::erase_if(secondary->links, [&](const LinkRecord& link) { return Touches(link, object); });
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
  table.links = std::move(links);
  return 0;
}

int16_t ReadLinkTables(LinkTable* primary, LinkTable* secondary, InputPipe* pipe) {
  primary = Live(primary);
  secondary = Live(secondary);
  if (primary == nullptr || secondary == nullptr || pipe == nullptr) return int16_t(kResultRefused);
  int16_t status = ReadTable(*primary, pipe);
  if (status == 0) status = ReadTable(*secondary, pipe);
  if (status != 0) {
    primary->links.clear();
    secondary->links.clear();
  }
  return status;
}

void SwapLinkTable(LinkTable* table) {
  if ((table = Live(table)) == nullptr) return;
  HostProcs& procs = CurrentHost().procs();
  for (LinkRecord& link : table->links) {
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

LinkTableSuite gLinkTables{
    &NewLinkTable,     &NewLinkTable,         &AddLink,         &UnlinkObject,   &PurgeObjectLinks, &RelinkObject,
    &ObjectHasLinks,   &LinkTablesStreamSize, &WriteLinkTables, &ReadLinkTables, &SwapLinkTable,    &SwapLinkTable,
    &DisposeLinkTable, &DisposeLinkTable,     &GetLinks,
};

}  // namespace

void PublishLinkTableSuite(Host& host) {
  host.broker().PublishHostSuite(kLinkTableSuiteName, kLinkTableSuiteVersion, &gLinkTables,
                                 sizeof gLinkTables / sizeof(SuiteProc));
}

}  // namespace host
}  // namespace lm

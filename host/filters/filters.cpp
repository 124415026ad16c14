// The registry of filter entries, their menus, and the selectors the host
// sends outside a run (About, 28, 29, 30).
#include "host/filters.h"

#include <algorithm>
#include <cstring>

#include "filter_run.h"
#include "host/actions.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"

namespace lm::host {
namespace {

constexpr const char* kModeNames[kImageModeCount] = {"Bitmap",  "Gray", "Indexed Color", "RGB",
                                                     "CMYK",    "HSL",  "HSB",           "Multichannel",
                                                     "Duotone", "Lab",  "two-channel",   "six-channel"};

std::string ModeName(int16_t mode) {
  return mode >= 0 && mode < kImageModeCount ? kModeNames[mode] : "mode " + std::to_string(mode);
}

// "; it takes Gray and RGB images", from the filter's own list of modes.
std::string TakenModes(const Pipl& pipl) {
  std::string list;
  int16_t last = -1;
  for (int16_t mode = 0; mode < kImageModeCount; ++mode) {
    if (!pipl.TakesMode(mode)) continue;
    if (last >= 0) list += list.empty() ? ModeName(last) : ", " + ModeName(last);
    last = mode;
  }
  if (last < 0) return "";
  return "; it takes " + (list.empty() ? "" : list + " and ") + ModeName(last) + " images";
}

}  // namespace

Filters::Filters(Host& host) : host_(host) { InstallUserAction(); }

Filters::~Filters() {
  host_.ui().SetFilterRunner(nullptr);
  host_.ui().SetPreviewPictureWriter(nullptr);
  host_.actions().SetFilterPlayer(nullptr);
}

std::vector<FilterEntryInfo> Filters::Entries() const {
  std::vector<FilterEntryInfo> entries;
  Tools& tools = host_.tools();
  for (const PluginEntry& registered : tools.pluginEntries()) {
    LoadedTool* tool = tools.Get(registered.toolId);
    if (tool == nullptr || tool->state != ToolState::Running) continue;
    const FilterKey key{tool->record.code, registered.piplId32};
    if (std::any_of(entries.begin(), entries.end(), [&](const FilterEntryInfo& e) { return e.key == key; })) continue;
    for (const Pipl& pipl : tool->pipls) {
      if (pipl.resourceId != uint32_t(registered.piplId32)) continue;
      entries.push_back({key, registered.toolId, registered.companionId, &pipl});
      break;
    }
  }
  return entries;
}

std::optional<FilterEntryInfo> Filters::Find(FilterKey key) const {
  for (const FilterEntryInfo& entry : Entries()) {
    if (entry.key == key) return entry;
  }
  return std::nullopt;
}

std::vector<FilterMenuItem> Filters::MenuGroup(int32_t group) const {
  std::vector<FilterMenuItem> items;
  for (const FilterEntryInfo& entry : Entries()) {
    if (entry.pipl->kind == kPiplKindFilter && entry.pipl->menuGroup == group) {
      items.push_back({entry.key, entry.pipl->name, entry.pipl->help});
    }
  }
  return items;
}

std::map<std::string, std::vector<FilterMenuItem>> Filters::Categories() const {
  std::map<std::string, std::vector<FilterMenuItem>> menus;
  for (const FilterEntryInfo& entry : Entries()) {
    if (entry.pipl->kind != kPiplKindFilter || entry.pipl->category.empty()) continue;
    // An entry listed in a host menu group and under a category shows in both.
    menus[entry.pipl->category].push_back({entry.key, entry.pipl->name, entry.pipl->help});
  }
  return menus;
}

FilterEntry Filters::EntryFor(const FilterEntryInfo& info) {
  Kept& kept = kept_[info.key];
  if (kept.entry == nullptr) {
    PiplEntryRequest request{uint32_t(info.key.id), nullptr};
    host_.tools().Send<TM_GET_PIPL_ENTRY>(info.toolId, request);
    kept.entry = request.entry;
  }
  return kept.entry;
}

void Filters::Call(const FilterEntryInfo& info, int16_t selector, FilterRecord* record, intptr_t* data,
                   int16_t* result) {
  FilterEntry entry = EntryFor(info);
  if (entry == nullptr) return;
  Tools::CallerScope scope(host_.tools(), info.toolId);
  entry(selector, record, data, result);
}

MemBlock Filters::Parameters(FilterKey key) const {
  auto it = kept_.find(key);
  return it == kept_.end() ? nullptr : it->second.parameters;
}

FilterRunResult Filters::Run(FilterKey key, ImageDoc& image, const FilterRunOptions& options) {
  if (options.entry != nullptr) {
    // The entry stands for the module's answer during this run only.
    FilterEntry kept = kept_[key].entry;
    kept_[key].entry = options.entry;
    FilterRunOptions plain = options;
    plain.entry = nullptr;
    FilterRunResult result = Run(key, image, plain);
    kept_[key].entry = kept;
    return result;
  }
  const std::optional<FilterEntryInfo> info = FindOffered(key);
  FilterRunResult refused;
  refused.result = kFilterBadParameters;
  if (!info) {
    refused.problems.push_back("no module offers filter " + std::to_string(key.id) + " of '" + FourCCText(key.owner) +
                               "'");
    return refused;
  }
  if (info->pipl->kind != kPiplKindFilter) {
    refused.problems.push_back(info->pipl->name + " is not a filter");
    return refused;
  }
  if (!info->pipl->TakesMode(image.mode)) {
    refused.result = kFilterBadMode;
    refused.problems.push_back(info->pipl->name + " does not work on " + ModeName(image.mode) + " images" +
                               TakenModes(*info->pipl));
    return refused;
  }
  if (EntryFor(*info) == nullptr) {
    refused.problems.push_back("the module gives no entry for filter " + std::to_string(key.id));
    return refused;
  }
  FilterRun run(*this, *info, image, options);
  active_.push_back(&run);
  FilterRunResult result = run.Execute();
  active_.pop_back();
  return result;
}

int16_t Filters::About(FilterKey key) {
  const std::optional<FilterEntryInfo> info = Find(key);
  if (!info) return kFilterBadParameters;
  FilterRecord record{};
  int16_t result = 0;
  Call(*info, kFilterSelectorAbout, &record, &kept_[key].data, &result);
  return result;
}

int16_t Filters::SetParameterBlock(FilterKey key, const void* bytes, uint32_t size) {
  const std::optional<FilterEntryInfo> info = Find(key);
  if (!info) return kFilterBadParameters;
  MemBlock block = host_.procs().AllocMemBlock(size, 0);
  if (block == nullptr) return kResultOutOfMemory;
  if (size > 0) std::memcpy(block, bytes, size);
  FilterRecord record{};
  record.parameters = kept_[key].parameters;
  record.handleProcs = HandleProcs();
  intptr_t data = reinterpret_cast<intptr_t>(block);
  int16_t result = 0;
  Call(*info, kFilterSelectorSetParameterBlock, &record, &data, &result);
  kept_[key].parameters = record.parameters;
  host_.procs().FreeMemBlock(block);
  return result;
}

int16_t Filters::ConvertDescriptor(FilterKey key, const ActionDescriptor& in, std::unique_ptr<ActionDescriptor>* out) {
  out->reset();
  const std::optional<FilterEntryInfo> info = Find(key);
  if (!info) return kFilterBadParameters;
  ActionDescriptor input = in;
  ActionDescriptor* output = nullptr;
  FilterConvertRequest request{0, &input, &output};
  int16_t result = 0;
  Call(*info, kFilterSelectorConvertDescriptor, reinterpret_cast<FilterRecord*>(&request), &kept_[key].data, &result);
  if (output != nullptr) {
    if (result == 0) out->reset(new ActionDescriptor(*output));
    host_.services().action->DisposeDescriptor(output);
  }
  return result;
}

bool Filters::QueryParameters(FilterKey key, uint32_t* word) {
  const std::optional<FilterEntryInfo> info = Find(key);
  if (!info) return false;
  // A filter that answers stores a word; one that does not leaves the marks.
  uint32_t slot[2] = {0xA5A5A5A5u, 0xA5A5A5A5u};
  int16_t result = 0x5A5A;
  Call(*info, kFilterSelectorQueryParameters, reinterpret_cast<FilterRecord*>(slot), &kept_[key].data, &result);
  if (slot[0] == 0xA5A5A5A5u) return false;
  *word = slot[0];
  return true;
}

}  // namespace lm::host

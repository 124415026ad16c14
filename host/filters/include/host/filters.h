// The filter host: the filter entries modules register, keyed by (owner
// code, PiPL id) since modules share ids; their menus; and runs of an entry
// on an image document through the filter interface (sdk/filter_records.h
// says what a filter may rely on).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/actions.h"
#include "host/pipl.h"
#include "sdk/filter_records.h"
#include "sdk/image_records.h"

namespace lm::host {

class Host;
class FilterRun;

struct FilterKey {
  uint32_t owner = 0;
  int32_t id = 0;
  friend auto operator<=>(const FilterKey&, const FilterKey&) = default;
};

// A registered entry whose module carries a readable PiPL of that id.
struct FilterEntryInfo {
  FilterKey key;
  int16_t toolId = -1;
  int16_t companionId = 0;
  const Pipl* pipl = nullptr;
};

// A line of a filter menu: the items of a host menu group, or of a category
// of the Filter menu.
struct FilterMenuItem {
  FilterKey key;
  std::string text;
  std::string help;
};

struct FilterRunOptions {
  // Parameters (selector 1) first, so that Start shows the filter's dialog.
  bool showDialog = false;
  // Area to filter; empty: the whole image.
  Rect16 area{};
  // The selection: an 8-bit channel of the image's size; null: none.
  Channel* mask = nullptr;
  int16_t bandCount = 4;  // 1..kFilterMaxBands
  uint8_t foreColor[4] = {0, 0, 0, 0};
  uint8_t backColor[4] = {255, 255, 255, 255};
  // A descriptor the run plays back (copied); null: none.
  const ActionDescriptor* descriptor = nullptr;
  // Whether the record offers descriptorParameters at all.
  bool offerDescriptor = true;
  // An entry run for the key in place of the module's answer: a filter the
  // module carries but offers no host (its PiPL is still the module's).
  FilterEntry entry = nullptr;
};

// What a run did, for the caller and for tests.
struct FilterRunResult {
  int16_t result = 0;
  // Why the host ended or refused the run, one line each; empty when the
  // filter itself answered.
  std::vector<std::string> problems;
  // The descriptor the filter left in descriptorParameters; null when none.
  std::unique_ptr<ActionDescriptor> descriptor;
  // The selectors in the order the host called them (preview steps included).
  std::vector<int16_t> selectors;
  // Every advanceState and delivery: the rectangles and planes delivered.
  struct Delivery {
    Rect16 in, out, mask;
    int16_t inLo, inHi, outLo, outHi;
  };
  std::vector<Delivery> deliveries;
  std::vector<int16_t> bandCounts;    // the count of each RunBands
  int32_t previewSteps = 0;           // steps the live preview rendered
  std::vector<int32_t> previewShown;  // what the filter asked of RefreshPreview, in order
};

class Filters {
 public:
  explicit Filters(Host& host);
  ~Filters();
  Filters(const Filters&) = delete;
  Filters& operator=(const Filters&) = delete;

  // Every registered entry with a PiPL, in registration order.
  std::vector<FilterEntryInfo> Entries() const;
  // Nothing when no module offers the entry.
  std::optional<FilterEntryInfo> Find(FilterKey key) const;
  // The same, and also an entry the module answers for without registering
  // it (a filter it lists in no menu); Run takes either.
  std::optional<FilterEntryInfo> FindOffered(FilterKey key);
  // The entries of host menu `group` (1232 selection, 1242 to 1245 adjustments).
  std::vector<FilterMenuItem> MenuGroup(int32_t group) const;
  // The categories of the Filter menu (entries without a menu group), by name.
  std::map<std::string, std::vector<FilterMenuItem>> Categories() const;

  // Runs the entry on `image`; the image changes only when the run answers 0.
  FilterRunResult Run(FilterKey key, ImageDoc& image, const FilterRunOptions& options = {});
  // Selector 0.
  int16_t About(FilterKey key);
  // Selector 28 with a block holding `size` bytes.
  int16_t SetParameterBlock(FilterKey key, const void* bytes, uint32_t size);
  // Selector 29: *out is the converted descriptor, null on failure.
  int16_t ConvertDescriptor(FilterKey key, const ActionDescriptor& in, std::unique_ptr<ActionDescriptor>* out);
  // Selector 30: true when the filter answered, with the word it stored.
  bool QueryParameters(FilterKey key, uint32_t* word);

  // The user's filter action: the filter `id` of the module named `module`
  // (its name or tool code) on the selected paint object's image (or the
  // document's first), with its dialog and the scripted descriptor items.
  // The problem in one line; empty when the filter ran.
  // While actions are recorded, a run that ends well is recorded as a filter
  // step (kFilterStepOwner) with the descriptor the filter left.
  std::string RunUserAction(const std::string& module, int32_t id,
                            const std::vector<std::pair<uint32_t, int32_t>>& descriptor);
  // Whether the entry is a view (the Histogram): one that only shows the
  // image, whose every run, its dialog's OK included, ends with the cancel
  // code so that no pass runs. Run without its dialog on a small image, a
  // view still ends cancelled; any other filter cannot be cancelled then.
  bool IsView(FilterKey key, const Pipl& pipl);
  // Plays a recorded filter step on the same image the user action takes:
  // with the filter's dialog when `withDialog`, else from the descriptor.
  int32_t PlayFilterStep(RecordedStep& step, bool withDialog);

  // The settings block a filter keeps in `parameters` (null before its first run).
  MemBlock Parameters(FilterKey key) const;

  // The run in progress (the record's procedures reach it), or null.
  FilterRun* active() const { return active_.empty() ? nullptr : active_.back(); }
  // The image as the live preview of the run in progress shows it, as a PNG
  // (filter_preview_picture.cpp); false and *problem without a run or when
  // it cannot be written.
  bool SaveLivePreview(const std::filesystem::path& path, std::string* problem) const;

  // The module's entry for the key, asked for once; null when it gives none.
  FilterEntry EntryFor(const FilterEntryInfo& info);
  // Calls the entry as the module's own code.
  void Call(const FilterEntryInfo& info, int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

 private:
  friend class FilterRun;
  // Makes the user interface's filter actions run here.
  void InstallUserAction();
  struct Kept {
    FilterEntry entry = nullptr;
    MemBlock parameters = nullptr;
    intptr_t data = 0;
  };
  Host& host_;
  std::map<FilterKey, Kept> kept_;
  std::vector<FilterRun*> active_;
};

}  // namespace lm::host

// Bringing everything that depends on a changed type style up to date: the
// entries based on it (parents rebuilt before children), the runs and
// paragraph formats of every text that uses one of them (each keeping the
// attributes it sets itself), the defaults for new text, and the layout of
// every text that changed. For a deleted entry the same walk takes its id
// off the text instead.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::fontstyler {

// The root entry first, then those derived from it, negative until rebuilt.
using StyleIdList = std::vector<int32_t>;

// True when the chain above `id` (not `id` itself) meets `ancestor`.
bool IsStyleBasedOn(int32_t id, int32_t ancestor, bool isCharacter);
// Appends, negated, every visible entry other than the root whose chain
// reaches the root.
void CollectDerivedStyles(StyleIdList& list, bool isCharacter);
// Rebuilds one listed entry from its (rebuilt) parent when still negative.
void RebuildCharacterStyle(StyleIdList& list, int32_t id);
void RebuildParagraphStyle(StyleIdList& list, int32_t id);

// The texts that changed, each once, in a host memory block that grows two
// at a time; once it cannot grow, every text is refreshed at the end.
class ChangedTexts {
 public:
  ChangedTexts();
  ~ChangedTexts();
  ChangedTexts(const ChangedTexts&) = delete;
  ChangedTexts& operator=(const ChangedTexts&) = delete;
  void Add(ObjectRef object);
  // Lays out and redraws every listed text (every text after an overflow).
  void RefreshAll();
  bool overflowed() const { return overflowed_; }

 private:
  MemBlock block_ = nullptr;
  bool overflowed_ = false;
};

// The run or paragraph of a text rebuilt from its entry: the entry's values
// where the text follows the style, its own elsewhere.
TextStyle RebuildRunFromStyle(const TextStyle& run, const CharacterStyleEntry& entry);
ParagraphFormat RebuildFormatFromStyle(const ParagraphFormat& format, const ParagraphStyleEntry& entry);

// Rebuilds the listed entries after the root, walks every text (update, or
// with `clear` the ids taken off) and the default of that kind.
void UpdateTextOfStyles(StyleIdList& list, bool isCharacter, bool clear, ChangedTexts& changed);

// Lays one text out again with its new styles and redraws it.
void RefreshTextObjectStyles(ObjectRef object);

}  // namespace lm::fontstyler

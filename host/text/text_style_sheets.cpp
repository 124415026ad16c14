// The style sheets of the current document: character style entries (a
// TextStyle body) and paragraph type styles (a ParagraphFormat body and a
// data block for the ruler), found by 32-bit id, walked in the order they
// were made, locked while callers write them in place.
#include <algorithm>
#include <cstring>

#include "host/documents.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace text {

template <typename Entry>
int32_t FindCycle(const StyleSheet<Entry>& sheet) {
  for (const auto& start : sheet.entries) {
    // A chain longer than the sheet has entries has come round.
    int32_t id = start->entry.basedOn;
    for (size_t steps = 0; id != 0; ++steps) {
      if (id == start->id || steps > sheet.entries.size()) return start->id;
      const StyleSheetEntry<Entry>* parent = sheet.Find(id);
      if (parent == nullptr) break;
      id = parent->entry.basedOn;
    }
  }
  return 0;
}

int32_t FindBasedOnCycle(const StyleSheet<CharacterStyleEntry>& sheet) { return FindCycle(sheet); }
int32_t FindBasedOnCycle(const StyleSheet<ParagraphStyleEntry>& sheet) { return FindCycle(sheet); }

void HoldEntryInks(const CharacterStyleEntry& entry, int delta) {
  Documents& documents = CurrentHost().documents();
  auto count = [&](uint32_t ref, bool stroke) {
    if (ref == 0) return;
    if (stroke) {
      delta > 0 ? documents.RefStroke(StrokeRef(ref)) : documents.UnrefStroke(StrokeRef(ref));
    } else {
      delta > 0 ? documents.RefInk(InkRef(ref)) : documents.UnrefInk(InkRef(ref));
    }
  };
  if (entry.flags & kStyleSetsFill) count(entry.style.ink, false);
  if (entry.flags & kStyleSetsFrame) {
    count(entry.style.frameInk, false);
    count(entry.style.frameStroke, true);
  }
}

}  // namespace text

namespace {

using namespace textprocs;

StyleSheet<CharacterStyleEntry>& Characters() { return T().documentText().characterStyles; }
StyleSheet<ParagraphStyleEntry>& Paragraphs() { return T().documentText().paragraphStyles; }

template <typename Entry>
int32_t NewEntry(StyleSheet<Entry>& sheet, const Entry& initial) {
  // Ids only grow; a sheet read from a file goes on after its largest.
  if (sheet.nextId <= 0 || sheet.nextId == INT32_MAX) return 0;
  auto made = std::make_unique<StyleSheetEntry<Entry>>();
  made->id = sheet.nextId++;
  made->entry = initial;
  sheet.entries.push_back(std::move(made));
  return sheet.entries.back()->id;
}

template <typename Entry>
int32_t First(const StyleSheet<Entry>& sheet) {
  return sheet.entries.empty() ? 0 : sheet.entries.front()->id;
}

template <typename Entry>
int32_t Next(const StyleSheet<Entry>& sheet, int32_t id) {
  for (size_t i = 0; i + 1 < sheet.entries.size(); ++i) {
    if (sheet.entries[i]->id == id) return sheet.entries[i + 1]->id;
  }
  return 0;
}

template <typename Entry>
int32_t Dispose(StyleSheet<Entry>& sheet, int32_t id) {
  if (sheet.locks > 0) return kResultRefused;
  auto it = std::find_if(sheet.entries.begin(), sheet.entries.end(), [id](const auto& e) { return e->id == id; });
  if (it == sheet.entries.end() || (*it)->dataLocks > 0) return kResultRefused;
  if constexpr (std::is_same_v<Entry, CharacterStyleEntry>) text::HoldEntryInks((*it)->entry, -1);
  sheet.entries.erase(it);
  return kResultOk;
}

int32_t NewStyleEntry() {
  CharacterStyleEntry entry{};
  entry.style = T().documentText().defaultStyle;
  entry.style.useCount = 0;
  return NewEntry(Characters(), entry);
}
int32_t GetStyleEntryCount() { return int32_t(Characters().entries.size()); }
int32_t FirstStyleEntry() { return First(Characters()); }
int32_t NextStyleEntry(int32_t id) { return Next(Characters(), id); }
CharacterStyleEntry* GetStyleEntry(int32_t id) {
  CharacterStyle* found = Characters().Find(id);
  return found != nullptr ? &found->entry : nullptr;
}
void LockStyleEntries() { ++Characters().locks; }
void UnlockStyleEntries() { Characters().locks = std::max(0, Characters().locks - 1); }
int32_t DisposeStyleEntry(int32_t id) { return Dispose(Characters(), id); }

int32_t NewTypeStyle() {
  ParagraphStyleEntry entry{};
  entry.format = T().documentText().defaultFormat;
  return NewEntry(Paragraphs(), entry);
}
int32_t GetTypeStyleCount() { return int32_t(Paragraphs().entries.size()); }
int32_t FirstTypeStyle() { return First(Paragraphs()); }
int32_t NextTypeStyle(int32_t id) { return Next(Paragraphs(), id); }
ParagraphStyleEntry* GetTypeStyle(int32_t id) {
  ParagraphStyle* found = Paragraphs().Find(id);
  return found != nullptr ? &found->entry : nullptr;
}
void LockTypeStyles() { ++Paragraphs().locks; }
void UnlockTypeStyles() { Paragraphs().locks = std::max(0, Paragraphs().locks - 1); }
int32_t DisposeTypeStyle(int32_t id) { return Dispose(Paragraphs(), id); }

void LockTypeStyleData(int32_t id) {
  if (ParagraphStyle* style = Paragraphs().Find(id)) ++style->dataLocks;
}
void UnlockTypeStyleData(int32_t id) {
  if (ParagraphStyle* style = Paragraphs().Find(id)) style->dataLocks = std::max(0, style->dataLocks - 1);
}
void* GetTypeStyleData(int32_t id) {
  ParagraphStyle* style = Paragraphs().Find(id);
  return style != nullptr && !style->data.empty() ? style->data.data() : nullptr;
}
uint32_t GetTypeStyleDataSize(int32_t id) {
  ParagraphStyle* style = Paragraphs().Find(id);
  return style != nullptr ? uint32_t(style->data.size()) : 0;
}

// A ruler of the most tab stops a text may have is the largest data a style needs.
constexpr uint32_t kMaxStyleData = RulerSize(text::kMaxTabStops);

int32_t SetTypeStyleDataSize(int32_t id, uint32_t size) {
  ParagraphStyle* style = Paragraphs().Find(id);
  if (style == nullptr || style->dataLocks > 0) return kResultRefused;
  if (size > kMaxStyleData) return kResultOutOfMemory;
  style->data.resize(size);
  return kResultOk;
}

}  // namespace

void textprocs::InstallStyleSheetProcs(HostProcs& procs) {
  procs.NewStyleEntry = &NewStyleEntry;
  procs.GetStyleEntryCount = &GetStyleEntryCount;
  procs.FirstStyleEntry = &FirstStyleEntry;
  procs.NextStyleEntry = &NextStyleEntry;
  procs.GetStyleEntry = &GetStyleEntry;
  procs.LockStyleEntries = &LockStyleEntries;
  procs.UnlockStyleEntries = &UnlockStyleEntries;
  procs.DisposeStyleEntry = &DisposeStyleEntry;
  procs.NewTypeStyle = &NewTypeStyle;
  procs.GetTypeStyleCount = &GetTypeStyleCount;
  procs.FirstTypeStyle = &FirstTypeStyle;
  procs.NextTypeStyle = &NextTypeStyle;
  procs.GetTypeStyle = &GetTypeStyle;
  procs.LockTypeStyles = &LockTypeStyles;
  procs.UnlockTypeStyles = &UnlockTypeStyles;
  procs.DisposeTypeStyle = &DisposeTypeStyle;
  procs.LockTypeStyleData = &LockTypeStyleData;
  procs.GetTypeStyleData = &GetTypeStyleData;
  procs.GetTypeStyleDataSize = &GetTypeStyleDataSize;
  procs.SetTypeStyleDataSize = &SetTypeStyleDataSize;
  procs.UnlockTypeStyleData = &UnlockTypeStyleData;
}

}  // namespace lm::host

// Style sheet upkeep after a redefinition or deletion.
#include "style_updates.h"

#include <cstdlib>
#include <cstring>

#include "shell/module_globals.h"
#include "style_sheet_entries.h"

namespace lm::fontstyler {
namespace {

// The run fields CopyRunFields moves for a style (faces, case, frame and
// locks go through CopyFaceAndFlagFields).

int32_t ParentOf(int32_t id, bool isCharacter) {
  HostProcs& host = Host();
  if (isCharacter) {
    const CharacterStyleEntry* entry = host.GetStyleEntry(id);
    return entry != nullptr ? entry->basedOn : 0;
  }
  const ParagraphStyleEntry* entry = host.GetTypeStyle(id);
  return entry != nullptr ? entry->basedOn : 0;
}

int32_t CountOf(bool isCharacter) { return isCharacter ? Host().GetStyleEntryCount() : Host().GetTypeStyleCount(); }

bool Listed(const StyleIdList& list, int32_t id) {
  if (id == 0) return false;
  for (int32_t listed : list) {
    if (std::abs(listed) == id) return true;
  }
  return false;
}

// Marks the entry rebuilt; false when it is not listed or was already.
bool TakeForRebuild(StyleIdList& list, int32_t id) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (std::abs(list[i]) != id) continue;
    if (list[i] > 0) return false;
    list[i] = -list[i];
    return true;
  }
  return false;
}

void MoveReference(uint32_t from, uint32_t to, bool stroke) {
  if (from == to) return;
  HostProcs& host = Host();
  if (to != 0) stroke ? host.AddStrokeReference(StrokeRef(to)) : host.AddInkReference(InkRef(to));
  if (from != 0) stroke ? host.DropStrokeReference(StrokeRef(from)) : host.DropInkReference(InkRef(from));
}

struct WalkContext {
  StyleIdList* list;
  bool clear;
  ChangedTexts* changed;
};

void UpdateRuns(ObjectRef object, const TextObjectInfo& info, WalkContext& walk) {
  HostProcs& host = Host();
  const int32_t count = info.runs != nullptr ? info.runs->styleCount : 0;
  std::vector<TextStyle> styles(info.styles, info.styles + count);
  bool touched = false;
  for (TextStyle& style : styles) {
    const bool unused = style.useCount == 0;
    if (!unused && !Listed(*walk.list, style.charStyleId)) continue;
    TextStyle next = style;
    if (unused || walk.clear) {
      next.charStyleId = 0;
    } else if (const CharacterStyleEntry* entry = host.GetStyleEntry(style.charStyleId)) {
      next = RebuildRunFromStyle(style, *entry);
    }
    touched = touched || !unused;
    style = next;
  }
  if (host.SetTextObjectStyles(object, styles.data(), count) == 0 && touched) walk.changed->Add(object);
}

void UpdateFormats(ObjectRef object, const TextObjectInfo& info, WalkContext& walk) {
  HostProcs& host = Host();
  if (info.paragraphs == nullptr) return;
  const int32_t count = info.paragraphs->formatCount;
  const ParagraphFormat* live = FormatsOf(const_cast<TextStyleBlock*>(info.paragraphs));
  std::vector<ParagraphFormat> formats(live, live + count);
  bool touched = false;
  for (ParagraphFormat& format : formats) {
    const bool unused = format.inUse == 0;
    if (!unused && !Listed(*walk.list, format.styleId)) continue;
    if (unused || walk.clear) {
      format.styleId = 0;
      touched = touched || !unused;
      continue;
    }
    const ParagraphStyleEntry* entry = host.GetTypeStyle(format.styleId);
    if (entry == nullptr) continue;
    const int32_t id = format.styleId;
    format = RebuildFormatFromStyle(format, *entry);
    if ((format.ownMask & kParaRuler) && host.GetTypeStyleDataSize(id) != 0) {
      host.LockTypeStyleData(id);
      const uint32_t index =
          host.AddTextObjectRuler(object, static_cast<const RulerRecord*>(host.GetTypeStyleData(id)));
      host.UnlockTypeStyleData(id);
      if (index != 0) format.rulerIndex = index;
    }
    touched = true;
  }
  if (host.SetTextObjectFormats(object, formats.data(), count) == 0 && touched) walk.changed->Add(object);
}

template <bool isCharacter>
int32_t WalkText(ObjectRef object, void* data) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) != kObjectText) return 0;
  TextObjectInfo info{};
  if (host.GetTextObjectInfo(object, &info) != 0) return 0;
  // The object walk's data is the context this file passed in.
  WalkContext& walk = *static_cast<WalkContext*>(data);
  isCharacter ? UpdateRuns(object, info, walk) : UpdateFormats(object, info, walk);
  return 0;
}

void UpdateDefaultRunStyle(const StyleIdList& list, bool clear) {
  HostProcs& host = Host();
  TextStyle style{};
  host.GetDefaultTextStyle(&style);
  if (!Listed(list, style.charStyleId)) return;
  if (clear) {
    style.charStyleId = 0;
    style.ownMask = 0;
  } else if (const CharacterStyleEntry* entry = host.GetStyleEntry(style.charStyleId)) {
    style = RebuildRunFromStyle(style, *entry);
  }
  constexpr uint32_t kWhole = kSelectFont | kSelectFace | kSelectSize | kSelectInk | kSelectCharStyleId | kSelectShift |
                              kSelectKerning | kSelectScaling | kSelectFlags | kSelectReplace | kSelectFrameInk |
                              kSelectFrameStroke;
  host.SetDefaultTextStyle(kWhole, &style);
}

void UpdateDefaultParagraphFormat(const StyleIdList& list, bool clear) {
  HostProcs& host = Host();
  ParagraphFormat format{};
  host.GetDefaultParagraphFormat(&format);
  if (!Listed(list, format.styleId)) return;
  const int32_t id = format.styleId;
  if (clear) {
    format.styleId = 0;
    format.ownMask = 0;
  } else if (const ParagraphStyleEntry* entry = host.GetTypeStyle(id)) {
    format = RebuildFormatFromStyle(format, *entry);
    if ((format.ownMask & kParaRuler) && host.GetTypeStyleDataSize(id) != 0) {
      host.LockTypeStyleData(id);
      host.SetDefaultRuler(static_cast<const RulerRecord*>(host.GetTypeStyleData(id)));
      host.UnlockTypeStyleData(id);
    }
  }
  host.SetDefaultParagraphFormat(~0u, &format);
}

}  // namespace

bool IsStyleBasedOn(int32_t id, int32_t ancestor, bool isCharacter) {
  // A chain longer than the sheet has entries has come round.
  const int32_t limit = CountOf(isCharacter);
  int32_t at = ParentOf(id, isCharacter);
  for (int32_t steps = 0; at != 0 && steps <= limit; ++steps) {
    if (at == ancestor) return true;
    at = ParentOf(at, isCharacter);
  }
  return false;
}

void CollectDerivedStyles(StyleIdList& list, bool isCharacter) {
  if (list.empty()) return;
  const int32_t root = std::abs(list.front());
  for (int32_t id = isCharacter ? FirstVisibleCharacterStyle() : FirstVisibleParagraphStyle(); id != 0;
       id = isCharacter ? NextVisibleCharacterStyle(id) : NextVisibleParagraphStyle(id)) {
    if (id != root && IsStyleBasedOn(id, root, isCharacter)) list.push_back(-id);
  }
}

void RebuildParagraphStyle(StyleIdList& list, int32_t id) {
  HostProcs& host = Host();
  if (!TakeForRebuild(list, id)) return;
  ParagraphStyleEntry* entry = host.GetTypeStyle(id);
  if (entry == nullptr) return;
  if (entry->basedOn != std::abs(list.front())) RebuildParagraphStyle(list, entry->basedOn);
  const ParagraphStyleEntry* parent = host.GetTypeStyle(entry->basedOn);
  if (parent == nullptr) return;
  ParagraphFormat next = parent->format;
  host.CopyParagraphFields(&next, &entry->format, entry->format.ownMask);
  next.ownMask = entry->format.ownMask;
  next.rulerIndex = entry->format.rulerIndex;
  next.styleId = entry->format.styleId;
  host.LockTypeStyles();
  entry->format = next;
  host.UnlockTypeStyles();
}

void RebuildCharacterStyle(StyleIdList& list, int32_t id) {
  HostProcs& host = Host();
  if (!TakeForRebuild(list, id)) return;
  CharacterStyleEntry* entry = host.GetStyleEntry(id);
  if (entry == nullptr) return;
  if (entry->basedOn != std::abs(list.front())) RebuildCharacterStyle(list, entry->basedOn);
  const CharacterStyleEntry* parent = host.GetStyleEntry(entry->basedOn);
  if (parent == nullptr) return;
  const TextStyle old = entry->style;
  TextStyle next = parent->style;
  host.CopyRunFields(&next, &old, old.ownMask & kOwnRunFields);
  CopyFaceAndFlagFields(next, old.ownMask, old);
  if (!(entry->flags & kStyleSetsFill)) next.ink = 0;
  if (!(entry->flags & kStyleSetsFrame)) next.frameInk = next.frameStroke = 0;
  MoveReference(old.ink, next.ink, false);
  MoveReference(old.frameInk, next.frameInk, false);
  MoveReference(old.frameStroke, next.frameStroke, true);
  next.ownMask = CompareTextStyles(next, parent->style);
  next.charStyleId = old.charStyleId;
  host.LockStyleEntries();
  entry->style = next;
  host.UnlockStyleEntries();
}

TextStyle RebuildRunFromStyle(const TextStyle& run, const CharacterStyleEntry& entry) {
  HostProcs& host = Host();
  TextStyle next = entry.style;
  host.CopyRunFields(&next, &run, ~run.ownMask & kOwnRunFields);
  CopyFaceAndFlagFields(next, ~run.ownMask, run);
  next.useCount = run.useCount;
  next.reserved2 = run.reserved2;
  next.ownStyle = run.ownStyle;
  next.paragraph = run.paragraph;
  next.charStyleId = run.charStyleId;
  next.ownMask = run.ownMask;
  // The text's links, marks and extension records are the run's, not the style's.
  next.extension = run.extension;
  constexpr uint32_t kStyleFlags = 0xF | 0x70;
  next.flags = (next.flags & kStyleFlags) | (run.flags & ~kStyleFlags);
  if (!(entry.flags & kStyleSetsFill) && (run.ownMask & kSelectInk)) {
    const HostContext* context = ModuleHostGlobals->hostContext;
    next.ink = context != nullptr ? uint32_t(context->defaultTextInk) : 0;
  }
  if (!(entry.flags & kStyleSetsFrame) && (run.ownMask & kOwnFrame)) next.frameInk = next.frameStroke = 0;
  return next;
}

ParagraphFormat RebuildFormatFromStyle(const ParagraphFormat& format, const ParagraphStyleEntry& entry) {
  ParagraphFormat next = entry.format;
  Host().CopyParagraphFields(&next, &format, ~format.ownMask);
  next.inUse = format.inUse;
  next.rulerIndex = format.rulerIndex;
  next.styleId = format.styleId;
  next.ownMask = format.ownMask;
  return next;
}

ChangedTexts::ChangedTexts() {
  block_ = Host().AllocMemBlock(12, 2);
  if (block_ == nullptr) {
    overflowed_ = true;
    return;
  }
  static_cast<uint32_t*>(block_)[0] = 0;
}

ChangedTexts::~ChangedTexts() {
  if (block_ != nullptr) Host().FreeMemBlock(block_);
}

void ChangedTexts::Add(ObjectRef object) {
  if (overflowed_) return;
  auto* words = static_cast<uint32_t*>(block_);
  const uint32_t count = words[0];
  for (uint32_t i = 0; i < count; ++i) {
    if (ObjectRef(words[1 + i]) == object) return;
  }
  if (count != 0 && count % 2 == 0) {
    if (Host().ResizeMemBlock(&block_, count * 4 + 12) != 0) {
      overflowed_ = true;
      return;
    }
    words = static_cast<uint32_t*>(block_);
  }
  words[1 + count] = uint32_t(object);
  words[0] = count + 1;
}

void ChangedTexts::RefreshAll() {
  if (overflowed_) {
    // The list lost some: every text of the document is laid out again.
    Host().ForEachDocumentObject(
        [](ObjectRef object, void*) -> int32_t {
          if (Host().GetObjectKind(object) == kObjectText) RefreshTextObjectStyles(object);
          return 0;
        },
        nullptr);
    return;
  }
  const auto* words = static_cast<const uint32_t*>(block_);
  for (uint32_t i = 0; i < words[0]; ++i) RefreshTextObjectStyles(ObjectRef(words[1 + i]));
}

void UpdateTextOfStyles(StyleIdList& list, bool isCharacter, bool clear, ChangedTexts& changed) {
  HostProcs& host = Host();
  if (!clear) {
    const StyleIdList order(list.begin() + 1, list.end());
    for (int32_t id : order) {
      isCharacter ? RebuildCharacterStyle(list, std::abs(id)) : RebuildParagraphStyle(list, std::abs(id));
    }
  }
  // The text in edit goes into its object first, so that its runs are read.
  host.UpdateTextObject();
  WalkContext walk{&list, clear, &changed};
  host.ForEachDocumentObject(isCharacter ? &WalkText<true> : &WalkText<false>, &walk);
  isCharacter ? UpdateDefaultRunStyle(list, clear) : UpdateDefaultParagraphFormat(list, clear);
}

void RefreshTextObjectStyles(ObjectRef object) {
  HostProcs& host = Host();
  host.RecalcTextObject(object);
  host.InvalidateObject(object, 0);
}

}  // namespace lm::fontstyler

// ReadTypeAttributes: the paragraph and character sources, the walk over the
// selection and the conversion into the record.
#include "read_attributes.h"

#include <cstring>

#include "sdk/suites/url_engine.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "type_conversions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

// The accumulated records of a read and their masks.
struct Sources {
  ParagraphFormat format{};
  uint32_t paragraphMask = ~0u;
  TextStyle style{};
  uint32_t runMask = ~0u;
  bool first = true;
  int32_t members = 0;
};

TextRecord** ReadEditHandle() {
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return nullptr;
  return &context->activeText;
}

bool AnswersTextStyle(ObjectRef object, TextStyleQuery& query) {
  query = TextStyleQuery{};
  query.object = object;
  Host().SendObjectMessage(uint32_t(object), TM_OBJECT_GET_TEXT_STYLE, &query);
  return query.answered != 0;
}

// The ruler a paragraph format names in a text, or the text's own one.
bool RulerOf(const TextObjectInfo& info, const ParagraphFormat& format, const void*& data, uint32_t& size) {
  if (format.rulerIndex != 0) {
    const RulerEntryHeader* entry = Host().GetRulerEntry(info.paragraphs, int32_t(format.rulerIndex));
    if (entry == nullptr) return false;
    data = entry + 1;
    size = entry->length;
    return true;
  }
  if (info.paragraphAtStart != 0 || info.ownRuler == nullptr) return false;
  const auto* ruler = static_cast<const RulerRecord*>(info.ownRuler);
  data = ruler;
  size = RulerSize(ruler->tabCount);
  return true;
}

bool Walk(ObjectRef object, Sources& s);

bool WalkMembers(ObjectRef group, int32_t count, Sources& s) {
  s.members += count;
  if (s.members > kMaxWalkedObjects) {
    s.paragraphMask = s.runMask = 0;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!Walk(Host().GetMemberObject(group, i), s)) return false;
  }
  return true;
}

void WalkText(ObjectRef object, Sources& s) {
  HostProcs& host = Host();
  TextObjectInfo info{};
  if (host.GetTextObjectInfo(object, &info) != 0) return;
  host.AccumulateParagraphFormat(&info, &s.paragraphMask, &s.format, s.first ? 1 : 0);
  if (s.paragraphMask & kParaRuler) {
    host.LockObject(object);
    const void* data = nullptr;
    uint32_t size = 0;
    const bool same =
        RulerOf(info, s.format, data, size) && (s.first ? StoreTabBlock(data, size) : SameAsTabBlock(data, size));
    if (!same) s.paragraphMask &= ~uint32_t(kParaRuler);
    host.UnlockObject(object);
  }
  s.runMask &= ~uint32_t(kSelectOr);
  host.AccumulateRunStyle(&s.runMask, &s.style, &info, s.first ? 1 : 0);
  s.first = false;
}

void WalkPlugin(ObjectRef object, Sources& s) {
  HostProcs& host = Host();
  TextStyleQuery answer;
  if (!AnswersTextStyle(object, answer)) return;
  if (answer.runMask != 0) {
    if (s.first) {
      s.style = answer.style;
      s.runMask = answer.runMask;
    } else {
      s.runMask &= answer.runMask;
      host.MergeRunStyle(&s.style, &s.runMask, &answer.style);
    }
  } else if (s.first) {
    s.runMask = 0;
  }
  if (answer.paragraphMask != 0) {
    if (s.first) {
      s.format = answer.format;
      s.paragraphMask = answer.paragraphMask;
    } else {
      s.paragraphMask &= answer.paragraphMask;
      s.paragraphMask = host.MergeParagraphFormat(&s.format, &s.paragraphMask, &answer.format);
    }
  } else if (s.first) {
    s.paragraphMask = 0;
  }
  s.first = false;
}

// False when the walk gave up.
bool Walk(ObjectRef object, Sources& s) {
  switch (Host().GetObjectKind(object)) {
    case kObjectGroup: return WalkMembers(object, Host().CountMemberObjects(object), s);
    case kObjectText: WalkText(object, s); return true;
    case kObjectPlugin: WalkPlugin(object, s); return true;
    default: return true;
  }
}

// Counts the text objects below `object` by their direction.
void CountDirections(ObjectRef object, int32_t& vertical, int32_t& horizontal, int32_t depth) {
  HostProcs& host = Host();
  const int32_t kind = object == kSelectionObject ? kObjectGroup : host.GetObjectKind(object);
  if (kind == kObjectGroup && depth < kMaxWalkedObjects) {
    const int32_t count = object == kSelectionObject ? host.CountSelectedObjects() : host.CountMemberObjects(object);
    for (int32_t i = 0; i < count; ++i)
      CountDirections(host.GetMemberObject(object, i), vertical, horizontal, depth + 1);
    return;
  }
  if (kind != kObjectText) return;
  TextObjectInfo info{};
  if (host.GetTextObjectInfo(object, &info) != 0) return;
  (info.flags & kTextVertical) ? ++vertical : ++horizontal;
}

// The sizes of a drop cap's text: the styles of the first two style runs.
void ReadRunSizes(const TextObjectInfo& info, TypeAttributes& record) {
  if (info.runs == nullptr || info.styles == nullptr || info.runs->runCount < 2) return;
  const TextRun* runs = RunsOf(info.runs);
  const int32_t first = runs[0].style, second = runs[1].style;
  const int32_t count = info.runs->styleCount;
  if (first < 0 || second < 0 || first >= count || second >= count) return;
  const auto sizeOf = [&](int32_t index) {
    const TextStyle& style = info.styles[index];
    return FixedToDouble(Fixed((uint32_t(uint16_t(style.size)) << 16) | style.sizeFraction));
  };
  record.firstRunSize = sizeOf(first);
  record.secondRunSize = sizeOf(second);
}

void ReadLinkInks(const TextStyle& style, TypeAttributes& record) {
  record.linkInk = record.visitedLinkInk = 0;
  if (style.extension <= 0) return;
  HeldSuite<PictUrlEngSuite> suite(kUrlEngineSuiteName, kUrlEngineSuiteVersion);
  if (!suite || suite->GetLinkInks == nullptr) return;
  void* first = nullptr;
  void* second = nullptr;
  if (suite->GetLinkInks(style.extension, &first, &second) != 0) return;
  record.linkInk = uint32_t(reinterpret_cast<uintptr_t>(first));
  record.visitedLinkInk = uint32_t(reinterpret_cast<uintptr_t>(second));
}

}  // namespace

bool StoreTabBlock(const void* data, uint32_t size) {
  const TypeToolData* tool = Module().data;
  if (tool == nullptr || tool->tabBlockSlot == 0 || data == nullptr) return false;
  HostProcs& host = Host();
  MemBlock block = host.GetSharedSlotValue(tool->tabBlockSlot);
  if (block != nullptr && host.ResizeMemBlock(&block, size) != 0) {
    host.SetSharedSlotValue(tool->tabBlockSlot, nullptr);
    host.FreeMemBlock(block);
    block = nullptr;
  }
  if (block == nullptr) block = host.AllocMemBlock(size, 0);
  host.SetSharedSlotValue(tool->tabBlockSlot, block);
  if (block == nullptr) return false;
  host.MoveBytes(data, block, size);
  return true;
}

bool SameAsTabBlock(const void* data, uint32_t size) {
  const TypeToolData* tool = Module().data;
  if (tool == nullptr || tool->tabBlockSlot == 0 || data == nullptr) return false;
  const MemBlock block = Host().GetSharedSlotValue(tool->tabBlockSlot);
  return block != nullptr && Host().GetBlockSize(block) == size && std::memcmp(block, data, size) == 0;
}

bool HasTextInSelection(ObjectRef object) {
  HostProcs& host = Host();
  const int32_t kind = object == kSelectionObject ? kObjectGroup : host.GetObjectKind(object);
  if (kind == kObjectText) return true;
  if (kind == kObjectPlugin) {
    TextStyleQuery query;
    return AnswersTextStyle(object, query);
  }
  if (kind != kObjectGroup) return false;
  const int32_t count = object == kSelectionObject ? host.CountSelectedObjects() : host.CountMemberObjects(object);
  for (int32_t i = 0; i < count; ++i) {
    if (HasTextInSelection(host.GetMemberObject(object, i))) return true;
  }
  return false;
}

void ReadTypeAttributes(TypeAttributes& r, bool fromStyle) {
  HostProcs& host = Host();
  HostGlobals& globals = *ModuleHostGlobals;
  const bool wantTabs = Module().wantTabs;
  ClearChanged(r);
  r.fillInk = r.frameInk = r.frameStroke = 0;
  r.hasTabs = r.tabsKnown = r.verticalText = 0;
  r.linkInk = r.visitedLinkInk = 0;
  r.leadingRatio = r.firstRunSize = r.secondRunSize = 0;
  globals.faceUnion = 0;
  globals.runFlagUnion = 0;
  Sources s;
  TextRecord** edit = ReadEditHandle();
  bool fromSelection = false;

  // The paragraph side, and the character side where it comes from the same place.
  if (fromStyle) {
    const ParagraphStyleEntry* entry = (r.styleKnown & kStylePara) ? host.GetTypeStyle(r.paraStyleId) : nullptr;
    if (entry != nullptr) {
      s.format = entry->format;
      r.paraStyleMask = ~0u;
      r.tabsKnown = 1;
      if (s.format.rulerIndex != 0 && wantTabs) {
        host.LockTypeStyleData(r.paraStyleId);
        r.hasTabs = StoreTabBlock(host.GetTypeStyleData(r.paraStyleId), host.GetTypeStyleDataSize(r.paraStyleId));
        host.UnlockTypeStyleData(r.paraStyleId);
      } else {
        s.paragraphMask &= ~uint32_t(kParaRuler);
      }
    } else {
      s.paragraphMask = 0;
    }
  } else if (edit != nullptr) {
    s.paragraphMask = host.GetContinuousTextStyle(edit, ~0u, &s.format);
    if ((s.paragraphMask & kParaRuler) && wantTabs) {
      const TextRecord& text = **edit;
      bool stored = false;
      if (s.format.rulerIndex != 0) {
        if (const RulerEntryHeader* entry = host.GetRulerEntry(text.paragraphs, int32_t(s.format.rulerIndex))) {
          stored = StoreTabBlock(entry + 1, entry->length);
        }
      } else if (text.paragraph == 0 && text.ruler != nullptr) {
        stored = StoreTabBlock(text.ruler, host.GetBlockSize(text.ruler));
      }
      if (stored) r.hasTabs = r.tabsKnown = 1;
    }
  } else if (host.CountSelectedObjects() > 0 && HasTextInSelection(kSelectionObject)) {
    fromSelection = true;
    WalkMembers(kSelectionObject, host.CountSelectedObjects(), s);
    if (s.first) s.paragraphMask = s.runMask = 0;
    if ((s.paragraphMask & kParaRuler) && wantTabs) r.hasTabs = r.tabsKnown = 1;
    if (globals.doubleByteText) {
      int32_t vertical = 0, horizontal = 0;
      CountDirections(kSelectionObject, vertical, horizontal, 0);
      r.verticalText = vertical > 0 && horizontal > 0 ? 2 : vertical > 0 ? 1 : 0;
    }
  } else {
    TextStyleQuery query{};
    host.SendHostMessage(TM_OBJECT_GET_TEXT_STYLE, &query);
    if (query.answered != 0) {
      s.paragraphMask = s.runMask = 0;
      if (query.runMask != 0) s.runMask = query.runMask, s.style = query.style;
      if (query.paragraphMask != 0) s.paragraphMask = query.paragraphMask, s.format = query.format;
      r.styleKnown = 0;
      r.paraStyleId = r.charStyleId = 0;
    } else {
      if (host.GetDefaultParagraphFormat(&s.format) != 0) {
        r.tabsKnown = 1;
        if (wantTabs && s.format.rulerIndex != 0) {
          host.LockDefaultTabs();
          if (const RulerRecord* ruler = host.GetDefaultTabs()) {
            r.hasTabs = StoreTabBlock(ruler, RulerSize(ruler->tabCount));
          }
          host.UnlockDefaultTabs();
        }
      } else {
        s.paragraphMask = 0;
      }
      host.GetDefaultTextStyle(&s.style);
      globals.faceUnion = s.style.face;
      globals.runFlagUnion = s.style.flags;
    }
  }

  ClearKnown(r);
  ReadParagraphFields(s.format, s.paragraphMask, r);
  if ((s.paragraphMask & kParaDropCap) && !fromStyle && s.format.dropCap != 0) {
    TextObjectInfo info{};
    bool haveInfo = false;
    if (edit != nullptr) {
      haveInfo = host.GetTextEditInfo(edit, &info) == 0;
    } else if (fromSelection) {
      const ObjectRef first = host.GetMemberObject(kSelectionObject, 0);
      haveInfo = host.GetObjectKind(first) == kObjectText && host.GetTextObjectInfo(first, &info) == 0;
    }
    if (haveInfo) ReadRunSizes(info, r);
  }
  if (s.paragraphMask & kParaStyleId) {
    r.styleKnown = int16_t(r.styleKnown | kStylePara);
    r.paraStyleMask = s.format.ownMask;
    r.paraStyleId = s.format.styleId;
    const ParagraphStyleEntry* entry = r.paraStyleId != 0 ? host.GetTypeStyle(r.paraStyleId) : nullptr;
    if (entry != nullptr && (entry->flags & kStyleHidden)) r.paraStyleMask = 0, r.paraStyleId = 0;
  } else {
    r.styleKnown = int16_t(r.styleKnown & ~kStylePara);
    r.paraStyleMask = 0;
    r.paraStyleId = 0;
  }

  if (fromStyle) {
    const CharacterStyleEntry* entry = (r.styleKnown & kStyleChar) ? host.GetStyleEntry(r.charStyleId) : nullptr;
    if (entry != nullptr) {
      s.style = entry->style;
      s.runMask = ~0u;
      r.charStyleMask = ~0u;
      globals.faceUnion = s.style.face;
      globals.runFlagUnion = s.style.flags;
    } else {
      s.runMask = 0;
    }
  } else if (edit != nullptr) {
    s.runMask = host.GetContinuousRunStyle(0xFDFFFFFF, &s.style, edit);
  }
  ReadCharFields(s.style, s.runMask, globals.faceUnion, globals.runFlagUnion, r);
  const bool linkAgrees = (globals.runFlagUnion & kRunLinkStyle) == (s.style.flags & kRunLinkStyle);
  if (s.runMask != 0 && linkAgrees && !fromStyle && (s.style.flags & kRunLinkStyle)) ReadLinkInks(s.style, r);
  if (s.runMask & kSelectCharStyleId) {
    r.styleKnown = int16_t(r.styleKnown | kStyleChar);
    r.charStyleMask = s.style.ownMask;
    r.charStyleId = s.style.charStyleId;
    const CharacterStyleEntry* entry = r.charStyleId != 0 ? host.GetStyleEntry(r.charStyleId) : nullptr;
    if (entry != nullptr && (entry->flags & kStyleHidden)) r.charStyleMask = 0, r.charStyleId = 0;
  } else {
    r.styleKnown = int16_t(r.styleKnown & ~kStyleChar);
    r.charStyleMask = 0;
    r.charStyleId = 0;
  }
}

}  // namespace lm::fontstyler

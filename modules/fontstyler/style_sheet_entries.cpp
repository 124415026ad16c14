// Creating, redefining and deleting type styles.
#include "style_sheet_entries.h"

#include <algorithm>
#include <cstring>

#include "fontstyler_ids.h"
#include "read_attributes.h"
#include "shell/module_globals.h"
#include "style_undo.h"
#include "style_updates.h"
#include "type_conversions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

constexpr uint32_t kOwnLocks[] = {0x1000, 0x2000, 0x4000};
constexpr uint32_t kLockRunFlags[] = {0x10, 0x20, 0x40};
constexpr uint32_t kCaseRunFlags = 0xF;
constexpr uint8_t kEntryFaces =
    kFaceBold | kFaceItalic | kFaceUnderline | kFaceOutline | kFaceShadow | kFaceStrikethrough;

ParagraphFormat NewParagraphDefaults() {
  ParagraphFormat f{};
  const int16_t hyphen[] = {3, 2, 6, 3};
  std::copy(std::begin(hyphen), std::end(hyphen), f.hyphenation);
  f.minLineWidth = DoubleToFixed(100.0);
  f.leadingRatio = DoubleToFixed(1.0);
  f.dropCapLines = 2;
  f.dropCapChars = 1;
  f.letterSpacing[2] = f.wordSpacing[2] = DoubleToFixed(0.5);
  return f;
}

TextStyle NewCharacterDefaults() {
  TextStyle s{};
  s.font = 1;
  s.size = 12;
  // A scale of 0/0 would be no size at all: new styles are drawn 1:1.
  s.scaleNum[0] = s.scaleNum[1] = s.scaleDen[0] = s.scaleDen[1] = 1;
  return s;
}

// The record's known fields marked changed too, and no style applied.
TypeAttributes Widened(const TypeAttributes& record) {
  TypeAttributes r = record;
  MarkKnownChanged(r);
  r.styleChanged = 0;
  return r;
}

void CopyName(char* to, const char* from) {
  std::memset(to, 0, kStyleNameSize);
  size_t n = 0;
  const bool doubleByte = ModuleHostGlobals->doubleByteText != 0;
  while (from[n] != 0 && n < kStyleNameSize - 1) {
    const auto lead = uint8_t(from[n]);
    const bool twoBytes = doubleByte && ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFE));
    if (twoBytes && (from[n + 1] == 0 || n + 2 > kStyleNameSize - 1)) break;
    n += twoBytes ? 2 : 1;
  }
  std::memcpy(to, from, n);
}

void ShowCircularAlert() {
  Host().ShowAlert(ToolString().FromResource(kStrCircularStyles), ToolString().FromResource(kHostStrCancel),
                   ToolString(""), ToolString(""));
}

void HoldReference(uint32_t ref, bool stroke, int delta) {
  if (ref == 0) return;
  HostProcs& host = Host();
  if (stroke) {
    delta > 0 ? host.AddStrokeReference(StrokeRef(ref)) : host.DropStrokeReference(StrokeRef(ref));
  } else {
    delta > 0 ? host.AddInkReference(InkRef(ref)) : host.DropInkReference(InkRef(ref));
  }
}

// The based-on id a redefinition keeps: the asked one unless it is the entry
// itself or lies below it.
int32_t CheckedParent(int32_t id, int32_t asked, int32_t current, bool isCharacter, bool& alerted) {
  if (asked == id) return current;
  if (asked != 0 && IsStyleBasedOn(asked, id, isCharacter)) {
    if (!alerted) ShowCircularAlert();
    alerted = true;
    return current;
  }
  return asked;
}

// The shared ruler block into a paragraph style's data; true when stored.
bool StoreStyleRuler(int32_t id) {
  HostProcs& host = Host();
  const TypeToolData* data = Module().data;
  MemBlock block = data != nullptr ? host.GetSharedSlotValue(data->tabBlockSlot) : nullptr;
  if (block == nullptr) return false;
  const uint32_t size = host.GetBlockSize(block);
  if (size == 0 || host.SetTypeStyleDataSize(id, size) != 0) return false;
  host.LockTypeStyleData(id);
  std::memcpy(host.GetTypeStyleData(id), block, size);
  host.UnlockTypeStyleData(id);
  return true;
}

void DefineParagraph(ParagraphStyleEntry& entry, int32_t id, const TypeAttributes& record, int32_t basedOn,
                     bool withRuler) {
  HostProcs& host = Host();
  TypeSampleRecord built{};
  const ParagraphStyleEntry* parent = basedOn != 0 ? host.GetTypeStyle(basedOn) : nullptr;
  const ParagraphFormat parentFormat = parent != nullptr ? parent->format : ParagraphFormat{};
  BuildParagraphStyleRecord(record, built, parent != nullptr ? &parentFormat : nullptr);
  bool ruler = false;
  if (withRuler) {
    ruler = StoreStyleRuler(id);
  } else {
    host.SetTypeStyleDataSize(id, 0);
  }
  built.format.rulerIndex = ruler ? 1 : 0;
  built.format.styleId = parent != nullptr ? parentFormat.styleId : 0;
  uint32_t own = parent != nullptr ? host.CompareParagraphFields(&built.format, &parentFormat, ~0u) : ~0u;
  if (ruler && parent != nullptr) own &= ~uint32_t(kParaRuler);
  built.format.ownMask = own;
  built.format.styleId = 0;
  built.format.inUse = 0;
  host.LockTypeStyles();
  entry.format = built.format;
  entry.basedOn = parent != nullptr ? basedOn : 0;
  host.UnlockTypeStyles();
}

void DefineCharacter(CharacterStyleEntry& entry, const TypeAttributes& record, int32_t basedOn, bool fill, bool frame) {
  HostProcs& host = Host();
  TypeSampleRecord built{};
  const CharacterStyleEntry* parent = basedOn != 0 ? host.GetStyleEntry(basedOn) : nullptr;
  const TextStyle parentStyle = parent != nullptr ? parent->style : TextStyle{};
  BuildCharacterStyleRecord(record, built, parent != nullptr ? &parentStyle : nullptr);
  TextStyle next = built.style;
  const TextStyle old = entry.style;
  uint32_t flags = entry.flags & ~uint32_t(kStyleSetsFill | kStyleSetsFrame);
  const bool keepFill = fill && record.fillInk != 0;
  const bool keepFrame = frame && record.frameInk != 0 && record.frameStroke != 0;
  next.ink = keepFill ? record.fillInk : 0;
  next.frameInk = keepFrame ? record.frameInk : 0;
  next.frameStroke = keepFrame ? record.frameStroke : 0;
  if (keepFill) flags |= kStyleSetsFill;
  if (keepFrame) flags |= kStyleSetsFrame;
  // The entry holds what it names; what it named before is let go.
  HoldReference(next.ink, false, 1);
  HoldReference(next.frameInk, false, 1);
  HoldReference(next.frameStroke, true, 1);
  if (entry.flags & kStyleSetsFill) HoldReference(old.ink, false, -1);
  if (entry.flags & kStyleSetsFrame) HoldReference(old.frameInk, false, -1), HoldReference(old.frameStroke, true, -1);
  next.useCount = 0;
  next.charStyleId = 0;
  next.ownMask = parent != nullptr ? CompareTextStyles(next, parentStyle) : ~0u;
  host.LockStyleEntries();
  entry.style = next;
  entry.flags = flags;
  entry.basedOn = parent != nullptr ? basedOn : 0;
  host.UnlockStyleEntries();
}

// The record with the attributes the text sets itself marked changed.
TypeAttributes ForDefinition(TypeAttributes record, bool both) {
  if (both && !(record.paraStyleMask & kParaDropCap) && record.secondRunSize != 0) {
    record.size = record.secondRunSize;
    record.charKnown |= kCharSize;
  }
  MergeParaMask(record, ~record.paraStyleMask);
  MergeCharMask(record, ~record.charStyleMask, true);
  return record;
}

template <typename Entry>
int32_t Visible(int32_t id, int32_t (*next)(int32_t), Entry* (*get)(int32_t)) {
  for (; id != 0; id = next(id)) {
    const Entry* entry = get(id);
    if (entry != nullptr && !(entry->flags & kStyleHidden)) return id;
  }
  return 0;
}

int32_t NextChar(int32_t id) { return Host().NextStyleEntry(id); }
int32_t NextPara(int32_t id) { return Host().NextTypeStyle(id); }
CharacterStyleEntry* GetChar(int32_t id) { return Host().GetStyleEntry(id); }
ParagraphStyleEntry* GetPara(int32_t id) { return Host().GetTypeStyle(id); }

// The own-attribute mask of an entry against its parent (none: all ones).
uint32_t OwnMaskOf(const CharacterStyleEntry& entry, const CharacterStyleEntry* parent) {
  return parent != nullptr ? CompareTextStyles(entry.style, parent->style) : ~0u;
}
uint32_t OwnMaskOf(const ParagraphStyleEntry& entry, const ParagraphStyleEntry* parent) {
  return parent != nullptr ? Host().CompareParagraphFields(&entry.format, &parent->format, ~0u) : ~0u;
}
uint32_t& OwnMaskField(CharacterStyleEntry& entry) { return entry.style.ownMask; }
uint32_t& OwnMaskField(ParagraphStyleEntry& entry) { return entry.format.ownMask; }

// The deleted entry (first) hidden and its children (the rest) based on its
// parent instead, their records kept.
template <typename Entry>
void HideAndReBase(const StyleIdList& list, Entry* (*get)(int32_t), void (*lock)(), void (*unlock)()) {
  Entry& gone = *get(list.front());
  const int32_t grand = gone.basedOn;
  const Entry* parent = grand != 0 ? get(grand) : nullptr;
  lock();
  for (size_t i = 1; i < list.size(); ++i) {
    Entry& entry = *get(list[i]);
    entry.basedOn = parent != nullptr ? grand : 0;
    OwnMaskField(entry) = OwnMaskOf(entry, parent);
  }
  gone.flags |= kStyleHidden;
  unlock();
}

}  // namespace

void CopyFaceAndFlagFields(TextStyle& to, uint32_t mask, const TextStyle& from) {
  const auto faces = uint8_t(mask >> 24);
  to.face = uint8_t((to.face & ~faces) | (from.face & faces));
  if (mask & kOwnCase) to.flags = (to.flags & ~kCaseRunFlags) | (from.flags & kCaseRunFlags);
  if (mask & kOwnFrame) to.frameInk = from.frameInk, to.frameStroke = from.frameStroke;
  for (size_t i = 0; i < 3; ++i) {
    if (mask & kOwnLocks[i]) to.flags = (to.flags & ~kLockRunFlags[i]) | (from.flags & kLockRunFlags[i]);
  }
}

uint32_t CompareTextStyles(const TextStyle& entry, const TextStyle& parent) {
  uint32_t mask = Host().CompareTextStyleFields(&entry, &parent, kOwnRunFields);
  mask |= uint32_t(uint8_t((entry.face ^ parent.face) & kEntryFaces)) << 24;
  if ((entry.flags ^ parent.flags) & kCaseRunFlags) mask |= kOwnCase;
  if (entry.frameInk != parent.frameInk || entry.frameStroke != parent.frameStroke) mask |= kOwnFrame;
  for (size_t i = 0; i < 3; ++i) {
    if ((entry.flags ^ parent.flags) & kLockRunFlags[i]) mask |= kOwnLocks[i];
  }
  return mask;
}

void BuildParagraphStyleRecord(const TypeAttributes& record, TypeSampleRecord& out, const ParagraphFormat* parent) {
  out = TypeSampleRecord{};
  TypeAttributes r = Widened(record);
  r.leadingRatio = 0;
  const HostChange change = BuildHostChange(r, false, true);
  out.format = parent != nullptr ? *parent : NewParagraphDefaults();
  Host().CopyParagraphFields(&out.format, &change.format, change.paragraphMask);
  if ((change.paragraphMask & kParaLeading) && r.leadingMode == 2) out.format.leadingRatio = 0;
  out.paragraphMask = parent != nullptr ? Host().CompareParagraphFields(&out.format, parent, ~0u) : 0;
}

void BuildCharacterStyleRecord(const TypeAttributes& record, TypeSampleRecord& out, const TextStyle* parent) {
  out = TypeSampleRecord{};
  TypeAttributes r = Widened(record);
  r.charChanged &= ~uint32_t(kCharRaise | kCharVertical);
  const HostChange change = BuildHostChange(r, false, true);
  out.style = parent != nullptr ? *parent : NewCharacterDefaults();
  Host().CopyRunFields(&out.style, &change.style, change.runMask & kOwnRunFields);
  uint32_t faceAndFlags = (change.runMask & 0xFF000000) | (change.runMask & kOwnCase);
  const uint32_t locks[] = {kCharFontLock, kCharSizeLock, kCharStyleLock};
  for (size_t i = 0; i < 3; ++i) {
    if (r.charChanged & locks[i]) faceAndFlags |= kOwnLocks[i];
  }
  if (change.runMask & kSelectFrameInk) faceAndFlags |= kOwnFrame;
  CopyFaceAndFlagFields(out.style, faceAndFlags, change.style);
  out.runMask = change.runMask;
}

void CreateTypeStyles(TypeAttributes given, const StyleOptions& options) {
  HostProcs& host = Host();
  const TypeAttributes record = ForDefinition(given, options.makeCharacter && options.makeParagraph);
  if (options.makeParagraph) {
    if (const int32_t id = host.NewTypeStyle()) {
      ParagraphStyleEntry& entry = *host.GetTypeStyle(id);
      entry.flags = 0;
      DefineParagraph(entry, id, record, options.paraBasedOn, options.includeRuler != 0);
      CopyName(entry.name, options.name);
    }
  }
  if (options.makeCharacter) {
    if (const int32_t id = host.NewStyleEntry()) {
      CharacterStyleEntry& entry = *host.GetStyleEntry(id);
      entry.flags = 0;
      entry.style.ink = entry.style.frameInk = entry.style.frameStroke = 0;
      const bool inks = options.includeInks != 0;
      DefineCharacter(entry, record, options.charBasedOn, inks && options.includeFill, inks && options.includeFrame);
      CopyName(entry.name, options.name);
    }
  }
  host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
}

void RedefineTypeStyles(TypeAttributes given, const StyleOptions& options, int32_t charId, int32_t paraId) {
  HostProcs& host = Host();
  const TypeAttributes record = ForDefinition(given, options.makeCharacter && options.makeParagraph);
  host.BeginUndoStep();
  ChangedTexts changed;
  bool alerted = false;
  if (options.makeParagraph) {
    if (ParagraphStyleEntry* entry = host.GetTypeStyle(paraId)) {
      StyleIdList list{paraId};
      CollectDerivedStyles(list, false);
      PostStyleUndoRecord(list, kParagraphsRedefined);
      const int32_t basedOn = CheckedParent(paraId, options.paraBasedOn, entry->basedOn, false, alerted);
      DefineParagraph(*entry, paraId, record, basedOn, options.includeRuler != 0);
      UpdateTextOfStyles(list, false, false, changed);
    }
  }
  if (options.makeCharacter) {
    if (CharacterStyleEntry* entry = host.GetStyleEntry(charId)) {
      StyleIdList list{charId};
      CollectDerivedStyles(list, true);
      PostStyleUndoRecord(list, kCharactersRedefined);
      const int32_t basedOn = CheckedParent(charId, options.charBasedOn, entry->basedOn, true, alerted);
      DefineCharacter(*entry, record, basedOn, options.includeFill != 0, options.includeFrame != 0);
      UpdateTextOfStyles(list, true, false, changed);
    }
  }
  changed.RefreshAll();
  host.EndUndoStep();
  host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
}

void DeleteTypeStyle(int32_t id, bool isCharacter) {
  HostProcs& host = Host();
  const bool known = isCharacter ? host.GetStyleEntry(id) != nullptr : host.GetTypeStyle(id) != nullptr;
  if (!known) return;
  host.BeginUndoStep();
  // The entry and the children it re-bases, as they are now, for undo.
  StyleIdList list{id};
  for (int32_t child = isCharacter ? FirstVisibleCharacterStyle() : FirstVisibleParagraphStyle(); child != 0;
       child = isCharacter ? NextVisibleCharacterStyle(child) : NextVisibleParagraphStyle(child)) {
    const int32_t basedOn = isCharacter ? host.GetStyleEntry(child)->basedOn : host.GetTypeStyle(child)->basedOn;
    if (child != id && basedOn == id) list.push_back(child);
  }
  const bool undoable = PostStyleUndoRecord(list, isCharacter ? kCharacterDeleted : kParagraphDeleted);
  isCharacter ? HideAndReBase<CharacterStyleEntry>(list, &GetChar, host.LockStyleEntries, host.UnlockStyleEntries)
              : HideAndReBase<ParagraphStyleEntry>(list, &GetPara, host.LockTypeStyles, host.UnlockTypeStyles);
  // Without a record to keep it, the deletion is final at once.
  if (!undoable) FinishStyleDeletion(id, isCharacter);
  host.EndUndoStep();
  host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
}

bool MakeTypeStyles(const TypeAttributes& record, const StyleOptions& options) {
  const std::string name = StoredStyleName(options.name);
  const int32_t c = FindCharacterStyleByName(name.c_str());
  const int32_t p = FindParagraphStyleByName(name.c_str());
  if (c != 0 || p != 0) {
    const bool missing = (options.makeCharacter && c == 0) || (options.makeParagraph && p == 0);
    if (!missing) {
      RedefineTypeStyles(record, options, c, p);
      return true;
    }
    DeleteTypeStyle(c != 0 ? c : p, c != 0);
  }
  CreateTypeStyles(record, options);
  return false;
}

void DeleteTypeStyles(int32_t paraId, int32_t charId) {
  if (charId != 0) InUndoGroup([&] { DeleteTypeStyle(charId, true); }, kStrUndoDeleteStyle, kStrRedoDeleteStyle);
  if (paraId != 0) InUndoGroup([&] { DeleteTypeStyle(paraId, false); }, kStrUndoDeleteStyle, kStrRedoDeleteStyle);
}

void SetTypeStyleIds(TypeAttributes& r, int32_t paraId, int32_t charId, bool forceBoth) {
  TypeModule& module = Module();
  if (!module.styleChoiceGuard) return;
  const int16_t styleKnown = r.styleKnown;
  r.styleKnown = 0;
  if (paraId != 0) {
    r.paraChangedA = r.paraChangedB = r.paraChangedC = r.paraChangedD = 0;
    r.styleChanged = 0;
    r.styleKnown = int16_t(r.styleKnown | kStylePara);
    r.paraStyleId = paraId;
    r.styleChanged = int16_t(r.styleChanged | kStylePara);
  }
  if (paraId == 0 && charId == 0) {
    r.paraStyleId = r.charStyleId = 0;
    r.styleChanged = int16_t(r.styleChanged | kStyleChar | kStylePara);
  }
  if (charId != 0) {
    r.charChanged = 0;
    r.styleKnown = int16_t(r.styleKnown | kStyleChar);
    r.charStyleId = charId;
  }
  const auto takeSide = [&r](bool paragraph, int32_t id) {
    if (paragraph) {
      r.styleKnown = int16_t(r.styleKnown | kStylePara);
      r.paraStyleId = id;
      r.paraStyleMask = ~0u;
      r.styleChanged = int16_t(r.styleChanged | kStylePara);
    } else {
      r.styleKnown = int16_t(r.styleKnown | kStyleChar);
      r.charStyleId = id;
      r.charStyleMask = ~0u;
      r.styleChanged = int16_t(r.styleChanged | kStyleChar);
    }
  };
  if (paraId != 0 || charId != 0) {
    const TypeAttributes kept = r;
    const bool wantTabs = module.wantTabs;
    if (paraId != 0) module.wantTabs = true;
    ReadTypeAttributes(r, true);
    module.wantTabs = wantTabs;
    r.styleKnown = styleKnown;
    if (charId == 0 && (styleKnown & kStyleChar)) {
      r.charKnown = kept.charKnown;
      r.charStyleId = kept.charStyleId;
      r.charStyleMask = kept.charStyleMask;
    }
    if (paraId == 0 && (styleKnown & kStylePara)) {
      r.paraKnownA = kept.paraKnownA;
      r.paraKnownB = kept.paraKnownB;
      r.paraKnownC = kept.paraKnownC;
      r.paraKnownD = kept.paraKnownD;
      r.paraStyleId = kept.paraStyleId;
      r.paraStyleMask = kept.paraStyleMask;
    }
    r.styleChanged = kept.styleChanged;
    if (paraId != 0) takeSide(true, paraId);
    if (charId != 0) takeSide(false, charId);
  }
  if (forceBoth) {
    takeSide(true, paraId);
    takeSide(false, charId);
  }
}

bool RulerDiffersFromStyle(const TypeAttributes& record) {
  HostProcs& host = Host();
  if (record.paraStyleId == 0) return true;
  const ParagraphStyleEntry* entry = host.GetTypeStyle(record.paraStyleId);
  if (entry == nullptr || entry->format.rulerIndex == 0) return false;
  if (record.hasTabs == 0) return true;
  host.LockTypeStyleData(record.paraStyleId);
  const bool same =
      SameAsTabBlock(host.GetTypeStyleData(record.paraStyleId), host.GetTypeStyleDataSize(record.paraStyleId));
  host.UnlockTypeStyleData(record.paraStyleId);
  return !same;
}

int32_t FirstVisibleCharacterStyle() { return Visible(Host().FirstStyleEntry(), &NextChar, &GetChar); }
int32_t NextVisibleCharacterStyle(int32_t id) { return Visible(Host().NextStyleEntry(id), &NextChar, &GetChar); }
int32_t FirstVisibleParagraphStyle() { return Visible(Host().FirstTypeStyle(), &NextPara, &GetPara); }
int32_t NextVisibleParagraphStyle(int32_t id) { return Visible(Host().NextTypeStyle(id), &NextPara, &GetPara); }

int32_t FindCharacterStyleByName(const char* name) {
  for (int32_t id = FirstVisibleCharacterStyle(); id != 0; id = NextVisibleCharacterStyle(id)) {
    if (std::strncmp(Host().GetStyleEntry(id)->name, name, kStyleNameSize) == 0) return id;
  }
  return 0;
}

int32_t FindParagraphStyleByName(const char* name) {
  for (int32_t id = FirstVisibleParagraphStyle(); id != 0; id = NextVisibleParagraphStyle(id)) {
    if (std::strncmp(Host().GetTypeStyle(id)->name, name, kStyleNameSize) == 0) return id;
  }
  return 0;
}

void JoinToLengthPrefixed(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  const size_t first = a[0];
  const size_t second = std::min<size_t>(b[0], 255 - first);
  std::memmove(out + 1, a + 1, first);
  std::memmove(out + 1 + first, b + 1, second);
  out[0] = uint8_t(first + second);
}

std::string StoredStyleName(const char* name) {
  char stored[kStyleNameSize];
  CopyName(stored, name);
  return stored;
}

bool HasPlusSign(const uint8_t* text) { return std::memchr(text + 1, '+', text[0]) != nullptr; }

}  // namespace lm::fontstyler

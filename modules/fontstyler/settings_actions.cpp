// The Apply Type Settings and Set Type Style steps.
#include "settings_actions.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "action_inks.h"
#include "fontstyler_ids.h"
#include "read_attributes.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "style_sheet_entries.h"
#include "type_changes.h"
#include "type_step_actions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

enum class Item : uint8_t { kInteger, kShort, kBoolean, kDouble, kText };
struct Field {
  uint32_t key;
  Item item;
  size_t offset;
};
#define LM_FIELD(key, item, field) \
  Field { key, Item::item, offsetof(TypeAttributes, field) }
// The recorded fields in their written order; the outline's key comes
// between underline's and shadow's.
constexpr Field kFields[] = {
    LM_FIELD(29920, kInteger, charChanged),
    LM_FIELD(29921, kInteger, paraChangedA),
    LM_FIELD(29922, kInteger, paraChangedB),
    LM_FIELD(29923, kInteger, paraChangedC),
    LM_FIELD(29924, kInteger, paraChangedD),
    LM_FIELD(29925, kText, fontName),
    LM_FIELD(29926, kBoolean, fontLocked),
    LM_FIELD(29927, kDouble, size),
    LM_FIELD(29928, kBoolean, sizeLocked),
    LM_FIELD(29929, kBoolean, bold),
    LM_FIELD(29930, kBoolean, italic),
    LM_FIELD(29931, kBoolean, underline),
    LM_FIELD(29980, kBoolean, outline),
    LM_FIELD(29932, kBoolean, shadow),
    LM_FIELD(29933, kBoolean, strikeThrough),
    LM_FIELD(29934, kBoolean, styleLocked),
    LM_FIELD(29935, kInteger, textCase),
    LM_FIELD(29936, kDouble, baselineShift),
    LM_FIELD(29937, kDouble, kerning),
    LM_FIELD(29938, kDouble, scaleX),
    LM_FIELD(29939, kDouble, scaleY),
    LM_FIELD(29940, kBoolean, verticalText),
    LM_FIELD(29941, kInteger, justification),
    LM_FIELD(29942, kDouble, minLineWidth),
    LM_FIELD(29943, kDouble, lastLineJustify),
    LM_FIELD(29944, kInteger, leadingMode),
    LM_FIELD(29945, kDouble, leading),
    LM_FIELD(29946, kDouble, fixedLeading),
    LM_FIELD(29947, kDouble, spaceBefore),
    LM_FIELD(29948, kDouble, spaceAfter),
    LM_FIELD(29949, kDouble, leftMargin),
    LM_FIELD(29950, kDouble, rightMargin),
    LM_FIELD(29951, kDouble, firstLineIndent),
    LM_FIELD(29952, kDouble, wrapMargin),
    LM_FIELD(29953, kShort, dropCapLines),
    LM_FIELD(29954, kShort, dropCapChars),
    LM_FIELD(29955, kBoolean, hyphenate),
    LM_FIELD(29956, kShort, hyphenMinAfterStart),
    LM_FIELD(29957, kShort, hyphenMinBeforeEnd),
    LM_FIELD(29958, kShort, hyphenMinWord),
    LM_FIELD(29959, kShort, hyphenMaxLines),
    LM_FIELD(29960, kBoolean, hyphenSkipCaps),
    LM_FIELD(29961, kDouble, letterSpaceMin),
    LM_FIELD(29962, kDouble, letterSpaceDesired),
    LM_FIELD(29963, kDouble, letterSpaceMax),
    LM_FIELD(29964, kDouble, wordSpaceMin),
    LM_FIELD(29965, kDouble, wordSpaceDesired),
    LM_FIELD(29966, kDouble, wordSpaceMax),
    LM_FIELD(29967, kDouble, leadingRatio),
    LM_FIELD(29968, kBoolean, widowControl),
    LM_FIELD(29969, kShort, widowLines),
    LM_FIELD(29970, kBoolean, orphanControl),
    LM_FIELD(29971, kShort, orphanLines),
    LM_FIELD(29972, kBoolean, keepTogether),
    LM_FIELD(29973, kBoolean, keepWithNext),
    LM_FIELD(29974, kShort, styleChanged),
};
#undef LM_FIELD
static_assert(std::size(kFields) == 56);

template <typename T>
T& At(TypeAttributes& record, size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<std::byte*>(&record) + offset);
}

int32_t PutField(ActionService& actions, ActionWriter* writer, const Field& field, TypeAttributes& record) {
  switch (field.item) {
    case Item::kInteger: return actions.PutInteger(writer, field.key, At<int32_t>(record, field.offset));
    case Item::kShort: return actions.PutShort(writer, field.key, At<int16_t>(record, field.offset));
    case Item::kBoolean: return actions.PutBoolean(writer, field.key, At<uint8_t>(record, field.offset));
    case Item::kDouble: return actions.PutDouble(writer, field.key, At<double>(record, field.offset));
    case Item::kText: return actions.PutText(writer, field.key, &At<char>(record, field.offset));
  }
  return -1;
}

int32_t ReadField(ActionService& actions, ActionReader* reader, const Field& field, TypeAttributes& record) {
  switch (field.item) {
    case Item::kInteger: return actions.ReadInteger(reader, &At<int32_t>(record, field.offset));
    case Item::kShort: return actions.ReadShort(reader, &At<int16_t>(record, field.offset));
    case Item::kBoolean: return actions.ReadBoolean(reader, &At<uint8_t>(record, field.offset));
    case Item::kDouble: return actions.ReadDouble(reader, &At<double>(record, field.offset));
    case Item::kText: return actions.ReadText(reader, int32_t(kFontNameSize), &At<char>(record, field.offset));
  }
  return -1;
}

// The name of a style entry of either kind; empty for an id that names none.
template <typename Entry>
void StyleName(int32_t id, char (&name)[32], void (*lock)(), Entry* (*get)(int32_t), void (*unlock)()) {
  name[0] = '\0';
  lock();
  if (const Entry* entry = id > 0 ? get(id) : nullptr) CopyFixedText(name, sizeof name, entry->name);
  unlock();
}

}  // namespace

void TypeStyleName(int32_t id, bool isCharacter, char (&name)[32]) {
  HostProcs& host = Host();
  if (isCharacter) {
    StyleName(id, name, host.LockStyleEntries, host.GetStyleEntry, host.UnlockStyleEntries);
  } else {
    StyleName(id, name, host.LockTypeStyles, host.GetTypeStyle, host.UnlockTypeStyles);
  }
}

namespace {

// A recorded record's values pass the ranges a user's would: a value out of
// its range is not applied and keeps its default.
void KeepWithinRanges(TypeAttributes& record) {
  const TypeAttributes defaults = DefaultTypeAttributes();
  if (!(record.size >= 1 && record.size <= 10000)) {
    record.size = defaults.size;
    record.charChanged &= ~uint32_t(kCharSize);
  }
  if (!(record.kerning >= -(record.size / 2) && record.kerning < 1000)) {
    record.kerning = defaults.kerning;
    record.charChanged &= ~uint32_t(kCharKerning);
  }
  const bool fixed = record.leadingMode == 2;
  if ((record.leadingMode != 1 && !fixed) || (fixed && !(record.leading >= 0 && record.leading < 1000))) {
    record.leadingMode = defaults.leadingMode;
    record.leading = defaults.leading;
    record.fixedLeading = defaults.fixedLeading;
    record.paraChangedA &= ~uint32_t(kParaALeading);
  }
}

}  // namespace

int32_t PutSettingsRecord(ActionService& actions, ActionWriter* writer, TypeAttributes& r) {
  int32_t status = 0;
  for (const Field& field : kFields) {
    if (status == 0) status = PutField(actions, writer, field, r);
  }
  char name[32];
  if (status == 0 && (r.styleChanged & kStyleChar) && r.charStyleId != 0) {
    TypeStyleName(r.charStyleId, true, name);
    if (name[0] != '\0') status = actions.PutText(writer, kKeyCharStyleName, name);
  }
  if (status == 0 && (r.styleChanged & kStylePara) && r.paraStyleId != 0) {
    TypeStyleName(r.paraStyleId, false, name);
    if (name[0] != '\0') status = actions.PutText(writer, kKeyParaStyleName, name);
  }
  if (status == 0 && r.fillInk != 0) status = PutInkItem(actions, writer, kKeyFillInk, InkRef(r.fillInk), 0);
  if (status == 0 && r.frameInk != 0) status = PutInkItem(actions, writer, kKeyFrameInk, InkRef(r.frameInk), 0);
  return status;
}

int32_t ReadSettingsItem(ActionService& actions, ActionReader* reader, uint32_t key, TypeAttributes& read) {
  for (const Field& field : kFields) {
    if (field.key == key) return ReadField(actions, reader, field, read);
  }
  if (key == kKeyCharStyleName || key == kKeyParaStyleName) {
    char name[32] = {};
    if (const int32_t status = actions.ReadText(reader, int32_t(sizeof name), name); status != 0) return status;
    int32_t paragraph = 0, character = 0;
    const bool isChar = key == kKeyCharStyleName;
    FindTypeStylesByName(name, !isChar, isChar, paragraph, character);
    (isChar ? read.charStyleId : read.paraStyleId) = isChar ? character : paragraph;
    return 0;
  }
  if (key == kKeyFillInk || key == kKeyFrameInk) {
    InkRef ink = 0;
    if (const int32_t status = ReadInkItem(actions, reader, ink); status != 0) return status;
    (key == kKeyFillInk ? read.fillInk : read.frameInk) = uint32_t(ink);
    return 0;
  }
  return -1;
}

std::span<const uint32_t> SettingsRecordKeys() {
  static const auto keys = [] {
    std::array<uint32_t, std::size(kFields)> all{};
    for (size_t i = 0; i < std::size(kFields); ++i) all[i] = kFields[i].key;
    return all;
  }();
  return keys;
}

void FinishReadSettings(TypeAttributes& read) {
  read.fontName[kFontNameSize - 1] = '\0';
  KeepWithinRanges(read);
}

bool FindTypeStylesByName(const char* name, bool paragraph, bool character, int32_t& paragraphId,
                          int32_t& characterId) {
  HostProcs& host = Host();
  paragraphId = characterId = 0;
  if (name == nullptr) return false;
  if (paragraph) {
    host.LockTypeStyles();
    for (int32_t id = host.FirstTypeStyle(); id != 0 && paragraphId == 0; id = host.NextTypeStyle(id)) {
      const ParagraphStyleEntry* entry = host.GetTypeStyle(id);
      if (entry != nullptr && !(entry->flags & kStyleHidden) && std::strcmp(entry->name, name) == 0) paragraphId = id;
    }
    host.UnlockTypeStyles();
  }
  if (character) {
    host.LockStyleEntries();
    for (int32_t id = host.FirstStyleEntry(); id != 0 && characterId == 0; id = host.NextStyleEntry(id)) {
      const CharacterStyleEntry* entry = host.GetStyleEntry(id);
      if (entry != nullptr && !(entry->flags & kStyleHidden) && std::strcmp(entry->name, name) == 0) characterId = id;
    }
    host.UnlockStyleEntries();
  }
  return paragraphId != 0 || characterId != 0;
}

ApplyTypeSettingsAction::ApplyTypeSettingsAction(const TypeAttributes& attributes)
    : ModuleAction(kTypeOwner, kActionApplySettings, 0, 0), attributes_(attributes) {}

int32_t ApplyTypeSettingsAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteStamped(holder, [&](ActionService& actions, ActionWriter* writer) {
    return PutSettingsRecord(actions, writer, attributes_);
  });
}

int32_t ApplyTypeSettingsAction::OnReadParameters(ActionDescriptor* descriptor) {
  TypeAttributes read = attributes_;
  const int32_t status = ReadStamped(descriptor, SettingsRecordKeys(),
                                     [&](ActionService& actions, ActionReader* reader, uint32_t key, uint32_t) {
                                       return ReadSettingsItem(actions, reader, key, read);
                                     });
  if (status != 0) return status;
  FinishReadSettings(read);
  attributes_ = read;
  return 0;
}

void ApplyTypeSettingsAction::OnResetParameters() {
  attributes_ = DefaultTypeAttributes();
  attributes_.charStyleId = attributes_.paraStyleId = 0;
  attributes_.fillInk = attributes_.frameInk = attributes_.frameStroke = 0;
}

int32_t ApplyTypeSettingsAction::OnCanRun() { return CanPerformTypeStep(); }

int32_t ApplyTypeSettingsAction::OnRun() {
  SubmitTypeChange(attributes_, true);
  return 0;
}

NamedStyleAction::NamedStyleAction(uint32_t actionId, const char* name, bool paragraph, bool character)
    : ModuleAction(kTypeOwner, actionId, 0, 0),
      isParagraphStyle_(paragraph ? 1 : 0),
      isCharacterStyle_(character ? 1 : 0) {
  CopyFixedText(styleName_, sizeof styleName_, name);
}

int32_t NamedStyleAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteStamped(holder, [&](ActionService& actions, ActionWriter* writer) {
    int32_t status = actions.PutText(writer, kKeyStyleName, styleName_);
    if (status == 0) status = actions.PutBoolean(writer, kKeyIsParagraphStyle, uint8_t(isParagraphStyle_));
    if (status == 0) status = actions.PutBoolean(writer, kKeyIsCharacterStyle, uint8_t(isCharacterStyle_));
    return status;
  });
}

int32_t NamedStyleAction::OnReadParameters(ActionDescriptor* descriptor) {
  char name[32] = {};
  std::memcpy(name, styleName_, sizeof name);
  uint8_t paragraph = uint8_t(isParagraphStyle_), character = uint8_t(isCharacterStyle_);
  const uint32_t required[] = {kKeyStyleName, kKeyIsParagraphStyle, kKeyIsCharacterStyle};
  const int32_t status = ReadStamped(
      descriptor, required, [&](ActionService& actions, ActionReader* reader, uint32_t key, uint32_t) -> int32_t {
        if (key == kKeyStyleName) return actions.ReadText(reader, int32_t(sizeof name), name);
        if (key == kKeyIsParagraphStyle) return actions.ReadBoolean(reader, &paragraph);
        if (key == kKeyIsCharacterStyle) return actions.ReadBoolean(reader, &character);
        return -1;
      });
  if (status != 0) return status;
  std::memcpy(styleName_, name, sizeof name);
  styleName_[sizeof styleName_ - 1] = '\0';
  isParagraphStyle_ = paragraph != 0;
  isCharacterStyle_ = character != 0;
  return 0;
}

int32_t NamedStyleAction::OnCanRun() { return CanPerformTypeStep(); }

bool NamedStyleAction::FindStyles(int32_t& paragraphId, int32_t& characterId) const {
  return FindTypeStylesByName(styleName_, isParagraphStyle_ != 0, isCharacterStyle_ != 0, paragraphId, characterId);
}

SetTypeStyleAction::SetTypeStyleAction(const char* name, bool paragraph, bool character)
    : NamedStyleAction(kActionTypeStyle, name, paragraph, character) {}

int32_t SetTypeStyleAction::OnRun() {
  int32_t paragraph = 0, character = 0;
  if (!FindStyles(paragraph, character)) return 0;
  TypeAttributes record = Module().defaults;
  ReadTypeAttributes(record, false);
  // A style of one kind leaves the other kind's style as it is.
  SetTypeStyleIds(record, paragraph, character, false);
  record.styleChanged |= kStyleChar | kStylePara;
  SubmitTypeChange(record, false);
  return 0;
}

int32_t DoApplyTypeSettings(const TypeAttributes& attributes, int32_t context) {
  ApplyTypeSettingsAction action(attributes);
  return TypeActions().PerformAction(&action, context);
}

int32_t ReplayApplyTypeSettings(ActionDescriptor** holder, int32_t mode) {
  ApplyTypeSettingsAction action(DefaultTypeAttributes());
  action.ResetParameters();
  return TypeActions().ReplayAction(&action, holder, mode);
}

int32_t DoSetTypeStyle(int32_t paragraphStyle, int32_t characterStyle, int32_t context) {
  if (paragraphStyle == 0 && characterStyle == 0) return 0;
  char name[32] = {};
  if (paragraphStyle != 0) {
    TypeStyleName(paragraphStyle, false, name);
  } else {
    TypeStyleName(characterStyle, true, name);
  }
  SetTypeStyleAction action(name, paragraphStyle != 0, characterStyle != 0);
  return TypeActions().PerformAction(&action, context);
}

int32_t ReplaySetTypeStyle(ActionDescriptor** holder, int32_t mode) {
  SetTypeStyleAction action("", false, false);
  return TypeActions().ReplayAction(&action, holder, mode);
}

}  // namespace lm::fontstyler

// The two steps that carry type settings as a whole: Apply Type Settings
// (a whole record, as the Type dialog's Apply makes it) and Set Type Style
// (a paragraph or character style, kept by its name).
#pragma once

#include <cstdint>
#include <span>

#include "sdk/services/action_service.h"
#include "shell/module_action.h"
#include "type_attributes.h"

namespace lm::fontstyler {

inline constexpr uint32_t kKeyStyleName = 29917;
inline constexpr uint32_t kKeyIsParagraphStyle = 29918;
inline constexpr uint32_t kKeyIsCharacterStyle = 29919;
inline constexpr uint32_t kKeyCharStyleName = 29975;
inline constexpr uint32_t kKeyParaStyleName = 29976;
inline constexpr uint32_t kKeyFillInk = 29977;
inline constexpr uint32_t kKeyFrameInk = 29978;

class ApplyTypeSettingsAction : public ModuleAction {
 public:
  explicit ApplyTypeSettingsAction(const TypeAttributes& attributes);
  const TypeAttributes& attributes() const { return attributes_; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }

 private:
  TypeAttributes attributes_;
};

// A step that names a style and which of its kinds it is about: the style
// is found by name when the step runs.
class NamedStyleAction : public ModuleAction {
 public:
  NamedStyleAction(uint32_t actionId, const char* name, bool paragraph, bool character);
  const char* styleName() const { return styleName_; }
  bool isParagraphStyle() const { return isParagraphStyle_ != 0; }
  bool isCharacterStyle() const { return isCharacterStyle_ != 0; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  int32_t OnCanRun() override;
  int32_t OnWantsDialog() override { return 0; }
  // The visible styles of the name, of the kinds named; false for none.
  bool FindStyles(int32_t& paragraphId, int32_t& characterId) const;

 private:
  char styleName_[32] = {};
  int32_t isParagraphStyle_ = 0;
  int32_t isCharacterStyle_ = 0;
};

class SetTypeStyleAction : public NamedStyleAction {
 public:
  SetTypeStyleAction(const char* name, bool paragraph, bool character);

 protected:
  int32_t OnRun() override;
};

// The record applied already: the host records it (context 0) or applies it.
int32_t DoApplyTypeSettings(const TypeAttributes& attributes, int32_t context);
int32_t ReplayApplyTypeSettings(ActionDescriptor** holder, int32_t mode);
// The styles applied already; nothing when both ids are 0. The step keeps
// the paragraph style's name when there is one, else the character style's.
int32_t DoSetTypeStyle(int32_t paragraphStyle, int32_t characterStyle, int32_t context);
int32_t ReplaySetTypeStyle(ActionDescriptor** holder, int32_t mode);

// A whole settings record as step items: its 56 fields in their order, then
// the names of the styles it gives and its inks.
int32_t PutSettingsRecord(ActionService& actions, ActionWriter* writer, TypeAttributes& record);
// Reads the item of `key` into the record (a style name as the id of the
// visible style of that name, 0 for none); -1 for a key the record has not.
int32_t ReadSettingsItem(ActionService& actions, ActionReader* reader, uint32_t key, TypeAttributes& record);
// The keys every recorded settings record holds.
std::span<const uint32_t> SettingsRecordKeys();
// A read record made safe: its font name ended, values out of the ranges a
// user may give not applied (they keep their defaults).
void FinishReadSettings(TypeAttributes& record);
// The name of a style entry of either kind; empty for an id that names none.
void TypeStyleName(int32_t id, bool isCharacter, char (&name)[32]);

// The first visible style of that exact name among the paragraph styles
// and (or) the character styles; true when one was found.
bool FindTypeStylesByName(const char* name, bool paragraph, bool character, int32_t& paragraphId, int32_t& characterId);

}  // namespace lm::fontstyler

// The Make Type Style and Delete Type Style steps.
#include "style_steps.h"

#include <cstring>
#include <string>
#include <vector>

#include "fontstyler_ids.h"
#include "sdk/byte_order.h"
#include "settings_actions.h"
#include "style_lists.h"
#include "type_step_actions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

// A style's name as an entry keeps it, in a step's field.
void CopyStoredName(char (&to)[32], const char* name) {
  const std::string stored = StoredStyleName(name);
  CopyFixedText(to, sizeof to, stored.c_str());
}

int32_t PutFlag(ActionService& actions, ActionWriter* writer, uint32_t key, uint8_t flag) {
  return actions.PutBoolean(writer, key, flag != 0 ? 1 : 0);
}

}  // namespace

MakeTypeStyleAction::MakeTypeStyleAction(const TypeAttributes& record, const StyleOptions& options)
    : ModuleAction(kTypeOwner, kActionMakeStyle, 0, 0), record_(record), options_(options) {
  options_.name[sizeof options_.name - 1] = '\0';
  TypeStyleName(options.charBasedOn, true, charBasedOn_);
  TypeStyleName(options.paraBasedOn, false, paraBasedOn_);
}

int32_t MakeTypeStyleAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteStamped(holder, [&](ActionService& actions, ActionWriter* writer) {
    char name[32];
    CopyStoredName(name, options_.name);
    int32_t status = actions.PutText(writer, kKeyStyleName, name);
    if (status == 0) status = PutFlag(actions, writer, kKeyIsParagraphStyle, options_.makeParagraph);
    if (status == 0) status = PutFlag(actions, writer, kKeyIsCharacterStyle, options_.makeCharacter);
    if (status == 0) status = actions.PutText(writer, kKeyCharBasedOn, charBasedOn_);
    if (status == 0) status = actions.PutText(writer, kKeyParaBasedOn, paraBasedOn_);
    if (status == 0) status = PutFlag(actions, writer, kKeyIncludeInks, options_.includeInks);
    if (status == 0) status = PutFlag(actions, writer, kKeyIncludeFill, options_.includeFill);
    if (status == 0) status = PutFlag(actions, writer, kKeyIncludeFrame, options_.includeFrame);
    if (status == 0) status = PutFlag(actions, writer, kKeyIncludeTabs, options_.includeRuler);
    if (status == 0) status = PutSettingsRecord(actions, writer, record_);
    return status;
  });
}

int32_t MakeTypeStyleAction::OnReadParameters(ActionDescriptor* descriptor) {
  TypeAttributes read = record_;
  StyleOptions options = options_;
  char name[32] = {}, charBasedOn[32] = {}, paraBasedOn[32] = {};
  std::vector<uint32_t> required = {kKeyStyleName,   kKeyIsParagraphStyle, kKeyIsCharacterStyle,
                                    kKeyCharBasedOn, kKeyParaBasedOn,      kKeyIncludeInks,
                                    kKeyIncludeFill, kKeyIncludeFrame,     kKeyIncludeTabs};
  for (const uint32_t key : SettingsRecordKeys()) required.push_back(key);
  const int32_t status = ReadStamped(
      descriptor, required, [&](ActionService& actions, ActionReader* reader, uint32_t key, uint32_t) -> int32_t {
        switch (key) {
          case kKeyStyleName: return actions.ReadText(reader, int32_t(sizeof name), name);
          case kKeyCharBasedOn: return actions.ReadText(reader, int32_t(sizeof charBasedOn), charBasedOn);
          case kKeyParaBasedOn: return actions.ReadText(reader, int32_t(sizeof paraBasedOn), paraBasedOn);
          case kKeyIsParagraphStyle: return actions.ReadBoolean(reader, &options.makeParagraph);
          case kKeyIsCharacterStyle: return actions.ReadBoolean(reader, &options.makeCharacter);
          case kKeyIncludeInks: return actions.ReadBoolean(reader, &options.includeInks);
          case kKeyIncludeFill: return actions.ReadBoolean(reader, &options.includeFill);
          case kKeyIncludeFrame: return actions.ReadBoolean(reader, &options.includeFrame);
          case kKeyIncludeTabs: return actions.ReadBoolean(reader, &options.includeRuler);
          default: return ReadSettingsItem(actions, reader, key, read);
        }
      });
  if (status != 0) return status;
  FinishReadSettings(read);
  record_ = read;
  options_ = options;
  CopyFixedText(options_.name, sizeof options_.name, name);
  CopyFixedText(charBasedOn_, sizeof charBasedOn_, charBasedOn);
  CopyFixedText(paraBasedOn_, sizeof paraBasedOn_, paraBasedOn);
  return 0;
}

int32_t MakeTypeStyleAction::OnCanRun() { return CanPerformTypeStep(); }

int32_t MakeTypeStyleAction::OnRun() {
  // A name the dialog would refuse, or no kind, makes nothing.
  if (!IsValidStyleName(options_.name) || (!options_.makeParagraph && !options_.makeCharacter)) return 0;
  StyleOptions options = options_;
  options.charBasedOn = charBasedOn_[0] != '\0' ? FindCharacterStyleByName(charBasedOn_) : 0;
  options.paraBasedOn = paraBasedOn_[0] != '\0' ? FindParagraphStyleByName(paraBasedOn_) : 0;
  MakeTypeStyles(record_, options);
  return 0;
}

DeleteTypeStyleAction::DeleteTypeStyleAction(const char* name, bool paragraph, bool character)
    : NamedStyleAction(kActionDeleteStyle, StoredStyleName(name).c_str(), paragraph, character) {}

int32_t DeleteTypeStyleAction::OnRun() {
  int32_t paragraph = 0, character = 0;
  FindStyles(paragraph, character);
  DeleteTypeStyles(paragraph, character);
  return 0;
}

int32_t DoMakeTypeStyle(const TypeAttributes& record, const StyleOptions& options, int32_t context) {
  if (options.name[0] == '\0' || (!options.makeParagraph && !options.makeCharacter)) return 0;
  MakeTypeStyleAction action(record, options);
  return TypeActions().PerformAction(&action, context);
}

int32_t DoDeleteTypeStyle(const char* name, bool paragraph, bool character, int32_t context) {
  if (name == nullptr || name[0] == '\0' || (!paragraph && !character)) return 0;
  DeleteTypeStyleAction action(name, paragraph, character);
  return TypeActions().PerformAction(&action, context);
}

int32_t ReplayMakeTypeStyle(ActionDescriptor** holder, int32_t mode) {
  MakeTypeStyleAction action(DefaultTypeAttributes(), StyleOptions{});
  return TypeActions().ReplayAction(&action, holder, mode);
}

int32_t ReplayDeleteTypeStyle(ActionDescriptor** holder, int32_t mode) {
  DeleteTypeStyleAction action("", false, false);
  return TypeActions().ReplayAction(&action, holder, mode);
}

}  // namespace lm::fontstyler

// The steps that make and delete type styles. Make Type Style carries the
// style's name, the kinds made, the names of the styles it is based on, what
// of the inks and tabs it takes and the whole settings record it is made
// from; Delete Type Style carries the name and the kinds deleted. Styles are
// found by name on replay, so a recording plays into another document.
#pragma once

#include <cstdint>

#include "settings_actions.h"
#include "shell/module_action.h"
#include "style_sheet_entries.h"
#include "type_attributes.h"

namespace lm::fontstyler {

inline constexpr uint32_t kKeyCharBasedOn = 29982;
inline constexpr uint32_t kKeyParaBasedOn = 29983;
inline constexpr uint32_t kKeyIncludeInks = 29984;
inline constexpr uint32_t kKeyIncludeFill = 29985;
inline constexpr uint32_t kKeyIncludeFrame = 29986;
inline constexpr uint32_t kKeyIncludeTabs = 29987;

class MakeTypeStyleAction : public ModuleAction {
 public:
  MakeTypeStyleAction(const TypeAttributes& record, const StyleOptions& options);
  const TypeAttributes& record() const { return record_; }
  const StyleOptions& options() const { return options_; }
  const char* charBasedOn() const { return charBasedOn_; }
  const char* paraBasedOn() const { return paraBasedOn_; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }

 private:
  TypeAttributes record_;
  StyleOptions options_;
  // The parents by name ("" for none), as the ids differ between documents.
  char charBasedOn_[32] = {};
  char paraBasedOn_[32] = {};
};

class DeleteTypeStyleAction : public NamedStyleAction {
 public:
  DeleteTypeStyleAction(const char* name, bool paragraph, bool character);

 protected:
  int32_t OnRun() override;
};

// The styles made or deleted already: the host records the step (context 0)
// or carries it out. A step without a name or a kind is not recorded.
int32_t DoMakeTypeStyle(const TypeAttributes& record, const StyleOptions& options, int32_t context);
int32_t DoDeleteTypeStyle(const char* name, bool paragraph, bool character, int32_t context);
int32_t ReplayMakeTypeStyle(ActionDescriptor** holder, int32_t mode);
int32_t ReplayDeleteTypeStyle(ActionDescriptor** holder, int32_t mode);

}  // namespace lm::fontstyler

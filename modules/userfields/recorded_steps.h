// The two recordable property steps: defining the properties of the
// selection (the whole list) and changing one property's value (by label).
// Each writes its parameters into a host descriptor in a fixed layout,
// stamped first, reads them back, and is replayed on another selection.
//
// A descriptor that does not read whole changes nothing: the step keeps
// the parameters it had.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "property_list.h"
#include "shell/module_action.h"

namespace lm::userfields {

inline constexpr int32_t kStepLayoutStamp = 8000010;
inline constexpr uint32_t kKeyStamp = 25116;
inline constexpr uint32_t kKeyListBlock = 36001;
inline constexpr uint32_t kKeyShownCount = 36002;
inline constexpr uint32_t kKeySummary = 36003;
inline constexpr uint32_t kKeyMoreShown = 36004;
inline constexpr uint32_t kKeyLabelBlock = 36005;
inline constexpr uint32_t kKeyValueBlock = 36006;
inline constexpr uint32_t kKeyLabelText = 36008;
inline constexpr uint32_t kKeyValueText = 36009;
// Shown properties summarised one 'TEXT' item each; the rest are counted.
inline constexpr uint32_t kSummarisedProperties = 12;
// A summary text keeps this many bytes.
inline constexpr size_t kSummaryLength = 254;

class DefinePropertiesAction : public ModuleAction {
 public:
  DefinePropertiesAction();
  explicit DefinePropertiesAction(const PropertyList& list);

  // The list in its stored form, or none.
  std::optional<std::vector<uint8_t>> listBlock;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override { listBlock.reset(); }
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

class ModifyPropertyAction : public ModuleAction {
 public:
  // Starts as: property 0 of the first selected object set to its value.
  ModifyPropertyAction();
  ModifyPropertyAction(std::string label, std::string value);

  std::string label;
  std::string value;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// Records a step the caller has carried out (while the host records).
int32_t DoDefineProperties(const PropertyList& list);
int32_t DoModifyProperty(const std::string& label, const std::string& value);
// TM_ACTION_PLAY of either step; false for another action id.
bool ReplayPropertyStep(ActionPlayRecord& record);

}  // namespace lm::userfields

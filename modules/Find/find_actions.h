// The recordable find steps: Find objects, Find, Change and Change all as
// actions of the host's recording. Each writes its settings into a
// descriptor in a fixed order of items, reads them back refusing any other
// order, and runs with them in place of the palette's settings, which it
// leaves as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "find_records.h"
#include "shell/module_action.h"

namespace lm::find {

inline constexpr uint32_t kFindObjectsActionId = 26334;
inline constexpr uint32_t kFindTextActionId = 26335;
inline constexpr uint32_t kChangeTextActionId = 26336;
inline constexpr uint32_t kChangeAllTextActionId = 26337;

class FindObjectsAction : public ModuleAction {
 public:
  FindObjectsAction();
  FindObjectsAction(const FindObjectCriteria* entries, int32_t count, int32_t addToSelection, int32_t allLayers);

  std::vector<FindObjectCriteria> entries;
  int32_t addToSelection = 0;
  int32_t allLayers = 1;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }
};

// Find, Change and Change all: one class over the record, told apart by
// their action id.
class TextAction : public ModuleAction {
 public:
  explicit TextAction(uint32_t actionId);
  TextAction(uint32_t actionId, const FindTextSpec& spec, uint8_t restart);

  FindTextSpec spec{};
  uint8_t restart = 1;  // Find only: the search starts a new pass

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }
};

// Hands a step the palette carried out to the recording (context 0), or
// has the host carry it out (any other context).
int32_t DoFindObjects(const FindObjectCriteria* entries, int32_t count, int32_t addToSelection, int32_t allLayers,
                      int32_t context);
int32_t DoTextAction(uint32_t actionId, const FindTextSpec& spec, uint8_t restart, int32_t context);
// TM_ACTION_PLAY: the host's answer; -1 for an id that is not a find step.
int32_t ReplayFindStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode);
// TM_ACTION_PERFORM, a step played from its stored data, carried out at
// once and not recorded again: one 76-byte entry (added to the selection,
// all visible layers), or one 544-byte text record that becomes the
// document's and goes on with its search pass. -1 for any other data or a
// text without its end, nothing done.
int32_t PerformFindStep(uint32_t actionId, const void* data, uint32_t size);

}  // namespace lm::find

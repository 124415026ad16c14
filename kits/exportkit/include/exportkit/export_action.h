// An export as a recordable step: the output file's record, with a file
// spec of the step's own, and the descriptor items every export step starts
// with (the head, the export's id and the file record). A module's export
// step adds its options behind them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/records.h"
#include "sdk/services/action_service.h"
#include "shell/module_action.h"

namespace lm::exportkit {

inline constexpr uint32_t kExportActionOwner = FourCC("mfil");
inline constexpr uint32_t kExportActionStep = 26054;
// The framework's export action ids (PDF, HTML, and one more).
inline constexpr uint32_t kFirstExportActionId = 26906;
inline constexpr uint32_t kLastExportActionId = 26908;
// The keys every export step's descriptor starts with; a reader expects
// the first two (the file record's is optional).
inline constexpr uint32_t kExportActionHeadKey = 25116, kExportActionIdKey = 36501, kExportActionFileKey = 25307;

// The codes of an enumerated option: code i stands for values[i]; any other
// value is written as `otherCode`, any other code read as `otherValue`.
struct ActionEnumeration {
  const uint32_t* codes;
  const uint32_t* values;
  size_t count;
  uint32_t otherCode;
  uint32_t otherValue;

  uint32_t CodeOf(uint32_t value) const {
    for (size_t i = 0; i < count; ++i)
      if (values[i] == value) return codes[i];
    return otherCode;
  }
  uint32_t ValueOf(uint32_t code) const {
    for (size_t i = 0; i < count; ++i)
      if (codes[i] == code) return values[i];
    return otherValue;
  }
};

class RecordedExportAction : public ModuleAction {
 public:
  explicit RecordedExportAction(uint32_t actionId);
  ~RecordedExportAction() override;
  RecordedExportAction(const RecordedExportAction&) = delete;
  RecordedExportAction& operator=(const RecordedExportAction&) = delete;

  // Copies the record; the action gets its own copy of the file spec. The
  // exports write whole pages and read no list of layers, so the action
  // keeps no data block.
  void SetFileRecord(const FileRecord& record);
  const FileRecord& record() const { return record_; }
  void OnResetParameters() override;
  int32_t OnRunDialog() override { return -1; }

 protected:
  // A new writer with the head, the id and the file record put; null when
  // the host gives no writer. `*status` is the last item's.
  ActionWriter* BeginParameters(int32_t* status);
  // The reader of `descriptor` for `keys` (ended by 0) after the head and
  // the id were read; null without a reader. `*status` -1 when the first two
  // items are not the head and the id.
  ActionReader* OpenParameters(ActionDescriptor* descriptor, uint32_t* keys, int32_t* status);
  // Reads the file record item into the action's record.
  int32_t ReadFileRecord(ActionReader* reader);
  // Closes the reader; -1 unless every key of `keys` was found.
  static int32_t CloseParameters(ActionReader* reader, const uint32_t* keys, int32_t status);
  // The export again, with the action's record and `optionData` in place
  // of the options dialog; the export's result.
  int32_t RunExport(const void* optionData);

 private:
  uint32_t actionId_;
  FileRecord record_{};
};

}  // namespace lm::exportkit

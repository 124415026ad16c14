// The file-export step ('mfil' 26054) that modules record their saves as: a
// copy of the export's file record with its own file spec, the descriptor's
// head (its id, the module's action id and the file record) and the loop
// that reads it back. A module derives from it and adds its option items.
#pragma once

#include <cstdint>

#include "sdk/records.h"
#include "sdk/services/action_service.h"
#include "shell/module_action.h"

namespace lm::fileaction {

inline constexpr uint32_t kFileActionOwner = 0x6d66696c;  // 'mfil'
inline constexpr uint32_t kFileExportStep = 26054;
inline constexpr uint32_t kActionStringFirst = 8419, kActionStringSecond = 8420;

// Descriptor keys of the head.
inline constexpr uint32_t kKeyHead = 25116, kKeyActionId = 36501, kKeyFile = 25307;
inline constexpr int32_t kHeadValue = 8000010;

inline constexpr uint32_t kScopePage = 12;

class FileExportAction : public ModuleAction {
 public:
  ~FileExportAction() override;
  FileExportAction(const FileExportAction&) = delete;
  FileExportAction& operator=(const FileExportAction&) = delete;

  // Takes a copy of `record` with its own file spec and, for an export of
  // listed layers, its own copy of the list's block, which it frees.
  void SetFileRecord(const FileRecord& record);
  const FileRecord& record() const { return record_; }

  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRunDialog() override { return -1; }

 protected:
  FileExportAction();
  // The action id the descriptor carries.
  virtual uint32_t StepId() const = 0;
  // The action id read from the descriptor, for a class that keeps it.
  virtual void TakeActionId(uint32_t) {}
  // The items after the head; each only while the previous ones answered 0.
  virtual int32_t WriteItems(ActionService& actions, ActionWriter* writer) = 0;
  // One item after the head: -1 for a key the class does not write.
  virtual int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) = 0;
  // The 0-ended list of keys that must be present, or null.
  virtual const uint32_t* RequiredKeys() const = 0;
  // Called after the record was taken or read (status is the read's result).
  virtual void SetRow(int32_t /*status*/) {}
  // A descriptor's head that is not as written (its check's text); a class
  // that reports its checks tells them.
  virtual void ReportReadCheck(const char* /*text*/) {}
  virtual void ResetOptions() = 0;

  FileRecord record_{};
  // The type of the item ReadItem is handed.
  uint32_t itemType_ = 0;

 private:
  void DropListCopy();
  MemBlock listCopy_ = nullptr;
};

}  // namespace lm::fileaction

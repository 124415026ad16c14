// The kit's status record, whose handle the filter hands back to the status
// procedure, and its optional modeless status dialog (template "IMStatus" of
// the caller's resource instance) with progress bar, Cancel button and the
// kit's message boxes. An import asks for no dialog.
#pragma once

#include <cstdint>

#include "filterkit/import_records.h"

namespace lm::import {

using KitStatus = platform::HGLOBAL;  // null: none

// A new status record for one run, null when memory runs out. With the
// request's show flag (or a request smaller than 36 bytes) the dialog is
// made, its owner disabled and its lines filled.
KitStatus CreateStatusDialog(const filterkit::StatusRequest& request, const char* firstText, const char* secondText,
                             const char* thirdText, filterkit::StatusProc procedure, uint32_t version);
// Destroys the dialog (re-enabling its owner) and frees the record.
void DestroyStatusDialog(KitStatus status);
// Redraws the bar when the percentage grew by 2 or more since the last
// drawing: then the cancel flag after the dialog's messages, else 0.
int32_t StatusProgress(KitStatus status, int32_t percentage);
// Hands the dialog its waiting messages: the cancel flag.
int32_t PumpStatusMessages(KitStatus status);
// A message box of the kit over the status dialog, with the text of
// `messageId` formatted with the ten argument words: 1 when nothing is shown
// (no dialog, or id 0), else ShowKitMessageBox's answer.
int32_t ShowKitMessage(KitStatus status, int32_t kind, int32_t messageId, int32_t fallbackId, int32_t unused,
                       const int32_t* arguments);
// Kind 1 information, 2 a Yes/No question, 3 a warning, others a warning of
// another caption: 0 for Yes (kind 2) or OK (the others), else 1.
int32_t ShowKitMessageBox(platform::HINSTANCE resources, platform::HWND owner, int32_t kind, const char* text);

// The record while it is locked for reading or writing.
class LockedStatus {
 public:
  explicit LockedStatus(KitStatus status);
  ~LockedStatus();
  LockedStatus(const LockedStatus&) = delete;
  LockedStatus& operator=(const LockedStatus&) = delete;
  filterkit::StatusRecord* operator->() const { return record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  KitStatus status_;
  filterkit::StatusRecord* record_;
};

}  // namespace lm::import

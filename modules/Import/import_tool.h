// The import tool's class chain. One tool object is made on the stack for
// each message; its level's handler table hands the message to a virtual
// handler, and a level without an entry for the code (or whose handler answered 0)
// hands it on to the level below: filter tool, then I/O tool, then root.
// Every handler takes the tool id, the message code and the message's data
// (typed, for a message that names its record) and answers through the data;
// the dispatcher itself always answers 0. A message that names its record
// reaches its handler only with the record.
#pragma once

#include <cstdint>

#include "sdk/file_messages.h"
#include "sdk/messages.h"

namespace lm::import {

class CLMToolBase {
 public:
  explicit CLMToolBase(uint32_t toolCode) : toolCode_(toolCode) {}
  CLMToolBase(const CLMToolBase&) = delete;
  CLMToolBase& operator=(const CLMToolBase&) = delete;

  virtual int32_t OnPublishSuites(int32_t toolId, uint32_t code, void* data);   // 0
  virtual int32_t OnInit(int32_t toolId, uint32_t code, void* data);            // 1
  virtual int32_t OnQuit(int32_t toolId, uint32_t code, void* data);            // 2
  virtual int32_t OnWithdrawSuites(int32_t toolId, uint32_t code, void* data);  // 3
  virtual int32_t OnRestoreSuites(int32_t toolId, uint32_t code, void* data);   // 4
  // The message of the current ToolParams through this level's table.
  virtual int32_t HandleMessage();  // 5
  virtual ~CLMToolBase() = default;

  uint32_t toolCode() const { return toolCode_; }

 private:
  uint32_t toolCode_;
};

class CLMIOToolBase : public CLMToolBase {
 public:
  using CLMToolBase::CLMToolBase;

  int32_t HandleMessage() override;
  virtual int32_t OnFileImport(int32_t toolId, uint32_t code, FileRecord* record);          // 7
  virtual int32_t OnFileExport(int32_t toolId, uint32_t code, FileRecord* record);          // 8
  virtual int32_t OnFilePreview(int32_t toolId, uint32_t code, FilePreviewRecord* record);  // 9
};

// The import module's tool. Making one acquires the host suites the module
// does not hold yet.
class CLMIOFilterTool : public CLMIOToolBase {
 public:
  explicit CLMIOFilterTool(uint32_t toolCode);

  // Registers the import file types of the installed filters.
  int32_t OnInit(int32_t toolId, uint32_t code, void* data) override;
  // Hands the suites back: the host that gave them goes with the module.
  int32_t OnQuit(int32_t toolId, uint32_t code, void* data) override;
  int32_t HandleMessage() override;
  // Imports the file of the host's file record and reports into it.
  int32_t OnFileImport(int32_t toolId, uint32_t code, FileRecord* record) override;
  // The module exports nothing.
  int32_t OnFileExport(int32_t toolId, uint32_t code, FileRecord* record) override;
  // Draws the open dialog's preview of the record's file; the record's drawn
  // byte becomes 1 when it was drawn.
  int32_t OnFilePreview(int32_t toolId, uint32_t code, FilePreviewRecord* record) override;

  // The EPS row's format number when its filter is installed (kind 1, flag
  // bit 0), else 0, in the query record's answer.
  virtual int32_t OnQueryImportFilter(int32_t toolId, uint32_t code, QueryImportFilter* asked);  // 10
  // The Acquire TIFF command (its menu messages, command 100), image
  // requests of other tools, the EPS flat import and the recorded Acquire
  // step (slots 11 to 18); each answers 0 and reports through its record.
  virtual int32_t OnMenuHelp(int32_t toolId, uint32_t code, MenuCommandRecord* record);                // 11
  virtual int32_t OnMenuCommand(int32_t toolId, uint32_t code, MenuCommandRecord* record);             // 12
  virtual int32_t OnMenuEnable(int32_t toolId, uint32_t code, MenuCommandRecord* record);              // 13
  virtual int32_t OnExportImage(int32_t toolId, uint32_t code, ReadImageRequest* record);              // 14
  virtual int32_t OnAcquireImage(int32_t toolId, uint32_t code, void* data);                           // 15
  virtual int32_t OnImportEpsFlat(int32_t toolId, uint32_t code, ImportEpsFlatRecord* record);         // 16
  virtual int32_t OnAcquireTiffProxy(int32_t toolId, uint32_t code, AcquireTiffProxyRequest* record);  // 17
  virtual int32_t OnActionPlay(int32_t toolId, uint32_t code, ActionPlayRecord* play);                 // 18
};

}  // namespace lm::import

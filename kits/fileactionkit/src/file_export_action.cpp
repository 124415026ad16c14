#include "fileactionkit/file_export_action.h"

#include <iterator>

#include "sdk/host_services.h"
#include "sdk/procs/memory_types.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/record_block_suite.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::fileaction {
namespace {

ActionService& Actions() { return *ModuleHostGlobals->hostServices->action; }
FileSystemService& Files() { return *ModuleHostGlobals->hostServices->fileSystem; }

}  // namespace

FileExportAction::FileExportAction() : ModuleAction(kFileActionOwner, kFileExportStep, 1, 0) {
  firstStringId = kActionStringFirst;
  secondStringId = kActionStringSecond;
  record_.word4 = 0;
  Files().NewFileSpec(&record_.fileSpec);
  record_.kind = kScopePage;
}

FileExportAction::~FileExportAction() {
  if (record_.fileSpec != 0) Files().DisposeFileSpec(record_.fileSpec);
  DropListCopy();
}

void FileExportAction::DropListCopy() {
  if (listCopy_ != nullptr) Host().FreeMemBlock(listCopy_);
  listCopy_ = nullptr;
  record_.dataBlock = 0;
}

void FileExportAction::SetFileRecord(const FileRecord& given) {
  const FileSpec empty = record_.fileSpec;
  DropListCopy();
  record_ = given;
  record_.fileSpec = 0;
  record_.dataBlock = 0;
  if (given.fileSpec != 0) Files().CopyFileSpec(given.fileSpec, &record_.fileSpec);
  if (empty != 0) Files().DisposeFileSpec(empty);
  // The given list lives only as long as the export that handed it over; a
  // replay later draws from the action's own copy.
  if (given.kind == kFileExportObjectList && given.dataBlock != 0) {
    HeldSuite<RecordBlockSuite> blocks(kRecordBlockSuiteName, kRecordBlockSuiteVersion);
    const MemBlock list = blocks ? blocks->BlockOfWord(given.dataBlock) : nullptr;
    if (list != nullptr) {
      const uint32_t size = Host().GetBlockSize(list);
      listCopy_ = Host().AllocMemBlock(size, kMemFlagPlain);
      if (listCopy_ != nullptr) {
        Host().MoveBytes(list, listCopy_, size);
        record_.dataBlock = blocks->WordOfBlock(listCopy_);
      }
    }
  }
  SetRow(0);
}

void FileExportAction::OnResetParameters() {
  if (record_.fileSpec != 0) Files().SetFileSpecPath(record_.fileSpec, "");
  record_.status = 0;
  record_.formatRow = 0;
  record_.kind = kScopePage;
  DropListCopy();
  record_.flag28 = record_.flag29 = 0;
  record_.errorWord = 0;
  record_.text[0] = '\0';
  record_.word288 = 0;
  record_.keepContents = 0;
  record_.flag292 = 0;
  ResetOptions();
}

int32_t FileExportAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& actions = Actions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyHead, kHeadValue);
  if (status == 0) status = actions.PutEnumerated(writer, kKeyActionId, StepId());
  if (status == 0) status = actions.PutFileSpec(writer, kKeyFile, &record_, 1);
  if (status == 0) status = WriteItems(actions, writer);
  return actions.CloseWriter(status, writer, holder);
}

int32_t FileExportAction::OnReadParameters(ActionDescriptor* descriptor) {
  ActionService& actions = Actions();
  uint32_t keys[16] = {};
  const uint32_t* required = RequiredKeys();
  size_t count = 0;
  if (required != nullptr) {
    while (required[count] != 0 && count + 1 < std::size(keys)) {
      keys[count] = required[count];
      ++count;
    }
  }
  ActionReader* reader = actions.OpenReader(descriptor, required != nullptr ? keys : nullptr);
  int32_t status = 0;
  if (reader != nullptr) {
    uint32_t key = 0, type = 0;
    int32_t head = 0;
    // The head's two items, each of the type it is written with (an item
    // of another type is told and read all the same); a head that is not
    // there is told and fails.
    auto headItem = [&](uint32_t expected, uint32_t expectedType, const char* typeCheck, auto read) {
      if (actions.GetNextKey(reader, &key, &type) == 0 || key != expected) {
        ReportReadCheck("0");
        return int32_t(-1);
      }
      if (type != expectedType) ReportReadCheck(typeCheck);
      return read();
    };
    status =
        headItem(kKeyHead, kTypeInteger, "type == typeInteger", [&] { return actions.ReadInteger(reader, &head); });
    if (status == 0) {
      uint32_t id = 0;
      status = headItem(kKeyActionId, kTypeEnumerated, "type == typeEnum",
                        [&] { return actions.ReadEnumerated(reader, &id); });
      if (status == 0) TakeActionId(id);
    }
    while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
      if (key == kKeyFile) {
        const FileSpec before = record_.fileSpec;
        status = actions.ReadFileSpec(reader, &record_);
        if (status == 0) {
          DropListCopy();
          if (before != 0 && before != record_.fileSpec) Files().DisposeFileSpec(before);
        }
      } else {
        itemType_ = type;
        status = ReadItem(actions, reader, key);
      }
    }
    status = actions.CloseReader(status, reader);
    if (status == 0 && required != nullptr) {
      for (size_t i = 0; i < count; ++i)
        if (keys[i] != kTypeNull) status = -1;
    }
  }
  SetRow(status);
  return status;
}

}  // namespace lm::fileaction

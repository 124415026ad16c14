#include "importer_run.h"

#include <cstring>
#include <exception>

#include "import_errors.h"
#include "import_ids.h"
#include "import_progress.h"
#include "import_status.h"
#include "kit_binding.h"
#include "kit_status.h"
#include "shell/module_globals.h"
#include "status_text.h"
#include "suite_table.h"

namespace lm::import {
namespace {

using namespace filterkit;

CImpBase* currentImporter = nullptr;

struct StreamWindow {
  FileRef file = 0;
  uint32_t base = 0;
  uint32_t length = 0;
  uint8_t enabled = 0;
};
StreamWindow window;

// The words the filter counts into: records, pictures, warnings.
int32_t kitCounters[3] = {0, 0, 0};

// Paths beyond the work buffers' size are cut, as the kit reads no more.
constexpr size_t kPathBufferSize = 1024;
std::string WorkCopy(const std::string& text) { return text.substr(0, kPathBufferSize - 1); }

void FailWith(const std::string& text) {
  SetImportErrorText(text.c_str());
  SetImportStatus(-1);
}

std::string ImporterRunMessageText(int32_t id) { return ToolString().FromResource(id).Text(); }

int32_t WarningMessage(int32_t warning) {
  switch (warning) {
    case kWarningMeshObjects: return kMessageMeshObjects;
    case kWarningType3Fonts: return kMessageType3Fonts;
    case kWarningEmbeddedFonts: return kMessageEmbeddedFonts;
    case kWarningType3AndEmbeddedFonts: return kMessageType3AndEmbeddedFonts;
    case kWarningUninterpretedObjects: return kMessageUninterpreted;
    case kWarningPngImages: return kMessagePngImages;
    default: return 0;
  }
}

}  // namespace

CImpBase* CurrentImporter() { return currentImporter; }

void SetTiffProxyRequest(FileRef file, uint32_t base, uint32_t length, uint8_t enabled) {
  window = {file, base, length, enabled};
}

int32_t CImpBase::Run(const StatusRequest& request, const std::string& filterPathText,
                      const std::string& filePathText) {
  const std::string filterPath = WorkCopy(filterPathText);
  const std::string filePath = WorkCopy(filePathText);
  const KitLibrary driver = LoadKitDriver(filterPath.c_str());
  if (driver == nullptr) {
    FailWith(FormatKitText(ImporterRunMessageText(kMessageLoadFailed),
                           {std::string(ImporterRunMessageText(kStringKitDriver))}));
    return -1;
  }
  const KitLibrary filter = LoadLibraryChecked(filterPath.c_str());
  if (filter == nullptr) {
    FailWith(FormatKitText(ImporterRunMessageText(kMessageLoadFailed), {filterPath}));
    FreeKitLibraryAlias(driver);
    return -1;
  }
  const SetupHandle setup = CallCreateSetup(filter, 0, 0, 0);
  if (setup == 0) {
    FailWith(ImporterRunMessageText(kMessageNoMemory));
    FreeKitLibrary(filter);
    FreeKitLibraryAlias(driver);
    return -1;
  }
  CallbackRecord callbacks{};
  ImportRequest importRequest{};
  uint32_t version = 0;
  GetFilterVersion(filter, &version);
  const StreamProc streamProc = PassThrough(request.module, &GdsfStreamProc);
  const StatusProc statusProc = PassThrough(request.module, &KitStatusProc);
  int32_t result = -1;
  const KitStatus status = CreateStatusDialog(request, filePath.c_str(), filterPath.c_str(), nullptr, nullptr, version);
  if (status == nullptr) {
    SetImportStatus(-1);
  } else {
    callbacks.version = kCallbackRecordVersion;
    callbacks.status = status;
    callbacks.statusProc = statusProc;
    callbacks.driverEntry = nullptr;
    callbacks.streamProc = streamProc;
    kitCounters[0] = kitCounters[1] = kitCounters[2] = 0;
    importRequest.setup = setup;
    importRequest.importer = this;
    importRequest.recordsDelivered = &kitCounters[0];
    importRequest.picturesBegun = &kitCounters[1];
    importRequest.warningsReported = &kitCounters[2];
    importRequest.callbacks = &callbacks;
    if (window.enabled != 0)
      CallEscapeSetup(filter, setup, kEscapeFileAccess, kEscapeFileAccessSize, &StreamWindowProc, 0, 0, 0);
    ImportProgress(kProgressStart, nullptr, 0, 100);
    DocumentSuite* documents = Suites().document;
    if (documents != nullptr) documents->BeginPortAccess();
    // Records reach only an importer whose stream this run began: one of an
    // earlier run may be gone.
    currentImporter = nullptr;
    result = CallImportFile(filter, filePath.c_str(), &importRequest);
    currentImporter = nullptr;
    // A filter without ImportFile reads nothing.
    if (result == 1) result = 22;
    if (documents != nullptr) documents->EndPortAccess();
    ImportProgress(kProgressEnd, nullptr, 0, 100);
    DestroyStatusDialog(status);
  }
  ReleaseProcedure(streamProc);
  ReleaseProcedure(statusProc);
  CallDestroySetup(filter, setup);
  FreeKitLibrary(filter);
  FreeKitLibraryAlias(driver);
  return result;
}

int32_t GdsfStreamProc(void* importer, int16_t message, void* data, intptr_t) {
  try {
    switch (message) {
      case kStreamQuery:
        // The stream protocol is the filter kit's own, between this module and its importers.
        if (data != nullptr) *static_cast<uint32_t*>(data) = kStreamInterfaceVersion;
        return kStreamQueryAnswer;
      case kStreamEnd: return currentImporter != nullptr ? currentImporter->OnEndStream(data) : 0;
      case kStreamBegin:
        currentImporter = static_cast<CImpBase*>(importer);
        return currentImporter != nullptr ? currentImporter->OnBeginStream(data) : 0;
      case kStreamRecord: {
        if (currentImporter == nullptr || data == nullptr) return 0;
        // A stream record is raw bytes the importer writes.
        auto* record = static_cast<uint8_t*>(data);
        int32_t code;
        std::memcpy(&code, record, sizeof code);
        return currentImporter->DispatchRecord((code >> 8) & 0xff, code, record, 0);
      }
      default: return 0;
    }
  } catch (const CToolErrException& error) {
    SetImportErrorText(error.what());
  } catch (const LmBadAllocException&) {
    SetImportErrorText(ImporterRunMessageText(kMessageNoMemory).c_str());
  } catch (const std::exception&) {
  }
  return -1;
}

int32_t KitStatusProc(platform::HGLOBAL handle, int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning,
                      const char* reason) {
  if (handle == nullptr) return 0;
  LockedStatus record(handle);
  if (!record) return 0;
  int32_t answer = 0;
  switch (message) {
    case kStatusPosition:
      switch (subCode) {
        case kSubStreamOff: record->streamFlag = 0; break;
        case kSubStreamOn: record->streamFlag = 1; break;
        case kSubScaleLinear: record->scaleMode = 0; break;
        case kSubScaleInverse: record->scaleMode = 1; break;
        case kSubSecondRange:
          record->rangeB[0] = a;
          record->rangeB[1] = b;
          break;
        case kSubFirstRange:
          record->rangeA[0] = a;
          record->rangeA[1] = b;
          record->scaleMode = 0;
          break;
        case kSubPosition: {
          const double p = PercentValue(record->scaleMode, b, a, record->rangeB[0], record->rangeA[0],
                                        record->rangeA[1], record->rangeB[1]);
          ImportProgress(kProgressStep, nullptr, int16_t(int32_t(p)), 100);
          if (record->abortRequested == 0) {
            if (ImportProgress(kProgressPoll, nullptr, 0, 100) != 0) {
              record->abortRequested = 1;
              answer = 1;
            }
          } else {
            record->abortRequested = 0;
            answer = 1;
          }
          break;
        }
        default: break;
      }
      break;
    case kStatusQueryAbort: answer = record->abortRequested; break;
    case kStatusWarning: {
      answer = record->abortRequested;
      if (const int32_t id = WarningMessage(warning); id != 0) {
        const std::string text = ImporterRunMessageText(id), ok = ImporterRunMessageText(kButtonOk);
        ShowImportAlert(text.c_str(), ok.c_str(), "", "");
      }
      if (answer == 1) {
        const std::string question = ImporterRunMessageText(kMessageCancelQuestion);
        const std::string cancel = ImporterRunMessageText(kButtonCancel);
        const std::string resume = ImporterRunMessageText(kButtonContinue);
        if (ShowImportAlert(question.c_str(), cancel.c_str(), resume.c_str(), "") == 1) {
          SetImportStatus(2);
        } else {
          answer = 0;
          record->abortRequested = 0;
        }
      }
      break;
    }
    case kStatusFailure:
      if (record->abortRequested == 1) {
        answer = 1;
      } else {
        SetImportStatus(-1);
        // The filter's own reason follows the sentence: what stopped this
        // file (a helper program's refusal, a limit) is the user's to see.
        if (reason != nullptr && *reason != '\0')
          SetImportErrorText((ImporterRunMessageText(kMessageBadData) + " " + reason).c_str());
        answer = 14;
      }
      break;
    default: answer = record->abortRequested; break;
  }
  return answer;
}

int32_t StreamWindowProc(intptr_t, int32_t operation, void* pointer, int32_t countOrOrigin) {
  FileSystemSuite* files = Suites().fileSystem;
  switch (operation) {
    case kAccessHandle: return int32_t(window.file);
    case kAccessRead: {
      if (files == nullptr || pointer == nullptr) return -1;
      int32_t position = 0;
      if (files->GetFilePosition(window.file, &position) != 0) return -1;
      const uint32_t offset = uint32_t(position) - window.base;
      if (offset >= window.length) return 0;
      int32_t count = countOrOrigin < 0 ? 0 : countOrOrigin;
      if (uint32_t(count) > window.length - offset) count = int32_t(window.length - offset);
      const int32_t status = files->ReadFile(window.file, &count, pointer);
      // A short read at the file's end still hands over what it read.
      if (status != 0 && count <= 0) return -1;
      return count;
    }
    case kAccessWrite: return -1;
    case kAccessSeek: {
      if (files == nullptr || pointer == nullptr) return -1;
      int32_t offset;
      std::memcpy(&offset, pointer, sizeof offset);
      int32_t position = 0;
      int32_t status;
      switch (countOrOrigin) {
        case 0:
          status = files->SetFilePosition(window.file, 1, int32_t(window.base + uint32_t(offset)), &position);
          break;
        case 1: status = files->SetFilePosition(window.file, 4, offset, &position); break;
        // From the window's end, not the file's: the window may end before it.
        case 2:
          status = files->SetFilePosition(window.file, 1, int32_t(window.base + window.length + uint32_t(offset)),
                                          &position);
          break;
        default: return -1;
      }
      if (status != 0) return -1;
      return int32_t(uint32_t(position) - window.base);
    }
    default: return 0;
  }
}

}  // namespace lm::import

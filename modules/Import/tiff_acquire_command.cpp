#include "tiff_acquire_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "filterkit/import_records.h"
#include "format_registration.h"
#include "format_table.h"
#include "import_errors.h"
#include "import_ids.h"
#include "import_request.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "suite_table.h"
#include "tiff_acquire.h"

namespace lm::import {
namespace {

constexpr uint32_t kTiffType = FourCC("TIFF");
constexpr uint32_t kOwner = FourCC("ioft");
constexpr uint32_t kKeyNumber = 25021;  // the command id, then the file count
constexpr uint32_t kKeyProxy = 25254;
constexpr uint32_t kKeyOption = 25255;
constexpr uint32_t kKeyPath = 25253;
constexpr int32_t kNoTiffRow = -32268;
constexpr int32_t kSixteenBitStatus = 17667;
constexpr int32_t kMaxFiles = 4096;

std::string Text(int32_t id) { return ToolString().FromResource(id).Text(); }

std::string DisplayName(FileSpec file) {
  char name[256] = {};
  Suites().fileSystem->GetFileSpecDisplayName(file, name, sizeof name);
  return name;
}

// The image document's values a proxy keeps, as the host gave them.
void ImageValues(const ImageDoc& image, int32_t (&values)[5]) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
  auto word = [&](size_t at) {
    int32_t v = 0;
    if (at + sizeof v <= sizeof image) std::memcpy(&v, bytes + at, sizeof v);
    return v;
  };
  int16_t depth = 0;
  std::memcpy(&depth, bytes + 2, sizeof depth);
  values[0] = word(4);
  values[1] = word(8);
  values[2] = word(12);
  values[3] = depth;
  values[4] = word(2592);
}

// The proxy object of one acquired image, centred on the page and selected.
int32_t PlaceProxy(FileSpec file, int32_t index, int32_t count, ImageDoc* image, const FixedRect& bounds,
                   uint32_t* option) {
  CSuite& s = Suites();
  if (s.paintProxy == nullptr || s.paintObject == nullptr || s.document == nullptr) return -1;
  PaintProxy* proxy = nullptr;
  int32_t status = s.paintProxy->NewProxy(&proxy);
  PaintProxySource source{file, index, count, {}, option};
  ImageValues(*image, source.values);
  if (status == 0) status = s.paintProxy->SetProxySource(proxy, &source);
  ImageDoc* data = nullptr;
  if (status == 0) status = s.paintProxy->AttachProxyImage(proxy, image, &data);
  ObjectRef object = kNoObject;
  if (status == 0) status = s.paintObject->NewPaintObjectFromImage(&object, &bounds, data);
  if (status != 0 && data != nullptr && s.imageDoc != nullptr) s.imageDoc->DisposeImageDoc(data);
  if (status == 0) status = s.paintProxy->SetProxyObject(proxy, object, kTiffType);
  if (status == 0) {
    FixedRect extent{};
    status = s.document->GetDocumentExtent(&extent);
    const FixedRect frame{0, 0, extent.bottom - extent.top, extent.right - extent.left};
    FixedRect at{};
    Host().GetObjectBoundsRect(&at, object);
    const FixedRect centred = CenterRect(at, frame);
    if (status == 0) status = Host().OffsetObject(object, centred.left - at.left, centred.top - at.top);
  }
  if (status == 0) {
    s.document->RefreshObject(object);
    s.selection->SelectObject(object, nullptr, 0, 0);
  }
  return status;
}

// One alert names every file of the run that was not read.
void TellFilesNotRead(const std::string& names) {
  if (names.empty()) return;
  char message[1024] = {};
  std::snprintf(message, sizeof message, Text(kMessageFilesNotAcquired).c_str(), names.c_str());
  ShowImportAlert(message, Text(kButtonOk).c_str(), "", "");
}

bool MenuCanAcquire() {
  CSuite& s = Suites();
  if (Host().HasActiveDocument() == 0 || s.page == nullptr || s.document == nullptr) return false;
  DocumentRef document = 0;
  return s.page->GetLayerLocked(s.page->GetCurrentLayer()) == 0 && s.document->GetCurrentDocument(&document) == 0 &&
         document != 0 && Host().IsPaintEditMode() == nullptr;
}

void EmptyList(FileList* list) {
  FileSystemSuite& fs = *Suites().fileSystem;
  while (fs.GetFileListCount(list) > 0) fs.RemoveFromFileList(list, 1);
}

}  // namespace

FixedRect CenterRect(const FixedRect& rect, const FixedRect& frame) {
  const Fixed width = rect.right - rect.left, height = rect.bottom - rect.top;
  const Fixed left = frame.left + ((frame.right - frame.left - width) >> 1);
  const Fixed top = frame.top + ((frame.bottom - frame.top - height) >> 1);
  return {top, left, top + height, left + width};
}

void AcquireMenuHelp(const MenuCommandRecord& record) {
  if (record.command == kAcquireTiffCommand) Host().SetStatusText(Text(kStringAcquireTiffHelp).c_str(), 3, 1);
}

void AcquireMenuEnable(const MenuCommandRecord& record) {
  if (record.command != kAcquireTiffCommand) return;
  if (MenuCanAcquire()) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

void AcquireMenuCommand(const MenuCommandRecord& record) {
  if (record.command != kAcquireTiffCommand) return;
  const int32_t row = FindFormatByCode("TIF");
  if (row >= 0 && IsFilterInstalled(GetFormatEntry(row))) AcquireTiffFiles(row, nullptr);
}

int32_t AcquireTiffThroughRaster(FileSpec file, uint8_t proxy, uint32_t* option, int32_t index, int32_t count) {
  const CToolGate gate;
  if (gate.FindTool(kRasterTool) == -1) return -1;
  ReadTiffFileRequest request{file, proxy, {}, option, index, count, kTiffType, 0};
  // The raster module answers through the record as every handler here does.
  const int32_t answer = gate.Send(kRasterTool, TM_ACQUIRE_TIFF_FILE, &request);
  return answer != 0 ? answer : request.status;
}

int32_t AcquireTiffFile(FileSpec file, int32_t formatNumber, uint8_t proxy, uint32_t* option, int32_t index,
                        int32_t count) {
  CImportMessage message;
  const FileSpec used = SetImportFile(file, message);
  message.formatNumber = formatNumber;
  if (PrepareImport(message) < 0) return -1;
  ImageDoc* image = nullptr;
  FixedRect bounds{};
  int32_t result = 0;
  {
    std::unique_ptr<CTiffAcquire> importer;
    if (proxy != 0) {
      importer = std::make_unique<CTiffProxyAcquire>(&image, &bounds);
    } else {
      importer = std::make_unique<CTiffAcquire>();
    }
    result = importer->Run(message.statusRequest, message.filterPath, message.filePath);
  }
  CSuite& s = Suites();
  if (result == kKitCannotRead || result == filterkit::kResultTiffUnsupported) {
    if (image != nullptr && s.imageDoc != nullptr) s.imageDoc->DisposeImageDoc(image);
    const int32_t raster = AcquireTiffThroughRaster(used, proxy, option, index, count);
    return raster == kReadTiffSixteenBit ? kSixteenBitStatus : raster != 0 ? result : 0;
  }
  if (result == 0 && proxy != 0) result = image != nullptr ? PlaceProxy(file, index, count, image, bounds, option) : -1;
  if (image != nullptr && s.imageDoc != nullptr) s.imageDoc->DisposeImageDoc(image);
  if (result == 0) FinishTiffImages(file);
  return result;
}

int32_t AcquireTiffFiles(int32_t row, AcquireRecord* record) {
  CSuite& s = Suites();
  if (s.undo == nullptr || s.fileSystem == nullptr || s.selection == nullptr) return -1;
  FileSystemSuite& fs = *s.fileSystem;
  int32_t status = s.undo->BeginUndoGroup();
  FileList* list = nullptr;
  bool ownList = false;
  if (status == 0) {
    uint8_t proxy = 0;
    uint32_t option = 64;
    if (record != nullptr && record->collect == 0 && record->files != nullptr &&
        fs.GetFileListCount(record->files) > 0) {
      list = record->files;
      proxy = record->proxy;
      option = record->option;
    } else if ((status = fs.NewFileList(&list)) == 0) {
      ownList = true;
      if (record != nullptr) proxy = record->proxy, option = record->option;
      const std::string filter = Text(kStringTiffFilter);
      status = fs.OpenFilesDialog(nullptr, list, "TIF", filter.c_str(), 1, kTiffType,
                                  Text(kStringSelectTiffFiles).c_str(), &proxy);
    }
    const int32_t n = status == 0 ? fs.GetFileListCount(list) : 0;
    if (status == 0 && n > kMaxFiles) status = -1;
    if (status == 0 && n > 0) {
      s.selection->DeselectAll();
      // Every file is tried; one that is not read does not stop the others.
      std::string notRead;
      int32_t last = 0;
      bool placed = false;
      const int32_t formatNumber = row + 1;
      for (int32_t i = 1; i <= n; ++i) {
        const FileSpec file = fs.GetFileListItem(list, i);
        last = AcquireTiffFile(file, formatNumber, proxy, &option, i, n);
        if (last == 0) {
          placed = true;
        } else {
          notRead += (notRead.empty() ? "" : ", ") + ("\"" + DisplayName(file) + "\"");
          if (last == kSixteenBitStatus) notRead += " (" + Text(kMessageTiff16Bit) + ")";
        }
      }
      TellFilesNotRead(notRead);
      status = placed ? 0 : last;
    }
    if (status == 0 && n > 0) {
      ActionService& actions = *Services().action;
      if (record != nullptr && record->collect != 0 && actions.IsCollectingParameters() != 0) {
        if (record->descriptor != nullptr) actions.DisposeDescriptor(record->descriptor);
        record->descriptor = nullptr;
        if (record->files != list) {
          // The record keeps the chosen files.
          if (record->files != nullptr) EmptyList(record->files);
          for (int32_t i = 1; i <= n; ++i) fs.AddToFileList(&record->files, fs.GetFileListItem(list, i));
        }
        record->proxy = proxy;
        RecordAcquireAction(*record);
      } else if (actions.IsRecording() != 0) {
        AcquireRecord fresh{list, kAcquireTiffCommand, proxy, option, 0, nullptr};
        RecordAcquireAction(fresh);
      }
    }
  }
  if (ownList && list != nullptr) fs.DisposeFileList(list);
  return s.undo->EndUndoGroup(status);
}

int32_t WriteAcquireDescriptor(const AcquireRecord& record, ActionDescriptor** out) {
  ActionService& actions = *Services().action;
  FileSystemSuite& fs = *Suites().fileSystem;
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  const int32_t n = fs.GetFileListCount(record.files);
  int32_t status = actions.PutInteger(writer, kKeyNumber, record.command);
  if (status == 0) status = actions.PutInteger(writer, kKeyNumber, n);
  if (status == 0) status = actions.PutBoolean(writer, kKeyProxy, record.proxy);
  if (status == 0 && record.proxy != 0) status = actions.PutInteger(writer, kKeyOption, int32_t(record.option));
  for (int32_t i = 1; status == 0 && i <= n; ++i) {
    char path[256] = {};
    status = fs.GetFileSpecName(fs.GetFileListItem(record.files, i), path, sizeof path);
    if (status == 0) status = actions.PutText(writer, kKeyPath, path);
  }
  return actions.CloseWriter(status, writer, out);
}

void RecordAcquireAction(AcquireRecord& record) {
  ActionService& actions = *Services().action;
  if (record.collect != 0 && actions.IsCollectingParameters() != 0) {
    WriteAcquireDescriptor(record, &record.descriptor);
    return;
  }
  if (actions.IsRecording() == 0) return;
  ActionDescriptor* descriptor = nullptr;
  if (WriteAcquireDescriptor(record, &descriptor) == 0)
    actions.RecordAction(kOwner, kAcquireTiffAction, descriptor, kStepDialogHidden);
}

int32_t ReadAcquireDescriptor(ActionDescriptor* descriptor, AcquireRecord& record) {
  ActionService& actions = *Services().action;
  FileSystemSuite& fs = *Suites().fileSystem;
  ActionReader* reader = descriptor != nullptr ? actions.OpenReader(descriptor, nullptr) : nullptr;
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t status = 0, count = 0, numbers = 0;
  // The head: command id and count (both 25021), the proxy flag and, with
  // the flag, the option value; then the files.
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    if (key == kKeyNumber && numbers == 0) {
      status = actions.ReadInteger(reader, &record.command);
      ++numbers;
    } else if (key == kKeyNumber && numbers == 1) {
      status = actions.ReadInteger(reader, &count);
      ++numbers;
    } else if (key == kKeyProxy) {
      uint8_t flag = 0;
      status = actions.ReadBoolean(reader, &flag);
      record.proxy = flag != 0 ? 1 : 0;
      if (status == 0 && record.proxy == 0) break;
    } else if (key == kKeyOption) {
      int32_t value = 0;
      status = actions.ReadInteger(reader, &value);
      record.option = uint32_t(value);
      break;
    }
  }
  if (status == 0 && (numbers < 2 || count < 0 || count > kMaxFiles)) status = -1;
  for (int32_t i = 0; status == 0 && i < count; ++i) {
    if (actions.GetNextKey(reader, &key, &type) == 0) break;
    // An item of another key is skipped and still counts.
    if (key != kKeyPath) continue;
    char path[256] = {};
    status = actions.ReadText(reader, 255, path);
    FileSpec spec = 0;
    if (status == 0) status = fs.NewFileSpec(&spec);
    if (status == 0) status = fs.SetFileSpecPath(spec, path);
    if (status == 0 && fs.FindInFileList(spec) != 0) status = fs.AddToFileList(&record.files, spec);
    if (spec != 0) fs.DisposeFileSpec(spec);
  }
  return actions.CloseReader(status, reader);
}

int32_t ReplayAcquireAction(ActionDescriptor** holder, int32_t mode) {
  FileSystemSuite* fs = Suites().fileSystem;
  if (fs == nullptr || Services().action == nullptr) return -1;
  AcquireRecord record;
  if (const int32_t status = fs->NewFileList(&record.files)) return status;
  ActionDescriptor* old = holder != nullptr ? *holder : nullptr;
  const int32_t read = ReadAcquireDescriptor(old, record);
  record.descriptor = old;
  record.collect = mode == kReplayDialogsAllowed ? 1 : 0;
  // The user chooses the files again.
  if (read != 0 || record.collect != 0) EmptyList(record.files);
  const int32_t row = FindFormatByCode("TIF");
  int32_t answer = 0;
  if (row < 0) {
    answer = kNoTiffRow;
  } else if (!IsFilterInstalled(GetFormatEntry(row))) {
    // A step that cannot be played is no success: the filter file is gone.
    answer = kFileNotFound;
  } else {
    AcquireTiffFiles(row, &record);
  }
  if (record.collect != 0 && record.descriptor != old && holder != nullptr) *holder = record.descriptor;
  fs->DisposeFileList(record.files);
  return answer;
}

}  // namespace lm::import

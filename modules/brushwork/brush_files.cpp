#include "brush_files.h"

#include <cstring>

#include "brush_list.h"
#include "paint_module_record.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/file_system_service.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr uint16_t kBrushFileVersion = 1;
constexpr int16_t kBigEndian = 2;
constexpr uint32_t kBrushFileType = FourCC("8BBR");
constexpr uint32_t kBrushFileCreator = FourCC("QZX8");
constexpr char kBrushFileExtension[] = ".ABR";
// Host strings: the dialogs' prompt and titles, and what failed.
constexpr int32_t kDialogPrompt = 14559, kOpenTitle = 14554, kSaveTitle = 14555;
constexpr int32_t kLoadFailed = 14435, kAppendFailed = 14443, kSaveFailed = 14444;

using Brushes = HeldSuite<BrushSuite>;

FileDialogRequest DialogRequest(DialogWindow* owner, int32_t title) {
  FileDialogRequest request{};
  request.ownerWindow = owner;
  request.defaultExtension = kBrushFileExtension;
  request.filterText = ToolString().FromResource(kDialogPrompt).Text();
  request.fileTypes[0] = kBrushFileType;
  request.prompt = ToolString().FromResource(title).Text();
  request.flags = 1;
  return request;
}

int16_t ReadBrushes(const BrushSuite& suite, InputPipe* pipe, MemBlock* out) {
  const HostProcs& host = Host();
  int16_t version = 0;
  uint16_t stored = 0;
  if (const int16_t error = host.SetInputPipeByteOrder(pipe, kBigEndian); error != 0) return error;
  if (const int16_t error = host.ReadPipeShortInRange(pipe, &version, kBrushFileVersion, kBrushFileVersion); error != 0)
    return error;
  if (const int16_t error = host.ReadPipeShort(pipe, &stored); error != 0) return error;
  // A count of none, a negative one or one the file's bytes cannot hold is
  // refused before anything is made for it.
  const int32_t count = int16_t(stored);
  if (count <= 0 || uint32_t(count) > host.GetInputPipeRemaining(pipe) / kSmallestBrushRecord) return kBrushBadRecord;
  MemBlock block = nullptr;
  if (const int16_t error = host.NewMemBlock(&block, uint32_t(count) * sizeof(Brush*)); error != 0) return error;
  auto* handles = static_cast<Brush**>(block);
  std::memset(handles, 0, uint32_t(count) * sizeof(Brush*));
  for (int32_t k = 0; k < count; ++k) {
    if (const int16_t error = suite.ReadBrush(pipe, &handles[k]); error != 0) {
      for (int32_t j = k - 1; j >= 0; --j) suite.DisposeBrush(handles[j]);
      host.FreeMemBlock(block);
      return error;
    }
  }
  *out = block;
  return 0;
}

// Runs the open dialog and reads the chosen file; `take` puts the block
// into the list.
template <typename Take>
void ReadChosenFile(DialogWindow* owner, int32_t failed, Take take) {
  FileSystemService& files = *Services().fileSystem;
  FileDialogRequest request = DialogRequest(owner, kOpenTitle);
  FileSpec file = 0;
  int16_t error = int16_t(files.OpenFileDialog(&request, &file));
  if (error == 0) {
    MemBlock block = nullptr;
    error = ReadBrushFile(file, &block);
    if (error == 0) error = take(block);
    files.DisposeFileSpec(file);
  }
  if (error != 0) Host().ShowErrorAlert(error, ToolString().FromResource(failed), nullptr);
}

}  // namespace

int16_t ReadBrushFile(FileSpec file, MemBlock* out) {
  *out = nullptr;
  Brushes suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(suite.status());
  InputPipe* pipe = nullptr;
  if (const int16_t error = Host().OpenFileInputPipe(file, &pipe); error != 0) return error;
  const int16_t error = ReadBrushes(*suite, pipe, out);
  Host().CloseInputPipe(pipe);
  return error;
}

int16_t WriteBrushFile(int16_t toolId, FileSpec file) {
  const HostProcs& host = Host();
  Brushes suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(suite.status());
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr) return int16_t(kResultOutOfMemory);
  OutputPipe* pipe = nullptr;
  if (const int16_t error = host.OpenFileOutputPipe(file, &pipe, 0); error != 0) return error;
  const uint16_t version = kBrushFileVersion, count = uint16_t(record->brushCount);
  int16_t error = host.SetOutputPipeByteOrder(pipe, kBigEndian);
  if (error == 0) error = host.WritePipeShort(pipe, &version);
  if (error == 0) error = host.WritePipeShort(pipe, &count);
  for (int32_t i = 1; error == 0 && i <= record->brushCount; ++i)
    error = suite->WriteBrush(pipe, BrushSlots(record)[i - 1]);
  // A failed write leaves the file that was there: the pipe puts its
  // bytes in place only when finished without an error.
  error = host.FinishOutputPipe(pipe, error);
  host.CloseOutputPipe(pipe);
  return error;
}

void LoadBrushes(int16_t toolId, DialogWindow* owner) {
  ReadChosenFile(owner, kLoadFailed, [&](MemBlock block) { return ReplaceBrushList(toolId, block); });
}

void AppendBrushes(int16_t toolId, DialogWindow* owner) {
  ReadChosenFile(owner, kAppendFailed, [&](MemBlock block) { return AppendBrushList(toolId, block); });
}

void SaveBrushes(int16_t toolId, DialogWindow* owner) {
  FileSystemService& files = *Services().fileSystem;
  FileDialogRequest request = DialogRequest(owner, kSaveTitle);
  request.defaultName = "";
  request.creator = kBrushFileCreator;
  FileSpec file = 0;
  int16_t error = int16_t(files.SaveFileDialog(&request, &file));
  if (error == 0) {
    error = WriteBrushFile(toolId, file);
    files.DisposeFileSpec(file);
  }
  if (error != 0) Host().ShowErrorAlert(error, ToolString().FromResource(kSaveFailed), nullptr);
}

}  // namespace lm::brushwork

// Saving and loading type style files.
#include "style_files.h"

#include <cstring>
#include <string>

#include "fontstyler_ids.h"
#include "sdk/messages.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "style_sample.h"

namespace lm::fontstyler {
namespace {

constexpr char kExtension[] = ".STY";
constexpr uint32_t kConstantWord = 1;
constexpr uint32_t kOwnByteOrder = 1;

uint32_t WordAt(const uint8_t* bytes) {
  uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The dialogs' filter: the type's name, a NUL, its pattern, a NUL.
std::string Filter() {
  std::string filter = ToolString().FromResource(kStrStyleFileType).Text();
  filter.push_back('\0');
  filter += "*.STY";
  filter.push_back('\0');
  return filter;
}

FileDialogRequest Request(void* owner, const std::string& filter) {
  FileDialogRequest request{};
  request.ownerWindow = owner;
  request.defaultExtension = kExtension;
  request.filterText = filter.c_str();
  request.fileTypes[0] = kStyleFileType;
  request.flags = 1;
  return request;
}

std::string DisplayName(FileSpec spec) {
  char name[256] = {};
  Services().fileSystem->GetFileSpecDisplayName(spec, name, int32_t(sizeof name));
  return name;
}

void TellNotAStyleFile(FileSpec spec) {
  const std::string message = "\"" + DisplayName(spec) + "\"" + ToolString().FromResource(kStrNotAStyleFile).Text();
  Host().ShowAlert(ToolString(message.c_str()), ToolString().FromResource(kHostStrOk), ToolString(""), ToolString(""));
}

bool WriteAll(FileSystemService& files, FileRef file, const void* data, uint32_t size) {
  int32_t count = int32_t(size);
  return files.WriteFile(file, &count, data) == 0 && count == int32_t(size);
}

bool ReadAll(FileSystemService& files, FileRef file, void* data, uint32_t size) {
  int32_t count = int32_t(size);
  return files.ReadFile(file, &count, data) == 0 && count == int32_t(size);
}

// The styles into an open file: the head, then the flattened sample.
bool WriteStyles(FileSystemService& files, FileRef file) {
  HostProcs& host = Host();
  MemBlock block = FlattenStyleSample();
  const uint32_t length = block != nullptr ? host.GetBlockSize(block) : 0;
  const uint32_t head[3] = {length, kConstantWord, kOwnByteOrder};
  bool ok = WriteAll(files, file, head, sizeof head);
  if (ok && length > 0) ok = WriteAll(files, file, block, length);
  if (block != nullptr) host.FreeMemBlock(block);
  // A longer file written over keeps nothing after the payload.
  if (ok) ok = files.SetFileLength(file, int32_t(sizeof head + length)) == 0;
  return ok;
}

// The payload read and imported; false when it could not be allocated or
// read. An import the host refuses alerts and leaves the document as it was.
bool ImportStyles(FileSystemService& files, FileRef file, FileSpec spec, const StyleFileHead& head) {
  HostProcs& host = Host();
  MemBlock block = host.AllocMemBlock(head.length, kMemFlagPlain);
  if (block == nullptr) return false;
  const bool read = ReadAll(files, file, block, head.length);
  if (read) {
    UndoService& undo = *Services().undo;
    const bool grouped = undo.BeginUndoGroup() == 0;
    const bool swapped = !head.swapped || host.SwapFlattenedObject(block) == 0;
    const bool imported = swapped && UnflattenStyleSample(block);
    if (grouped) undo.EndUndoGroup(imported ? 0 : -1);
    if (imported) {
      host.BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
    } else {
      TellNotAStyleFile(spec);
    }
  }
  host.FreeMemBlock(block);
  return read;
}

}  // namespace

std::optional<StyleFileHead> ReadStyleFileHead(const uint8_t (&head)[kStyleFileHeadSize], uint64_t fileSize) {
  if (fileSize < kStyleFileHeadSize) return std::nullopt;
  StyleFileHead out;
  out.length = WordAt(head);
  out.swapped = WordAt(head + 8) == 0;
  if (out.swapped) out.length = __builtin_bswap32(out.length);
  // The payload fills the rest of the file exactly: a length read from the
  // file is never trusted beyond the bytes that are there.
  if (uint64_t(out.length) != fileSize - kStyleFileHeadSize) return std::nullopt;
  return out;
}

int32_t SaveStyleFile(void* owner) {
  FileSystemService& files = *Services().fileSystem;
  const std::string filter = Filter();
  FileDialogRequest request = Request(owner, filter);
  request.creator = kStyleFileCreator;
  request.defaultName = "";
  FileSpec spec = 0;
  if (files.SaveFileDialog(&request, &spec) != 0) return 1;
  files.SetFileCreatorAndType(spec, kStyleFileCreator, kStyleFileType);
  FileRef file = 0;
  bool ok = files.OpenFile(spec, kOpenWrite, &file) == 0;
  if (!ok) ok = files.CreateFile(spec, kCreateFileReplace) == 0 && files.OpenFile(spec, kOpenWrite, &file) == 0;
  if (ok) {
    // Building the sample makes and disposes of a text object: one undo
    // group that leaves nothing behind.
    UndoService& undo = *Services().undo;
    if (undo.BeginUndoGroup() == 0) {
      ok = WriteStyles(files, file);
      undo.EndUndoGroup(0);
    } else {
      ok = false;
    }
    files.CloseFile(file);
    // The creator and type go with the file that is there now.
    files.SetFileCreatorAndType(spec, kStyleFileCreator, kStyleFileType);
  }
  files.DisposeFileSpec(spec);
  return ok ? 1 : 0;
}

// A file saved when no sample could be made holds only its head: it loads nothing.
int32_t LoadStyleFile(void* owner) {
  FileSystemService& files = *Services().fileSystem;
  const std::string filter = Filter();
  FileDialogRequest request = Request(owner, filter);
  FileSpec spec = 0;
  if (files.OpenFileDialog(&request, &spec) != 0) return 1;
  FileRef file = 0;
  if (files.OpenFile(spec, kOpenRead, &file) != 0) {
    files.DisposeFileSpec(spec);
    return 1;
  }
  files.SetFileCreatorAndType(spec, kStyleFileCreator, kStyleFileType);
  int32_t result = 1;
  uint8_t bytes[kStyleFileHeadSize] = {};
  int32_t size = 0;
  const bool sized = files.GetFileLength(file, &size) == 0 && size >= 0;
  int32_t count = int32_t(sizeof bytes);
  const bool headRead = sized && uint64_t(size) >= sizeof bytes && files.ReadFile(file, &count, bytes) == 0 &&
                        count == int32_t(sizeof bytes);
  const std::optional<StyleFileHead> head = headRead ? ReadStyleFileHead(bytes, uint64_t(size)) : std::nullopt;
  if (!head) {
    TellNotAStyleFile(spec);
  } else if (head->length > 0 && !ImportStyles(files, file, spec, *head)) {
    result = 0;
  }
  files.CloseFile(file);
  files.DisposeFileSpec(spec);
  return result;
}

}  // namespace lm::fontstyler

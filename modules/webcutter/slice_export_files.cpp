// The files of a slice export: the choosers, the image files and the cells
// that name them.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "exportkit/filter_file.h"
#include "exportkit/message_text.h"
#include "platform/staged_file.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/procs/alerts_types.h"
#include "sdk/sdk.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "slice_export.h"
#include "slice_names.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr size_t kPathRoom = 257;
constexpr int32_t kCancelled = -128;
constexpr int32_t kCancelledToo = -129;
constexpr int32_t kFolderExists = -48;

FileSystemService& Files() { return *Services().fileSystem; }

void ShowFailure(uint32_t id, const char* detail) {
  exportkit::MessageText text(id);
  text.Format(1, detail);
  text.ShowBox(exportkit::kBoxExclamation);
}

// "File NAME.EXT already exists! ..." with the box for all files.
int32_t AskReplace(const char* name, const char* extension, bool* forAll) {
  std::string shown = std::string(name) + extension;
  for (char& c : shown) c = char(std::toupper(static_cast<unsigned char>(c)));
  exportkit::MessageText text(exportkit::kMsgReplaceFile);
  text.Format(1, shown.c_str());
  int16_t all = 1;
  const int16_t button = Host().ShowButtonAlert(ToolString(text.Text()), ToolString(SlicerText(0x6003)),
                                                ToolString(SlicerText(0x6004)), ToolString(""), kAlertQuestion, &all);
  *forAll = all == 1;
  return button;
}

}  // namespace

SliceCellList::~SliceCellList() {
  for (htmlkit::TableCell& cell : cells) {
    if (cell.link != nullptr) Host().FreeMemBlock(static_cast<MemBlock>(cell.link));
  }
}

std::string SafeFileName(const char* text) {
  char name[kPathRoom] = {};
  CopyFixedText(name, sizeof name, text);
  SanitizeSliceName(name);
  return name;
}

FileSpec CreateOutputFile(const char* folder, const char* name, const char* extension, int32_t* mode, int32_t* status) {
  if (status != nullptr) *status = 0;
  char path[kPathRoom];
  if (std::snprintf(path, sizeof path, "%s%s%s", folder, name, extension) >= int(sizeof path)) {
    if (status != nullptr) *status = -37;
    if (mode != nullptr) *mode = kReplaceAsk;
    return 0;
  }
  FileSpec spec = 0;
  if (Files().NewFileSpec(&spec) != 0) {
    if (mode != nullptr) *mode = kReplaceAsk;
    return 0;
  }
  int32_t answer = Files().SetFileSpecPath(spec, path);
  const bool replace = mode == nullptr || *mode == kReplaceAlways;
  if (answer == 0) answer = Files().CreateFile(spec, replace ? kCreateFileReplace : kCreateFileKeepExisting);
  bool made = answer == 0;
  if (answer == kFileExistsStatus && mode != nullptr) {
    answer = 0;
    if (*mode != kReplaceNeverAgain) {
      bool forAll = false;
      const int32_t button = AskReplace(name, extension, &forAll);
      if (button == 1) {
        *mode = forAll ? kReplaceAlways : kReplaceOnce;
        answer = Files().CreateFile(spec, kCreateFileReplace);
        made = answer == 0;
      } else if (button == 2) {
        *mode = forAll ? kReplaceNeverAgain : kReplaceDeclinedOnce;
      } else {
        *mode = kReplaceAsk;
      }
    }
  }
  if (answer != 0) {
    if (status != nullptr) *status = answer;
    if (mode != nullptr) *mode = kReplaceAsk;
  }
  if (!made) {
    Files().DisposeFileSpec(spec);
    return 0;
  }
  return spec;
}

FileSpec MakeSliceFileSpec(const char* folder, const char* extension, const SliceRecord& record, int32_t piece,
                           int32_t* mode, int32_t* status) {
  char name[32];
  SliceName(record, piece, name, sizeof name);
  return CreateOutputFile(folder, name, extension, mode, status);
}

int32_t AddSliceCell(SliceCellList& list, ObjectRef slice, const FixedRect& pixelRect, FileSpec file,
                     const char* subfolder) {
  char name[kPathRoom] = {}, extension[32] = {};
  if (Files().SplitFileSpecPath(file, nullptr, 0, name, sizeof name, extension, sizeof extension) != 0) return 0;
  char source[kLinkSourceSize];
  const int written = subfolder != nullptr && subfolder[0] != '\0'
                          ? std::snprintf(source, sizeof source, "./%s/%s%s", subfolder, name, extension)
                          : std::snprintf(source, sizeof source, "%s%s", name, extension);
  if (written < 0 || size_t(written) >= sizeof source) return 0;
  MemBlock block = nullptr;
  if (Host().NewMemBlock(&block, kLinkBlockSize) != 0 || block == nullptr) return 0;
  auto* bytes = static_cast<uint8_t*>(block);
  std::memset(bytes, 0, kLinkBlockSize);
  std::memcpy(bytes, &slice, sizeof slice);
  std::memcpy(bytes + sizeof slice, source, size_t(written) + 1);
  htmlkit::TableCell cell;
  cell.x = pixelRect.left >> 16;
  cell.y = pixelRect.top >> 16;
  cell.width = (pixelRect.right >> 16) - cell.x;
  cell.height = (pixelRect.bottom >> 16) - cell.y;
  cell.kind = htmlkit::kCellImage;
  cell.link = block;
  try {
    list.cells.push_back(cell);
  } catch (const std::bad_alloc&) {
    Host().FreeMemBlock(block);
    return 0;
  }
  return 1;
}

int32_t ChooseOutputFolder(char folder[kFolderSize]) {
  char path[kFolderSize] = {};
  const int32_t status = Files().ChooseFolderDialog(nullptr, SlicerText(kMsgChooseFolderTitle), path, kFolderSize - 1);
  if (status == kCancelled || status == kCancelledToo) return 0;
  if (status != 0) {
    ShowFailure(kMsgFolderTooLong, path[0] != '\0' ? path : "?");
    return 0;
  }
  size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] != '/' && path[length - 1] != '\\') {
    const char* last = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    const char separator = back != nullptr && (last == nullptr || back > last) ? '\\' : '/';
    // The separator must fit with the terminating zero.
    if (length + 1 >= kFolderSize) {
      ShowFailure(kMsgFolderTooLong, path);
      return 0;
    }
    path[length++] = separator;
    path[length] = '\0';
  }
  std::memcpy(folder, path, length + 1);
  return 1;
}

int32_t ChooseHtmlFile(std::string& subfolder, FileSpec* html, char folder[kFolderSize]) {
  *html = 0;
  FileDialogRequest request{};
  request.defaultExtension = "htm";
  request.filterText = "HTML (*.HTM;*.HTML)";
  request.fileTypes[0] = FourCC("TEXT");
  request.prompt = SlicerText(kMsgSaveHtmlPrompt);
  request.flags = 1;
  FileSpec chosen = 0;
  const int32_t status = Files().SaveFileDialog(&request, &chosen);
  if (status != 0) {
    if (chosen != 0) Files().DisposeFileSpec(chosen);
    return 0;
  }
  char path[kFolderSize] = {};
  if (Files().SplitFileSpecPath(chosen, path, kFolderSize, nullptr, 0, nullptr, 0) != 0) {
    char whole[1024] = {};
    Files().GetFileSpecPath(chosen, whole, sizeof whole);
    ShowFailure(kMsgFolderTooLong, whole);
    Files().DisposeFileSpec(chosen);
    return 0;
  }
  std::strcpy(folder, path);
  if (!subfolder.empty()) {
    const size_t length = std::strlen(path);
    const char separator = length > 0 ? path[length - 1] : '/';
    const std::string images = std::string(path) + subfolder;
    bool made = images.size() + 2 <= kFolderSize;
    FileSpec copy = 0;
    if (made) made = Files().CopyFileSpec(chosen, &copy) == 0;
    if (made) made = Files().SetFileSpecPath(copy, images.c_str()) == 0;
    if (made) {
      Files().PrepareFileSpec(copy, 0, 0);
      const int32_t answer = Files().CreateFolder(copy);
      made = answer == 0 || answer == kFolderExists;
      // A link or another user's folder at the name is refused, never
      // written through nor replaced by the folder beside it.
      if (answer == platform::kFileLinkInTheWay || answer == platform::kFileForeignFolder) {
        ShowFailure(kMsgExportFailed, exportkit::DescribeFileProblem(images.c_str(), answer).c_str());
        Files().DisposeFileSpec(copy);
        Files().DisposeFileSpec(chosen);
        return 0;
      }
    }
    if (copy != 0) Files().DisposeFileSpec(copy);
    if (made) {
      std::snprintf(folder, kFolderSize, "%s%c", images.c_str(), separator);
    } else {
      subfolder.clear();
    }
  }
  *html = chosen;
  return 1;
}

}  // namespace lm::webcutter

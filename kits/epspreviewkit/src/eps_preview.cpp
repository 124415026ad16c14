#include "epspreviewkit/eps_preview.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/dos_eps.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::epspreview {
namespace {

constexpr uint32_t kRasterTool = FourCC("gear");
constexpr int32_t kSmallestHead = 500;
// Read, for the file preview (the host's sharing hint bit set).
constexpr int32_t kPreviewOpenMode = 129;

// Copies a comment's value: from `skip` characters after the match to the
// line's end.
std::string CommentValue(const char* text, const char* keyword, size_t skip) {
  const char* found = std::strstr(text, keyword);
  if (found == nullptr) return {};
  const char* value = found + std::min(skip, std::strlen(found));
  return std::string(value, std::strcspn(value, "\r\n"));
}

void CopyField(char (&field)[256], const std::string& text) {
  const size_t length = std::min(text.size(), sizeof field - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

void AppendField(char (&field)[256], const std::string& text) { CopyField(field, std::string(field) + text); }

// The file, closed on every path.
class OpenFile {
 public:
  explicit OpenFile(FileSpec spec) : files_(*Services().fileSystem) {
    if (files_.OpenFile(spec, kPreviewOpenMode, &ref_) != 0) ref_ = 0;
  }
  ~OpenFile() {
    if (ref_ != 0) files_.CloseFile(ref_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  FileRef ref() const { return ref_; }
  int64_t Length() const {
    int32_t length = 0;
    return files_.GetFileLength(ref_, &length) == 0 ? length : -1;
  }
  // Up to `count` bytes from the start: how many were read.
  int32_t ReadHead(char* buffer, int32_t count) const {
    if (files_.SetFilePosition(ref_, 1, 0, nullptr) != 0) return 0;
    int32_t n = count;
    const int32_t status = files_.ReadFile(ref_, &n, buffer);
    return status == 0 || (status == kFileEndOfFile && n > 0) ? n : 0;
  }

 private:
  FileSystemService& files_;
  FileRef ref_ = 0;
};

// The TIFF preview the raster module reads from inside the open file, drawn
// into the record's area.
bool DrawTiffPreview(const OpenFile& file, const DosEpsHeader& dos, FilePreviewRecord& record) {
  // The preview must lie inside the file before anything is asked of it.
  const int64_t length = file.Length();
  if (dos.tiffLength == 0 || dos.tiffOffset < kDosEpsHeaderSize || length < 0 ||
      int64_t(dos.tiffOffset) + int64_t(dos.tiffLength) > length)
    return false;
  HostProcs& host = Host();
  const int16_t raster = host.FindToolByCode(kRasterTool);
  if (raster < 0) return false;
  // The host may hand the raster module a work word beside the request.
  struct {
    AcquireTiffProxyRequest request;
    uint8_t rest[260];
  } proxy{};
  proxy.request = {file.ref(), int32_t(dos.tiffOffset), int32_t(dos.tiffLength), nullptr, -1};
  host.SendToolMessage(raster, 0, TM_ACQUIRE_TIFF_PROXY, &proxy);
  if (proxy.request.result != 0 || proxy.request.image == nullptr) {
    if (proxy.request.image != nullptr) Services().imageDoc->DisposeImageDoc(proxy.request.image);
    return false;
  }
  host.BeginDrawToDC(record.deviceContext, 0, 1);
  const int32_t drawn =
      host.DrawImageDocPreview(proxy.request.image, record.deviceContext, reinterpret_cast<const Rect16*>(record.rect));
  host.EndDrawToDC(0);
  Services().imageDoc->DisposeImageDoc(proxy.request.image);
  return drawn == 0;
}

}  // namespace

void ReadEpsPreviewTexts(const char* text, FilePreviewRecord& record) {
  std::string title = CommentValue(text, "%%Title:", 9);
  if (!title.empty() && title[0] == ' ') title.erase(0, 1);
  std::string trimmed = title;
  if (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')')
    title = trimmed.substr(1, trimmed.size() - 2);
  if (std::strstr(text, "%%Title:") != nullptr) CopyField(record.title, title);

  const std::string forValue = CommentValue(text, "%%For:", 7);
  if (forValue.empty()) return;
  if (forValue.front() == '(' && forValue.back() == ')') {
    size_t separator = forValue.find(") (");
    size_t width = 3;
    if (separator == std::string::npos) separator = forValue.find(")("), width = 2;
    if (separator != std::string::npos) {
      CopyField(record.creator, forValue.substr(1, separator - 1));
      AppendField(record.creatorPart2, forValue.substr(separator + width, forValue.size() - separator - width - 1));
    }
    return;
  }
  CopyField(record.creator, forValue);
}

int32_t PreviewEpsFile(FilePreviewRecord& record, int32_t headSize) {
  if (Services().fileSystem == nullptr || headSize <= kSmallestHead) return -1;
  const OpenFile file(record.fileSpec);
  if (file.ref() == 0) return -1;
  std::vector<char> block(size_t(headSize) + 1, '\0');
  const int32_t count = file.ReadHead(block.data(), headSize);
  if (count <= kSmallestHead) return -1;
  block[size_t(count - 1)] = '\0';
  const char* text = block[0] == '%' ? block.data() : block.data() + 42;
  ReadEpsPreviewTexts(text, record);
  if (std::strncmp(block.data(), "%!PS-Adobe", 10) == 0) return -1;
  DosEpsHeader dos{};
  if (!ReadDosEpsHeader(reinterpret_cast<const uint8_t*>(block.data()), dos)) return -1;
  if (!DrawTiffPreview(file, dos, record)) return -1;
  record.drawn = 1;
  return 0;
}

}  // namespace lm::epspreview

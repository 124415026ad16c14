// The Type 1 code's files, all through the host's file service: a font file
// read whole, and decoded or subset fonts kept in the host's temporary folder.
#include <cstring>

#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "type1/type1_decode.h"

namespace lm::docpress {

bool ReadHostFile(const std::string& path, std::vector<uint8_t>* out) {
  out->clear();
  FileSystemService& fs = *Services().fileSystem;
  FileSpec spec = 0;
  if (path.empty() || fs.NewFileSpecFromPath(path.c_str(), &spec) != 0) return false;
  FileRef file = 0;
  const bool opened = fs.OpenFile(spec, 2209, &file) == 0;
  fs.DisposeFileSpec(spec);
  if (!opened) return false;
  int32_t length = 0;
  bool ok = fs.GetFileLength(file, &length) == 0 && length >= 0;
  if (ok && length > 0) {
    out->resize(size_t(length));
    int32_t count = length;
    ok = fs.ReadFile(file, &count, out->data()) == 0 && count == length;
  }
  fs.CloseFile(file);
  if (!ok) out->clear();
  return ok;
}

bool WriteTempHostFile(const std::vector<uint8_t>& bytes, std::string* path) {
  path->clear();
  FileSystemService& fs = *Services().fileSystem;
  FileSpec spec = 0;
  if (fs.MakeTempFileSpec(0, &spec) != 0) return false;
  FileRef file = 0;
  bool ok = fs.CreateFile(spec, kCreateFileReplace) == 0 && fs.OpenFile(spec, 130, &file) == 0;
  if (ok && !bytes.empty()) {
    auto count = int32_t(bytes.size());
    ok = fs.WriteFile(file, &count, bytes.data()) == 0 && count == int32_t(bytes.size());
  }
  if (file != 0) ok = fs.CloseFile(file) == 0 && ok;
  char buffer[4096] = {};
  ok = ok && fs.GetFileSpecPath(spec, buffer, sizeof buffer) == 0;
  if (ok)
    *path = buffer;
  else
    fs.DeleteFile(spec);
  fs.DisposeFileSpec(spec);
  return ok;
}

void DeleteHostFile(const std::string& path) {
  FileSystemService& fs = *Services().fileSystem;
  FileSpec spec = 0;
  if (path.empty() || fs.NewFileSpecFromPath(path.c_str(), &spec) != 0) return;
  fs.DeleteFile(spec);
  fs.DisposeFileSpec(spec);
}

bool DecodeType1FontFile(const std::string& fontPath, std::string* decodedPath, Type1Decoded* font) {
  decodedPath->clear();
  std::vector<uint8_t> file;
  if (!ReadHostFile(fontPath, &file)) return false;
  *font = DecodeType1Bytes(file.data(), file.size());
  return WriteTempHostFile(font->bytes, decodedPath);
}

}  // namespace lm::docpress

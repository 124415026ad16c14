// The settings files that the filters' Save buttons write: big-endian
// words through a file pipe that writes beside the target and replaces it
// only when finished, so a failed save leaves the old file whole. The
// first error sticks; later writes do nothing.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/files_types.h"

namespace lm::pixelfx {

// The file dialog's request for a settings file of the filters (creator
// 'QZX8'): the filter text and title from the module's strings, the
// extension and the file type. The request points into the texts it keeps.
struct SettingsFileRequest {
  SettingsFileRequest(int32_t filterText, int32_t titleText, const char* extension, uint32_t type);
  SettingsFileRequest(const SettingsFileRequest&) = delete;
  SettingsFileRequest& operator=(const SettingsFileRequest&) = delete;
  std::string filter, title;
  FileDialogRequest request{};
};

class SettingsFileWriter {
 public:
  explicit SettingsFileWriter(FileSpec file);
  SettingsFileWriter(const SettingsFileWriter&) = delete;
  SettingsFileWriter& operator=(const SettingsFileWriter&) = delete;
  ~SettingsFileWriter();
  // A 16-bit word (the low 16 bits of value).
  void Word(int32_t value);
  void Bytes(const void* data, uint32_t count);
  bool ok() const { return status_ == 0; }
  // Puts the file in place; the first error (the file not made included), or 0.
  int16_t Finish();

 private:
  OutputPipe* pipe_ = nullptr;
  int16_t status_ = 0;
};

}  // namespace lm::pixelfx

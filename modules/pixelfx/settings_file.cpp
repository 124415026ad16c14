// The settings files' dialog request and writer over the host's file pipes.
#include "settings_file.h"

#include "sdk/fourcc.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

SettingsFileRequest::SettingsFileRequest(int32_t filterText, int32_t titleText, const char* extension, uint32_t type)
    : filter(ToolString().FromResource(filterText).Text()), title(ToolString().FromResource(titleText).Text()) {
  request.defaultExtension = extension;
  request.filterText = filter.c_str();
  request.fileTypes[0] = type;
  request.creator = FourCC("QZX8");
  request.prompt = title.c_str();
}

SettingsFileWriter::SettingsFileWriter(FileSpec file) {
  status_ = Host().OpenFileOutputPipe(file, &pipe_, 0);
  if (status_ == 0) status_ = Host().SetOutputPipeByteOrder(pipe_, kPipeBigEndian);
}

SettingsFileWriter::~SettingsFileWriter() {
  if (pipe_ != nullptr) Host().CloseOutputPipe(pipe_);
}

void SettingsFileWriter::Word(int32_t value) {
  const auto word = uint16_t(value);
  if (status_ == 0) status_ = Host().WritePipeShort(pipe_, &word);
}

void SettingsFileWriter::Bytes(const void* data, uint32_t count) {
  if (status_ == 0) status_ = Host().WritePipeBytes(pipe_, data, count);
}

int16_t SettingsFileWriter::Finish() {
  if (pipe_ == nullptr) return status_;
  status_ = Host().FinishOutputPipe(pipe_, status_);
  Host().CloseOutputPipe(pipe_);
  pipe_ = nullptr;
  return status_;
}

}  // namespace lm::pixelfx

// The pipe bases: counting, hooks and byte order.
#include "storage/pipe.h"

#include <cstring>
#include <vector>

#include "shell/module_globals.h"

namespace lm::legacydoc {

CInputPipe::CInputPipe() : byteOrder_(Host().GetNativeByteOrder()) {}

int16_t CInputPipe::IInputPipe() { return kStatusOk; }

int16_t CInputPipe::Read(void* destination, uint32_t count) {
  const int16_t status = ReadData(destination, count);
  if (status != kStatusOk) return status;
  bytesRead_ += count;
  return hookProc_ != nullptr ? hookProc_(bytesRead_, hookData_) : kStatusOk;
}

int16_t CInputPipe::ReadByteOrder() {
  uint8_t order = 0;
  const int16_t status = Read(&order, 1);
  if (status == kStatusOk) SetByteOrder(order);
  return status;
}

void CInputPipe::SetByteOrder(uint8_t byteOrder) {
  byteOrder_ = byteOrder;
  swap_ = byteOrder != Host().GetNativeByteOrder() ? 1 : 0;
}

void CInputPipe::SetHookProc(PipeHookProc proc, void* data) {
  hookProc_ = proc;
  hookData_ = data;
}

COutputPipe::COutputPipe() : byteOrder_(Host().GetNativeByteOrder()) {}

int16_t COutputPipe::IOutputPipe() { return kStatusOk; }

int16_t COutputPipe::Close() { return kStatusOk; }

void COutputPipe::PreAllocWrite(uint32_t) {}

int16_t COutputPipe::Write(const void* source, uint32_t count) {
  const int16_t status = WriteData(source, count);
  if (status != kStatusOk) return status;
  bytesWritten_ += count;
  return hookProc_ != nullptr ? hookProc_(bytesWritten_, hookData_) : kStatusOk;
}

int16_t COutputPipe::WriteByteOrder() { return Write(&byteOrder_, 1); }

void COutputPipe::SetByteOrder(uint8_t byteOrder) {
  byteOrder_ = byteOrder;
  swap_ = byteOrder != Host().GetNativeByteOrder() ? 1 : 0;
}

void COutputPipe::SetHookProc(PipeHookProc proc, void* data) {
  hookProc_ = proc;
  hookData_ = data;
}

void SwapLongs(void* values, uint32_t count) {
  auto* bytes = static_cast<uint8_t*>(values);
  for (uint32_t i = 0; i < count; ++i, bytes += 4) {
    std::swap(bytes[0], bytes[3]);
    std::swap(bytes[1], bytes[2]);
  }
}

int16_t ReadPipeLong(CInputPipe* pipe, uint32_t* value) {
  uint32_t read = 0;
  const int16_t status = pipe->Read(&read, 4);
  if (status != kStatusOk) return status;
  if (pipe->Swapped()) SwapLongs(&read, 1);
  if (value != nullptr) *value = read;
  return kStatusOk;
}

int16_t WritePipeLong(COutputPipe* pipe, const uint32_t* value) {
  uint32_t written = value != nullptr ? *value : 0;
  if (pipe->Swapped()) SwapLongs(&written, 1);
  return pipe->Write(&written, 4);
}

int16_t ReadPipeBytes(CInputPipe* pipe, void* destination, uint32_t count) { return pipe->Read(destination, count); }

int16_t WritePipeBytes(COutputPipe* pipe, const void* source, uint32_t count) { return pipe->Write(source, count); }

}  // namespace lm::legacydoc

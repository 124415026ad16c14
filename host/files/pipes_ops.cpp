// The pipe operations of HostProcs, stream markers and the host's part of
// the settings streams, and packing with zlib.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/files.h"
#include "host/host.h"
#include "host/pipes.h"

namespace lm::host {
namespace {

int16_t Refuse() { return int16_t(kFileParamError); }

bool SetOrder(ByteOrder& order, int16_t value) {
  if (value != kPipeLittleEndian && value != kPipeBigEndian) return false;
  order = value == kPipeLittleEndian ? ByteOrder::Little : ByteOrder::Big;
  return true;
}

InputPipe* In(InputPipe* pipe) { return CurrentFiles().IsLive(pipe) ? pipe : nullptr; }
OutputPipe* Out(OutputPipe* pipe) { return CurrentFiles().IsLive(pipe) ? pipe : nullptr; }

// --- opening and closing

int16_t OpenFileInputPipe(FileSpec file, InputPipe** pipe) {
  if (pipe == nullptr) return Refuse();
  *pipe = nullptr;
  const std::string* path = CurrentFiles().SpecPath(file);
  if (path == nullptr || path->empty()) return Refuse();
  int16_t status = 0;
  std::unique_ptr<InputPipe> made = MakeFileInputPipe(*path, &status);
  if (made) *pipe = CurrentFiles().AdoptPipe(std::move(made));
  return status;
}

int16_t OpenFileOutputPipe(FileSpec file, OutputPipe** pipe, uint32_t keepContents) {
  if (pipe == nullptr) return Refuse();
  *pipe = nullptr;
  const std::string* path = CurrentFiles().SpecPath(file);
  if (path == nullptr || path->empty()) return Refuse();
  int16_t status = 0;
  std::unique_ptr<OutputPipe> made = MakeFileOutputPipe(*path, keepContents != 0, &status);
  if (made) *pipe = CurrentFiles().AdoptPipe(std::move(made));
  return status;
}

int16_t NewInputPipe(InputPipe** pipe, const void* data, uint32_t size) {
  if (pipe == nullptr || (data == nullptr && size > 0)) return Refuse();
  *pipe = CurrentFiles().AdoptPipe(MakeMemoryInputPipe(data, size));
  return 0;
}

int16_t NewOutputPipe(OutputPipe** pipe, void* data, uint32_t capacity) {
  if (pipe == nullptr || (data == nullptr && capacity > 0)) return Refuse();
  *pipe = CurrentFiles().AdoptPipe(MakeBufferOutputPipe(data, capacity));
  return 0;
}

int16_t NewBlockOutputPipe(OutputPipe** pipe, MemBlock* block) {
  if (pipe == nullptr || block == nullptr) return Refuse();
  *pipe = nullptr;
  int16_t status = 0;
  std::unique_ptr<OutputPipe> made = MakeBlockOutputPipe(block, &status);
  if (made) *pipe = CurrentFiles().AdoptPipe(std::move(made));
  return status;
}

int16_t OpenMemoryOutputPipe(OutputPipe** pipe, MemBlock* memory) {
  if (memory == nullptr) return Refuse();
  *memory = nullptr;
  return NewBlockOutputPipe(pipe, memory);
}

int16_t FinishOutputPipe(OutputPipe* pipe, int16_t status) {
  if (Out(pipe) == nullptr) return status != 0 ? status : Refuse();
  return pipe->Finish(status);
}

void CloseOutputPipe(OutputPipe* pipe) {
  if (Out(pipe) != nullptr) CurrentFiles().ClosePipe(pipe);
}

void CloseInputPipe(InputPipe* pipe) {
  if (In(pipe) != nullptr) CurrentFiles().ClosePipe(pipe);
}

int16_t SetInputPipeByteOrder(InputPipe* pipe, int16_t order) {
  return In(pipe) != nullptr && SetOrder(pipe->order, order) ? 0 : Refuse();
}

int16_t SetOutputPipeByteOrder(OutputPipe* pipe, int16_t order) {
  return Out(pipe) != nullptr && SetOrder(pipe->order, order) ? 0 : Refuse();
}

int16_t SetPipeByteOrder(void* pipe, int16_t order) {
  if (InputPipe* in = CurrentFiles().AsInput(pipe)) return SetOrder(in->order, order) ? 0 : Refuse();
  if (OutputPipe* out = CurrentFiles().AsOutput(pipe)) return SetOrder(out->order, order) ? 0 : Refuse();
  return Refuse();
}

uint32_t GetOutputPipePosition(OutputPipe* pipe) { return Out(pipe) != nullptr ? pipe->Position() : 0; }
uint32_t GetInputPipePosition(InputPipe* pipe) { return In(pipe) != nullptr ? pipe->Position() : 0; }
uint32_t GetInputPipeRemaining(InputPipe* pipe) {
  return In(pipe) != nullptr ? uint32_t(std::min<uint64_t>(pipe->Remaining(), UINT32_MAX)) : 0;
}

// --- numbers and bytes

template <typename T>
int16_t ReadNumber(InputPipe* pipe, T* value) {
  if (In(pipe) == nullptr) return Refuse();
  uint8_t bytes[sizeof(T)];
  const int16_t status = pipe->Read(bytes, sizeof bytes);
  if (status == 0 && value != nullptr) *value = LoadUnsigned<T>(bytes, pipe->order);
  return status;
}

template <typename T>
int16_t WriteNumber(OutputPipe* pipe, const T* value) {
  if (Out(pipe) == nullptr) return Refuse();
  uint8_t bytes[sizeof(T)];
  StoreUnsigned<T>(bytes, value != nullptr ? *value : T(0), pipe->order);
  return pipe->Write(bytes, sizeof bytes);
}

int16_t ReadPipeLong(InputPipe* pipe, uint32_t* value) { return ReadNumber(pipe, value); }
int16_t ReadPipeShort(InputPipe* pipe, uint16_t* value) { return ReadNumber(pipe, value); }

int16_t ReadPipeFloat(InputPipe* pipe, float* value) {
  uint32_t bits = 0;
  const int16_t status = ReadNumber(pipe, &bits);
  if (status == 0 && value != nullptr) std::memcpy(value, &bits, sizeof bits);
  return status;
}

int16_t ReadPipeBytes(InputPipe* pipe, void* buffer, uint32_t count) {
  return In(pipe) != nullptr ? pipe->Read(buffer, count) : Refuse();
}

int16_t ReadPipeLongInRange(InputPipe* pipe, int32_t* value, int32_t minimum, int32_t maximum) {
  uint32_t bits = 0;
  int16_t status = ReadNumber(pipe, &bits);
  if (status != 0) return status;
  const int32_t read = int32_t(bits);
  if (read < minimum || read > maximum) return int16_t(kResultRefused);
  if (value != nullptr) *value = read;
  return 0;
}

int16_t ReadPipeShortInRange(InputPipe* pipe, int16_t* value, int32_t minimum, int32_t maximum) {
  uint16_t bits = 0;
  int16_t status = ReadNumber(pipe, &bits);
  if (status != 0) return status;
  const int16_t read = int16_t(bits);
  if (read < minimum || read > maximum) return int16_t(kResultRefused);
  if (value != nullptr) *value = read;
  return 0;
}

int16_t WritePipeLong(OutputPipe* pipe, const uint32_t* value) { return WriteNumber(pipe, value); }
int16_t WritePipeShort(OutputPipe* pipe, const uint16_t* value) { return WriteNumber(pipe, value); }

int16_t WritePipeFloat(OutputPipe* pipe, const float* value) {
  uint32_t bits = 0;
  if (value != nullptr) std::memcpy(&bits, value, sizeof bits);
  return WriteNumber(pipe, &bits);
}

int16_t WritePipeBytes(OutputPipe* pipe, const void* data, uint32_t count) {
  return Out(pipe) != nullptr ? pipe->Write(data, count) : Refuse();
}

int16_t WriteStreamMarker(OutputPipe* pipe, const uint32_t* marker) { return WriteNumber(pipe, marker); }
int16_t ReadStreamMarker(InputPipe* pipe, uint32_t* marker) { return ReadNumber(pipe, marker); }

// The host's part of a tool's stream is a format word: the host keeps its
// own settings elsewhere, and the word lets a later host add to the part.
constexpr uint32_t kHostPartFormat = 1;

uint32_t HostPartSize() { return 4; }
int16_t WriteHostPart(OutputPipe* pipe) { return WriteNumber(pipe, &kHostPartFormat); }
int16_t ReadHostPart(InputPipe* pipe) {
  uint32_t format = 0;
  const int16_t status = ReadNumber(pipe, &format);
  if (status != 0) return status;
  return format == kHostPartFormat ? int16_t(0) : int16_t(kResultRefused);
}
int32_t SwapHostPartSettings() { return 1; }

// --- packing: both methods are zlib streams; the unpacked size is checked
// exactly, so a corrupt or truncated block is refused.

bool KnownMethod(int16_t method) { return method == kPackStoredPreview || method == kPackDefault; }

MemBlock PackBlock(int16_t method, const void* data, uint32_t size) {
  if (!KnownMethod(method) || (data == nullptr && size > 0)) return nullptr;
  uLongf packedSize = compressBound(size);
  std::vector<Bytef> packed(packedSize);
  if (compress2(packed.data(), &packedSize, static_cast<const Bytef*>(data), size, Z_BEST_COMPRESSION) != Z_OK)
    return nullptr;
  MemBlock block = nullptr;
  if (CurrentHost().procs().NewMemBlock(&block, uint32_t(packedSize)) != 0) return nullptr;
  std::memcpy(block, packed.data(), packedSize);
  return block;
}

MemBlock UnpackBlock(int16_t method, const void* data, uint32_t size, uint32_t unpackedSize) {
  if (!KnownMethod(method) || data == nullptr || size == 0) return nullptr;
  HostProcs& procs = CurrentHost().procs();
  MemBlock block = nullptr;
  if (procs.NewMemBlock(&block, unpackedSize) != 0) return nullptr;
  uLongf got = unpackedSize;
  uLong used = size;
  // A zero-sized result still needs a place to write to.
  Bytef spare = 0;
  Bytef* out = unpackedSize > 0 ? static_cast<Bytef*>(block) : &spare;
  const int result = uncompress2(out, &got, static_cast<const Bytef*>(data), &used);
  if (result != Z_OK || got != unpackedSize || used != size) {
    procs.FreeMemBlock(block);
    return nullptr;
  }
  return block;
}

}  // namespace

void FillPipeOperations(Host& host) {
  HostProcs& procs = host.procs();
  procs.OpenFileInputPipe = &OpenFileInputPipe;
  procs.OpenFileOutputPipe = &OpenFileOutputPipe;
  procs.NewInputPipe = &NewInputPipe;
  procs.NewOutputPipe = &NewOutputPipe;
  procs.NewBlockOutputPipe = &NewBlockOutputPipe;
  procs.OpenMemoryOutputPipe = &OpenMemoryOutputPipe;
  procs.FinishOutputPipe = &FinishOutputPipe;
  procs.CloseOutputPipe = &CloseOutputPipe;
  procs.DisposeOutputPipe = &CloseOutputPipe;
  procs.CloseMemoryOutputPipe = &CloseOutputPipe;
  procs.CloseInputPipe = &CloseInputPipe;
  procs.DisposeInputPipe = &CloseInputPipe;
  procs.SetInputPipeByteOrder = &SetInputPipeByteOrder;
  procs.SetOutputPipeByteOrder = &SetOutputPipeByteOrder;
  procs.SetPipeByteOrder = &SetPipeByteOrder;
  procs.GetOutputPipePosition = &GetOutputPipePosition;
  procs.GetInputPipePosition = &GetInputPipePosition;
  procs.GetInputPipeRemaining = &GetInputPipeRemaining;
  procs.ReadPipeLong = &ReadPipeLong;
  procs.ReadPipeShort = &ReadPipeShort;
  procs.ReadPipeFloat = &ReadPipeFloat;
  procs.ReadPipeBytes = &ReadPipeBytes;
  procs.ReadPipeLongInRange = &ReadPipeLongInRange;
  procs.ReadPipeShortInRange = &ReadPipeShortInRange;
  procs.WritePipeLong = &WritePipeLong;
  procs.WritePipeShort = &WritePipeShort;
  procs.WritePipeFloat = &WritePipeFloat;
  procs.WritePipeBytes = &WritePipeBytes;
  procs.WriteStreamMarker = &WriteStreamMarker;
  procs.ReadStreamMarker = &ReadStreamMarker;
  procs.HostPartSettingsSize = &HostPartSize;
  procs.WriteHostPartSettings = &WriteHostPart;
  procs.ReadHostPartSettings = &ReadHostPart;
  procs.SwapHostPartSettings = &SwapHostPartSettings;
  procs.HostPartPrefsSize = &HostPartSize;
  procs.WriteHostPartPrefs = &WriteHostPart;
  procs.ReadHostPartPrefs = &ReadHostPart;
  procs.PackBlock = &PackBlock;
  procs.UnpackBlock = &UnpackBlock;
}

}  // namespace lm::host

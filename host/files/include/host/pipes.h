// The host's pipes: byte streams with a byte order for numbers, over a file,
// a memory buffer, a memory block or a host byte vector. Reads never go past
// the data; file output goes to a temporary file that replaces the target
// only when the pipe finishes with success.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/procs/files_types.h"

namespace lm {

struct InputPipe {
  virtual ~InputPipe() = default;
  // Exactly `count` bytes into `destination` (null: skipped), or -39 when
  // fewer are left: those are passed over and the destination is untouched.
  virtual int16_t Read(void* destination, uint32_t count) = 0;
  virtual uint32_t Position() const = 0;
  // The bytes a read can still take.
  virtual uint64_t Remaining() const = 0;
  ByteOrder order = ByteOrder::Little;
};

struct OutputPipe {
  virtual ~OutputPipe() = default;
  // All `count` bytes of `data` (null: zeros) or an error. After the first
  // error every write answers it again.
  int16_t Write(const void* data, uint32_t count);
  // Ends the output; answers `status`, or the first write error when
  // `status` is 0. Later writes answer -50.
  int16_t Finish(int16_t status);
  virtual uint32_t Position() const = 0;
  ByteOrder order = ByteOrder::Little;

 protected:
  virtual int16_t Put(const void* data, uint32_t count) = 0;
  // Called once by Finish: keeps (success) or drops what was written.
  virtual int16_t Commit(bool success) = 0;

 private:
  int16_t firstError_ = 0;
  bool finished_ = false;
};

}  // namespace lm

namespace lm::host {

std::unique_ptr<InputPipe> MakeMemoryInputPipe(const void* data, uint32_t size);
// Null with *status set when the file cannot be opened.
std::unique_ptr<InputPipe> MakeFileInputPipe(const std::string& path, int16_t* status);

// keepContents: the new file starts with the target's present bytes.
std::unique_ptr<OutputPipe> MakeFileOutputPipe(const std::string& path, bool keepContents, int16_t* status);
std::unique_ptr<OutputPipe> MakeBufferOutputPipe(void* data, uint32_t capacity);
// Appends to the memory block in *block (made when null); *block follows.
std::unique_ptr<OutputPipe> MakeBlockOutputPipe(MemBlock* block, int16_t* status);
std::unique_ptr<OutputPipe> MakeVectorOutputPipe(std::vector<uint8_t>& bytes);

// errno of a failed write or open as a file status.
int16_t FileStatusFromErrno(int error);

}  // namespace lm::host

// The buffered pipes: one handle-based storage of the caller's size.
#include "storage/buffered_pipes.h"

#include <algorithm>
#include <cstring>

#include "storage/storage.h"

namespace lm::legacydoc {
namespace {

int16_t MakeBuffer(CStorage*& buffer, uint32_t size) {
  if (size == 0 || size > INT32_MAX) return kStatusRefused;
  buffer = new CStorage;
  if (buffer == nullptr) return kStatusOutOfMemory;
  if (const int16_t status = buffer->IStorage(0, 1); status != kStatusOk) return status;
  return buffer->SetSize(int32_t(size));
}

}  // namespace

CBufferedInputPipe::~CBufferedInputPipe() { delete buffer_; }

int16_t CBufferedInputPipe::IBufferedInputPipe(CInputPipe* inner, uint32_t bufferSize) {
  if (inner == nullptr) return kStatusRefused;
  if (const int16_t status = MakeBuffer(buffer_, bufferSize); status != kStatusOk) return status;
  inner_ = inner;
  bufferSize_ = bufferSize;
  available_ = 0;
  start_ = 0;
  return IInputPipe();
}

int16_t CBufferedInputPipe::ReadData(void* destination, uint32_t count) {
  if (inner_ == nullptr) return kStatusRefused;
  auto* out = static_cast<uint8_t*>(destination);
  uint32_t delivered = 0;
  while (delivered < count) {
    const uint32_t wanted = count - delivered;
    auto* bytes = static_cast<uint8_t*>(buffer_->Lock());
    if (bytes == nullptr) {
      buffer_->Unlock();
      return kStatusOutOfMemory;
    }
    if (available_ == 0) {
      start_ = 0;
      if (inner_->Read(bytes, bufferSize_) == kStatusOk) {
        available_ = bufferSize_;
      } else {
        // Near the end of the source: exactly what is still wanted, in
        // pieces of at most a buffer.
        const uint32_t exact = std::min(wanted, bufferSize_);
        if (const int16_t status = inner_->Read(bytes, exact); status != kStatusOk) {
          buffer_->Unlock();
          return status;
        }
        available_ = exact;
      }
    }
    const uint32_t piece = std::min(wanted, available_);
    if (out != nullptr) std::memcpy(out + delivered, bytes + start_, piece);
    buffer_->Unlock();
    start_ += piece;
    available_ -= piece;
    delivered += piece;
  }
  return kStatusOk;
}

CBufferedOutputPipe::~CBufferedOutputPipe() { delete buffer_; }

int16_t CBufferedOutputPipe::IBufferedOutputPipe(COutputPipe* inner, uint32_t bufferSize) {
  if (inner == nullptr) return kStatusRefused;
  if (const int16_t status = MakeBuffer(buffer_, bufferSize); status != kStatusOk) return status;
  inner_ = inner;
  bufferSize_ = bufferSize;
  fill_ = 0;
  return IOutputPipe();
}

int16_t CBufferedOutputPipe::WriteData(const void* source, uint32_t count) {
  if (inner_ == nullptr) return kStatusRefused;
  const auto* in = static_cast<const uint8_t*>(source);
  uint32_t taken = 0;
  while (taken < count) {
    const uint32_t piece = std::min(count - taken, bufferSize_ - fill_);
    auto* bytes = static_cast<uint8_t*>(buffer_->Lock());
    if (bytes == nullptr) {
      buffer_->Unlock();
      return kStatusOutOfMemory;
    }
    if (in != nullptr) {
      std::memcpy(bytes + fill_, in + taken, piece);
    } else {
      std::memset(bytes + fill_, 0, piece);
    }
    buffer_->Unlock();
    fill_ += piece;
    taken += piece;
    if (fill_ == bufferSize_) {
      if (const int16_t status = Flush(); status != kStatusOk) return status;
    }
  }
  return kStatusOk;
}

int16_t CBufferedOutputPipe::Flush() {
  if (fill_ == 0) return kStatusOk;
  void* bytes = buffer_->Lock();
  const int16_t status = bytes != nullptr ? inner_->Write(bytes, fill_) : kStatusOutOfMemory;
  buffer_->Unlock();
  if (status == kStatusOk) fill_ = 0;
  return status;
}

int16_t CBufferedOutputPipe::Close() {
  const int16_t status = inner_ != nullptr ? Flush() : kStatusOk;
  COutputPipe::Close();
  return status;
}

}  // namespace lm::legacydoc

// HostString: a NUL-terminated text in a host memory block, with its size,
// building, comparison and a stream form for the host's pipes (a 32-bit size,
// then that many bytes: the text and its NUL).
//
// A string never grows in place: every change builds a new block and frees
// the old one. Out of memory never throws: a string whose block could not be
// made holds nothing (size 0, no text), reads as empty and refuses to be
// assigned to.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::palettekit {

// The largest stored size Read accepts: texts of these palettes are short, so
// anything bigger is damage, not data.
inline constexpr uint32_t kHostStringMaxStored = 64 * 1024;

class HostString {
 public:
  // The empty text: size 1, a block holding the NUL.
  HostString();
  // A copy of `text`; a null text gives a string that holds nothing.
  static HostString FromText(const char* text);
  static HostString FromChar(char c);
  HostString(const HostString& other);
  HostString(HostString&& other) noexcept;
  HostString& operator=(const HostString& other) { return Assign(other); }
  HostString& operator=(HostString&& other) noexcept;
  ~HostString();

  // Takes a copy of other's text when this string holds one; unchanged when
  // it holds none or the new block cannot be made.
  HostString& Assign(const HostString& other);
  // This text followed by other's; the empty text when no block can be made.
  HostString Concat(const HostString& other) const;
  HostString& Append(const HostString& other);

  bool Equals(const HostString& other) const;
  bool Differs(const HostString& other) const { return !Equals(other); }

  uint32_t Length() const { return size_ == 0 ? 0 : size_ - 1; }
  uint32_t Size() const { return size_; }
  // Null when the string holds nothing.
  const char* Text() const { return text_; }
  HostString& Self() { return *this; }

  // Nothing for a capacity of 0 or less; a text that does not fit is cut to
  // capacity - 1 bytes and terminated.
  void CopyTo(char* destination, const int32_t* capacity) const;
  // A new block holding the text with its NUL, which the caller then owns.
  int16_t ToBlock(MemBlock* block) const;

  uint32_t StreamSize() const { return 4 + size_; }
  int32_t Write(OutputPipe* pipe) const;
  // Replaces the text with the one stored next in the pipe. A stored size of
  // 0, above kHostStringMaxStored or above the bytes left, or a text whose
  // last byte is not its NUL, is refused (kResultRefused) before anything is
  // allocated or kept; the string then keeps its old text, as on every failure.
  int32_t Read(InputPipe* pipe);
  // Swaps the stored size at `buffer` to this machine's byte order, in
  // place, and points `*next` past the record.
  static void Skip(uint8_t* buffer, uint8_t** next);

 private:
  // Takes `size` bytes of `text` (forced terminated) into a new block.
  HostString(const char* text, uint32_t size);
  void Free();

  uint32_t size_ = 0;
  char* text_ = nullptr;
  MemBlock block_ = nullptr;
};

}  // namespace lm::palettekit

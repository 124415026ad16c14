// Small text, byte, name and path routines shared by the exporters, and the
// wait cursor shown for the length of a task.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::exportkit {

const char* SkipBlanks(const char* text);
int IsBlank(char c);
void RemoveBlanks(char* text);
// Bytes 32..127 or one of `allowed`; null text gives 0, empty text 1.
int IsPrintableText(const char* text, const char* allowed);

void SwapBytes16(void* value);
void SwapBytes32(void* value);
void SwapBytes64(void* value);
const uint8_t* FindBytes(const void* data, size_t length, const void* pattern, size_t patternLength, bool fromEnd);

// Eight characters of "a..z1..0" and a terminator; never the same twice in
// one loaded module while the value does not wrap.
char* MakeUniqueName(char* out);
// Folder (drive and folders, ending in a separator), bare name, and the
// extension with its point; each output may be null. The folder takes 260 bytes.
int SplitPathChecked(const char* path, char* folder, char* name, char* extension);
char* ConvertPathSeparators(char* path, char separator);

// The wait cursor through the host's busy cursor, put back by the destructor.
class BusyCursor {
 public:
  BusyCursor() = default;
  ~BusyCursor() { Restore(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  void SetWait();
  void SetArrow();
  void Restore();

 private:
  bool busy_ = false;
  int32_t token_ = 0;
  bool arrow_ = false;
};

}  // namespace lm::exportkit

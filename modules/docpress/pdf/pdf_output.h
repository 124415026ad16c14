// Where PDF text goes: a byte position and column over a sink, CR LF line
// ends, redirection into a stream's data, and the table of indirect objects.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/staged_file.h"

namespace lm::docpress {

class PdfObject;
class PdfStream;

// Bytes out: a file or a string.
class PdfSink {
 public:
  virtual ~PdfSink() = default;
  virtual bool Put(const void* data, size_t count) = 0;
  // Writes over bytes already put, `offset` from the start; later bytes go
  // on at the end. False when the sink cannot go back.
  virtual bool Overwrite(uint64_t /*offset*/, const void* /*data*/, size_t /*count*/) { return false; }
};

// A stdio file; owns the FILE.
class PdfFileSink : public PdfSink {
 public:
  // A stream of the caller's (an unnamed spill file), closed by Close.
  explicit PdfFileSink(std::FILE* file) : file_(file) {}
  ~PdfFileSink() override { Close(); }
  // Writes `path` beside it, in its place at Close; an existing file is
  // replaced only with `replace`.
  static PdfFileSink* Create(const char* path, bool replace);
  bool Put(const void* data, size_t count) override;
  bool Overwrite(uint64_t offset, const void* data, size_t count) override;
  // Closes the stream; a file of Create's takes its place, or (when a write
  // failed) leaves the old one, answering false.
  bool Close();
  std::FILE* file() const { return file_; }

 private:
  platform::StagedFile staged_;
  std::FILE* file_ = nullptr;
};

class PdfStringSink : public PdfSink {
 public:
  bool Put(const void* data, size_t count) override;
  bool Overwrite(uint64_t offset, const void* data, size_t count) override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct PdfXrefEntry {
  uint32_t number = 0;
  uint16_t generation = 0;
  uint64_t offset = 0;
  PdfObject* object = nullptr;
  bool owned = false;  // a heap object the table deletes at the end
  bool inUse = true;
  bool written = false;
  bool loading = false;  // being read from its file now
};

// Object numbers are 32-bit; numbers beyond what a reader accepts are refused.
inline constexpr uint32_t kPdfMaxObjectNumber = 8388607;

class PdfObjectTable {
 public:
  ~PdfObjectTable();
  PdfXrefEntry* Find(uint32_t number);
  PdfXrefEntry* Add(uint32_t number, uint16_t generation, uint64_t offset, bool inUse);
  bool SetObject(uint32_t number, PdfObject* object, bool owned);
  void Forget(uint32_t number);
  void Release(uint32_t number);
  // The object of a number; pushes 0x10057 when there is no entry. An entry
  // without an object yet is read by the loader, when there is one.
  PdfObject* GetObject(uint32_t number);
  void SetLoader(std::function<PdfObject*(PdfXrefEntry&)> loader) { loader_ = std::move(loader); }
  const std::vector<PdfXrefEntry>& entries() const { return entries_; }
  std::vector<PdfXrefEntry>& entries() { return entries_; }

 private:
  std::vector<PdfXrefEntry> entries_;
  std::unordered_map<uint32_t, size_t> index_;
  std::function<PdfObject*(PdfXrefEntry&)> loader_;
};

class PdfOutput {
 public:
  explicit PdfOutput(PdfSink* sink) : sink_(sink) {}
  virtual ~PdfOutput() = default;
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  // Appends the bytes, then CR LF when `lineEnd`; goes into the target
  // stream when one is set. Pushes 0x1005C when the sink fails.
  virtual bool Write(const void* data, size_t count, bool lineEnd);
  bool WriteText(const char* text, bool lineEnd = false);
  bool EndLine() { return Write(nullptr, 0, true); }
  bool EndLineIfNeeded() { return Column() == 0 || EndLine(); }
  bool WriteInt(int64_t value, bool lineEnd = false);
  // "%7.5f" with trailing zeros and a trailing point removed.
  bool WriteReal(double value, bool lineEnd = false);

  uint64_t Tell() const;
  uint32_t Column() const;

  PdfStream* target() const { return target_; }
  void SetTarget(PdfStream* stream) { target_ = stream; }
  PdfObjectTable& table() { return table_; }
  uint32_t lastNumber() const { return lastNumber_; }
  // Hands out the next object number; 0 when numbers are used up (error pushed).
  uint32_t NextNumber();
  void SetLastNumber(uint32_t number) { lastNumber_ = number; }

 protected:
  PdfSink* sink_;
  uint64_t position_ = 0;
  uint32_t column_ = 0;

 private:
  PdfStream* target_ = nullptr;
  PdfObjectTable table_;
  uint32_t lastNumber_ = 0;
};

// Collects a one-line text: a line end becomes one blank before the next
// bytes, and only after something was written.
class PdfMemoryOutput : public PdfOutput {
 public:
  PdfMemoryOutput() : PdfOutput(&memory_) {}
  bool Write(const void* data, size_t count, bool lineEnd) override;
  const std::string& text() const { return memory_.text(); }

 private:
  PdfStringSink memory_;
};

// Formats a real as the writer does ("%7.5f", trimmed).
std::string PdfFormatReal(double value);

}  // namespace lm::docpress

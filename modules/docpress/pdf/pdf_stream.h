// A stream object: a dictionary with data collected as bytes or as pending
// items (content operations), spilled to a temporary file between flushes,
// encoded with its filters when written, with an indirect /Length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/pdf_object.h"

namespace lm::docpress {

// The zlib stream (header, deflate data, checksum) of `data`, deflated in one
// piece with the strong whole-buffer coder; false when it fails.
bool PdfDeflate(const void* data, size_t count, std::string* result);
// While one lives, the streams deflated on its thread share one whole-buffer
// coder instead of setting up their own (a few megabytes each). Made on the
// stack around a whole export; a second one inside it changes nothing.
class PdfDeflateScope {
 public:
  PdfDeflateScope();
  ~PdfDeflateScope();
  PdfDeflateScope(const PdfDeflateScope&) = delete;
  PdfDeflateScope& operator=(const PdfDeflateScope&) = delete;

 private:
  void* coder_ = nullptr;  // the coder this scope made and lends; null when an outer one lends
};
// Base-85 text of `data`, "z" for a group of four zero bytes, with "~>"
// after it when `endMarker`.
std::string PdfEncodeAscii85(const void* data, size_t count, bool endMarker);
// The run-length form (2..128 repeats as 257 - n, literals as n - 1, then 128).
std::string PdfEncodeRunLength(const void* data, size_t count);

class PdfStream;
// Takes an indirect stream that will not be written out of the document: its
// object and its indirect Length become free entries (and the stream is
// destroyed when the table owns it), so no empty object is written.
void PdfDropStream(PdfStream* stream, PdfOutput& out);

class PdfStream : public PdfDictionary {
 public:
  PdfStream();
  ~PdfStream() override;
  PdfKind GetType() const override { return PdfKind::kStream; }
  bool WriteBody(PdfOutput& out) override;
  bool WriteAfter(PdfOutput& out) override;

  bool AddFilter(uint32_t filterId);
  // The stream must be indirect; its Length becomes a reference to a number
  // object numbered right after it.
  bool MakeLengthIndirect();
  bool AppendData(const void* data, size_t count, bool lineEnd);
  // The stream's data become `data` (moved, not copied).
  void TakeData(std::string&& data) {
    data_ = std::move(data);
    column_ = 0;
  }
  // The stream's data are `size` bytes that `read` gives piece by piece
  // (into a buffer, at most as many as asked, fewer only at the end) while
  // the stream is written, so that they are never held whole.
  void TakeSource(std::function<size_t(void*, size_t)> read, size_t size) {
    data_.clear();
    source_ = std::move(read);
    sourceSize_ = size;
    column_ = 0;
  }
  bool PushItem(std::unique_ptr<PdfObject> item);
  // Destroys the last item; answers the one now last.
  PdfObject* PopItem();
  // Writes the pending items into the stream's own data.
  bool RenderItems(PdfOutput& out);
  // Writes the pending items but the last `kept` into the temporary file;
  // keeps them all in memory when the file cannot be made.
  bool SpillItems(size_t kept = 0);
  bool ApplyFilters();

  size_t dataLength() const { return data_.size(); }
  uint32_t column() const { return column_; }
  const std::string& data() const { return data_; }
  size_t itemCount() const { return items_.size(); }
  PdfObject* lastItem() const { return items_.empty() ? nullptr : items_.back().get(); }
  bool spilled() const { return spill_ != nullptr; }
  const std::vector<uint32_t>& filters() const { return filters_; }
  PdfNumber* lengthObject() const { return length_.get(); }

 private:
  struct Spill;
  bool WriteItems(PdfOutput& out, size_t kept = 0);
  bool WriteData(PdfOutput& out, const std::string& data, bool ascii85);
  bool CopySpill(PdfOutput& out);
  // Large data with only Flate, ASCII85 or DCT go out block by block.
  bool EncodesInBlocks() const;
  bool WriteLargeData(PdfOutput& out);
  void ZeroFilterName(uint32_t filterId);

  std::string data_;
  std::function<size_t(void*, size_t)> source_;  // data read while written, when set
  size_t sourceSize_ = 0;
  uint32_t column_ = 0;
  std::vector<uint32_t> filters_;
  std::vector<std::unique_ptr<PdfObject>> items_;
  std::unique_ptr<Spill> spill_;
  std::unique_ptr<PdfNumber> length_;
};

}  // namespace lm::docpress

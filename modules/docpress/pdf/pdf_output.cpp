#include "pdf/pdf_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {

using exportkit::PushError;

PdfFileSink* PdfFileSink::Create(const char* path, bool replace) {
  if (!replace && ::access(path, F_OK) == 0) {
    PushError(exportkit::kErrorFileExists, path);
    return nullptr;
  }
  std::unique_ptr<PdfFileSink> sink(new PdfFileSink(nullptr));
  if (!sink->staged_.Create(path) || (sink->file_ = sink->staged_.Stream()) == nullptr) {
    PushError(kPdfErrCannotOpen, path);
    return nullptr;
  }
  return sink.release();
}

bool PdfFileSink::Put(const void* data, size_t count) {
  // A page's content comes a number or an operator at a time, and only this
  // thread writes the file: no lock for each piece.
  return file_ != nullptr && ::fwrite_unlocked(data, 1, count, file_) == count;
}

bool PdfFileSink::Overwrite(uint64_t offset, const void* data, size_t count) {
  return file_ != nullptr && std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fwrite(data, 1, count, file_) == count && std::fseek(file_, 0, SEEK_END) == 0;
}

bool PdfStringSink::Overwrite(uint64_t offset, const void* data, size_t count) {
  if (offset > text_.size() || count > text_.size() - offset) return false;
  // The sink's bytes to write, not a message record.
  text_.replace(offset, count, static_cast<const char*>(data), count);
  return true;
}

bool PdfFileSink::Close() {
  if (file_ == nullptr) return true;
  std::FILE* file = file_;
  file_ = nullptr;
  return staged_.fd() >= 0 ? staged_.Commit() : std::fclose(file) == 0;
}

bool PdfStringSink::Put(const void* data, size_t count) {
  // A sink takes raw bytes.
  text_.append(static_cast<const char*>(data), count);
  return true;
}

PdfObjectTable::~PdfObjectTable() {
  for (PdfXrefEntry& entry : entries_) {
    if (entry.owned && entry.object != nullptr) {
      PdfObject* object = entry.object;
      entry.object = nullptr;
      delete object;
    }
  }
}

PdfXrefEntry* PdfObjectTable::Find(uint32_t number) {
  const auto found = index_.find(number);
  return found == index_.end() ? nullptr : &entries_[found->second];
}

PdfXrefEntry* PdfObjectTable::Add(uint32_t number, uint16_t generation, uint64_t offset, bool inUse) {
  index_[number] = entries_.size();
  PdfXrefEntry entry;
  entry.number = number;
  entry.generation = generation;
  entry.offset = offset;
  entry.inUse = inUse;
  entries_.push_back(entry);
  return &entries_.back();
}

bool PdfObjectTable::SetObject(uint32_t number, PdfObject* object, bool owned) {
  PdfXrefEntry* entry = Find(number);
  if (entry == nullptr) entry = Add(number, 0, 0, true);
  entry->object = object;
  entry->owned = owned;
  return true;
}

void PdfObjectTable::Forget(uint32_t number) {
  if (PdfXrefEntry* entry = Find(number)) {
    entry->object = nullptr;
    entry->owned = false;
  }
}

void PdfObjectTable::Release(uint32_t number) {
  PdfXrefEntry* entry = Find(number);
  if (entry == nullptr || entry->object == nullptr) return;
  PdfObject* object = entry->object;
  const bool owned = entry->owned;
  entry->object = nullptr;
  entry->owned = false;
  if (owned) delete object;
}

PdfObject* PdfObjectTable::GetObject(uint32_t number) {
  PdfXrefEntry* entry = Find(number);
  if (entry == nullptr) {
    PushError(kPdfErrNoReference);
    return nullptr;
  }
  if (entry->object == nullptr && loader_) return loader_(*entry);
  return entry->object;
}

bool PdfOutput::Write(const void* data, size_t count, bool lineEnd) {
  if (target_ != nullptr) return target_->AppendData(data, count, lineEnd);
  if (count != 0) {
    if (!sink_->Put(data, count)) {
      PushError(kPdfErrCannotWrite);
      return false;
    }
    position_ += count;
    column_ += static_cast<uint32_t>(count);
  }
  if (lineEnd) {
    if (!sink_->Put("\r\n", 2)) {
      PushError(kPdfErrCannotWrite);
      return false;
    }
    position_ += 2;
    column_ = 0;
  }
  return true;
}

bool PdfOutput::WriteText(const char* text, bool lineEnd) { return Write(text, std::strlen(text), lineEnd); }

bool PdfOutput::WriteInt(int64_t value, bool lineEnd) {
  char buffer[24];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return Write(buffer, static_cast<size_t>(end - buffer), lineEnd);
}

namespace {

// The common case of a page's numbers, without the exact decimal expansion
// std::to_chars makes for every value: the value times 10^5 and that
// product's rounding error (exact through fma) say on which side of a half
// the exact product lies, so rounding to the nearest integer is exact too. A
// tie, or a value too small or large for the error to be exact, answers
// false and leaves `buffer` to the general way.
bool FormatRealQuickly(double value, char (&buffer)[400], const char** end) {
  const double magnitude = std::fabs(value);
  if (!(magnitude == 0 || (magnitude > 1e-30 && magnitude < 1e9))) return false;
  const double product = magnitude * 1e5;
  const double error = std::fma(magnitude, 1e5, -product);
  const double whole = std::floor(product);
  const double side = (product - whole - 0.5) + error;
  if (side == 0) return false;
  const auto rounded = static_cast<uint64_t>(whole) + (side > 0 ? 1 : 0);
  char* at = buffer;
  if (std::signbit(value)) *at++ = '-';
  at = std::to_chars(at, buffer + sizeof buffer, rounded / 100000).ptr;
  if (uint64_t fraction = rounded % 100000; fraction != 0) {
    *at++ = '.';
    for (uint64_t place = 10000; fraction != 0; place /= 10) {
      *at++ = char('0' + fraction / place);
      fraction %= place;
    }
  }
  *end = at;
  return true;
}

// The text of a real in `buffer`, which holds the widest: its first
// character, its end behind.
std::pair<const char*, const char*> FormatReal(double value, char (&buffer)[400]) {
  if (const char* end = nullptr; FormatRealQuickly(value, buffer, &end)) return {buffer, end};
  // For a finite value std::to_chars gives the digits of "%7.5f", exactly
  // rounded as printf rounds, several times faster and without a locale; the
  // field's leading blanks are dropped below in either case.
  const char* end = buffer;
  if (std::isfinite(value)) {
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5).ptr;
  } else {
    end = buffer + std::min<int>(std::snprintf(buffer, sizeof buffer, "%7.5f", value), sizeof buffer - 1);
  }
  const char* start = buffer;
  while (start < end && *start == ' ') ++start;
  if (std::find(start, end, '.') != end) {
    while (end > start && end[-1] == '0') --end;
    if (end > start && end[-1] == '.') --end;
  }
  return {start, end};
}

}  // namespace

std::string PdfFormatReal(double value) {
  char buffer[400];
  const auto [start, end] = FormatReal(value, buffer);
  return std::string(start, end);
}

bool PdfOutput::WriteReal(double value, bool lineEnd) {
  char buffer[400];
  const auto [start, end] = FormatReal(value, buffer);
  return Write(start, static_cast<size_t>(end - start), lineEnd);
}

uint64_t PdfOutput::Tell() const { return target_ != nullptr ? target_->dataLength() : position_; }
uint32_t PdfOutput::Column() const { return target_ != nullptr ? target_->column() : column_; }

uint32_t PdfOutput::NextNumber() {
  if (lastNumber_ >= kPdfMaxObjectNumber) {
    PushError(kPdfErrXrefBuild, "too many objects");
    return 0;
  }
  return ++lastNumber_;
}

bool PdfMemoryOutput::Write(const void* data, size_t count, bool lineEnd) {
  if (lineEnd) {
    if (column_ != 0) sink_->Put(" ", 1);
    column_ = 0;
  }
  if (count != 0) {
    sink_->Put(data, count);
    position_ += count;
    column_ += static_cast<uint32_t>(count);
  }
  return true;
}

}  // namespace lm::docpress

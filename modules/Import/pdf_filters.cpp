#include "pdf_filters.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace lm::import {
namespace {

constexpr int kLzwClear = 256;
constexpr int kLzwEnd = 257;
constexpr int kLzwFirst = 258;
constexpr int kLzwEntries = 4096;

bool IsGroupChar(uint8_t c) { return c >= '!' && c <= 'u'; }

// The group's value, false when it is beyond 32 bits.
bool GroupValue(const uint8_t* group, uint32_t& value) {
  uint64_t v = 0;
  for (int i = 0; i < 5; ++i) v = v * 85 + uint64_t(group[i] - '!');
  if (v > 0xFFFFFFFFu) return false;
  value = uint32_t(v);
  return true;
}

void PutWord(std::vector<uint8_t>& out, uint32_t v, size_t bytes) {
  for (size_t k = 0; k < bytes; ++k) out.push_back(uint8_t(v >> (24 - 8 * k)));
}

// Codes most significant bit first.
class CodeReader {
 public:
  CodeReader(const uint8_t* data, size_t length) : data_(data), bits_(uint64_t(length) * 8) {}
  // False when the input ends inside the code.
  bool Next(int width, int& code) {
    if (at_ + uint64_t(width) > bits_) return false;
    code = 0;
    for (int i = 0; i < width; ++i, ++at_) code = (code << 1) | ((data_[at_ >> 3] >> (7 - (at_ & 7))) & 1);
    return true;
  }

 private:
  const uint8_t* data_;
  uint64_t bits_;
  uint64_t at_ = 0;
};

// A table string: its prefix entry, its last byte, its length and first byte.
struct LzwEntry {
  bool used = false;
  int prefix = -1;
  uint8_t last = 0;
  uint8_t first = 0;
  uint32_t length = 0;
};

class LzwTable {
 public:
  LzwTable() { Reset(); }
  void Reset() {
    for (int c = 0; c < 256; ++c) entries_[size_t(c)] = {true, -1, uint8_t(c), uint8_t(c), 1};
    std::fill(entries_.begin() + 256, entries_.end(), LzwEntry{});
  }
  bool Defined(int code) const { return code < 256 || (code >= kLzwFirst && entries_[size_t(code)].used); }
  const LzwEntry& operator[](int code) const { return entries_[size_t(code)]; }
  void Define(int index, int prefix, uint8_t last) {
    const LzwEntry& p = entries_[size_t(prefix)];
    entries_[size_t(index)] = {true, prefix, last, p.first, p.length + 1};
  }
  // The string of a defined code, appended to `out`; false when it reaches
  // `limit`, with what fits below it written.
  bool Write(int code, std::vector<uint8_t>& out, size_t limit) const {
    const size_t n = entries_[size_t(code)].length, start = out.size();
    out.resize(start + n);
    size_t at = out.size();
    for (int c = code; c >= 0; c = entries_[size_t(c)].prefix) out[--at] = entries_[size_t(c)].last;
    if (out.size() < limit) return true;
    out.resize(limit);
    return false;
  }

 private:
  std::array<LzwEntry, kLzwEntries> entries_;
};

}  // namespace

uint32_t PdfAscii85Decode(const uint8_t* d, size_t n, std::vector<uint8_t>& out) {
  out.clear();
  const auto lineBreak = [](uint8_t c) { return c == '\r' || c == '\n'; };
  // The data ends at its end marker, line breaks around it left out.
  size_t end = n;
  while (end > 0 && lineBreak(d[end - 1])) --end;
  if (end >= 2 && d[end - 2] == '~' && d[end - 1] == '>') end -= 2;
  while (end > 0 && lineBreak(d[end - 1])) --end;
  size_t i = 0;
  uint32_t value = 0;
  while (i < end) {
    const uint8_t c = d[i];
    if (lineBreak(c)) {
      ++i;
    } else if (c == 'z') {
      PutWord(out, 0, 4);
      ++i;
    } else if (end - i >= 5) {
      if (!std::all_of(d + i, d + i + 5, IsGroupChar) || !GroupValue(d + i, value)) return kPdfMalformed;
      PutWord(out, value, 4);
      i += 5;
    } else {
      break;
    }
  }
  // A last group of two to four characters, completed with 'u'.
  uint8_t group[5] = {'u', 'u', 'u', 'u', 'u'};
  size_t count = 0;
  for (; i < end; ++i) {
    if (!IsGroupChar(d[i])) return kPdfMalformed;
    group[count++] = d[i];
  }
  if (count == 1) return kPdfMalformed;
  if (count == 0) return kPdfOk;
  if (!GroupValue(group, value)) return kPdfMalformed;
  PutWord(out, value, count - 1);
  return kPdfOk;
}

uint32_t PdfLzwDecode(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  limit = std::min(limit, kPdfDecodeCap);
  auto table = std::make_unique<LzwTable>();
  CodeReader codes(data, length);
  int width = 9, next = kLzwFirst, counter = 259, code = 0;
  // The first code after any number of Clear codes: a literal, or the end
  // (-1, the input ending too), or -2 for anything else.
  const auto firstCode = [&](bool endAllowed) {
    do {
      if (!codes.Next(width, code)) return -1;
    } while (code == kLzwClear);
    if (code < 256) return code;
    return endAllowed && code == kLzwEnd ? -1 : -2;
  };
  int previous = firstCode(false);
  if (previous == -2) return kPdfMalformed;
  if (previous == -1 || !table->Write(previous, out, limit)) return kPdfOk;
  while (codes.Next(width, code)) {
    if (code == kLzwEnd) break;
    if (code == kLzwClear) {
      table->Reset();
      width = 9;
      next = kLzwFirst;
      counter = 259;
      previous = firstCode(true);
      if (previous == -2) return kPdfMalformed;
      if (previous == -1 || !table->Write(previous, out, limit)) return kPdfOk;
      continue;
    }
    if (table->Defined(code)) {
      if (!table->Write(code, out, limit)) return kPdfOk;
      while (next < kLzwEntries && table->Defined(next)) ++next;
      // A full table takes no more entries until the next Clear.
      if (next < kLzwEntries) table->Define(next++, previous, (*table)[code].first);
    } else {
      table->Define(code, previous, (*table)[previous].first);
      if (!table->Write(code, out, limit)) return kPdfOk;
    }
    previous = code;
    if (++counter == 512 || counter == 1024 || counter == 2048) ++width;
  }
  return kPdfOk;
}

uint32_t PdfFlateDecode(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  limit = std::min(limit, kPdfDecodeCap);
  if (length == 0 || limit == 0) return kPdfOk;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return kPdfOk;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(std::min<size_t>(length, 0xFFFFFFFFu));
  uint8_t chunk[16384];
  while (out.size() < limit) {
    stream.next_out = chunk;
    stream.avail_out = uInt(std::min(sizeof chunk, limit - out.size()));
    const int status = inflate(&stream, Z_NO_FLUSH);
    const size_t made = size_t(stream.next_out - chunk);
    out.insert(out.end(), chunk, chunk + made);
    if (status != Z_OK || made == 0) break;
  }
  inflateEnd(&stream);
  return kPdfOk;
}

}  // namespace lm::import

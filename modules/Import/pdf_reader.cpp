#include "pdf_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace lm::import {

namespace {

constexpr int32_t kLineSize = 255;
constexpr int32_t kGrowthStep = 256;
// Nested dictionaries, and streams whose /Length is another stream's.
constexpr int kNestingBound = 32;

bool IsWhite(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool IsWhiteOrFeed(int c) { return IsWhite(c) || c == '\f'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The 255-byte line at a position, and a place in it; the next line starts
// where this one ends.
class Line {
 public:
  explicit Line(PdfFile& file) : file_(file) {}
  uint32_t Load(int32_t position) {
    start_ = position;
    at_ = 0;
    length_ = 0;
    if (position < 0 || position >= file_.Length()) return kPdfMalformed;
    if (const int32_t e = file_.Seek(1, position)) return uint32_t(e);
    return uint32_t(PdfReadLine(file_, bytes_, kLineSize, &length_));
  }
  uint32_t Next() { return Load(start_ + length_); }
  int Peek(int32_t k = 0) const { return at_ + k < length_ ? bytes_[at_ + k] : -1; }
  bool AtEnd() const { return at_ >= length_; }
  void Skip(int32_t n = 1) { at_ += n; }
  const uint8_t* Here() const { return bytes_ + at_; }
  int32_t Left() const { return length_ - at_; }
  int32_t Position() const { return start_ + at_; }
  bool StartsWith(const char* word) const {
    const int32_t n = int32_t(std::strlen(word));
    return Left() >= n && std::memcmp(Here(), word, size_t(n)) == 0;
  }
  // Skips white space (and form feeds when asked), reading lines as they run
  // out; fails at the end of the file.
  uint32_t SkipWhite(bool feeds = true) {
    for (;;) {
      while (!AtEnd() && (feeds ? IsWhiteOrFeed(Peek()) : IsWhite(Peek()))) Skip();
      if (!AtEnd()) return kPdfOk;
      if (const uint32_t e = Next()) return e;
    }
  }
  PdfFile& file() { return file_; }

 private:
  PdfFile& file_;
  uint8_t bytes_[kLineSize] = {};
  int32_t start_ = 0;
  int32_t at_ = 0;
  int32_t length_ = 0;
};

uint32_t ScanNumberAt(Line& line, int32_t* value) {
  int32_t used = 0;
  if (const uint32_t e = PdfScanInteger(line.Here(), line.Left(), value, &used)) return e;
  line.Skip(used + 1);
  return kPdfOk;
}

uint32_t ScanNameAt(Line& line, std::string& name) {
  line.Skip();  // the '/'
  int32_t used = 0;
  if (const uint32_t e = PdfScanName(line.Here(), line.Left(), name, &used)) return e;
  line.Skip(used + 1);
  return kPdfOk;
}

bool StartsNumber(const Line& line) { return IsDigit(line.Peek()) || (line.Peek() == '-' && IsDigit(line.Peek(1))); }

PdfValue Number(double n) {
  PdfValue v;
  v.type = kPdfNumber;
  v.number = n;
  return v;
}

PdfValue Reference(int32_t number, int32_t generation) {
  PdfValue v;
  v.type = kPdfReference;
  v.objectNumber = number;
  v.generation = generation;
  return v;
}

PdfValue Text(int32_t type, std::string text) {
  PdfValue v;
  v.type = type;
  v.text = std::move(text);
  return v;
}

uint32_t ArrayAt(Line& line, PdfArray& array) {
  line.Skip();  // the '['
  int32_t pending[2] = {};
  int pendingCount = 0;
  auto flush = [&] {
    for (int i = 0; i < pendingCount; ++i) array.elements.push_back(Number(pending[i]));
    pendingCount = 0;
  };
  for (;;) {
    if (const uint32_t e = line.SkipWhite()) return e;
    const int c = line.Peek();
    if (pendingCount > 0) {
      if (StartsNumber(line)) {
        int32_t n = 0;
        if (const uint32_t e = ScanNumberAt(line, &n)) return e;
        if (pendingCount == 2) {
          array.elements.push_back(Number(pending[0]));
          pending[0] = pending[1];
          pendingCount = 1;
        }
        pending[pendingCount++] = n;
      } else if (c == 'R' && pendingCount == 2) {
        line.Skip();
        array.elements.push_back(Reference(pending[0], pending[1]));
        pendingCount = 0;
      } else if (c == ']') {
        line.Skip();
        flush();
        return kPdfOk;
      } else {
        return kPdfMalformed;
      }
      continue;
    }
    if (c == '/') {
      std::string name;
      if (const uint32_t e = ScanNameAt(line, name)) return e;
      array.elements.push_back(Text(kPdfName, std::move(name)));
    } else if (c == '<') {
      int32_t at = line.Position();
      if (const uint32_t e = PdfScanHexString(line.file(), &at)) return e;
      if (const uint32_t e = line.Load(at)) return e;
    } else if (StartsNumber(line)) {
      if (const uint32_t e = ScanNumberAt(line, &pending[0])) return e;
      pendingCount = 1;
    } else if (c == ']') {
      line.Skip();
      return kPdfOk;
    } else {
      return kPdfMalformed;
    }
  }
}

uint32_t DictionaryAt(Line& line, PdfDictionary& dictionary, int depth);

// A value for `key`: true when one was added (the key is done).
uint32_t DictionaryValueAt(Line& line, PdfDictionary& dictionary, std::string& key, bool* done, int depth) {
  *done = true;
  const int c = line.Peek();
  if (c == '/') {
    std::string name;
    if (const uint32_t e = ScanNameAt(line, name)) return e;
    dictionary.Add(std::move(key), Text(kPdfName, std::move(name)));
  } else if (c == '(') {
    int32_t at = line.Position();
    std::string bytes;
    if (const uint32_t e = PdfScanLiteralString(line.file(), &at, bytes)) return e;
    dictionary.Add(std::move(key), Text(kPdfString, std::move(bytes)));
    return line.Load(at);
  } else if (c == '[') {
    auto array = std::make_unique<PdfArray>();
    if (const uint32_t e = ArrayAt(line, *array)) return e;
    PdfValue v;
    v.type = kPdfArrayValue;
    v.array = std::move(array);
    dictionary.Add(std::move(key), std::move(v));
  } else if (line.StartsWith("true") || line.StartsWith("false")) {
    const bool yes = line.Peek() == 't';
    line.Skip(yes ? 4 : 5);
    PdfValue v;
    v.type = kPdfBoolean;
    v.number = yes ? 1 : 0;
    dictionary.Add(std::move(key), std::move(v));
  } else if (c == '<') {
    // An inline dictionary is read past; its key keeps no value.
    if (line.Peek(1) != '<') return kPdfMalformed;
    PdfDictionary nested;
    return DictionaryAt(line, nested, depth + 1);
  } else if (c == '>') {
    return kPdfMalformed;
  } else {
    line.Skip();  // a word such as null: the next value is the key's
    *done = false;
  }
  return kPdfOk;
}

uint32_t DictionaryAt(Line& line, PdfDictionary& dictionary, int depth) {
  if (depth > kNestingBound) return kPdfMalformed;
  line.Skip(2);  // the "<<"
  for (;;) {
    // The key.
    if (const uint32_t e = line.SkipWhite()) return e;
    if (line.Peek() == '>') {
      if (line.Peek(1) != '>') return kPdfMalformed;
      line.Skip(2);
      return kPdfOk;
    }
    if (line.Peek() != '/') return kPdfMalformed;
    std::string key;
    if (const uint32_t e = ScanNameAt(line, key)) return e;
    // Its value.
    for (bool done = false; !done;) {
      if (const uint32_t e = line.SkipWhite()) return e;
      if (!StartsNumber(line)) {
        if (const uint32_t e = DictionaryValueAt(line, dictionary, key, &done, depth)) return e;
        continue;
      }
      int32_t numbers[2] = {};
      int count = 0;
      if (const uint32_t e = ScanNumberAt(line, &numbers[count++])) return e;
      done = true;
      for (;;) {
        while (!line.AtEnd() && IsWhiteOrFeed(line.Peek())) line.Skip();
        if (line.AtEnd()) {
          // A reference lies on one line: what is left is a number.
          dictionary.Add(std::move(key), Number(numbers[0]));
          if (const uint32_t e = line.Next()) return e;
          break;
        }
        if (StartsNumber(line) && count == 1) {
          if (const uint32_t e = ScanNumberAt(line, &numbers[count++])) return e;
        } else if (line.Peek() == 'R' && count == 2) {
          line.Skip();
          dictionary.Add(std::move(key), Reference(numbers[0], numbers[1]));
          break;
        } else if ((line.Peek() == '/' || line.Peek() == '>') && count == 1) {
          dictionary.Add(std::move(key), Number(numbers[0]));
          break;
        } else {
          return kPdfMalformed;
        }
      }
    }
  }
}

bool WordAt(Line& line, const char* word) {
  if (!line.StartsWith(word)) return false;
  line.Skip(int32_t(std::strlen(word)));
  return true;
}

// The number a stream's /Length names, read through the file's table.
uint32_t StreamLength(PdfFile& file, const PdfDictionary& dictionary, int32_t* length) {
  const PdfValue* value = dictionary.Find("Length");
  if (value == nullptr) return kPdfMalformed;
  if (value->Is(kPdfNumber)) {
    *length = int32_t(value->number);
    return kPdfOk;
  }
  if (!value->Is(kPdfReference) || file.table == nullptr) return kPdfMalformed;
  PdfObject object;
  if (const uint32_t e = PdfReadObject(file, *file.table, *value, object)) return e;
  if (object.valueType != kPdfNumber) return kPdfMalformed;
  *length = int32_t(object.value);
  return kPdfOk;
}

bool EntryAllowed(const PdfFile& file, int64_t first, int64_t count) {
  // Every entry takes 20 bytes of the file, every object at least one.
  return first >= 0 && count > 0 && count <= file.Length() / 20 && first + count <= file.Length();
}

uint32_t StoreEntry(PdfXrefTable& table, PdfXrefEntry entry) {
  const size_t at = size_t(entry.objectNumber);
  if (at >= table.entries.size()) table.entries.resize(at + kGrowthStep + 1);
  PdfXrefEntry& slot = table.entries[at];
  ++table.stored;
  if (slot.used && slot.chain == table.chain) return kPdfOk;  // a newer section's stays
  entry.used = 1;
  entry.chain = table.chain;
  slot = entry;
  return kPdfOk;
}

// One section of a chain; `previous` becomes its trailer's /Prev, or -1.
uint32_t ParseSection(PdfFile& file, int32_t position, PdfXrefTable& table, bool entriesOnly, int32_t count,
                      PdfDictionary* trailer, int32_t* previous) {
  *previous = -1;
  Line line(file);
  if (const uint32_t e = line.Load(position)) return e;
  int32_t first = 0;
  int32_t remaining = 0;
  if (entriesOnly) {
    if (!EntryAllowed(file, 0, count)) return kPdfMalformed;
    remaining = count;
  } else {
    if (const uint32_t e = line.SkipWhite()) return e;
    if (!WordAt(line, "xref")) return kPdfMalformed;
  }
  for (;;) {
    if (remaining > 0) {
      if (const uint32_t e = line.SkipWhite()) return e;
      PdfXrefEntry entry;
      int32_t used = 0;
      if (const uint32_t e = PdfParseXrefEntry(line.Here(), line.Left(), entry, &used)) return e;
      line.Skip(used + 1);
      entry.objectNumber = first + count - remaining;
      if (const uint32_t e = StoreEntry(table, entry)) return e;
      --remaining;
      continue;
    }
    if (const uint32_t e = line.SkipWhite()) return e;
    if (line.StartsWith("trailer")) break;
    if (const uint32_t e = ScanNumberAt(line, &first)) return e;
    if (const uint32_t e = line.SkipWhite()) return e;
    if (const uint32_t e = ScanNumberAt(line, &count)) return e;
    if (!EntryAllowed(file, first, count)) return kPdfMalformed;
    table.lastFirst = first;
    table.lastCount = count;
    remaining = count;
  }
  int32_t startxref = 0;
  if (trailer != nullptr) return PdfParseTrailer(file, line.Position(), &startxref, *trailer);
  PdfDictionary own;
  if (const uint32_t e = PdfParseTrailer(file, line.Position(), &startxref, own)) return e;
  if (const PdfValue* prev = own.Find("Prev"); prev != nullptr && prev->Is(kPdfNumber))
    *previous = int32_t(prev->number);
  return kPdfOk;
}

int32_t NumberOf(const PdfDictionary& dictionary, const char* key, bool* ok) {
  const PdfValue* value = dictionary.Find(key);
  if (value == nullptr || !value->Is(kPdfNumber)) {
    *ok = false;
    return 0;
  }
  return int32_t(value->number);
}

}  // namespace

PdfFile::PdfFile(FileSystemSuite& files, FileRef file) : files_(files), file_(file) {
  if (files_.GetFileLength(file_, &length_) != 0 || length_ < 0) length_ = 0;
}

int32_t PdfFile::Position() {
  int32_t position = 0;
  return files_.GetFilePosition(file_, &position) == 0 ? position : -1;
}

int32_t PdfReadChunk(PdfFile& file, int32_t* count, void* buffer) {
  const int32_t wanted = *count;
  const int32_t e = file.Read(count, buffer);
  if (e == kPdfEndOfFile && (*count > 0 || wanted == 0)) return 0;
  return e;
}

int32_t PdfReadLine(PdfFile& file, uint8_t* buffer, int32_t size, int32_t* length) {
  int32_t count = size;
  *length = 0;
  if (const int32_t e = PdfReadChunk(file, &count, buffer)) return e;
  int32_t n = 0;
  while (n < count) {
    const uint8_t c = buffer[n++];
    if (c == '\n') break;
    if (c == '\r') {
      if (n < count && buffer[n] == '\n') ++n;
      break;
    }
  }
  *length = n;
  return n < count ? file.Seek(4, n - count) : 0;
}

uint32_t PdfScanInteger(const uint8_t* text, int32_t length, int32_t* value, int32_t* used) {
  int32_t i = 0;
  const bool negative = length > 0 && text[0] == '-';
  if (negative) ++i;
  const int32_t digits = i;
  int64_t n = 0;
  for (; i < length && IsDigit(text[i]); ++i) {
    n = n * 10 + (text[i] - '0');
    // Beyond 32 bits no offset or count of a file this reader takes.
    if (n > INT32_MAX) return kPdfMalformed;
  }
  if (i == digits || i >= length || !IsWhite(text[i])) return kPdfMalformed;
  *value = int32_t(negative ? -n : n);
  *used = i - 1;
  return kPdfOk;
}

uint32_t PdfScanName(const uint8_t* text, int32_t length, std::string& name, int32_t* used) {
  name.clear();
  if (length < 1 || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) return kPdfMalformed;
  int32_t i = 0;
  for (; i < length; ++i) {
    const uint8_t c = text[i];
    if (IsWhiteOrFeed(c) || std::strchr("%(<[{", c) != nullptr) break;
    if (std::strchr(")>]}", c) != nullptr) return kPdfMalformed;
    if (i >= kLineSize) return kPdfMalformed;
  }
  name.assign(reinterpret_cast<const char*>(text), size_t(i));
  *used = i - 1;
  return kPdfOk;
}

uint32_t PdfScanLiteralString(PdfFile& file, int32_t* position, std::string& bytes) {
  bytes.clear();
  Line line(file);
  if (const uint32_t e = line.Load(*position)) return e;
  if (line.Peek() != '(') return kPdfMalformed;
  line.Skip();
  bool escape = false;
  int octal = 0, octalDigits = 0;
  for (;;) {
    if (bytes.size() > size_t(kLineSize)) return kPdfMalformed;
    if (line.AtEnd()) {
      if (!escape) return kPdfMalformed;
      if (const uint32_t e = line.Next()) return e;
      continue;
    }
    const int c = line.Peek();
    if (escape) {
      if (octalDigits > 0 && !(c >= '0' && c <= '7')) {
        bytes.push_back(char(octal));
        escape = false;
        continue;  // read again as content
      }
      line.Skip();
      if (c >= '0' && c <= '7') {
        octal = octal * 8 + (c - '0');
        if (++octalDigits == 3) {
          bytes.push_back(char(octal & 0xFF));
          escape = false;
        }
      } else if (c == '\t' || c == '\n' || c == '\f' || c == '\r') {
        // a line break in an escape continues the string
      } else if (c == ')') {
        return kPdfMalformed;
      } else {
        bytes.push_back(char(c));
        escape = false;
      }
      continue;
    }
    line.Skip();
    if (c == ')') break;
    if (c == '\\') {
      escape = true;
      octal = 0;
      octalDigits = 0;
    } else if (c == '\t' || c == '\n' || c == '\f' || c == '\r') {
      return kPdfMalformed;
    } else {
      bytes.push_back(char(c));
    }
  }
  *position = line.Position();
  return kPdfOk;
}

uint32_t PdfScanHexString(PdfFile& file, int32_t* position) {
  Line line(file);
  if (const uint32_t e = line.Load(*position)) return e;
  if (line.Peek() != '<') return kPdfMalformed;
  line.Skip();
  for (; !line.AtEnd(); line.Skip()) {
    const int c = line.Peek();
    if (c == '>') {
      line.Skip();
      *position = line.Position();
      return kPdfOk;
    }
    if (!std::isxdigit(c)) return kPdfMalformed;
  }
  return kPdfMalformed;
}

uint32_t PdfParseArray(PdfFile& file, int32_t position, int32_t* end, PdfArray& array) {
  Line line(file);
  if (const uint32_t e = line.Load(position)) return e;
  if (line.Peek() != '[') return kPdfMalformed;
  if (const uint32_t e = ArrayAt(line, array)) return e;
  *end = line.Position();
  return file.Seek(1, *end) == 0 ? kPdfOk : kPdfMalformed;
}

uint32_t PdfParseDictionary(PdfFile& file, int32_t position, int32_t* end, PdfDictionary& dictionary) {
  Line line(file);
  if (const uint32_t e = line.Load(position)) return e;
  if (!line.StartsWith("<<")) return kPdfMalformed;
  if (const uint32_t e = DictionaryAt(line, dictionary, 0)) return e;
  *end = line.Position();
  return file.Seek(1, *end) == 0 ? kPdfOk : kPdfMalformed;
}

uint32_t PdfParseObject(PdfFile& file, int32_t position, PdfObject& object, int32_t* end) {
  object.Release();
  Line line(file);
  uint32_t e = line.Load(position);
  auto fail = [&](uint32_t code) {
    object.Release();
    return code;
  };
  if (!e) e = line.SkipWhite();
  if (!e) e = ScanNumberAt(line, &object.number);
  if (!e) e = line.SkipWhite();
  if (!e) e = ScanNumberAt(line, &object.generation);
  if (!e) e = line.SkipWhite();
  if (!e && !WordAt(line, "obj")) e = kPdfMalformed;
  if (!e) e = line.SkipWhite();
  if (e) return fail(e);
  if (line.StartsWith("<<")) {
    object.dictionary = std::make_unique<PdfDictionary>();
    if ((e = DictionaryAt(line, *object.dictionary, 0)) || (e = line.SkipWhite())) return fail(e);
    if (line.StartsWith("stream")) {
      int32_t length = 0;
      if ((e = StreamLength(file, *object.dictionary, &length))) return fail(e);
      int32_t after = 0;
      if ((e = PdfReadStreamData(file, line.Position(), &after, object.stream, length))) return fail(e);
      while (!object.stream.empty() && (object.stream.back() == '\r' || object.stream.back() == '\n'))
        object.stream.pop_back();
      object.valueType = kPdfStream;
      if ((e = line.Load(after)) || (e = line.SkipWhite())) return fail(e);
    }
  } else if (line.Peek() == '[') {
    object.array = std::make_unique<PdfArray>();
    object.valueType = kPdfArrayValue;
    if ((e = ArrayAt(line, *object.array)) || (e = line.SkipWhite())) return fail(e);
  } else if (StartsNumber(line)) {
    int32_t n = 0;
    if ((e = ScanNumberAt(line, &n)) || (e = line.SkipWhite())) return fail(e);
    object.valueType = kPdfNumber;
    object.value = n;
  } else {
    return fail(kPdfMalformed);
  }
  if (!WordAt(line, "endobj")) return fail(kPdfMalformed);
  if (end != nullptr) *end = line.Position();
  return kPdfOk;
}

uint32_t PdfReadStreamData(PdfFile& file, int32_t position, int32_t* end, std::vector<uint8_t>& data, int32_t length) {
  data.clear();
  Line line(file);
  if (const uint32_t e = line.Load(position)) return e;
  if (line.Left() < 7 || !WordAt(line, "stream")) return kPdfMalformed;
  for (; !line.AtEnd(); line.Skip())
    if (!IsWhite(line.Peek())) return kPdfMalformed;
  const int32_t start = line.Position();
  if (length < 0) return kPdfMalformed;
  // The block is never larger than what the file holds.
  const int32_t count = std::min(length, file.Length() - start);
  data.resize(size_t(std::max(count, 0)));
  int32_t read = int32_t(data.size());
  if (file.Seek(1, start) != 0 || PdfReadChunk(file, &read, data.data()) != 0) {
    data.clear();
    return kPdfMalformed;
  }
  data.resize(size_t(read));
  if (read < length) {  // cut at the end of the file
    *end = start + read;
    return kPdfOk;
  }
  if (const uint32_t e = line.Load(start + read); e || line.SkipWhite(false) || !WordAt(line, "endstream")) {
    data.clear();
    return kPdfMalformed;
  }
  *end = line.Position();
  return kPdfOk;
}

uint32_t PdfParseXrefEntry(const uint8_t* text, int32_t length, PdfXrefEntry& entry, int32_t* used) {
  if (length < 20) return kPdfMalformed;
  for (int i = 0; i < 18; ++i) {
    const bool digit = i != 10 && i < 16;
    if (digit && !IsDigit(text[i])) return kPdfMalformed;
  }
  if (text[10] != ' ' || (text[17] != 'n' && text[17] != 'f')) return kPdfMalformed;
  const uint8_t a = text[18], b = text[19];
  if (!((a == '\r' && b == '\n') || (a == ' ' && (b == '\r' || b == '\n')))) return kPdfMalformed;
  int64_t offset = 0, generation = 0;
  for (int i = 0; i < 10; ++i) offset = offset * 10 + (text[i] - '0');
  for (int i = 11; i < 16; ++i) generation = generation * 10 + (text[i] - '0');
  if (offset > INT32_MAX) return kPdfMalformed;
  entry.offset = int32_t(offset);
  entry.generation = int32_t(generation);
  entry.kind = text[17];
  *used = 19;
  return kPdfOk;
}

uint32_t PdfParseXrefSection(PdfFile& file, int32_t position, PdfXrefTable& table, bool entriesOnly, int32_t count,
                             PdfDictionary* trailer) {
  ++table.chain;
  // Sections of the chain already read: one met again is a loop.
  std::set<int32_t> sections;
  for (;;) {
    if (!sections.insert(position).second) return kPdfMalformed;
    int32_t previous = -1;
    if (const uint32_t e = ParseSection(file, position, table, entriesOnly, count, trailer, &previous)) return e;
    if (previous < 0) return kPdfOk;
    position = previous;
    entriesOnly = false;
  }
}

uint32_t PdfParseTrailer(PdfFile& file, int32_t position, int32_t* startxref, PdfDictionary& trailer) {
  Line line(file);
  if (const uint32_t e = line.Load(position)) return e;
  if (!WordAt(line, "trailer")) return kPdfMalformed;
  if (const uint32_t e = line.SkipWhite()) return e;
  if (!line.StartsWith("<<")) return kPdfMalformed;
  if (const uint32_t e = DictionaryAt(line, trailer, 0)) return e;
  // The startxref offset follows within the next 255 bytes.
  const int32_t after = line.Position();
  uint8_t bytes[kLineSize];
  int32_t count = std::min(kLineSize, file.Length() - after);
  if (count <= 0 || file.Seek(1, after) != 0 || PdfReadChunk(file, &count, bytes) != 0) return kPdfMalformed;
  int32_t i = 0;
  while (i < count && IsWhiteOrFeed(bytes[i])) ++i;
  if (count - i < 9 || std::memcmp(bytes + i, "startxref", 9) != 0) return kPdfMalformed;
  i += 9;
  while (i < count && IsWhiteOrFeed(bytes[i])) ++i;
  int32_t used = 0;
  return PdfScanInteger(bytes + i, count - i, startxref, &used);
}

uint32_t PdfFindTrailer(PdfFile& file, int32_t* startxref, PdfDictionary& trailer) {
  const int32_t chunk = std::min(kLineSize, file.Length());
  if (chunk < 7) return kPdfMalformed;
  uint8_t bytes[kLineSize];
  for (int32_t start = file.Length() - chunk;; start = std::max(0, start - (chunk - 6))) {
    int32_t count = chunk;
    if (file.Seek(1, start) != 0 || PdfReadChunk(file, &count, bytes) != 0) return kPdfMalformed;
    // The last trailer of the chunk is the newest: an update's trailer
    // follows the one it updates. Zero bytes of a stream before it are
    // passed over like any other.
    for (int32_t i = count - 7; i >= 0; --i)
      if (std::memcmp(bytes + i, "trailer", 7) == 0) return PdfParseTrailer(file, start + i, startxref, trailer);
    if (start == 0) return kPdfMalformed;
  }
}

uint32_t PdfLookupObject(const PdfXrefTable& table, int32_t objectNumber, int32_t* offset) {
  if (objectNumber < 0 || size_t(objectNumber) >= table.entries.size()) return kPdfMissing;
  const PdfXrefEntry& entry = table.entries[size_t(objectNumber)];
  if (!entry.used) return kPdfMissing;
  if (entry.kind == 'f') return kPdfMalformed;
  *offset = entry.offset;
  return kPdfOk;
}

uint32_t PdfReadObject(PdfFile& file, const PdfXrefTable& table, const PdfValue& reference, PdfObject& object) {
  object.Release();
  if (!reference.Is(kPdfReference)) return kPdfMalformed;
  int32_t offset = 0;
  if (const uint32_t e = PdfLookupObject(table, reference.objectNumber, &offset)) return e;
  // An object met again while it is being read (a /Length naming its own
  // stream, or a ring of them) is a loop.
  auto& reading = file.objectsBeingRead;
  if (std::find(reading.begin(), reading.end(), reference.objectNumber) != reading.end() ||
      reading.size() >= size_t(kNestingBound))
    return kPdfMalformed;
  reading.push_back(reference.objectNumber);
  const uint32_t e = PdfParseObject(file, offset, object);
  reading.pop_back();
  return e;
}

uint32_t PdfCheckHeader(PdfFile& file) {
  uint8_t bytes[9];
  int32_t count = 9;
  if (PdfReadChunk(file, &count, bytes) != 0 || count < 9) return uint32_t(-1);
  if (std::memcmp(bytes, "%PDF-", 5) != 0) return kPdfMalformed;
  int i = 5;
  const int major = i;
  while (i < 9 && IsDigit(bytes[i])) ++i;
  if (i == major || i >= 9 || bytes[i++] != '.') return kPdfMalformed;
  const int minor = i;
  while (i < 9 && IsDigit(bytes[i])) ++i;
  if (i == minor || i >= 9 || !IsWhite(bytes[i])) return kPdfMalformed;
  return kPdfOk;
}

uint32_t PdfReadLinearization(PdfFile& file, PdfLinearization& linearization, PdfXrefTable& table,
                              PdfDictionary& trailer) {
  int32_t position = file.Position();
  if (position < 0) return kPdfMalformed;
  for (;;) {
    uint8_t bytes[kLineSize];
    int32_t length = 0;
    if (const int32_t e = PdfReadLine(file, bytes, kLineSize, &length)) return uint32_t(e);
    if (length == 0 || bytes[0] != '%') break;
    position += length;
  }
  PdfObject object;
  int32_t end = 0;
  if (const uint32_t e = PdfParseObject(file, position, object, &end)) return e;
  if (object.dictionary == nullptr) return kPdfMalformed;
  const PdfDictionary& d = *object.dictionary;
  const PdfValue* marker = d.Find("Linearized");
  const PdfValue* hints = d.Find("H");
  if (marker == nullptr || !marker->Is(kPdfNumber) || hints == nullptr || !hints->Is(kPdfArrayValue))
    return kPdfMalformed;
  bool ok = true;
  linearization.linearized = marker->number;
  linearization.length = NumberOf(d, "L", &ok);
  linearization.firstPageObject = NumberOf(d, "O", &ok);
  linearization.firstPageEnd = NumberOf(d, "E", &ok);
  linearization.pageCount = NumberOf(d, "N", &ok);
  linearization.mainTable = NumberOf(d, "T", &ok);
  if (const PdfValue* p = d.Find("P"); p != nullptr && p->Is(kPdfNumber)) linearization.firstPage = int32_t(p->number);
  const PdfArray& h = *hints->array;
  if (!ok || (h.Count() != 2 && h.Count() != 4)) return kPdfMalformed;
  linearization.hintCount = h.Count();
  for (int32_t i = 0; i < h.Count(); ++i) {
    if (!h.elements[size_t(i)].Is(kPdfNumber)) return kPdfMalformed;
    linearization.hints[i] = int32_t(h.elements[size_t(i)].number);
  }
  if (const uint32_t e = PdfParseXrefSection(file, end, table, false, 0, &trailer)) return e;
  const int32_t n = NumberOf(trailer, "Size", &ok) - table.lastCount;
  if (!ok) return kPdfMalformed;
  return PdfParseXrefSection(file, linearization.mainTable, table, true, n, nullptr);
}

uint32_t PdfReadFileStructure(PdfFile& file, PdfXrefTable& table, PdfDictionary& trailer) {
  file.table = nullptr;
  table = PdfXrefTable{};  // nothing of an earlier file stays
  trailer.entries.clear();
  if (file.Seek(1, 0) != 0) return kPdfMalformed;
  if (const uint32_t e = PdfCheckHeader(file)) return e;
  PdfLinearization linearization;
  if (PdfReadLinearization(file, linearization, table, trailer) != kPdfOk) {
    table = PdfXrefTable{};
    trailer.entries.clear();
    int32_t startxref = 0;
    if (const uint32_t e = PdfFindTrailer(file, &startxref, trailer)) return e;
    if (const uint32_t e = PdfParseXrefSection(file, startxref, table, false, 0, nullptr)) return e;
  }
  if (trailer.Find("Encrypt") != nullptr) return kPdfMalformed;
  file.table = &table;
  return kPdfOk;
}

}  // namespace lm::import

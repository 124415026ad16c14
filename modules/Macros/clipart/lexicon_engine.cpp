#include "lexicon_engine.h"

#include <cstring>

#include "clipart/lexicon_scan_filter.h"
#include "clipart/volume_file.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

LexiconState gState;

constexpr uint8_t kEndByte = 0x0C;
constexpr uint8_t kEndBytePadded = 0xCF;
constexpr uint8_t kCapitalMark = 0xEF;
constexpr uint8_t kWordMark = 0xEE;
constexpr uint8_t kGroupMark = 0xF0;
constexpr int32_t kGroupOutputMax = 1793;
constexpr uint32_t kEntriesPerProgressStep = 64;

enum class Mode { Matches, StartsWith, EndsWith, Contains };

int32_t HeaderLong(uint32_t offset) {
  int32_t value = 0;
  std::memcpy(&value, gState.header + offset, 4);
  return value;
}
int16_t HeaderShort(uint32_t offset) {
  int16_t value = 0;
  std::memcpy(&value, gState.header + offset, 2);
  return value;
}
int32_t AreaSize() { return HeaderLong(kHeaderAreaSize); }
const uint8_t* Collation() { return gState.header + kHeaderCollation; }
const uint8_t* Letters() { return gState.header + kHeaderLetters; }

// A byte of the word area, from the cached page when it holds it.
inline uint8_t ByteAt(int32_t position) {
  if (gState.memoryArea == nullptr && position >= 0 && (position >> 9) == gState.cachedPage && position < AreaSize())
    return gState.pageBuffer[position & 511];
  return LexiconReadByte(position);
}

bool IsEndByte(uint8_t byte, uint8_t previous) {
  if (byte == kEndByte) return (previous & 0x0F) != 0;
  if (byte == kEndBytePadded) return (previous & 0x0F) == 0 && (previous & 0xF0) != 0;
  return false;
}

// The start of the entry that holds `position`: just after the nearest end
// byte at or before it.
void FindEntryStart(int32_t position) {
  gState.entryStart = 0;
  for (int32_t q = position; q > 0; --q) {
    if (IsEndByte(ByteAt(q), ByteAt(q - 1))) {
      gState.entryStart = q + 1;
      return;
    }
  }
}

// The start of the entry before the one that starts at `start`.
int32_t PreviousEntryStart(int32_t start) {
  for (int32_t q = start - 2; q > 0; --q)
    if (IsEndByte(LexiconReadByte(q), LexiconReadByte(q - 1))) return q + 1;
  return 0;
}

int32_t CopyEntryBytes(uint8_t* buffer) {
  int32_t count = 0;
  uint8_t previous = ByteAt(gState.entryStart - 1);
  const int32_t area = AreaSize();
  // Within the page in hand the bytes are taken from it directly.
  if (gState.memoryArea == nullptr && gState.entryStart >= 0 && (gState.entryStart >> 9) == gState.cachedPage) {
    const int32_t pageEnd = ((gState.entryStart >> 9) + 1) << 9;
    const int32_t stop = pageEnd < area ? pageEnd : area;
    const uint8_t* page = gState.pageBuffer;
    while (count < kLexiconEntryBytes && gState.entryStart + count < stop) {
      const uint8_t byte = page[(gState.entryStart + count) & 511];
      buffer[count++] = byte;
      if (IsEndByte(byte, previous)) {
        gState.entryEnd = gState.entryStart + count;
        return count;
      }
      previous = byte;
    }
  }
  while (count < kLexiconEntryBytes && gState.entryStart + count < area) {
    const uint8_t byte = ByteAt(gState.entryStart + count);
    buffer[count++] = byte;
    if (IsEndByte(byte, previous)) break;
    previous = byte;
  }
  gState.entryEnd = gState.entryStart + count;
  return count;
}

// Nibble decoding of `count` bytes into the word buffer; never past either.
void DecodeEntry(const uint8_t* bytes, int32_t count) {
  uint8_t nibbles[2 * kLexiconEntryBytes + 4];
  const int32_t total = count * 2;
  for (int32_t i = 0; i < count; ++i) {
    nibbles[2 * i] = uint8_t(bytes[i] >> 4);
    nibbles[2 * i + 1] = uint8_t(bytes[i] & 0x0F);
  }
  // Zeros past the end make a cut code read as the end of the entry.
  nibbles[total] = nibbles[total + 1] = nibbles[total + 2] = nibbles[total + 3] = 0;
  const uint8_t* letters = Letters();
  const bool whole = gState.decodeWholeEntry != 0;
  int32_t at = 0;
  int32_t length = 0;
  while (length < kLexiconWordSize - 1 && at < total) {
    const uint8_t n = nibbles[at];
    uint8_t c = 0;
    if (n != 0) {
      c = letters[n - 1];
      at += 1;
    } else if (nibbles[at + 1] != 0) {
      c = letters[nibbles[at + 1] + 14];
      at += 2;
    } else {
      if (at + 4 > total) break;
      c = uint8_t((nibbles[at + 2] - 1) * 15 + nibbles[at + 3] + 30);
      at += 4;
    }
    if (at > total) break;
    gState.word[length] = c;
    if (c == 0 || (!whole && c >= kGroupMark)) break;
    ++length;
  }
  gState.word[length] = 0;
  gState.wordLength = length;
}

// The digit of each byte by the header's alphabet (-1: not a digit), made
// once per query.
int8_t gDigitOf[256];
const uint8_t* gDigitsOfHeader = nullptr;

void PrepareDigits() {
  if (gDigitsOfHeader == gState.header) return;
  std::memset(gDigitOf, -1, sizeof gDigitOf);
  const int32_t base = HeaderLong(kHeaderAlphabetSize);
  const uint8_t* alphabet = gState.header + kHeaderAlphabet;
  // The first place of a repeated digit character counts, as a search of the alphabet finds it.
  for (int32_t d = base < 16 ? base : 16; d-- > 0;) gDigitOf[alphabet[d]] = int8_t(d);
  gDigitsOfHeader = gState.header;
}

void DecodeNumber(const uint8_t* word, int32_t from, int32_t to) {
  const uint32_t base = uint32_t(HeaderLong(kHeaderAlphabetSize));
  uint32_t value = 0;
  uint32_t place = 1;
  for (int32_t i = from; i < to; ++i) {
    const int8_t digit = gDigitOf[word[i]];
    if (digit > 0) value += uint32_t(digit) * place;
    place *= base;
  }
  gState.wordNumber = int32_t(value);
}

int32_t ParseNumber(const uint8_t* word, int32_t n) {
  const int16_t digits = gState.numberDigits;
  if (digits < 0) {
    if (n < 1) return n;
    const int32_t k = gDigitOf[word[n - 1]];
    // A count character outside the alphabet or more digits than the word
    // holds: the word carries no number.
    if (k < 0 || k + 1 > n - 1) return n;
    DecodeNumber(word, n - 1 - (k + 1), n - 1);
    return n - 1 - (k + 1);
  }
  if (digits > 0) {
    if (digits > n) return n;
    DecodeNumber(word, n - digits, n);
    return n - digits;
  }
  return n;
}

int32_t RemoveByte(uint8_t* text, int32_t length, uint8_t byte) {
  int32_t out = 0;
  for (int32_t i = 0; i < length; ++i)
    if (text[i] != byte) text[out++] = text[i];
  return out;
}

int32_t GroupWordLength(const uint8_t* text, int32_t limit) {
  int32_t n = 0;
  while (n < limit && text[n] != 0 && text[n] < kGroupMark) ++n;
  return n;
}

// The words of a front-coded entry, each ended by a 0; the bytes written.
int32_t ExpandGroup(const uint8_t* text, int32_t length, uint8_t* out) {
  gState.groupWordCount = 0;
  int32_t at = 0;
  int32_t written = 0;
  int32_t previousStart = 0;
  int32_t previousLength = 0;
  int32_t keep = -1;
  while (at < length && written < kGroupOutputMax) {
    const int32_t start = written;
    if (keep >= 0) {
      const int32_t kept = keep < previousLength ? previousLength - keep : 0;
      if (written + kept >= kGroupOutputMax) break;
      std::memmove(out + written, out + previousStart, size_t(kept));
      written += kept;
    }
    const int32_t n = GroupWordLength(text + at, length - at);
    const int32_t room = kGroupOutputMax - 1 - written;
    const int32_t copied = n < room ? n : room;
    std::memcpy(out + written, text + at, size_t(copied));
    written += copied;
    out[written++] = 0;
    ++gState.groupWordCount;
    previousStart = start;
    previousLength = written - 1 - start;
    at += n;
    if (at >= length || text[at] < kGroupMark) break;
    keep = text[at] - kGroupMark;
    ++at;
  }
  return written;
}

void FindIndexRange(const uint8_t* word, int32_t length, int32_t* low, int32_t* high) {
  uint8_t key[4] = {};
  std::memcpy(key, word, size_t(length < 4 ? length : 4));
  const uint8_t* keys = static_cast<const uint8_t*>(gState.blockIndex);
  int32_t lo = -1;
  int32_t hi = gState.blockIndexCount;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    const int16_t c = LexiconCompareCollated(keys + 4 * mid, key, 4);
    if (c < 0) {
      lo = mid;
    } else if (c > 0) {
      hi = mid;
    } else {
      lo = mid;
      while (lo > 0 && LexiconCompareCollated(keys + 4 * (lo - 1), key, 4) == 0) --lo;
      hi = mid;
      while (hi + 1 < gState.blockIndexCount && LexiconCompareCollated(keys + 4 * (hi + 1), key, 4) == 0) ++hi;
      --lo;
      ++hi;
      break;
    }
  }
  *low = (lo + 1) * int32_t(kLexiconPageSize) - 1;
  const int32_t top = (hi + 1) * int32_t(kLexiconPageSize) + 2;
  *high = top < AreaSize() ? top : AreaSize();
}

void ReadEntryFrom(int32_t start) {
  gState.entryStart = start;
  uint8_t bytes[kLexiconWordSize];
  const int32_t count = CopyEntryBytes(bytes);
  DecodeEntry(bytes, count);
}

Mode ParseWildcards(const char* word, const uint8_t** query, int32_t* length) {
  int32_t n = int32_t(std::strlen(word));
  const bool leading = n > 0 && word[0] == '*';
  if (leading) {
    ++word;
    --n;
  }
  const bool trailing = n > 0 && word[n - 1] == '*';
  if (trailing) --n;
  *query = reinterpret_cast<const uint8_t*>(word);
  *length = n;
  if (leading && trailing) return Mode::Contains;
  if (leading) return Mode::EndsWith;
  if (trailing) return Mode::StartsWith;
  return Mode::Matches;
}

// 1 adds the word's number, 0 moves on, -1 ends the scan.
template <typename Compare>
int32_t TestWord(Mode mode, const uint8_t* text, int32_t length, const uint8_t* query, int32_t q, Compare same) {
  switch (mode) {
    case Mode::Matches: return same(text, length, query, q, true) ? 1 : -1;
    case Mode::StartsWith: return length >= q && same(text, q, query, q, false) ? 1 : -1;
    case Mode::EndsWith: return length >= q && same(text + length - q, q, query, q, false) ? 1 : 0;
    case Mode::Contains:
      for (int32_t at = 0; at + q <= length; ++at)
        if (same(text + at, q, query, q, false)) return 1;
      return 0;
  }
  return 0;
}

bool CollatedSame(const uint8_t* a, int32_t la, const uint8_t* b, int32_t lb, bool whole) {
  if (whole) return LexiconCompareWords(a, la, b, lb) == 0;
  return LexiconCompareCollated(a, b, la) == 0;
}

bool RawSame(const uint8_t* a, int32_t la, const uint8_t* b, int32_t lb, bool whole) {
  if (whole) return CompareCountedBodies(a, la, b, lb) == 0;
  return CompareBytes(a, b, la) == 0;
}

// Adds a number once: false when memory ran out.
bool AddNumber(uint32_t value, MemBlock* set) {
  if (ResultContains(value, *set) != 0) return true;
  return ResultAppend(value, set) == 0;
}

class Progress {
 public:
  Progress() {
    StatusService* status = ModuleHostGlobals != nullptr ? Services().status : nullptr;
    if (status == nullptr) return;
    ProgressRecord record{};
    record.total = 100.0;
    record.current = 2.0;
    record.flag = 1;
    shown_ = status->BeginProgress(&record) == 0;
  }
  ~Progress() {
    if (shown_) Services().status->EndProgress();
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  bool Cancelled(double done, double total) const {
    if (!shown_) return false;
    Services().status->SetProgress(done, total);
    return Services().status->IsProgressCancelled() != 0;
  }

 private:
  bool shown_ = false;
};

MemBlock FindInLexicon(Mode mode, const uint8_t* query, int32_t q, MemBlock set) {
  void* const savedIndexed = gState.indexedFile;
  if (gState.blockIndex != nullptr) gState.indexedFile = gState.currentFile;
  const int32_t area = AreaSize();
  int32_t p = 0;
  if (mode == Mode::Matches || mode == Mode::StartsWith) {
    const int32_t found = LexiconFindPosition(query, q);
    p = (found < 0 ? -found : found) - 1;
    if (p + 1 == area && p > 0) --p;
    // The bisection may land on any of several equal words: start at the
    // first of them so none before it is missed.
    if (found > 0 && gState.lastError == 0) {
      LexiconReadEntryAt(p);
      while (gState.entryStart > 0 && gState.lastError == 0) {
        const int32_t before = PreviousEntryStart(gState.entryStart);
        LexiconReadEntryAt(before);
        const int32_t length = LexiconTrimWord(gState.word, gState.wordLength);
        if (TestWord(mode, gState.word, length, query, q, CollatedSame) != 1) break;
        p = before;
      }
    }
  }
  bool failed = gState.lastError != 0;
  {
    Progress progress;
    uint32_t entries = 0;
    // A scan of every entry from the first, read from the file a page at a
    // time: the filter passes over the entries that cannot match.
    static LexiconScanFilter filter;
    const bool filtered = (mode == Mode::EndsWith || mode == Mode::Contains) && p == 0 &&
                          gState.memoryArea == nullptr && gState.decodeWholeEntry != 0 &&
                          filter.Prepare(Letters(), Collation(), query, q);
    uint8_t previous = 0;  // the byte before the entry (none before the first)
    while (filtered && !failed && p < area) {
      if (entries++ % kEntriesPerProgressStep == 0 && progress.Cancelled(double(p) / double(area), 1.0)) {
        failed = true;
        break;
      }
      // The entry's bytes, as an entry is read: to its end byte, at most
      // kLexiconEntryBytes, within the word area.
      filter.StartEntry();
      const int32_t limit = p + kLexiconEntryBytes < area ? p + kLexiconEntryBytes : area;
      int32_t end = p;
      bool ended = false;
      while (!ended && end < limit) {
        if ((end >> 9) != gState.cachedPage) {
          LexiconReadByte(end);
          if (gState.lastError != 0) break;
        }
        const int32_t pageEnd = ((end >> 9) + 1) << 9;
        const int32_t stop = pageEnd < limit ? pageEnd : limit;
        end += filter.FeedToEnd(gState.pageBuffer + (end & 511), stop - end, &previous, &ended);
      }
      if (gState.lastError != 0) {
        failed = true;
        break;
      }
      if (filter.found()) {
        ReadEntryFrom(p);
        if (gState.lastError != 0) {
          failed = true;
          break;
        }
        const int32_t length = LexiconTrimWord(gState.word, gState.wordLength);
        if (TestWord(mode, gState.word, length, query, q, CollatedSame) > 0 &&
            !AddNumber(uint32_t(gState.wordNumber), &set))
          break;
      }
      gState.entryStart = p;
      gState.entryEnd = end;
      p = end;
    }
    while (!filtered && !failed && p < area) {
      // The display moves on (and is asked for a cancel) every few entries.
      if (entries++ % kEntriesPerProgressStep == 0 && progress.Cancelled(double(p) / double(area), 1.0)) {
        failed = true;
        break;
      }
      if (entries == 1) {
        LexiconReadEntryAt(p);
      } else {
        // After the first entry each one starts where the one before ended.
        ReadEntryFrom(p);
      }
      if (gState.lastError != 0) {
        failed = true;
        break;
      }
      const int32_t length = LexiconTrimWord(gState.word, gState.wordLength);
      const int32_t test = TestWord(mode, gState.word, length, query, q, CollatedSame);
      if (test < 0) break;
      if (test > 0 && !AddNumber(uint32_t(gState.wordNumber), &set)) break;
      if (gState.entryEnd <= p) break;
      p = gState.entryEnd;
    }
  }
  gState.indexedFile = savedIndexed;
  if (failed) {
    Host().FreeMemBlock(set);
    return nullptr;
  }
  return set;
}

MemBlock FindInTables(Mode mode, const uint8_t* query, int32_t q, MemBlock set) {
  const JdxTables& tables = *gState.jdx;
  auto wordAt = [&](uint32_t i, int32_t* length) -> const uint8_t* {
    const uint32_t offset = tables.words[i];
    if (offset >= tables.poolSize) return nullptr;
    const uint32_t n = tables.pool[offset];
    if (offset + 1 + n > tables.poolSize) return nullptr;
    *length = int32_t(n);
    return tables.pool + offset + 1;
  };
  uint32_t i = 0;
  if (mode == Mode::Matches || mode == Mode::StartsWith) {
    uint8_t key[kLexiconWordSize];
    key[0] = uint8_t(q);
    std::memcpy(key + 1, query, size_t(q));
    const int32_t found = FindJdxWord(tables, key);
    if (found < 0) {
      i = uint32_t(-found - 1);
    } else {
      Progress progress;
      i = uint32_t(found);
      while (i > 0) {
        if (progress.Cancelled(0, 1.0)) {
          Host().FreeMemBlock(set);
          return nullptr;
        }
        int32_t length = 0;
        const uint8_t* previous = wordAt(i - 1, &length);
        if (previous == nullptr || CompareCountedBodies(previous, length, query, q) != 0) break;
        --i;
      }
    }
  }
  for (; i < tables.wordCount; ++i) {
    int32_t length = 0;
    const uint8_t* text = wordAt(i, &length);
    if (text == nullptr) continue;
    const int32_t test = TestWord(mode, text, length, query, q, RawSame);
    if (test < 0) break;
    if (test > 0 && i < tables.recordCount && !AddNumber(tables.records[i], &set)) break;
  }
  return set;
}

MemBlock SetOrNothing(MemBlock set) {
  if (set != nullptr && Host().GetBlockSize(set) < 4) {
    Host().FreeMemBlock(set);
    return nullptr;
  }
  return set;
}

}  // namespace

LexiconState& Lexicon() { return gState; }

void LexiconSwapHeader(uint8_t* header) {
  static const SwapTemplateEntry kTemplate[] = {
      {kSwapLong, 3, 0},   {kSwapShort, 16, 0},  {kSwapLong, 1, 0},    {kSwapBytes, 16, 0},
      {kSwapShort, 8, 0},  {kSwapLong, 1, 0},    {kSwapBytes, 142, 0}, {kSwapBytes, 256, 0},
      {kSwapBytes, 30, 0}, {kSwapBytes, 256, 0}, {kSwapBytes, 256, 0}, {kSwapEnd, 0, 0},
  };
  Host().SwapRecordByTemplate(header, header, kTemplate, kLexiconHeaderSize);
}

void LexiconReset() {
  const JdxTables* jdx = gState.jdx;
  gState = LexiconState{};
  gState.jdx = jdx;
  // A header is read again into the same block: its digits are made again.
  gDigitsOfHeader = nullptr;
}

int32_t LexiconReadAt(void* file, uint32_t offset, int32_t count, void* buffer) {
  if (count < 1) return 0;
  return VolumeReadAt(file, offset, uint32_t(count), buffer);
}

int16_t LexiconLoadIndex() {
  const int32_t size = HeaderLong(kHeaderIndexSize);
  gState.blockIndexCount = size / 4;
  MemBlock block = Host().AllocMemBlock(uint32_t(size), 2);
  if (block == nullptr || Host().GetBlockSize(block) != uint32_t(size)) {
    if (block != nullptr) Host().FreeMemBlock(block);
    gState.blockIndexCount = 0;
    gState.lastError = Host().GetMemError();
    return int16_t(0xFFFF);
  }
  gState.blockIndex = block;
  const int32_t read = LexiconReadAt(gState.indexedFile, kLexiconHeaderSize + uint32_t(AreaSize()), size, block);
  if (read < 0 || read != size) {
    gState.lastError = read < 0 ? read : -1;
    LexiconFreeBlock(&gState.blockIndex);
    gState.blockIndexCount = 0;
    return int16_t(0xFFFE);
  }
  return 0;
}

void LexiconSelectFile(void* file) {
  if (file != gState.currentFile) gState.cachedPage = -1;
  gState.currentFile = file;
}

void LexiconFreeBlock(MemBlock* block) {
  if (*block != nullptr) Host().FreeMemBlock(*block);
  *block = nullptr;
}

uint8_t LexiconReadByte(int32_t position) {
  if (position < 0) return 0;
  if (gState.memoryArea != nullptr) return gState.memoryArea[position];
  // Past the word area there is nothing of the entry: end it there.
  if (position >= AreaSize()) return kEndByte;
  const int32_t page = position >> 9;
  if (page != gState.cachedPage) {
    const int32_t read = LexiconReadAt(gState.currentFile, uint32_t(position & ~511) + kLexiconHeaderSize,
                                       int32_t(kLexiconPageSize), gState.pageBuffer);
    const int32_t wanted = AreaSize() - (position & ~511);
    if (read < 0 || read < (wanted < 512 ? wanted : 512)) {
      gState.cachedPage = -1;
      gState.lastError = read < 0 ? read : -39;
      return kEndByte;
    }
    gState.cachedPage = page;
  }
  return gState.pageBuffer[position & 511];
}

void LexiconReadEntryAt(int32_t position) {
  FindEntryStart(position);
  uint8_t bytes[kLexiconWordSize];
  const int32_t count = CopyEntryBytes(bytes);
  DecodeEntry(bytes, count);
}

int32_t LexiconNormalizeWord(uint8_t* word, int32_t n) {
  if (gState.numberDigits != 0) n = ParseNumber(word, n);
  gState.capitalFlag = n > 0 && word[n - 1] == kCapitalMark;
  if (gState.capitalFlag) --n;
  gState.periodFlag = n > 0 && word[n - 1] == '.';
  if (gState.periodFlag) --n;
  if (HeaderShort(kHeaderHasMarks) != 0 && gState.stripMarks != 0) n = RemoveByte(word, n, kWordMark);
  word[n] = 0;
  return n;
}

int32_t LexiconTrimWord(uint8_t* word, int32_t n) {
  n = LexiconNormalizeWord(word, n);
  while (n > 0 && word[n - 1] == 0x1F) --n;
  if (gState.capitalFlag && n > 0) word[0] = uint8_t(word[0] - 32);
  if (gState.periodFlag && n < kLexiconWordSize - 1) word[n++] = '.';
  while (n > 0 && (word[n - 1] == ' ' || word[n - 1] == 0x1F)) --n;
  word[n] = 0;
  return n;
}

int16_t LexiconCompareCollated(const uint8_t* a, const uint8_t* b, int32_t count) {
  const uint8_t* weight = Collation();
  for (int32_t i = 0; i < count; ++i) {
    const int d = int(weight[a[i]]) - int(weight[b[i]]);
    if (d != 0) return int16_t(d);
  }
  return 0;
}

int16_t LexiconCompareWords(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) {
  const int16_t c = LexiconCompareCollated(a, b, lengthA < lengthB ? lengthA : lengthB);
  if (c != 0) return c;
  return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

int32_t LexiconFindPosition(const uint8_t* word, int32_t n) {
  gState.groupWordCount = 0;
  int32_t low = -1;
  int32_t high = AreaSize();
  if (gState.blockIndex != nullptr && gState.currentFile == gState.indexedFile) FindIndexRange(word, n, &low, &high);
  int32_t limit = high;
  if (high > 1) --high;
  gState.decodeWholeEntry = 0;
  while (high - low > 1 && gState.lastError == 0) {
    const int32_t mid = (high + low) / 2;
    LexiconReadEntryAt(mid);
    const int32_t length = LexiconNormalizeWord(gState.word, gState.wordLength);
    const int16_t c = LexiconCompareWords(gState.word, length, word, n);
    if (c == 0) {
      gState.decodeWholeEntry = 1;
      return mid + 1;
    }
    if (c < 0) {
      low = gState.entryEnd - 1;
    } else {
      high = gState.entryStart - 1;
    }
  }
  gState.decodeWholeEntry = 1;
  if (high > 0 && gState.lastError == 0) {
    if (limit > 1) --limit;
    const int32_t p = (high == limit ? low : high) - 1;
    LexiconReadEntryAt(p);
    uint8_t group[kGroupOutputMax + 1];
    const int32_t total = ExpandGroup(gState.word, gState.wordLength, group);
    int32_t at = 0;
    int32_t index = 0;
    while (at < total) {
      const int32_t length = int32_t(strnlen(reinterpret_cast<const char*>(group + at), size_t(total - at)));
      if (index > 0) {
        uint8_t candidate[kGroupOutputMax + 1];
        std::memcpy(candidate, group + at, size_t(length) + 1);
        const int32_t normal = LexiconNormalizeWord(candidate, length);
        const int16_t c = LexiconCompareWords(candidate, normal, word, n);
        if (c == 0) {
          gState.wordLength = normal;
          return p + 1;
        }
        if (c > 0) break;
      }
      at += length + 1;
      ++index;
    }
  }
  return high < 0 ? -1 : -(high + 1);
}

MemBlock LexiconFindWord(const char* word) {
  MemBlock set = Host().AllocMemBlock(0, 2);
  if (set == nullptr) return nullptr;
  const uint8_t* query = nullptr;
  int32_t q = 0;
  const Mode mode = ParseWildcards(word, &query, &q);
  if (q == 0) {
    Host().FreeMemBlock(set);
    return nullptr;
  }
  if (gState.jdx == nullptr) PrepareDigits();
  set = gState.jdx != nullptr ? FindInTables(mode, query, q, set) : FindInLexicon(mode, query, q, set);
  return SetOrNothing(set);
}

MemBlock LexiconFindWords(const char* text, uint8_t matchAll) {
  MemBlock collected = nullptr;
  bool first = true;
  const char* at = text;
  while (*at != '\0') {
    const char* end = std::strchr(at, ' ');
    const size_t span = end != nullptr ? size_t(end - at) : std::strlen(at);
    if (span == 0) break;
    char word[kLexiconQueryWordMax + 1];
    const size_t kept = span < size_t(kLexiconQueryWordMax) ? span : size_t(kLexiconQueryWordMax);
    std::memcpy(word, at, kept);
    word[kept] = '\0';
    MemBlock found = LexiconFindWord(word);
    if (gState.lastError != 0) {
      // A lexicon that could not be read answers nothing rather than part.
      if (found != nullptr) Host().FreeMemBlock(found);
      if (collected != nullptr) Host().FreeMemBlock(collected);
      return nullptr;
    }
    bool stop = false;
    if (matchAll != 0) {
      if (found == nullptr) {
        if (collected != nullptr) Host().FreeMemBlock(collected);
        return nullptr;
      }
      if (first) {
        collected = found;
        found = nullptr;
      } else if (ResultIntersect(&collected, found) != 0) {
        stop = true;
      }
    } else if (found != nullptr) {
      if (collected == nullptr) {
        collected = found;
        found = nullptr;
      } else if (ResultUnion(&collected, found) != 0) {
        stop = true;
      }
    }
    first = false;
    if (found != nullptr) Host().FreeMemBlock(found);
    if (stop || end == nullptr) break;
    at = end + 1;
  }
  return SetOrNothing(collected);
}

int32_t ResultContains(uint32_t value, MemBlock set) {
  if (set == nullptr) return 0;
  const uint32_t count = Host().GetBlockSize(set) / 4;
  const uint32_t* values = static_cast<const uint32_t*>(set);
  for (uint32_t i = 0; i < count; ++i)
    if (values[i] == value) return 1;
  return 0;
}

int16_t ResultAppend(uint32_t value, MemBlock* set) {
  const uint32_t size = Host().GetBlockSize(*set);
  if (Host().ResizeMemBlock(set, size + 4) != 0) return -108;
  std::memcpy(static_cast<uint8_t*>(*set) + size, &value, 4);
  return 0;
}

int16_t ResultUnion(MemBlock* set, MemBlock other) {
  const uint32_t count = Host().GetBlockSize(other) / 4;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t value = static_cast<const uint32_t*>(other)[i];
    if (ResultContains(value, *set) == 0 && ResultAppend(value, set) != 0) return -108;
  }
  return 0;
}

int16_t ResultIntersect(MemBlock* set, MemBlock other) {
  uint32_t count = Host().GetBlockSize(*set) / 4;
  uint32_t* values = static_cast<uint32_t*>(*set);
  for (uint32_t i = count; i-- > 0;) {
    if (ResultContains(values[i], other) == 0) {
      std::memmove(values + i, values + i + 1, size_t(count - i - 1) * 4);
      --count;
    }
  }
  const int16_t status = Host().ResizeMemBlock(set, count * 4);
  if (count == 0) return 1;
  return status;
}

int16_t CompareBytes(const uint8_t* a, const uint8_t* b, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (a[i] != b[i]) return int16_t(int(a[i]) - int(b[i]));
  return 0;
}

int16_t CompareCountedBodies(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) {
  const int16_t c = CompareBytes(a, b, lengthA < lengthB ? lengthA : lengthB);
  if (c != 0) return c;
  return lengthA == lengthB ? 0 : (lengthA > lengthB ? 1 : -1);
}

int32_t FindJdxWord(const JdxTables& tables, const uint8_t* key) {
  const int32_t keyLength = key[0];
  uint32_t lo = 0;
  uint32_t hi = tables.wordCount;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    const uint32_t offset = tables.words[mid];
    // A word past the pool sorts as the smallest; the load refuses such tables.
    int32_t length = 0;
    const uint8_t* entry = nullptr;
    if (offset < tables.poolSize && offset + 1 + tables.pool[offset] <= tables.poolSize) {
      length = tables.pool[offset];
      entry = tables.pool + offset + 1;
    }
    int32_t c = 0;
    if (length == 0 || entry == nullptr) {
      c = -1;
    } else {
      c = keyLength == 0 ? 1 : int32_t(entry[0]) - int32_t(key[1]);
      if (c == 0 && length > 1 && keyLength > 1) c = int32_t(entry[1]) - int32_t(key[2]);
      if (c == 0) c = CompareCountedBodies(entry, length, key + 1, keyLength);
    }
    if (c == 0) return int32_t(mid);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return -int32_t(lo + 1);
}

}  // namespace lm::macros

// The document file's shared forms. The base64 here is strict because a
// corrupted file must be refused rather than read as other bytes; the
// decoders at hand skip what they do not understand.
#include "host/document_file_format.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lm::host::docfile {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = int8_t(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

#if defined(__x86_64__)
// Eight groups a step, four in each 16-byte lane: each lane's 12 bytes are
// spread to four 32-bit words (bytes b, a, c, b of its group), the four
// six-bit fields moved into the words' bytes by masks and multiplies, and
// each field turned to its character by adding the offset of its range
// (A-Z, a-z, 0-9, '+', '/'). Each lane loads 16 bytes for its 12, so the
// steps stop while fewer than 28 bytes are left. Answers the groups done.
__attribute__((target("avx2"))) size_t EncodeGroupsAvx2(const uint8_t* bytes, size_t groups, char* out) {
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                          1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // The offset to each field's character, indexed 0 for 0-25, 1 for 26-51
  // and 2-13 for 52-63.
  const __m256i offsets = _mm256_setr_epi8('A', 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 0, 0,  //
                                           'A', 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 0, 0);
  size_t done = 0;
  for (; 3 * (groups - done) >= 28; done += 8, bytes += 24, out += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 12));
    const __m256i words = _mm256_shuffle_epi8(_mm256_set_m128i(high, low), spread);
    // Fields 0 and 2 of each word down to bytes 0 and 2, fields 1 and 3 up
    // to bytes 1 and 3.
    const __m256i down =
        _mm256_mulhi_epu16(_mm256_and_si256(words, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
    const __m256i up =
        _mm256_mullo_epi16(_mm256_and_si256(words, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
    const __m256i fields = _mm256_or_si256(down, up);
    // Past 51 by 1-12, and one more for every field past 25.
    __m256i index = _mm256_subs_epu8(fields, _mm256_set1_epi8(51));
    index = _mm256_sub_epi8(index, _mm256_cmpgt_epi8(fields, _mm256_set1_epi8(25)));
    const __m256i text = _mm256_add_epi8(fields, _mm256_shuffle_epi8(offsets, index));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), text);
  }
  return done;
}
#endif

// Full groups of three bytes to four characters; `out` holds 4 * groups.
void EncodeGroups(const uint8_t* bytes, size_t groups, char* out) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    const size_t done = EncodeGroupsAvx2(bytes, groups, out);
    bytes += 3 * done, out += 4 * done, groups -= done;
  }
#endif
  for (size_t i = 0; i < groups; ++i, bytes += 3, out += 4) {
    const uint32_t triple = uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | bytes[2];
    out[0] = kAlphabet[triple >> 18];
    out[1] = kAlphabet[(triple >> 12) & 63];
    out[2] = kAlphabet[(triple >> 6) & 63];
    out[3] = kAlphabet[triple & 63];
  }
}

// The last one or two bytes as four characters, padded.
void EncodeTail(const uint8_t* bytes, size_t count, char* out) {
  const uint32_t triple = uint32_t(bytes[0]) << 16 | (count > 1 ? uint32_t(bytes[1]) << 8 : 0);
  out[0] = kAlphabet[triple >> 18];
  out[1] = kAlphabet[(triple >> 12) & 63];
  out[2] = count > 1 ? kAlphabet[(triple >> 6) & 63] : '=';
  out[3] = '=';
}

// Placeholders are JSON strings of this start, a random part and a number;
// the dump writes them as they are (no character in them is escaped).
constexpr std::string_view kPlaceholderStart = "\"@deferred-";
// After the start, before the number: the placeholder of a whole value.
constexpr char kValueMark = 'v';

thread_local DeferredTexts* currentDeferred = nullptr;

}  // namespace

std::string EncodeBase64(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t groups = size / 3, rest = size % 3;
  std::string text(4 * (groups + (rest != 0 ? 1 : 0)), '\0');
  EncodeGroups(bytes, groups, text.data());
  if (rest != 0) EncodeTail(bytes + 3 * groups, rest, text.data() + 4 * groups);
  return text;
}

void Base64Writer::Put(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Bytes held from the last piece make a group with the first of this one.
  if (heldCount_ != 0) {
    while (heldCount_ < 3 && size != 0) held_[heldCount_++] = *bytes++, --size;
    if (heldCount_ < 3) return;
    MakeRoom();
    EncodeGroups(held_, 1, text_ + textCount_);
    textCount_ += 4;
    heldCount_ = 0;
  }
  while (size >= 3) {
    MakeRoom();
    const size_t groups = std::min(size / 3, (sizeof text_ - textCount_) / 4);
    EncodeGroups(bytes, groups, text_ + textCount_);
    textCount_ += 4 * groups;
    bytes += 3 * groups, size -= 3 * groups;
  }
  while (size != 0) held_[heldCount_++] = *bytes++, --size;
}

void Base64Writer::Finish() {
  if (heldCount_ != 0) {
    MakeRoom();
    EncodeTail(held_, heldCount_, text_ + textCount_);
    textCount_ += 4;
    heldCount_ = 0;
  }
  Flush();
}

void Base64Writer::MakeRoom() {
  if (textCount_ + 4 > sizeof text_) Flush();
}

void Base64Writer::Flush() {
  if (textCount_ != 0) sink_(text_, textCount_);
  textCount_ = 0;
}

std::string DeferText(TextSource source) {
  if (currentDeferred != nullptr) return currentDeferred->Defer(std::move(source));
  std::string text;
  source([&text](const char* piece, size_t size) { text.append(piece, size); });
  return text;
}

DeferredTexts::DeferredTexts() : previous_(currentDeferred) {
  std::random_device random;
  char part[40];
  std::snprintf(part, sizeof part, "%08x%08x%08x%08x-", random(), random(), random(), random());
  mark_ = std::string(kPlaceholderStart) + part;
  currentDeferred = this;
}

DeferredTexts::~DeferredTexts() { currentDeferred = previous_; }

std::string DeferredTexts::Defer(TextSource source) {
  sources_.push_back(std::move(source));
  return mark_.substr(1) + std::to_string(sources_.size() - 1);
}

std::string DeferredTexts::DeferJson(JsonSource source) {
  values_.push_back(std::move(source));
  return mark_.substr(1) + std::string(1, kValueMark) + std::to_string(values_.size() - 1);
}

void DeferredTexts::Forget(Count since) {
  sources_.resize(std::min(since.texts, sources_.size()));
  values_.resize(std::min(since.values, values_.size()));
}

void DeferredTexts::Write(std::string_view dumped, int step, const TextSink& sink) const {
  Write(dumped, step, sink, [&sink](const TextSource& source) { source(sink); });
}

void DeferredTexts::Write(std::string_view dumped, int step, const TextSink& sink, const TextAside& aside) const {
  size_t from = 0;
  for (size_t at = dumped.find(mark_); at != std::string_view::npos; at = dumped.find(mark_, from)) {
    size_t end = at + mark_.size();
    const bool value = end < dumped.size() && dumped[end] == kValueMark;
    if (value) ++end;
    const size_t digits = end;
    size_t index = 0;
    while (end < dumped.size() && dumped[end] >= '0' && dumped[end] <= '9')
      index = index * 10 + size_t(dumped[end++] - '0');
    if (end >= dumped.size() || end == digits || dumped[end] != '"' ||
        index >= (value ? values_.size() : sources_.size())) {
      // Not one of ours after all: it stays as it is.
      sink(dumped.data() + from, end - from);
      from = end;
      continue;
    }
    if (value) {
      // The value replaces the quotes too; its line's indent is the dump's
      // indent where it stands (a compact dump has one line, and no indent).
      sink(dumped.data() + from, at - from);
      int indent = 0;
      if (step >= 0) {
        const size_t line = dumped.rfind('\n', at);
        size_t column = line == std::string_view::npos ? 0 : line + 1;
        while (column < at && dumped[column] == ' ') ++column;
        indent = int(column - (line == std::string_view::npos ? 0 : line + 1));
      }
      values_[index](JsonPlace{step, indent}, sink);
      from = end + 1;
    } else {
      sink(dumped.data() + from, at + 1 - from);
      aside(sources_[index]);
      from = end;
    }
  }
  sink(dumped.data() + from, dumped.size() - from);
}

std::optional<std::vector<std::byte>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    uint32_t triple = 0;
    for (int j = 0; j < 4; ++j) {
      const int8_t value = j >= 4 - pad ? int8_t(0) : kReverse[uint8_t(text[i + size_t(j)])];
      if (value < 0) return std::nullopt;
      triple = (triple << 6) | uint32_t(value);
    }
    // Bits below the last byte must be zero, or the text is not one we wrote.
    if ((pad == 1 && (triple & 0xFF) != 0) || (pad == 2 && (triple & 0xFFFF) != 0)) return std::nullopt;
    bytes.push_back(std::byte(triple >> 16));
    if (pad < 2) bytes.push_back(std::byte((triple >> 8) & 0xFF));
    if (pad < 1) bytes.push_back(std::byte(triple & 0xFF));
  }
  return bytes;
}

std::string CodeText(uint32_t code) {
  std::string text = FourCCText(code);
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return {};
  }
  return text;
}

std::optional<uint32_t> CodeFromText(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  uint32_t code = 0;
  for (char c : text) code = (code << 8) | uint8_t(c);
  return code;
}

const std::vector<NamedBit>& ObjectFlagNames() {
  static const std::vector<NamedBit> names{
      {kObjectLocked, "locked"},
      {kObjectNoPrint, "noPrint"},
      {kObjectExcluded, "excluded"},
      {kObjectClosed, "closed"},
      {kObjectSkip, "skip"},
      {kObjectSpread, "spread"},
      {kObjectOverprintFill, "overprintFill"},
      {kObjectChoke, "choke"},
      {kObjectLeftAlone, "leftAlone"},
      {kObjectOverprintPen, "overprintPen"},
      {kObjectBusy, "busy"},
      {kObjectHidden, "hidden"},
  };
  return names;
}

const std::vector<NamedBit>& LayerFlagNames() {
  static const std::vector<NamedBit> names{
      {kLayerVisible, "visible"},     {kLayerPrintable, "printable"},     {kLayerLocked, "locked"},
      {kLayerGrayed, "grayed"},       {kLayerHasColor, "hasColor"},       {kLayerWhiteFill, "whiteFill"},
      {kLayerProtected, "protected"}, {kLayerRestricted, "restricted"},   {kLayerSpecial, "special"},
      {kLayerShared, "shared"},       {kLayerNotEditable, "notEditable"}, {kLayerNotExportable, "notExportable"},
  };
  return names;
}

const std::vector<NamedValue>& DocumentKindNames() {
  static const std::vector<NamedValue> names{{kDocumentIllustration, "illustration"},
                                             {kDocumentPresentation, "presentation"}};
  return names;
}

const std::vector<NamedValue>& LayoutNames() {
  static const std::vector<NamedValue> names{
      {kLayoutSheets, "sheets"}, {kLayoutPages, "pages"}, {kLayoutSlides, "slides"}};
  return names;
}

const std::vector<NamedValue>& UnitNames() {
  static const std::vector<NamedValue> names{
      {kUnitsPoints, "points"},           {kUnitsInches, "inches"}, {kUnitsMillimetres, "millimetres"},
      {kUnitsCentimetres, "centimetres"}, {kUnitsPicas, "picas"},   {kUnitsPixels, "pixels"}};
  return names;
}

const std::vector<NamedValue>& CapNames() {
  static const std::vector<NamedValue> names{{kCapButt, "butt"}, {kCapRound, "round"}, {kCapSquare, "square"}};
  return names;
}

const std::vector<NamedValue>& JoinNames() {
  static const std::vector<NamedValue> names{{kJoinMiter, "miter"}, {kJoinRound, "round"}, {kJoinBevel, "bevel"}};
  return names;
}

const char* NameOf(const std::vector<NamedValue>& names, int32_t value) {
  for (const NamedValue& named : names) {
    if (named.value == value) return named.name;
  }
  return nullptr;
}

std::optional<int32_t> ValueOf(const std::vector<NamedValue>& names, std::string_view name) {
  for (const NamedValue& named : names) {
    if (name == named.name) return named.value;
  }
  return std::nullopt;
}

bool IsKnownKind(int32_t kind) {
  switch (kind) {
    case kObjectText:
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier:
    case kObjectComposite:
    case kObjectPlugin:
    case kObjectPaint:
    case kObjectGroup: return true;
    default: return false;
  }
}

bool KindNeedsCodec(int32_t kind) { return kind == kObjectText || kind == kObjectPaint; }

bool IsGroupKind(int32_t kind) { return kind == kObjectGroup || kind == kObjectComposite; }

}  // namespace lm::host::docfile

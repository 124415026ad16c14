// The Type 1 subset: the charstrings of the used codes are found by name,
// walked (decrypted on the fly) for the subroutines and seac parts they
// need, and the program is written again with only those glyphs, unused
// subroutines blanked (fonts of more than 30), the encoding rebuilt for a
// font's own encoding and the /UniqueID lines taken out.
#include <algorithm>
#include <cstring>
#include <map>

#include "pdf/pdf_encoding.h"
#include "pdf/pdf_names.h"
#include "type1/type1_embed.h"
#include "type1/type1_encoding.h"
#include "type1/type1_subset_internal.h"

namespace lm::docpress {
namespace {

bool SubsetBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal number at `at` (blanks before it skipped); false past `end`.
bool ReadNumberAt(const std::vector<uint8_t>& b, size_t& at, size_t end, long* out) {
  while (at < end && SubsetBlank(b[at])) ++at;
  const size_t start = at;
  bool negative = false;
  if (at < end && b[at] == '-') negative = true, ++at;
  long v = 0;
  while (at < end && b[at] >= '0' && b[at] <= '9' && v < 100000000) v = v * 10 + (b[at++] - '0');
  if (at == start + (negative ? 1 : 0)) return false;
  *out = negative ? -v : v;
  return true;
}

// After a length: one blank, the two-byte token (RD or -|) and one blank.
bool SkipToken(const std::vector<uint8_t>& b, size_t& at, size_t end) {
  if (at + 4 > end || b[at] != ' ') return false;
  at += 4;
  return true;
}

const uint8_t* Find(const std::vector<uint8_t>& b, size_t from, size_t end, const char* text) {
  if (from >= end) return nullptr;
  return FindBytes(b.data() + from, end - from, text);
}

}  // namespace

bool ScanType1Subrs(const std::vector<uint8_t>& b, size_t from, size_t end, long count,
                    std::vector<Type1Entry>* subrs) {
  subrs->assign(size_t(count), Type1Entry{});
  long seen = 0;
  size_t at = from;
  while (seen < count) {
    const uint8_t* dup = Find(b, at, end, "dup ");
    if (dup == nullptr) return false;
    at = size_t(dup - b.data()) + 4;
    long index = 0, length = 0;
    if (!ReadNumberAt(b, at, end, &index) || index < 0 || index >= count) return false;
    while (at < end && b[at] == ' ') ++at;
    Type1Entry entry;
    entry.lengthAt = at;
    if (!ReadNumberAt(b, at, end, &length) || length < 0 || !SkipToken(b, at, end)) return false;
    if (size_t(length) > end - at) return false;
    entry.token[0] = char(b[at - 3]), entry.token[1] = char(b[at - 2]);
    entry.data = at;
    entry.length = size_t(length);
    (*subrs)[size_t(index)] = entry;
    at += size_t(length);
    ++seen;
  }
  return true;
}

bool ScanType1CharStrings(const std::vector<uint8_t>& b, size_t from, size_t end, long count,
                          std::map<std::string, Type1Entry>* glyphs, size_t* after) {
  size_t at = from + std::strlen("/CharStrings");
  // To the first entry after "N dict dup begin".
  while (at < end && b[at] != '/') ++at;
  for (long n = 0; n < count && at < end; ++n) {
    Type1Entry entry;
    entry.start = at;
    size_t name = at + 1;
    while (name < end && !SubsetBlank(b[name])) ++name;
    const std::string glyph(b.begin() + long(at + 1), b.begin() + long(name));
    at = name;
    long length = 0;
    if (!ReadNumberAt(b, at, end, &length) || length < 0 || !SkipToken(b, at, end)) return false;
    if (size_t(length) > end - at) return false;
    entry.data = at;
    entry.length = size_t(length);
    at += size_t(length);
    // The entry ends with its line.
    while (at < end && b[at] != '\r' && b[at] != '\n') ++at;
    while (at < end && (b[at] == '\r' || b[at] == '\n')) ++at;
    entry.end = at;
    glyphs->emplace(glyph, entry);
    // The dictionary ends with "end" before the next name.
    size_t next = at;
    while (next < end && b[next] != '/') {
      if (next + 3 <= end && std::memcmp(&b[next], "end", 3) == 0 && next > 0 && SubsetBlank(b[next - 1])) {
        *after = next;
        return true;
      }
      ++next;
    }
    at = next;
  }
  *after = at;
  return !glyphs->empty();
}

std::vector<uint8_t> DecryptCharString(const std::vector<uint8_t>& b, const Type1Entry& e, int lenIV) {
  std::vector<uint8_t> out;
  const uint8_t* p = b.data() + e.data;
  std::vector<uint8_t> raw(p, p + e.length);
  if (lenIV < 0) return raw;
  uint16_t r = kCharStringKey;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const uint8_t plain = Type1Decrypt(raw[i], r);
    if (i >= size_t(lenIV)) out.push_back(plain);
  }
  return out;
}

bool WalkType1Glyphs(const std::vector<uint8_t>& b, const std::vector<Type1Entry>& subrs,
                     const std::map<std::string, Type1Entry>& glyphs, int lenIV, std::vector<std::string>* list,
                     std::vector<bool>* used) {
  const long n = long(subrs.size());
  std::vector<std::vector<uint8_t>> decrypted(subrs.size());
  std::vector<bool> ready(subrs.size(), false);
  struct Frame {
    const std::vector<uint8_t>* bytes;
    size_t at;
    long subr;
  };
  constexpr size_t kDepth = 10;  // the nesting a Type 1 interpreter allows
  for (size_t g = 0; g < list->size(); ++g) {
    const auto found = glyphs.find((*list)[g]);
    if (found == glyphs.end()) continue;
    const std::vector<uint8_t> glyph = DecryptCharString(b, found->second, lenIV);
    std::vector<Frame> stack{{&glyph, 0, -1}};
    std::vector<long> tokens;  // numbers, and operators as -(1000 + op)
    auto number = [&](size_t back, long* v) {
      if (tokens.size() < back) return false;
      const long t = tokens[tokens.size() - back];
      if (t <= -1000) return false;
      *v = t;
      return true;
    };
    auto op = [&](size_t back) { return tokens.size() >= back ? -tokens[tokens.size() - back] - 1000 : -1; };
    auto call = [&](long s) {
      if (s < 0 || s >= n) return true;
      for (const Frame& f : stack)
        if (f.subr == s) return false;  // a subroutine that calls itself
      if (stack.size() >= kDepth) return false;
      (*used)[size_t(s)] = true;
      if (!ready[size_t(s)])
        decrypted[size_t(s)] = DecryptCharString(b, subrs[size_t(s)], lenIV), ready[size_t(s)] = true;
      stack.push_back({&decrypted[size_t(s)], 0, s});
      return true;
    };
    while (!stack.empty()) {
      Frame& f = stack.back();
      const std::vector<uint8_t>& s = *f.bytes;
      if (f.at >= s.size()) {
        stack.pop_back();
        continue;
      }
      const uint8_t v = s[f.at++];
      if (v >= 32) {
        long value = 0;
        if (v <= 246) {
          value = long(v) - 139;
        } else if (v <= 254) {
          if (f.at >= s.size()) break;
          const long w = s[f.at++];
          value = v <= 250 ? (long(v) - 247) * 256 + w + 108 : -(long(v) - 251) * 256 - w - 108;
        } else {
          if (f.at + 4 > s.size()) break;
          value =
              int32_t(uint32_t(s[f.at]) << 24 | uint32_t(s[f.at + 1]) << 16 | uint32_t(s[f.at + 2]) << 8 | s[f.at + 3]);
          f.at += 4;
        }
        tokens.push_back(value);
        continue;
      }
      long code = v;
      if (v == 12) {
        if (f.at >= s.size()) break;
        code = 3072 + s[f.at++];
      }
      if (code == 11) {  // return
        stack.pop_back();
        continue;
      }
      if (code == 10) {  // callsubr
        long target = 0;
        if (number(1, &target)) {
          tokens.pop_back();
          if (!call(target)) return false;
        } else if (op(1) == 3072 + 17) {
          long x = 0, one = 0, three = 0;
          if (number(5, &x) && number(4, &one) && one == 1 && number(3, &three) && three == 3 && op(2) == 3072 + 16) {
            if (!call(x)) return false;
          } else {
            std::fill(used->begin(), used->end(), true);
            break;
          }
        }
        continue;
      }
      if (code == 3072 + 6) {  // seac: the parts are StandardEncoding codes
        long base = 0, accent = 0;
        if (number(2, &base) && number(1, &accent)) {
          for (long part : {base, accent}) {
            if (part < 0 || part > 255) continue;
            const uint32_t id = PdfGlyphIdForCode(uint16_t(part), kEncStandard);
            const char* name = id != 0 && id != kGlyphNotdef ? PdfStdNameText(id) : nullptr;
            if (name != nullptr && std::find(list->begin(), list->end(), name) == list->end()) list->push_back(name);
          }
        }
      }
      tokens.push_back(-(1000 + code));
    }
  }
  return true;
}

}  // namespace lm::docpress

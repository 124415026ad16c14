// Writing a Type 1 program again: key lines taken out or renamed, the
// encoding rebuilt, unused subroutines blanked, and the eexec encryption.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "type1/type1_subset_internal.h"

namespace lm::docpress {
std::string LineEndOf(const std::string& text, size_t from, const char* fallback) {
  const size_t at = text.find_first_of("\r\n", from);
  return at == std::string::npos ? fallback : std::string(1, text[at]);
}

bool ReplaceKeyLine(std::string& text, const char* key, const char* replacement) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return false;
  const size_t lineStart = text.find_last_of("\r\n", at == 0 ? 0 : at - 1);
  const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  for (size_t i = from; i < at; ++i)
    if (text[i] != ' ') return false;
  size_t end = text.find_first_of("\r\n", at);
  if (end == std::string::npos) end = text.size();
  if (replacement != nullptr) {
    text.replace(at, end - at, replacement);
    return true;
  }
  while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
  text.erase(at, end - at);
  return true;
}

void ReplaceFontNames(std::string& clear, const std::string& name) {
  ReplaceKeyLine(clear, "/FullName", ("/FullName (" + name + ") readonly def").c_str());
  ReplaceKeyLine(clear, "/FontName", ("/FontName /" + name + " def").c_str());
}

std::string ClearPartWithEncoding(const std::string& clear, const Type1Encoding& encoding,
                                  const std::vector<int>& codes) {
  if (encoding.form != Type1Encoding::kOwn) return clear;
  const size_t key = clear.find("/Encoding");
  if (key == std::string::npos || clear.compare(key + 9, 18, " StandardEncoding ") == 0) return clear;
  // The old definition ends before the next key's line or after "readonly def".
  size_t end = std::string::npos, at = clear.find_first_of("\r\n", key);
  while (at != std::string::npos && at < clear.size()) {
    while (at < clear.size() && (clear[at] == '\r' || clear[at] == '\n')) ++at;
    const size_t lineStart = at;
    while (at < clear.size() && (clear[at] == ' ' || clear[at] == '\t')) ++at;
    if (at >= clear.size()) break;
    if (clear[at] == '/') {
      end = lineStart;
      break;
    }
    if (clear.compare(at, 12, "readonly def") == 0) {
      end = at + 12;
      while (end < clear.size() && (clear[end] == '\r' || clear[end] == '\n')) ++end;
      break;
    }
    at = clear.find_first_of("\r\n", at);
  }
  if (end == std::string::npos) return clear;
  const std::string eol = LineEndOf(clear, key, "\r");
  std::string out = clear.substr(0, key);
  out += "/Encoding 256 array" + eol + "0 1 255 {1 index exch /.notdef put} for" + eol;
  for (int code : codes) {
    const std::string& name = encoding.NameOf(code);
    if (name.empty() || name == ".notdef") continue;
    out += "dup " + std::to_string(code) + " /" + name + " put" + eol;
  }
  out += "readonly def" + eol;
  out += clear.substr(end);
  return out;
}

std::string BlankUnusedSubrs(const std::string& part, size_t partStart, const std::vector<Type1Entry>& subrs,
                             const std::vector<bool>& used, int lenIV) {
  std::vector<const Type1Entry*> order;
  for (const Type1Entry& e : subrs) order.push_back(&e);
  std::sort(order.begin(), order.end(),
            [](const Type1Entry* a, const Type1Entry* b) { return a->lengthAt < b->lengthAt; });
  if (order.size() < 2) return part;
  // The empty subroutine: the first entry's lead bytes and a return, in the
  // first entry's own token and closing.
  std::string empty = std::string("5 -| ") + "\x06\xB5\xB1\xD0\x31" + " |";
  const Type1Entry& first = *order.front();
  const size_t dataAt = first.data - partStart;
  const bool tokenOk =
      (first.token[0] == 'R' || first.token[0] == '-') && (first.token[1] == 'D' || first.token[1] == '|');
  if (tokenOk && lenIV >= 0 && first.length >= size_t(lenIV) + 1 && dataAt + first.length <= part.size()) {
    std::string bytes = part.substr(dataAt, size_t(lenIV));
    uint16_t r = kCharStringKey;
    for (char c : bytes) Type1Decrypt(uint8_t(c), r);
    bytes.push_back(char(Type1Encrypt(11, r)));
    const size_t after = dataAt + first.length;
    const char* closing = "noaccess put";
    if (part.compare(after, 3, " NP") == 0 && first.token[0] == 'R') closing = "NP";
    if (part.compare(after, 2, " |") == 0) closing = "|";
    char head[32];
    std::snprintf(head, sizeof head, "%d %c%c ", lenIV + 1, first.token[0], first.token[1]);
    empty = head + bytes + " " + closing;
  }
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    const size_t index = size_t(order[i] - subrs.data());
    if (used[index]) continue;
    const size_t from = order[i]->lengthAt - partStart;
    // To the last line end before the next entry's "dup".
    const size_t nextDup = part.rfind("dup", order[i + 1]->lengthAt - partStart);
    const size_t to = nextDup == std::string::npos ? std::string::npos : part.find_last_of("\r\n", nextDup);
    if (to == std::string::npos || to < from || from < copied) continue;
    out.append(part, copied, from - copied);
    out += empty;
    copied = to;
  }
  out.append(part, copied, std::string::npos);
  return out;
}

std::vector<uint8_t> EncryptFontProgram(const std::string& clear, const uint8_t* rest, size_t restLength) {
  std::vector<uint8_t> out(clear.begin(), clear.end());
  out.reserve(clear.size() + 4 + restLength);
  uint16_t r = kEexecKey;
  for (char lead : std::string("####")) out.push_back(Type1Encrypt(uint8_t(lead), r));
  for (size_t i = 0; i < restLength; ++i) out.push_back(Type1Encrypt(rest[i], r));
  return out;
}

}  // namespace lm::docpress

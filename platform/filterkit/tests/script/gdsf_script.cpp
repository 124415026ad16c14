// The text-to-binary compiler of stream scripts.
#include "gdsf_script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "filterkit/gdsf.h"
#include "filterkit/import_records.h"
#include "filterkit/script_format.h"
#include "sdk/byte_order.h"

namespace filterkit::testing {
namespace {

// The words of one line; quoted texts are one word, kept with their quotes.
std::vector<std::string> Words(std::string_view line, int number) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const size_t start = i++;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      if (i >= line.size()) throw ScriptError("line " + std::to_string(number) + ": unterminated text");
      words.emplace_back(line.substr(start, ++i - start));
    } else {
      const size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') ++i;
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return words;
}

class Compiler {
 public:
  std::vector<uint8_t> Compile(std::string_view text) {
    std::vector<std::string> record;  // the words of the record being gathered
    int recordLine = 0, number = 0;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      const std::string_view line = text.substr(start, end - start);
      start = end + 1;
      ++number;
      std::vector<std::string> words = Words(line, number);
      if (words.empty()) continue;
      if (std::isspace(static_cast<unsigned char>(line[0]))) {
        if (record.empty()) throw ScriptError(At(number) + "a continued line follows no record");
        record.insert(record.end(), words.begin(), words.end());
        continue;
      }
      if (!record.empty()) Record(record, recordLine);
      record.clear();
      if (words[0] == "record") {
        record = std::move(words);
        recordLine = number;
      } else {
        Step(words, number);
      }
    }
    if (!record.empty()) Record(record, recordLine);
    lm::ByteWriter header;
    header.Bytes(kScriptMagic, sizeof kScriptMagic).U16(kScriptVersion).U16(uint16_t(kScriptHeaderSize));
    header.U32(steps_).FixedText(filter_, kScriptFilterNameSize);
    std::vector<uint8_t> bytes = header.Take();
    bytes.insert(bytes.end(), body_.bytes().begin(), body_.bytes().end());
    return bytes;
  }

 private:
  static std::string At(int line) { return "line " + std::to_string(line) + ": "; }

  int64_t Number(const std::string& word, int line) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || errno != 0) throw ScriptError(At(line) + "not a number: " + word);
    return value;
  }

  double Real(const std::string& word, int line) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0') throw ScriptError(At(line) + "not a number: " + word);
    return value;
  }

  std::string Quoted(const std::string& word, int line) {
    if (word.size() < 2 || word.front() != '"') throw ScriptError(At(line) + "not a quoted text: " + word);
    std::string text;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
      if (word[i] != '\\') {
        text += word[i];
        continue;
      }
      const char c = word[++i];
      if (c == 'n')
        text += '\n';
      else if (c == 't')
        text += '\t';
      else if (c == 'x' && i + 2 < word.size())
        text += char(std::strtol(word.substr(i + 1, 2).c_str(), nullptr, 16)), i += 2;
      else
        text += c;
    }
    return text;
  }

  void AddStep(uint16_t kind, const std::vector<uint8_t>& payload) {
    body_.U16(kind).U16(0).U32(uint32_t(payload.size())).Bytes(payload.data(), payload.size());
    ++steps_;
  }

  void Status(int32_t message, int32_t sub, int32_t a, int32_t b, int32_t warning) {
    lm::ByteWriter payload;
    payload.I32(message).I32(sub).I32(a).I32(b).I32(warning);
    AddStep(kStepStatus, payload.bytes());
  }

  void Stream(int16_t message) {
    lm::ByteWriter payload;
    payload.I16(message).U16(0);
    AddStep(kStepStream, payload.bytes());
  }

  void Step(const std::vector<std::string>& w, int line) {
    const auto arg = [&](size_t i, int64_t fallback) { return i < w.size() ? Number(w[i], line) : fallback; };
    const auto need = [&](size_t least, size_t most) {
      if (w.size() < least + 1 || w.size() > most + 1)
        throw ScriptError(At(line) + "wrong number of values for " + w[0]);
    };
    if (w[0] == "filter") {
      need(1, 1);
      if (steps_ != 0 || w[1].size() >= kScriptFilterNameSize) throw ScriptError(At(line) + "misplaced or long filter");
      filter_ = w[1];
      for (char& c : filter_) c = char(std::tolower(static_cast<unsigned char>(c)));
    } else if (w[0] == "query" || w[0] == "begin" || w[0] == "end") {
      need(0, 0);
      Stream(w[0] == "query" ? kStreamQuery : w[0] == "begin" ? kStreamBegin : kStreamEnd);
    } else if (w[0] == "stream") {
      need(1, 1);
      Stream(int16_t(arg(1, 0)));
    } else if (w[0] == "progress") {
      need(1, 2);
      Status(kStatusPosition, kSubPosition, int32_t(arg(1, 0)), int32_t(arg(2, 0)), 0);
    } else if (w[0] == "status") {
      need(1, 5);
      Status(int32_t(arg(1, 0)), int32_t(arg(2, 0)), int32_t(arg(3, 0)), int32_t(arg(4, 0)), int32_t(arg(5, 0)));
    } else if (w[0] == "warning") {
      need(1, 1);
      Status(kStatusWarning, 0, 0, 0, int32_t(arg(1, 0)));
    } else if (w[0] == "fail") {
      need(0, 0);
      Status(kStatusFailure, 0, 0, 0, 0);
    } else if (w[0] == "access") {
      need(1, 3);
      lm::ByteWriter payload;
      payload.I32(int32_t(arg(1, 0))).I32(int32_t(arg(2, 0))).I32(int32_t(arg(3, 0)));
      AddStep(kStepAccess, payload.bytes());
    } else {
      throw ScriptError(At(line) + "unknown step: " + w[0]);
    }
  }

  void Record(const std::vector<std::string>& w, int line) {
    if (w.size() < 2) throw ScriptError(At(line) + "a record needs a code");
    int32_t code;
    if (const std::optional<int32_t> named = RecordCodeFromName(w[1]))
      code = *named;
    else
      code = int32_t(Number(w[1], line));
    lm::ByteWriter payload;
    size_t i = 2;
    const auto next = [&]() -> const std::string& {
      if (i >= w.size()) throw ScriptError(At(line) + "a field lacks its value");
      return w[i++];
    };
    while (i < w.size()) {
      const std::string& field = w[i++];
      if (field == "i8" || field == "u8")
        payload.U8(uint8_t(Number(next(), line)));
      else if (field == "i16" || field == "u16")
        payload.U16(uint16_t(Number(next(), line)));
      else if (field == "i32" || field == "u32")
        payload.U32(uint32_t(Number(next(), line)));
      else if (field == "f64")
        payload.F64(Real(next(), line));
      else if (field == "point") {
        const double x = Real(next(), line), y = Real(next(), line);
        payload.F64(x).F64(y).Zeros(8);
      } else if (field == "text" || field == "cstr") {
        const std::string text = Quoted(next(), line);
        payload.Bytes(text.data(), text.size());
        if (field == "cstr") payload.U8(0);
      } else if (field == "rgb" || field == "cmyk" || field == "grey") {
        const int count = field == "rgb" ? 3 : field == "cmyk" ? 4 : 1;
        uint8_t c[4] = {};
        for (int k = 0; k < count; ++k) c[k] = uint8_t(Number(next(), line));
        uint8_t colour[kGdsfColourSize];
        WriteGdsfColour(colour,
                        field == "rgb"    ? kColourRgb
                        : field == "cmyk" ? kColourCmyk
                                          : kColourGrey,
                        c[0], c[1], c[2], c[3]);
        payload.Bytes(colour, sizeof colour);
      } else if (field == "bytes") {
        const std::string& hex = next();
        if (hex.size() % 2 != 0) throw ScriptError(At(line) + "odd hex digits");
        for (size_t k = 0; k < hex.size(); k += 2) payload.U8(uint8_t(Number("0x" + hex.substr(k, 2), line)));
      } else if (field == "zeros") {
        payload.Zeros(size_t(Number(next(), line)));
      } else {
        throw ScriptError(At(line) + "unknown field: " + field);
      }
    }
    std::vector<uint8_t> record(kGdsfHeaderSize);
    WriteGdsfHeader(record.data(), code, int32_t(payload.size()));
    record.insert(record.end(), payload.bytes().begin(), payload.bytes().end());
    AddStep(kStepRecord, record);
  }

  std::string filter_;
  uint32_t steps_ = 0;
  lm::ByteWriter body_;
};

}  // namespace

std::vector<uint8_t> CompileScript(std::string_view text) { return Compiler().Compile(text); }

}  // namespace filterkit::testing

// The document file's content of text objects: characters as UTF-8, the
// styles in use with fonts by name and inks by colour, the runs, and one
// entry per paragraph with its format.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/document_file_codecs.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"

namespace lm::host {
namespace {

using nlohmann::json;

// The host's characters are of the Western code page; 0x80-0x9F differ from Latin-1.
constexpr std::array<uint16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t CodePointOf(uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(const std::string& chars) {
  std::string out;
  for (char c : chars) {
    const uint32_t point = CodePointOf(uint8_t(c));
    AppendUtf8(out, point != 0 ? point : uint8_t(c));  // unassigned bytes keep their value
  }
  return out;
}

bool FromUtf8(const std::string& text, std::string& chars) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    uint32_t point = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      point = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      point = lead & 0x0F, extra = 2;
    } else {
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (uint8_t(text[i + k]) & 0xC0) != 0x80) return false;
      point = (point << 6) | (uint8_t(text[i + k]) & 0x3F);
    }
    i += extra + 1;
    if (point < 0x100 && !(point >= 0x80 && point < 0xA0 && kHigh[point - 0x80] != 0)) {
      chars += char(point);
      continue;
    }
    auto found = std::find(kHigh.begin(), kHigh.end(), uint16_t(point));
    if (point > 0xFFFF || found == kHigh.end()) return false;
    chars += char(0x80 + (found - kHigh.begin()));
  }
  return true;
}

std::string FourCCText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  return text;
}

double FromFixed(Fixed value) { return value / 65536.0; }
Fixed ToFixed(double value) { return Fixed(std::lround(value * 65536.0)); }

json InkJson(Host& host, uint32_t ref) {
  const Ink* ink = host.documents().FindInk(InkRef(ref));
  if (ink == nullptr || ink->type != 1 || ink->data.size() < sizeof(ColorRecord)) return nullptr;
  ColorRecord color;
  std::memcpy(&color, ink->data.data(), sizeof(color));
  return json{{"model", FourCCText(color.model)},
              {"components", {color.components[0], color.components[1], color.components[2], color.components[3]}},
              {"tint", color.tint},
              {"flags", color.flags}};
}

void Save(Host& host, const DrawingObject& object, json& content) {
  const TextContent& text = object.text;
  // Only styles in use, numbered in the order the runs first use them (as a
  // load numbers them, so that saving again gives the same file).
  std::vector<int32_t> number(text.styles.size(), -1);
  json styles = json::array();
  for (const TextRun& run : text.runs) {
    const size_t i = size_t(run.style);
    if (number[i] >= 0) continue;
    const TextStyle& s = text.styles[i];
    number[i] = int32_t(styles.size());
    json style;
    const std::string name = FontNameOfNumber(s.font);
    style["font"] = name.empty() ? json(s.font) : json(name);
    style["size"] = s.size + s.sizeFraction / 65536.0;
    style["style"] = s.face;
    if (json ink = InkJson(host, s.ink); !ink.is_null()) style["ink"] = ink;
    if (s.ownStyle != 1) style["own"] = s.ownStyle;
    if (s.shift != 0) style["shift"] = FromFixed(s.shift);
    if (s.kerning != 0) style["kerning"] = FromFixed(s.kerning);
    if (s.flags != 0) style["flags"] = s.flags;
    if (s.extension != 0) style["extension"] = s.extension;
    if (s.charStyleId != 0) style["charStyle"] = s.charStyleId;
    if (!(s.scaleNum[0] == s.scaleDen[0] && s.scaleNum[1] == s.scaleDen[1])) {
      style["scale"] = {s.scaleNum[0], s.scaleNum[1], s.scaleDen[0], s.scaleDen[1]};
    }
    styles.push_back(style);
  }
  json runs = json::array();
  for (const TextRun& run : text.runs) runs.push_back({{"first", run.first}, {"style", number[size_t(run.style)]}});
  json paragraphs = json::array();
  for (size_t start = 0; start < text.chars.size() || (start == 0 && text.chars.empty());) {
    const ParagraphFormat f = text::FormatOf(text, text::StyleAt(text, int32_t(start)).paragraph);
    json entry{{"first", start},
               {"alignment", f.alignment},
               {"spaceBefore", FromFixed(f.spaceBefore)},
               {"spaceAfter", FromFixed(f.spaceAfter)}};
    if (f.leftMargin != 0) entry["leftMargin"] = FromFixed(f.leftMargin);
    if (f.rightMargin != 0) entry["rightMargin"] = FromFixed(f.rightMargin);
    if (f.firstLine != 0) entry["firstLine"] = FromFixed(f.firstLine);
    if (f.leading != 0) entry["leading"] = FromFixed(f.leading);
    if (f.leadingRatio != 0) entry["leadingRatio"] = FromFixed(f.leadingRatio);
    paragraphs.push_back(entry);
    const size_t end = text.chars.find('\r', start);
    if (end == std::string::npos || end + 1 >= text.chars.size()) break;
    start = end + 1;
  }
  content = json{{"chars", ToUtf8(text.chars)}, {"styles", styles}, {"runs", runs}, {"paragraphs", paragraphs}};
  if (text.data.flags != 0) content["flags"] = text.data.flags;
}

bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

bool ReadNumber(const json& value, const char* key, double& out, std::string& error, const std::string& where) {
  if (!value.contains(key)) return true;
  if (!value[key].is_number()) return Fail(error, where + "." + key + ": not a number");
  out = value[key].get<double>();
  return true;
}

template <typename Int>
bool ReadInt(const json& value, const char* key, Int& out, std::string& error, const std::string& where) {
  if (!value.contains(key)) return true;
  const json& v = value[key];
  if (!v.is_number_integer()) return Fail(error, where + "." + key + ": not an integer");
  const int64_t n = v.get<int64_t>();
  if (n < int64_t(std::numeric_limits<Int>::min()) || n > int64_t(std::numeric_limits<Int>::max())) {
    return Fail(error, where + "." + key + ": out of range");
  }
  out = Int(n);
  return true;
}

bool ReadInk(Host& host, const DrawingObject& object, const json& value, uint32_t& ink, std::vector<InkRef>& made,
             std::string& error, const std::string& where) {
  Document* document = host.documents().FindDocument(object.document);
  if (!value.is_object() || !value.contains("model") || !value["model"].is_string() ||
      value["model"].get<std::string>().size() != 4 || !value.contains("components") ||
      !value["components"].is_array() || value["components"].size() != 4) {
    return Fail(error, where + ": an ink needs a four-letter \"model\" and four \"components\"");
  }
  if (document == nullptr) return Fail(error, where + ": the object has no document for its ink");
  ColorRecord color{};
  const std::string model = value["model"].get<std::string>();
  color.model = uint32_t(uint8_t(model[0])) << 24 | uint32_t(uint8_t(model[1])) << 16 |
                uint32_t(uint8_t(model[2])) << 8 | uint8_t(model[3]);
  for (size_t i = 0; i < 4; ++i) {
    const json& c = value["components"][i];
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 65535) {
      return Fail(error, where + ".components[" + std::to_string(i) + "]: not a 16-bit value");
    }
    color.components[i] = uint16_t(c.get<int64_t>());
  }
  color.tint = 65535;
  if (!ReadInt(value, "tint", color.tint, error, where) || !ReadInt(value, "flags", color.flags, error, where)) {
    return false;
  }
  const InkRef ref = host.documents().AddInk(*document, 1, &color, sizeof(color), "");
  if (ref == kNoInk) return Fail(error, where + ": the ink cannot be made");
  made.push_back(ref);
  ink = uint32_t(ref);
  return true;
}

bool ReadStyle(Host& host, const DrawingObject& object, const json& value, TextStyle& style, std::vector<InkRef>& made,
               std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where + ": not an object");
  style = text::DefaultStyle();
  if (value.contains("font")) {
    const json& font = value["font"];
    if (font.is_string()) {
      style.font = FontNumberOfName(font.get<std::string>());
      if (style.font == 0) return Fail(error, where + ".font: unknown font \"" + font.get<std::string>() + "\"");
    } else if (!ReadInt(value, "font", style.font, error, where)) {
      return false;
    }
  }
  double size = style.size;
  double shift = 0;
  double kerning = 0;
  if (!ReadNumber(value, "size", size, error, where) || !ReadNumber(value, "shift", shift, error, where) ||
      !ReadNumber(value, "kerning", kerning, error, where) || !ReadInt(value, "style", style.face, error, where) ||
      !ReadInt(value, "own", style.ownStyle, error, where) || !ReadInt(value, "flags", style.flags, error, where) ||
      !ReadInt(value, "extension", style.extension, error, where) ||
      !ReadInt(value, "charStyle", style.charStyleId, error, where)) {
    return false;
  }
  if (size <= 0 || size >= 32768) return Fail(error, where + ".size: out of range");
  const Fixed fixedSize = ToFixed(size);
  style.size = int16_t(fixedSize >> 16);
  style.sizeFraction = uint16_t(fixedSize & 0xFFFF);
  style.shift = ToFixed(shift);
  style.kerning = ToFixed(kerning);
  if (value.contains("scale")) {
    const json& scale = value["scale"];
    if (!scale.is_array() || scale.size() != 4) return Fail(error, where + ".scale: needs four values");
    int16_t* fields[4] = {&style.scaleNum[0], &style.scaleNum[1], &style.scaleDen[0], &style.scaleDen[1]};
    for (size_t i = 0; i < 4; ++i) {
      if (!scale[i].is_number_integer() || std::abs(scale[i].get<int64_t>()) > 32767) {
        return Fail(error, where + ".scale: not 16-bit values");
      }
      *fields[i] = int16_t(scale[i].get<int64_t>());
    }
  }
  if (value.contains("ink") && !ReadInk(host, object, value["ink"], style.ink, made, error, where + ".ink")) {
    return false;
  }
  return true;
}

bool ReadFormat(const json& value, ParagraphFormat& format, int32_t& first, std::string& error,
                const std::string& where) {
  if (!value.is_object()) return Fail(error, where + ": not an object");
  if (!value.contains("first") || !value["first"].is_number_integer()) {
    return Fail(error, where + ".first: missing or not an integer");
  }
  first = int32_t(std::clamp<int64_t>(value["first"].get<int64_t>(), -1, INT32_MAX));
  format = ParagraphFormat{};
  if (!ReadInt(value, "alignment", format.alignment, error, where)) return false;
  if (format.alignment != -1 && format.alignment != 0 && format.alignment != 1 && format.alignment != 4) {
    return Fail(error, where + ".alignment: not -1, 0, 1 or 4");
  }
  struct Member {
    const char* key;
    Fixed* field;
  } members[] = {{"spaceBefore", &format.spaceBefore},  {"spaceAfter", &format.spaceAfter},
                 {"leftMargin", &format.leftMargin},    {"rightMargin", &format.rightMargin},
                 {"firstLine", &format.firstLine},      {"leading", &format.leading},
                 {"leadingRatio", &format.leadingRatio}};
  for (const Member& m : members) {
    double number = 0;
    if (!ReadNumber(value, m.key, number, error, where)) return false;
    if (std::abs(number) >= 32768) return Fail(error, where + "." + m.key + ": out of range");
    *m.field = ToFixed(number);
  }
  return true;
}

bool LoadContent(Host& host, const json& content, DrawingObject& object, std::vector<InkRef>& made,
                 std::string& error) {
  if (!content.is_object()) return Fail(error, "content: not an object");
  for (const char* key : {"chars", "styles", "runs", "paragraphs"}) {
    if (!content.contains(key)) return Fail(error, std::string("content.") + key + ": missing");
  }
  if (!content["chars"].is_string()) return Fail(error, "content.chars: not a string");
  std::string chars;
  if (!FromUtf8(content["chars"].get<std::string>(), chars)) {
    return Fail(error, "content.chars: a character the host's text cannot hold");
  }
  const int32_t length = int32_t(chars.size());
  if (!content["styles"].is_array() || content["styles"].empty())
    return Fail(error, "content.styles: not a list of styles");
  std::vector<TextStyle> styles;
  for (size_t i = 0; i < content["styles"].size(); ++i) {
    TextStyle style;
    if (!ReadStyle(host, object, content["styles"][i], style, made, error,
                   "content.styles[" + std::to_string(i) + "]")) {
      return false;
    }
    styles.push_back(style);
  }

  const json& runs = content["runs"];
  if (!runs.is_array() || runs.empty()) return Fail(error, "content.runs: not a list of runs");
  std::vector<TextStyle> perChar(static_cast<size_t>(length));
  TextStyle empty{};
  int32_t previous = -1;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string where = "content.runs[" + std::to_string(r) + "]";
    int32_t first = -1;
    int32_t style = -1;
    if (!runs[r].is_object() || !ReadInt(runs[r], "first", first, error, where) ||
        !ReadInt(runs[r], "style", style, error, where)) {
      return error.empty() ? Fail(error, where + ": not a run") : false;
    }
    if ((r == 0 && first != 0) || (r > 0 && (first <= previous || first >= length))) {
      return Fail(error, where + ".first: runs start at 0 and grow within the text");
    }
    if (style < 0 || size_t(style) >= styles.size()) return Fail(error, where + ".style: no such style");
    std::fill(perChar.begin() + first, perChar.end(), styles[size_t(style)]);
    if (r == 0) empty = styles[size_t(style)];
    previous = first;
  }

  const json& paragraphs = content["paragraphs"];
  if (!paragraphs.is_array()) return Fail(error, "content.paragraphs: not a list");
  TextContent text;
  text.chars = chars;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const std::string where = "content.paragraphs[" + std::to_string(p) + "]";
    ParagraphFormat format;
    int32_t first = 0;
    if (!ReadFormat(paragraphs[p], format, first, error, where)) return false;
    const bool atStart = first == 0 || (first > 0 && first < length && chars[size_t(first - 1)] == '\r');
    if (!atStart || (length > 0 && first >= length)) return Fail(error, where + ".first: not the start of a paragraph");
    int16_t index = 0;
    if (!text::SameFormat(format, ParagraphFormat{})) {
      auto found = std::find_if(text.paragraphs.begin(), text.paragraphs.end(),
                                [&](const ParagraphFormat& f) { return text::SameFormat(f, format); });
      if (found == text.paragraphs.end()) found = text.paragraphs.insert(text.paragraphs.end(), format);
      index = int16_t(found - text.paragraphs.begin() + 1);
    }
    if (length == 0) empty.paragraph = index;
    if (length > 0) perChar[size_t(first)].paragraph = index;
  }
  // Characters of a paragraph follow its first; Rebuild spreads the format.
  if (content.contains("flags") && !ReadInt(content, "flags", text.data.flags, error, "content")) return false;
  text::Rebuild(text, std::move(perChar), empty);
  object.text = std::move(text);
  return true;
}

bool Load(Host& host, const json& content, DrawingObject& object, std::string& error) {
  std::vector<InkRef> made;
  const bool ok = LoadContent(host, content, object, made, error);
  // The text holds its own references; the ones made here go.
  for (InkRef ink : made) host.documents().UnrefInk(ink);
  return ok;
}

}  // namespace

void RegisterTextContentCodec() { RegisterObjectContentCodec(kObjectText, ObjectContentCodec{&Save, &Load}); }

}  // namespace lm::host

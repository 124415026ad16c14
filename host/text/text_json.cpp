// The document file's forms of text styles, paragraph formats and rulers.
#include "text_json.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"

namespace lm::host::textjson {
namespace {

std::string FourCCText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  return text;
}

double FromFixed(Fixed value) { return value / 65536.0; }

bool ReadFixed(const json& value, const char* key, Fixed& out, std::string& error, const std::string& where) {
  const auto found = value.is_object() ? value.find(key) : value.end();
  if (found == value.end()) return true;
  const json& v = *found;
  if (!v.is_number()) return Fail(error, where + "/" + key, "not a number");
  const double number = v.get<double>();
  if (!(std::abs(number) < 32768)) return Fail(error, where + "/" + key, "out of range");
  out = Fixed(std::lround(number * 65536.0));
  return true;
}

// The named 16.16 fields of a format, in the order the file writes them.
struct FixedMember {
  const char* key;
  Fixed ParagraphFormat::*field;
};
constexpr FixedMember kFormatFixed[] = {
    {"leading", &ParagraphFormat::leading},         {"leadingRatio", &ParagraphFormat::leadingRatio},
    {"firstLine", &ParagraphFormat::firstLine},     {"leftMargin", &ParagraphFormat::leftMargin},
    {"rightMargin", &ParagraphFormat::rightMargin}, {"spaceBefore", &ParagraphFormat::spaceBefore},
    {"spaceAfter", &ParagraphFormat::spaceAfter},   {"wrapMargin", &ParagraphFormat::wrapMargin},
    {"lastLine", &ParagraphFormat::lastLine},       {"minLineWidth", &ParagraphFormat::minLineWidth},
};

// The format's words the host does not name, kept as they are.
constexpr size_t kFormatReservedWords = 6;
void GetReserved(const ParagraphFormat& f, uint32_t (&words)[kFormatReservedWords]) {
  const uint32_t values[] = {uint16_t(f.reserved10), f.reserved20[0],  f.reserved20[1],
                             f.reserved108,          f.reserved120[0], f.reserved120[1]};
  std::copy(std::begin(values), std::end(values), words);
}
void SetReserved(ParagraphFormat& f, const uint32_t (&words)[kFormatReservedWords]) {
  f.reserved10 = int16_t(uint16_t(words[0]));
  f.reserved20[0] = words[1], f.reserved20[1] = words[2], f.reserved108 = words[3];
  f.reserved120[0] = words[4], f.reserved120[1] = words[5];
}

json Ints(const auto* values, size_t count) {
  json out = json::array();
  for (size_t i = 0; i < count; ++i) out.push_back(values[i]);
  return out;
}

template <typename Int, size_t N>
bool ReadInts(const json& value, const char* key, Int (&out)[N], std::string& error, const std::string& where) {
  if (!value.contains(key)) return true;
  const json& list = value[key];
  const std::string at = where + "/" + key;
  if (!list.is_array() || list.size() != N) return Fail(error, at, "needs " + std::to_string(N) + " values");
  json holder = json::object();
  for (size_t i = 0; i < N; ++i) {
    holder["v"] = list[i];
    if (!ReadInt(holder, "v", out[i], error, at + "/" + std::to_string(i))) {
      error.replace(error.find("/v"), 2, "");
      return false;
    }
  }
  return true;
}

}  // namespace

json StrokeJson(Host& host, uint32_t ref) {
  const Stroke* stroke = host.documents().FindStroke(StrokeRef(ref));
  if (stroke == nullptr || stroke->plain() == nullptr) return nullptr;
  const StrokeRecord& s = *stroke->plain();
  return json{{"width", FromFixed(s.width)},           {"cap", s.cap},         {"join", s.join},
              {"miterLimit", FromFixed(s.miterLimit)}, {"type", stroke->kind}, {"dash", stroke->dash}};
}

// A text frame's pen: a plain stroke, by its record and dash.
bool ReadStroke(Host& host, Document& document, const json& value, uint32_t& stroke, Made& made, std::string& error,
                const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not a stroke");
  if (!Members(value, {"width", "cap", "join", "miterLimit", "type", "dash"}, error, where)) return false;
  StrokeRecord record{};
  int32_t type = kStrokePlain, dash = 0;
  if (!ReadFixed(value, "width", record.width, error, where) || !ReadInt(value, "cap", record.cap, error, where) ||
      !ReadInt(value, "join", record.join, error, where) ||
      !ReadFixed(value, "miterLimit", record.miterLimit, error, where) || !ReadInt(value, "type", type, error, where) ||
      !ReadInt(value, "dash", dash, error, where)) {
    return false;
  }
  if (type != int32_t(kStrokePlain)) return Fail(error, where + "/type", "a text frame's pen is a plain stroke");
  if (dash < 0 || size_t(dash) > document.dashes.size()) return Fail(error, where + "/dash", "no such dash");
  record.height = record.width;
  std::vector<std::byte> data(sizeof record);
  std::memcpy(data.data(), &record, sizeof record);
  const StrokeRef ref = host.documents().AddStroke(document, kStrokePlain, std::move(data), dash, {});
  if (ref == kNoStroke) return Fail(error, where, "the stroke cannot be made");
  made.strokes.push_back(ref);
  stroke = uint32_t(ref);
  return true;
}

void Made::Release(Host& host) {
  for (InkRef ink : inks) host.documents().UnrefInk(ink);
  for (StrokeRef stroke : strokes) host.documents().UnrefStroke(stroke);
  inks.clear();
  strokes.clear();
}

bool Fail(std::string& error, const std::string& where, const std::string& problem) {
  error = where.empty() ? problem : where + ": " + problem;
  return false;
}

bool Members(const json& value, std::initializer_list<const char*> allowed, std::string& error,
             const std::string& where) {
  if (value.is_object()) {
    // The object's own keys, without the item views' per-member index text.
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
      const std::string& key = it.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
        return Fail(error, where + "/" + key, "unknown member");
      }
    }
    return true;
  }
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || key == name;
    if (!known) return Fail(error, where + "/" + key, "unknown member");
  }
  return true;
}

// --- inks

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

bool ReadInk(Host& host, Document& document, const json& value, uint32_t& ink, Made& made, std::string& error,
             const std::string& where) {
  if (!value.is_object() || !value.contains("model") || !value["model"].is_string() ||
      value["model"].get_ref<const std::string&>().size() != 4 || !value.contains("components") ||
      !value["components"].is_array() || value["components"].size() != 4) {
    return Fail(error, where, "an ink needs a four-letter \"model\" and four \"components\"");
  }
  if (!Members(value, {"model", "components", "tint", "flags"}, error, where)) return false;
  ColorRecord color{};
  const std::string& model = value["model"].get_ref<const std::string&>();
  color.model = uint32_t(uint8_t(model[0])) << 24 | uint32_t(uint8_t(model[1])) << 16 |
                uint32_t(uint8_t(model[2])) << 8 | uint8_t(model[3]);
  for (size_t i = 0; i < 4; ++i) {
    const json& c = value["components"][i];
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 65535) {
      return Fail(error, where + "/components/" + std::to_string(i), "not a 16-bit value");
    }
    color.components[i] = uint16_t(c.get<int64_t>());
  }
  color.tint = 65535;
  if (!ReadInt(value, "tint", color.tint, error, where) || !ReadInt(value, "flags", color.flags, error, where)) {
    return false;
  }
  const InkRef ref = host.documents().AddInk(document, 1, &color, sizeof(color), "");
  if (ref == kNoInk) return Fail(error, where, "the ink cannot be made");
  made.inks.push_back(ref);
  ink = uint32_t(ref);
  return true;
}

// --- styles

json StyleJson(Host& host, const TextStyle& s) {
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
  if (s.ownMask != 0) style["ownMask"] = s.ownMask;
  if (json ink = InkJson(host, s.frameInk); !ink.is_null()) style["frameInk"] = ink;
  if (json stroke = StrokeJson(host, s.frameStroke); !stroke.is_null()) style["frameStroke"] = stroke;
  if (!(s.scaleNum[0] == s.scaleDen[0] && s.scaleNum[1] == s.scaleDen[1])) {
    style["scale"] = {s.scaleNum[0], s.scaleNum[1], s.scaleDen[0], s.scaleDen[1]};
  }
  if (s.reserved2 != 0 || s.reserved4 != 0) style["reserved"] = {s.reserved2, s.reserved4};
  return style;
}

bool ReadStyle(Host& host, Document& document, const json& value, TextStyle& style, Made& made, std::string& error,
               const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not an object");
  if (!Members(value,
               {"font", "size", "style", "ink", "own", "shift", "kerning", "flags", "extension", "charStyle", "ownMask",
                "frameInk", "frameStroke", "scale", "reserved"},
               error, where)) {
    return false;
  }
  style = text::DefaultStyle();
  if (value.contains("font")) {
    const json& font = value["font"];
    if (font.is_string()) {
      const auto standIn = document.text.faceStandIns.find(font.get<std::string>());
      style.font =
          FontNumberOfName(standIn != document.text.faceStandIns.end() ? standIn->second : font.get<std::string>());
      if (style.font == 0) return Fail(error, where + "/font", "unknown font \"" + font.get<std::string>() + "\"");
    } else if (!ReadInt(value, "font", style.font, error, where)) {
      return false;
    }
  }
  Fixed size = IntToFixed(style.size);
  if (!ReadFixed(value, "size", size, error, where) || !ReadFixed(value, "shift", style.shift, error, where) ||
      !ReadFixed(value, "kerning", style.kerning, error, where) || !ReadInt(value, "style", style.face, error, where) ||
      !ReadInt(value, "own", style.ownStyle, error, where) || !ReadInt(value, "flags", style.flags, error, where) ||
      !ReadInt(value, "extension", style.extension, error, where) ||
      !ReadInt(value, "charStyle", style.charStyleId, error, where) ||
      !ReadInt(value, "ownMask", style.ownMask, error, where)) {
    return false;
  }
  if (size <= 0) return Fail(error, where + "/size", "out of range");
  style.size = int16_t(size >> 16);
  style.sizeFraction = uint16_t(size & 0xFFFF);
  int16_t scale[4] = {1, 1, 1, 1};
  uint16_t reserved[2] = {0, 0};
  if (!ReadInts(value, "scale", scale, error, where) || !ReadInts(value, "reserved", reserved, error, where)) {
    return false;
  }
  style.scaleNum[0] = scale[0], style.scaleNum[1] = scale[1], style.scaleDen[0] = scale[2],
  style.scaleDen[1] = scale[3];
  style.reserved2 = reserved[0], style.reserved4 = reserved[1];
  if (value.contains("ink") && !ReadInk(host, document, value["ink"], style.ink, made, error, where + "/ink")) {
    return false;
  }
  if (value.contains("frameInk") &&
      !ReadInk(host, document, value["frameInk"], style.frameInk, made, error, where + "/frameInk")) {
    return false;
  }
  if (value.contains("frameStroke") &&
      !ReadStroke(host, document, value["frameStroke"], style.frameStroke, made, error, where + "/frameStroke")) {
    return false;
  }
  return true;
}

// --- paragraph formats

json FormatJson(const ParagraphFormat& f) {
  json out{{"alignment", f.alignment}};
  for (const FixedMember& m : kFormatFixed) {
    if (f.*m.field != 0) out[m.key] = FromFixed(f.*m.field);
  }
  if (f.flags != 0) out["flags"] = f.flags;
  if (f.dropCap != 0) out["dropCap"] = f.dropCap;
  if (f.dropCapChars != 0 || f.dropCapLines != 0) out["dropCapSize"] = {f.dropCapChars, f.dropCapLines};
  auto fixedList = [](const Fixed(&values)[3]) {
    json list = json::array();
    for (Fixed v : values) list.push_back(FromFixed(v));
    return list;
  };
  if (f.wordSpacing[0] || f.wordSpacing[1] || f.wordSpacing[2]) out["wordSpacing"] = fixedList(f.wordSpacing);
  if (f.letterSpacing[0] || f.letterSpacing[1] || f.letterSpacing[2]) out["letterSpacing"] = fixedList(f.letterSpacing);
  if (f.hyphenation[0] || f.hyphenation[1] || f.hyphenation[2] || f.hyphenation[3]) {
    out["hyphenation"] = Ints(f.hyphenation, 4);
  }
  if (f.styleId != 0) out["styleId"] = f.styleId;
  if (f.ownMask != 0) out["ownMask"] = f.ownMask;
  if (f.widows != 0) out["widows"] = f.widows;
  if (f.orphans != 0) out["orphans"] = f.orphans;
  uint32_t words[kFormatReservedWords];
  GetReserved(f, words);
  for (uint32_t word : words) {
    if (word != 0) {
      out["reserved"] = Ints(words, kFormatReservedWords);
      break;
    }
  }
  return out;
}

bool ReadFormat(const json& value, ParagraphFormat& format, std::initializer_list<const char*> extra,
                std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not an object");
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (const char* name : {"alignment", "flags", "dropCap", "dropCapSize", "wordSpacing", "letterSpacing",
                             "hyphenation", "styleId", "ownMask", "widows", "orphans", "reserved"}) {
      known = known || key == name;
    }
    for (const FixedMember& m : kFormatFixed) known = known || key == m.key;
    for (const char* name : extra) known = known || key == name;
    if (!known) return Fail(error, where + "/" + key, "unknown member");
  }
  format = ParagraphFormat{};
  if (!ReadInt(value, "alignment", format.alignment, error, where)) return false;
  if (format.alignment != -1 && format.alignment != 0 && format.alignment != 1 && format.alignment != 4) {
    return Fail(error, where + "/alignment", "not -1, 0, 1 or 4");
  }
  for (const FixedMember& m : kFormatFixed) {
    if (!ReadFixed(value, m.key, format.*m.field, error, where)) return false;
  }
  int16_t dropCapSize[2] = {0, 0};
  uint32_t words[kFormatReservedWords] = {};
  if (!ReadInt(value, "flags", format.flags, error, where) ||
      !ReadInt(value, "dropCap", format.dropCap, error, where) ||
      !ReadInts(value, "dropCapSize", dropCapSize, error, where) ||
      !ReadInts(value, "hyphenation", format.hyphenation, error, where) ||
      !ReadInt(value, "styleId", format.styleId, error, where) ||
      !ReadInt(value, "ownMask", format.ownMask, error, where) ||
      !ReadInt(value, "widows", format.widows, error, where) ||
      !ReadInt(value, "orphans", format.orphans, error, where) || !ReadInts(value, "reserved", words, error, where)) {
    return false;
  }
  format.dropCapChars = dropCapSize[0];
  format.dropCapLines = dropCapSize[1];
  SetReserved(format, words);
  for (const auto& [key, field] :
       {std::pair{"wordSpacing", &format.wordSpacing}, {"letterSpacing", &format.letterSpacing}}) {
    if (!value.contains(key)) continue;
    const json& list = value[key];
    if (!list.is_array() || list.size() != 3) return Fail(error, where + "/" + key, "needs 3 values");
    for (size_t i = 0; i < 3; ++i) {
      json holder{{"v", list[i]}};
      if (!ReadFixed(holder, "v", (*field)[i], error, where + "/" + key + "/" + std::to_string(i))) {
        error.replace(error.find("/v"), 2, "");
        return false;
      }
    }
  }
  return true;
}

// --- rulers

json RulerJson(const RulerBytes& bytes) {
  RulerRecord ruler;
  std::memcpy(&ruler, bytes.data(), sizeof ruler);
  json tabs = json::array();
  for (int16_t i = 0; i < ruler.tabCount; ++i) {
    TabStop tab;
    std::memcpy(&tab, bytes.data() + sizeof ruler + size_t(i) * sizeof tab, sizeof tab);
    json entry{{"position", FromFixed(tab.position)}, {"kind", tab.kind}};
    if (tab.leader != 0) entry["leader"] = tab.leader;
    if (tab.mark != 0) entry["mark"] = tab.mark;
    tabs.push_back(std::move(entry));
  }
  json out{{"interval", FromFixed(ruler.tabInterval)}, {"tabs", std::move(tabs)}};
  bool reserved = false;
  for (uint8_t b : ruler.reserved) reserved = reserved || b != 0;
  if (reserved) out["reserved"] = Ints(ruler.reserved, sizeof ruler.reserved);
  return out;
}

bool ReadRuler(const json& value, RulerBytes& bytes, std::string& error, const std::string& where) {
  if (!value.is_object()) return Fail(error, where, "not a ruler");
  if (!Members(value, {"interval", "tabs", "reserved"}, error, where)) return false;
  RulerRecord ruler{};
  ruler.tabInterval = kDefaultTabInterval;
  if (!ReadFixed(value, "interval", ruler.tabInterval, error, where) ||
      !ReadInts(value, "reserved", ruler.reserved, error, where)) {
    return false;
  }
  const json* tabs = value.contains("tabs") ? &value["tabs"] : nullptr;
  if (tabs != nullptr && !tabs->is_array()) return Fail(error, where + "/tabs", "not a list");
  const size_t count = tabs != nullptr ? tabs->size() : 0;
  if (count > size_t(text::kMaxTabStops)) return Fail(error, where + "/tabs", "more tab stops than a ruler holds");
  ruler.tabCount = int16_t(count);
  bytes.assign(RulerSize(ruler.tabCount), std::byte{0});
  std::memcpy(bytes.data(), &ruler, sizeof ruler);
  for (size_t i = 0; i < count; ++i) {
    const json& entry = (*tabs)[i];
    const std::string at = where + "/tabs/" + std::to_string(i);
    if (!entry.is_object()) return Fail(error, at, "not a tab stop");
    if (!Members(entry, {"position", "kind", "leader", "mark"}, error, at)) return false;
    TabStop tab{};
    if (!entry.contains("position")) return Fail(error, at + "/position", "missing");
    if (!ReadFixed(entry, "position", tab.position, error, at) || !ReadInt(entry, "kind", tab.kind, error, at) ||
        !ReadInt(entry, "leader", tab.leader, error, at) || !ReadInt(entry, "mark", tab.mark, error, at)) {
      return false;
    }
    if (tab.kind < kTabLeft || tab.kind > kTabComma) return Fail(error, at + "/kind", "not a tab kind (0 to 4)");
    std::memcpy(bytes.data() + sizeof ruler + i * sizeof tab, &tab, sizeof tab);
  }
  return true;
}

}  // namespace lm::host::textjson

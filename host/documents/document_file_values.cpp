// The document file's value readers (document_file_values.h).
#include "document_file_values.h"

#include "host/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lm::host::docfile {

std::string TypeName(const json& value) { return value.type_name(); }

// Every member of `object` must be one of `known`: a misspelt member would
// otherwise be dropped without a word.
const json& Object(const json& value, const JsonPath& path, std::initializer_list<std::string_view> known) {
  if (!value.is_object()) Fail(path, "expected an object, found " + TypeName(value));
  for (const auto& [key, member] : value.items()) {
    bool found = false;
    // The names' lengths are known as the program is compiled; the first
    // letters tell most names apart.
    for (const std::string_view name : known) {
      if (key.size() == name.size() && key[0] == name[0] && key == name) {
        found = true;
        break;
      }
    }
    if (!found) Fail(path + "/" + key, "unknown member");
  }
  return value;
}

const json& Required(const json& object, const JsonPath& path, std::string_view key) {
  const json* member = Optional(object, key);
  if (member == nullptr) Fail(path + "/" + key, "missing");
  return *member;
}

int64_t Integer(const json& value, const JsonPath& path, int64_t minimum, int64_t maximum) {
  if (!value.is_number_integer()) Fail(path, "expected an integer, found " + TypeName(value));
  const int64_t number =
      value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : value.get<int64_t>();
  if (number < minimum || number > maximum) {
    Fail(path, std::to_string(number) + " is outside " + std::to_string(minimum) + ".." + std::to_string(maximum));
  }
  return number;
}
int32_t Int32(const json& value, const JsonPath& path) { return int32_t(Integer(value, path, INT32_MIN, INT32_MAX)); }
uint32_t Word(const json& value, const JsonPath& path) { return uint32_t(Integer(value, path, 0, UINT32_MAX)); }

FixedFault ToFixed(double number, Fixed& out) {
  const double scaled = number * 65536.0;
  if (!std::isfinite(scaled) || scaled < double(INT32_MIN) || scaled > double(INT32_MAX))
    return FixedFault::kOutOfRange;
  if (scaled != std::floor(scaled)) return FixedFault::kNotAMultiple;
  out = Fixed(scaled);
  return FixedFault::kNone;
}

Fixed FixedValue(const json& value, const JsonPath& path) {
  if (!value.is_number()) Fail(path, "expected a number, found " + TypeName(value));
  Fixed fixed = 0;
  switch (ToFixed(value.get<double>(), fixed)) {
    case FixedFault::kOutOfRange: Fail(path, "number out of range");
    case FixedFault::kNotAMultiple: Fail(path, "not a multiple of 1/65536");
    case FixedFault::kNone: break;
  }
  return fixed;
}

double Real(const json& value, const JsonPath& path) {
  if (!value.is_number()) Fail(path, "expected a number, found " + TypeName(value));
  if (!std::isfinite(value.get<double>())) Fail(path, "number out of range");
  return value.get<double>();
}

const json& Array(const json& value, const JsonPath& path, size_t size) {
  if (!value.is_array()) Fail(path, "expected an array, found " + TypeName(value));
  if (size != SIZE_MAX && value.size() != size) {
    Fail(path, "expected " + std::to_string(size) + " items, found " + std::to_string(value.size()));
  }
  return value;
}

std::string TextValue(const json& value, const JsonPath& path, size_t maxBytes) {
  if (!value.is_string()) Fail(path, "expected a string, found " + TypeName(value));
  std::string text = value.get<std::string>();
  if (text.size() > maxBytes) Fail(path, "longer than " + std::to_string(maxBytes) + " bytes");
  if (text.find('\0') != std::string::npos) Fail(path, "holds a zero byte");
  return text;
}

std::string NameValue(const json& value, const JsonPath& path, size_t maxBytes) {
  const std::string text = TextValue(value, path);
  std::string chars;
  if (!HostCharsFromUtf8(text, chars)) {
    chars.clear();
    for (size_t i = 0; i < text.size();) {
      size_t end = i + 1;  // one character: its lead byte and what continues it
      while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) ++end;
      if (!HostCharsFromUtf8(std::string_view(text).substr(i, end - i), chars)) chars += '?';
      i = end;
    }
    std::fprintf(stderr, "lumaro: %s: '%s' has characters that names cannot hold; they become '?'\n",
                 path.Text().c_str(), text.c_str());
  }
  if (chars.size() > maxBytes) Fail(path, "longer than " + std::to_string(maxBytes) + " bytes");
  return chars;
}

std::string NameJson(std::string_view name) { return HostCharsToUtf8(name); }

bool Bool(const json& value, const JsonPath& path) {
  if (!value.is_boolean()) Fail(path, "expected true or false, found " + TypeName(value));
  return value.get<bool>();
}

std::vector<std::byte> Bytes(const json& value, const JsonPath& path) {
  const std::string text = TextValue(value, path);
  std::optional<std::vector<std::byte>> bytes = DecodeBase64(text);
  if (!bytes) Fail(path, "not valid base64 (truncated or damaged)");
  return std::move(*bytes);
}

uint32_t Code(const json& value, const JsonPath& path) {
  if (value.is_string()) {
    std::optional<uint32_t> code = CodeFromText(value.get<std::string>());
    if (!code) Fail(path, "a code is four characters");
    return *code;
  }
  return Word(value, path);
}

int32_t Named(const json& value, const JsonPath& path, const std::vector<NamedValue>& names) {
  if (value.is_string()) {
    std::optional<int32_t> found = ValueOf(names, value.get<std::string>());
    if (!found) Fail(path, "unknown value '" + value.get<std::string>() + "'");
    return *found;
  }
  return Int32(value, path);
}

FixedRect Rect(const json& value, const JsonPath& path) {
  Array(value, path, 4);
  return FixedRect{FixedValue(value[0], path + "/0"), FixedValue(value[1], path + "/1"),
                   FixedValue(value[2], path + "/2"), FixedValue(value[3], path + "/3")};
}

FixedPoint Point(const json& value, const JsonPath& path) {
  Array(value, path, 2);
  return FixedPoint{FixedValue(value[1], path + "/1"), FixedValue(value[0], path + "/0")};
}

Matrix MatrixValue(const json& value, const JsonPath& path) {
  Array(value, path, 9);
  Matrix m{};
  for (size_t i = 0; i < 9; ++i) {
    const JsonPath at = path + "/" + std::to_string(i);
    if (!value[i].is_number()) Fail(at, "expected a number, found " + TypeName(value[i]));
    m.m[i] = value[i].get<double>();
  }
  return m;
}

ColorRecord Color(const json& value, const JsonPath& path) {
  Object(value, path, {"model", "components", "tint", "flags", "library"});
  ColorRecord color{};
  color.model = Code(Required(value, path, "model"), path + "/model");
  const json& components = Array(Required(value, path, "components"), path + "/components", 4);
  for (size_t i = 0; i < 4; ++i) {
    color.components[i] = uint16_t(Integer(components[i], path + "/components/" + std::to_string(i), 0, 65535));
  }
  color.tint = uint16_t(Integer(Required(value, path, "tint"), path + "/tint", 0, 65535));
  if (const json* flags = Optional(value, "flags")) color.flags = Word(*flags, path + "/flags");
  if (const json* library = Optional(value, "library")) {
    const std::vector<std::byte> bytes = Bytes(*library, path + "/library");
    if (bytes.size() != sizeof color.libraryData) Fail(path + "/library", "expected 6 bytes");
    std::memcpy(color.libraryData, bytes.data(), bytes.size());
  }
  return color;
}

// --- writers

json FixedJson(Fixed value) { return double(value) / 65536.0; }
json RectJson(const FixedRect& r) {
  return json::array({FixedJson(r.top), FixedJson(r.left), FixedJson(r.bottom), FixedJson(r.right)});
}
json PointJson(const FixedPoint& p) { return json::array({FixedJson(p.h), FixedJson(p.v)}); }
json MatrixJson(const Matrix& m) {
  json out = json::array();
  for (double value : m.m) out.push_back(value);
  return out;
}
json CodeJson(uint32_t code) {
  const std::string text = CodeText(code);
  return text.empty() ? json(code) : json(text);
}
bool AllZero(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

json ColorJson(const ColorRecord& color) {
  json out{
      {"model", CodeJson(color.model)},
      {"components", json::array({color.components[0], color.components[1], color.components[2], color.components[3]})},
      {"tint", color.tint}};
  if (color.flags != 0) out["flags"] = color.flags;
  if (!AllZero(color.libraryData, sizeof color.libraryData)) {
    out["library"] = EncodeBase64(color.libraryData, sizeof color.libraryData);
  }
  return out;
}

json NamedOrNumber(const std::vector<NamedValue>& names, int32_t value) {
  const char* name = NameOf(names, value);
  return name ? json(name) : json(value);
}

}  // namespace lm::host::docfile

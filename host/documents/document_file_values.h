// Readers and writers of the document file's JSON values. Each reader
// checks the value's type and range and throws DocumentFileError naming its
// JSON path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_file_path.h"
#include "host/document_file.h"
#include "host/document_file_format.h"
#include "sdk/matrix.h"
#include "sdk/records.h"

namespace lm::host::docfile {

using nlohmann::json;

std::string TypeName(const json& value);
// Every member of `value` must be one of `known`.
const json& Object(const json& value, const JsonPath& path, std::initializer_list<std::string_view> known);
// The member `key` of `object`, null when it has none (or is no object).
// Inline, so that a literal key is measured as the program is compiled; an
// object of a few members (as most of a file's are) is searched in order,
// comparing first letters and lengths first, which costs less than the
// tree's comparisons; the members are sorted, so the search ends at the
// first name whose first letter comes after the key's (most members a
// reader asks for are not there).
inline const json* Optional(const json& object, std::string_view key) {
  const json::object_t* members = object.get_ptr<const json::object_t*>();
  if (members == nullptr) return nullptr;
  if (members->size() <= 8) {
    const auto first = [](std::string_view text) {
      return text.empty() ? 0 : int(static_cast<unsigned char>(text[0]));
    };
    const int letter = first(key);
    for (const auto& [name, member] : *members) {
      const int nameLetter = first(name);
      if (nameLetter > letter) return nullptr;
      if (nameLetter == letter && name.size() == key.size() &&
          std::char_traits<char>::compare(name.data(), key.data(), key.size()) == 0)
        return &member;
    }
    return nullptr;
  }
  const auto it = members->find(key);
  return it == members->end() ? nullptr : &it->second;
}
const json& Required(const json& object, const JsonPath& path, std::string_view key);
int64_t Integer(const json& value, const JsonPath& path, int64_t minimum, int64_t maximum);
int32_t Int32(const json& value, const JsonPath& path);
uint32_t Word(const json& value, const JsonPath& path);
// A number as 16.16 fixed point: what keeps it from being one, if anything.
enum class FixedFault : uint8_t { kNone, kOutOfRange, kNotAMultiple };
FixedFault ToFixed(double number, Fixed& out);
// A number that is a whole multiple of 1/65536.
Fixed FixedValue(const json& value, const JsonPath& path);
// A finite number.
double Real(const json& value, const JsonPath& path);
const json& Array(const json& value, const JsonPath& path, size_t size = SIZE_MAX);
std::string TextValue(const json& value, const JsonPath& path, size_t maxBytes = SIZE_MAX);
// A name (of a page, layer, ink, object, unit, section or macro): the file's
// Unicode text in the host's characters, at most `maxBytes` of them. A
// character they cannot hold becomes '?', with one line saying so, so that
// a file keeps opening.
std::string NameValue(const json& value, const JsonPath& path, size_t maxBytes);
// A name of the host's characters as the file's Unicode text.
std::string NameJson(std::string_view name);
bool Bool(const json& value, const JsonPath& path);
std::vector<std::byte> Bytes(const json& value, const JsonPath& path);
uint32_t Code(const json& value, const JsonPath& path);
int32_t Named(const json& value, const JsonPath& path, const std::vector<NamedValue>& names);
FixedRect Rect(const json& value, const JsonPath& path);
FixedPoint Point(const json& value, const JsonPath& path);
Matrix MatrixValue(const json& value, const JsonPath& path);
ColorRecord Color(const json& value, const JsonPath& path);

// The writers of the same forms: 16.16 values exactly, codes as their text
// when printable.
json FixedJson(Fixed value);
json RectJson(const FixedRect& r);
json PointJson(const FixedPoint& p);
json MatrixJson(const Matrix& m);
json CodeJson(uint32_t code);
bool AllZero(const void* data, size_t size);
json ColorJson(const ColorRecord& color);
json NamedOrNumber(const std::vector<NamedValue>& names, int32_t value);

}  // namespace lm::host::docfile

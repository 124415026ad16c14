// The document file's forms of the text records, shared by the content of
// text objects and the document's text section: styles (fonts by name,
// inks by colour, strokes inline), paragraph formats, rulers.
//
// Readers report the first problem as a JSON pointer below the value they
// were given and what is wrong ("/styles/0/size: out of range").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/text_content.h"

namespace lm::host {

class Host;
struct Document;

namespace textjson {

using nlohmann::json;

// What a reader made that the caller gives up once the records hold their
// own references (a made ink or stroke counts one for the reader).
struct Made {
  std::vector<InkRef> inks;
  std::vector<StrokeRef> strokes;
  void Release(Host& host);
};

bool Fail(std::string& error, const std::string& where, const std::string& problem);
// Refuses members other than `allowed`.
bool Members(const json& value, std::initializer_list<const char*> allowed, std::string& error,
             const std::string& where);

json StyleJson(Host& host, const TextStyle& style);
// Reads a style into `style` (its paragraph index and use count 0).
bool ReadStyle(Host& host, Document& document, const json& value, TextStyle& style, Made& made, std::string& error,
               const std::string& where);

// A format's fields; the ruler index is the caller's (`extra` members allowed).
json FormatJson(const ParagraphFormat& format);
bool ReadFormat(const json& value, ParagraphFormat& format, std::initializer_list<const char*> extra,
                std::string& error, const std::string& where);

json RulerJson(const RulerBytes& ruler);
bool ReadRuler(const json& value, RulerBytes& ruler, std::string& error, const std::string& where);

// A text frame's pen: a plain stroke, by its record and dash (null: none).
json StrokeJson(Host& host, uint32_t stroke);
bool ReadStroke(Host& host, Document& document, const json& value, uint32_t& stroke, Made& made, std::string& error,
                const std::string& where);

json InkJson(Host& host, uint32_t ink);
bool ReadInk(Host& host, Document& document, const json& value, uint32_t& ink, Made& made, std::string& error,
             const std::string& where);

// A text's shape block (null for none) and its lines' kept extra spacing.
json ShapeJson(std::span<const std::byte> block);
bool ReadShape(const json& value, std::vector<std::byte>& block, std::string& error, const std::string& where);
json LineSpacingJson(const std::vector<Fixed>& spacing);
// The outline and insets of a text's frame (null when it is a plain rectangle).
json FrameShapeJson(const TextFrameInfo& info);
bool ReadFrameShape(const json& value, TextFrameInfo& info, std::string& error, const std::string& where);
// At most one entry per character of a text of `length` (one when empty).
bool ReadLineSpacing(const json& value, size_t length, std::vector<Fixed>& spacing, std::string& error,
                     const std::string& where);

// An optional integer member that must fit `Int`.
template <typename Int>
bool ReadInt(const json& value, const char* key, Int& out, std::string& error, const std::string& where) {
  // One look-up, and the member's path made only for a problem.
  const auto found = value.is_object() ? value.find(key) : value.end();
  if (found == value.end()) return true;
  const json& v = *found;
  if (!v.is_number_integer()) return Fail(error, where + "/" + key, "not an integer");
  if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<Int>::max())
                             : v.get<int64_t>() < int64_t(std::numeric_limits<Int>::min()) ||
                                   v.get<int64_t>() > int64_t(std::numeric_limits<Int>::max())) {
    return Fail(error, where + "/" + key, "out of range");
  }
  out = v.is_number_unsigned() ? Int(v.get<uint64_t>()) : Int(v.get<int64_t>());
  return true;
}

}  // namespace textjson
}  // namespace lm::host

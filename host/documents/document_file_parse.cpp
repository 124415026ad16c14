#include "document_file_parse.h"

#include <simdjson.h>

namespace lm::host::docfile {
namespace {

using nlohmann::json;
using simdjson::dom::element;
using simdjson::dom::element_type;

static_assert(kParsePadding >= simdjson::SIMDJSON_PADDING);

// The same value as nlohmann's parser makes: integers without a sign are
// unsigned, and a repeated member keeps its last value.
json ToJson(element value) {
  switch (value.type()) {
    case element_type::ARRAY: {
      json out = json::array();
      auto& items = out.get_ref<json::array_t&>();
      const simdjson::dom::array array = value.get_array().value_unsafe();
      items.reserve(array.size());
      for (element item : array) items.push_back(ToJson(item));
      return out;
    }
    case element_type::OBJECT: {
      json out = json::object();
      auto& members = out.get_ref<json::object_t&>();
      const simdjson::dom::object object = value.get_object().value_unsafe();
      // A written file's members come sorted, so each goes in at the end.
      for (const auto [key, member] : object) members.insert_or_assign(members.end(), std::string(key), ToJson(member));
      return out;
    }
    case element_type::INT64: {
      const int64_t number = value.get_int64().value_unsafe();
      return number >= 0 ? json(uint64_t(number)) : json(number);
    }
    case element_type::UINT64: return json(value.get_uint64().value_unsafe());
    case element_type::DOUBLE: return json(value.get_double().value_unsafe());
    case element_type::STRING: return json(std::string(value.get_string().value_unsafe()));
    case element_type::BOOL: return json(value.get_bool().value_unsafe());
    case element_type::NULL_VALUE: break;
  }
  return json(nullptr);
}

}  // namespace

json ParseDocumentJson(const std::string& text) {
  simdjson::dom::parser parser;
  const bool padded = text.capacity() - text.size() >= kParsePadding;
  const simdjson::simdjson_result<element> parsed = parser.parse(text.data(), text.size(), !padded);
  if (parsed.error() != simdjson::SUCCESS) return json::parse(text);
  return ToJson(parsed.value_unsafe());
}

}  // namespace lm::host::docfile

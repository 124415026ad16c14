// The document's summary properties in its file: the "properties" section,
// one member a property by its name; a property of another set or number
// goes in "others" as [SET, NUMBER, TEXT], the set as its 32 hex digits.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "document_file_values.h"
#include "host/document_file_codecs.h"
#include "host/documents.h"
#include "sdk/services/document_properties_suite.h"

namespace lm::host {
namespace {

using nlohmann::json;

struct NamedProperty {
  const char* name;
  const PropertySetId* set;
  uint32_t id;
};
constexpr NamedProperty kNamed[] = {
    {"title", &kSummaryInformation, kPropertyTitle},       {"subject", &kSummaryInformation, kPropertySubject},
    {"author", &kSummaryInformation, kPropertyAuthor},     {"keywords", &kSummaryInformation, kPropertyKeywords},
    {"comments", &kSummaryInformation, kPropertyComments}, {"lastAuthor", &kSummaryInformation, kPropertyLastAuthor},
    {"revision", &kSummaryInformation, kPropertyRevision}, {"company", &kDocSummaryInformation, kPropertyCompany},
};

std::string SetKey(const PropertySetId& set) { return std::string(reinterpret_cast<const char*>(set.bytes), 16); }

std::string HexOf(const std::string& key) {
  std::string hex;
  char digits[3];
  for (unsigned char c : key) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return hex;
}

bool SaveProperties(Host&, const Document& document, json& section, std::string&) {
  for (const auto& [key, text] : document.properties) {
    const NamedProperty* named = nullptr;
    for (const NamedProperty& p : kNamed) {
      if (SetKey(*p.set) == key.first && p.id == key.second) named = &p;
    }
    if (named != nullptr)
      section[named->name] = text;
    else
      section["others"].push_back(json::array({HexOf(key.first), key.second, text}));
  }
  return true;
}

bool LoadProperties(Host&, const json& value, Document& document, std::string& error) {
  const std::string path = "/properties";
  docfile::Object(
      value, path,
      {"title", "subject", "author", "keywords", "comments", "lastAuthor", "revision", "company", "others"});
  for (const NamedProperty& p : kNamed) {
    if (const json* text = docfile::Optional(value, p.name))
      document.properties[{SetKey(*p.set), p.id}] = docfile::TextValue(*text, path + "/" + p.name);
  }
  const json* others = docfile::Optional(value, "others");
  if (others == nullptr) return true;
  docfile::Array(*others, path + "/others");
  for (size_t i = 0; i < others->size(); ++i) {
    const std::string at = path + "/others/" + std::to_string(i);
    const json& item = docfile::Array((*others)[i], at, 3);
    const std::string hex = docfile::TextValue(item[0], at + "/0");
    if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      error = "/others/" + std::to_string(i) + "/0: a property set is 32 hex digits";
      return false;
    }
    std::string set;
    for (size_t j = 0; j < 32; j += 2) set += char(std::stoi(hex.substr(j, 2), nullptr, 16));
    const uint32_t id = uint32_t(docfile::Integer(item[1], at + "/1", 0, UINT32_MAX));
    document.properties[{set, id}] = docfile::TextValue(item[2], at + "/2");
  }
  return true;
}

}  // namespace

void RegisterDocumentPropertiesSection() {
  RegisterDocumentSection("properties", DocumentSectionCodec{&SaveProperties, &LoadProperties});
}

}  // namespace lm::host

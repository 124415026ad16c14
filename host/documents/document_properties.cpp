// The current document's summary properties, published as a suite.
#include <optional>
#include <string>
#include <utility>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/services/document_properties_suite.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

std::pair<std::string, uint32_t> Key(const PropertySetId& set, uint32_t id) {
  return {std::string(reinterpret_cast<const char*>(set.bytes), sizeof set.bytes), id};
}

int32_t GetDocumentProperty(const PropertySetId* set, uint32_t id, PropertyValue* value) {
  Document* document = CurrentHost().documents().current();
  if (document == nullptr || set == nullptr || value == nullptr) return -1;
  const auto found = document->properties.find(Key(*set, id));
  if (found == document->properties.end()) return -1;
  value->type = kPropertyTypeText;
  value->text = found->second.c_str();
  return 0;
}

std::optional<std::pair<std::string, uint32_t>> gRefused;

int32_t SetDocumentProperty(const PropertySetId* set, uint32_t id, const char* text) {
  Document* document = CurrentHost().documents().current();
  if (document == nullptr || set == nullptr) return -1;
  if (gRefused == Key(*set, id)) return -1;
  if (text == nullptr)
    document->properties.erase(Key(*set, id));
  else
    document->properties[Key(*set, id)] = text;
  return 0;
}

DocumentPropertiesSuite gProperties{&GetDocumentProperty, &SetDocumentProperty};

}  // namespace

void RefuseDocumentProperty(const PropertySetId* set, uint32_t id) {
  gRefused = set != nullptr ? std::optional(Key(*set, id)) : std::nullopt;
}

void PublishDocumentPropertiesSuite(Host& host) {
  RegisterDocumentPropertiesSection();
  host.broker().PublishHostSuite(kDocumentPropertiesSuiteName, kDocumentPropertiesSuiteVersion, &gProperties,
                                 sizeof gProperties / sizeof(SuiteProc));
}

}  // namespace lm::host

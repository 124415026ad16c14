// Document properties through the host's properties suite (suites.h), which
// keeps them as the standard summary property sets do: a set and a number.
#include "exportkit/document_properties.h"

#include <cstdio>
#include <iterator>

#include "exportkit/suites.h"
#include "sdk/services/document_properties_suite.h"

namespace lm::exportkit {

const char* GetDocumentProperty(int32_t index) {
  struct Property {
    const PropertySetId* set;
    uint32_t id;
  };
  static constexpr Property kProperties[] = {
      {&kSummaryInformation, kPropertyTitle},      {&kSummaryInformation, kPropertySubject},
      {&kSummaryInformation, kPropertyAuthor},     {&kDocSummaryInformation, kPropertyCompany},
      {&kSummaryInformation, kPropertyKeywords},   {&kSummaryInformation, kPropertyComments},
      {&kSummaryInformation, kPropertyLastAuthor}, {&kSummaryInformation, kPropertyRevision},
  };
  if (index < 1 || index > int32_t(std::size(kProperties))) return nullptr;
  auto* suite = static_cast<DocumentPropertiesSuite*>(GetSuite(kSuiteDocumentProperties));
  if (suite == nullptr) return nullptr;
  PropertyValue value{};
  const Property& property = kProperties[index - 1];
  if (suite->GetDocumentProperty(property.set, property.id, &value) != 0 || value.type != kPropertyTypeText ||
      value.text == nullptr)
    return nullptr;
  static char buffer[1024];
  std::snprintf(buffer, sizeof buffer, "%s", value.text);
  return buffer;
}

}  // namespace lm::exportkit

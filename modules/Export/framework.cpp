#include "framework.h"

#include <cstdio>

#include "checks.h"
#include "exportkit/suites.h"
#include "sdk/services/document_properties_suite.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"

namespace lm::exporter {

void ReportCheck(const char* text, const char* file, int line) { Host().ReportAssertFailure(text, file, line); }

void ProgressSet(int32_t percent) {
  if (percent < 0 || percent > 100) {
    EXPORT_REPORT("Invalid progress value!");
    percent = percent < 0 ? 0 : 100;
  }
  Services().status->SetProgress(double(percent), 100.0);
}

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
  if (index < 1 || index > int32_t(std::size(kProperties))) {
    EXPORT_REPORT("Unknown Property ID");
    return nullptr;
  }
  auto* suite = static_cast<DocumentPropertiesSuite*>(exportkit::GetSuite(exportkit::kSuiteDocumentProperties));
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

}  // namespace lm::exporter

// The HostServices tables that modules also reach as suites. One table backs
// both ways in, so a module that acquires a service suite and one that reads
// HostServices call the same implementation.
//
// To make another service reachable by its suite name, add one line with
// Service<&HostServices::member>(name, version) once its table type is
// complete (the slot count comes from the type).
#include <type_traits>
#include <utility>

#include "host/broker.h"
#include "sdk/services/accelerator_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"

namespace lm::host {
namespace {

template <auto Member>
ServiceSuite Service(const char* name, int32_t version) {
  using Table = std::remove_pointer_t<std::remove_cvref_t<decltype(std::declval<HostServices&>().*Member)>>;
  static_assert(std::is_class_v<Table>, "a service table is a struct of function pointers");
  return {name, version, [](HostServices& services) -> void* { return services.*Member; },
          sizeof(Table) / sizeof(SuiteProc)};
}

}  // namespace

const std::vector<ServiceSuite>& ServiceSuites() {
  static const std::vector<ServiceSuite> suites = {
      Service<&HostServices::undo>("QZ Undo Suite", 1),
      Service<&HostServices::fileSystem>(kFileSystemSuiteName, kFileSystemSuiteVersion),
      Service<&HostServices::status>("QZX LM Status Suite", 1),
      Service<&HostServices::document>("QZX LM Document Suite", 1),
      Service<&HostServices::page>("QZX LM Page Suite", 1),
      Service<&HostServices::object>("QZX LM Object Suite", 1),
      Service<&HostServices::group>("QZX LM Group Suite", 1),
      Service<&HostServices::selection>("QZX LM Selection Suite", 1),
      Service<&HostServices::imageDoc>("ImageDoc Suite", 1),
      Service<&HostServices::channel>("QZX Channel Suite", 1),
      Service<&HostServices::imageMode>("Image Mode Suite", 2),
      Service<&HostServices::guide>("QZX LM Guide Suite", 1),
      Service<&HostServices::objectAttribute>("QZX LM ObjectAttribute Suite", 1),
  };
  return suites;
}

}  // namespace lm::host

// The stand-in's registered user: the name and initials come from the
// environment (LUMARO_USER_NAME, LUMARO_USER_INITIALS), empty when unset, as
// on a machine where nobody registered.
#include <cstdlib>
#include <cstring>

#include "host/broker.h"
#include "host/host.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/reg_user.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

void CopySetting(const char* variable, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const char* value = std::getenv(variable);
  if (value == nullptr) value = "";
  const size_t length = strnlen(value, size_t(size) - 1);
  std::memcpy(buffer, value, length);
  buffer[length] = '\0';
}

void GetUserName(char* buffer, int32_t size) { CopySetting("LUMARO_USER_NAME", buffer, size); }
void GetUserSerial(char* buffer, int32_t size) { CopySetting("LUMARO_USER_SERIAL", buffer, size); }
void GetUserInitials(char* buffer, int32_t size) { CopySetting("LUMARO_USER_INITIALS", buffer, size); }

RegUserSuite gRegUserSuite{&GetUserName, &GetUserSerial, &GetUserInitials};

}  // namespace

void PublishRegUserSuite(Host& host) {
  host.broker().PublishHostSuite(kRegUserSuiteName, kRegUserSuiteVersion, &gRegUserSuite,
                                 sizeof(RegUserSuite) / sizeof(SuiteProc));
}

}  // namespace lm::host

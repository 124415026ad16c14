// The Network Settings dialog: the proxies handed to the local server and
// the web service's server name, taken only once that server answered.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/sdk.h"

namespace lm::macros {

struct NetworkSettings {
  int32_t proxyFieldsLocked;
  int32_t useProxy;
  char webProxyAddress[32];
  int32_t webProxyPort;
  char socksProxyAddress[32];
  int32_t socksProxyPort;
  char serverName[64];
};

// Runs the dialog on a copy of the settings; true when OK took new values.
bool RunNetworkSettingsDialog();
int32_t NetworkSettingsProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);
// True when the server answers a GET of the service with status 200. The
// request runs on a worker of its own, waited for at most three rounds of
// 45 seconds; a worker given up on keeps its own result.
bool TestServerConnection(const std::string& serverName);

}  // namespace lm::macros

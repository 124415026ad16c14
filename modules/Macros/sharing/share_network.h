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
// How a test of the web service's server went.
enum class ServerTest { kAnswered, kNotFound, kNoAnswer, kCancelled };
// A GET of the service: kAnswered for status 200; kNoAnswer when the
// connection or the answer did not come within the request's bounds (10 and
// 30 seconds), kCancelled when the progress was stopped, kNotFound otherwise
// (no such server, a refused connection, another status).
ServerTest TestServer(const std::string& serverName);
// True when TestServer answers kAnswered.
bool TestServerConnection(const std::string& serverName);

}  // namespace lm::macros

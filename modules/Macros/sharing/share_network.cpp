#include "sharing/share_network.h"

#include <cstdlib>
#include <cstring>

#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/dialogs.h"
#include "platform/web_requests.h"
#include "sharing/share_confine.h"
#include "sharing/share_entries.h"
#include "sharing/share_ids.h"
#include "sharing/share_request.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr int32_t kProxyEntries[] = {kNetHttpAddress, kNetHttpPort, kNetSocksAddress, kNetSocksPort};

NetworkSettings* Record(DialogWindow* dialog) {
  return static_cast<NetworkSettings*>(Host().GetDialogUserData(dialog));
}

void EnableIf(DialogWindow* dialog, int32_t item, bool on) {
  if (on) {
    Host().EnableDialogItem(dialog, item);
  } else {
    Host().DisableDialogItem(dialog, item);
  }
}

void EnableProxyEntries(DialogWindow* dialog, bool on) {
  for (const int32_t item : kProxyEntries) EnableIf(dialog, item, on);
}

void InitNetwork(DialogWindow* dialog, const NetworkSettings& record) {
  HostProcs& host = Host();
  host.InitCheckBoxItem(dialog, kNetLockProxy);
  host.InitCheckBoxItem(dialog, kNetUseProxy);
  InitTextEntry(dialog, kNetHttpAddress, 31);
  InitTextEntry(dialog, kNetHttpPort, 10);
  InitTextEntry(dialog, kNetSocksAddress, 31);
  InitTextEntry(dialog, kNetSocksPort, 10);
  InitTextEntry(dialog, kNetServerName, 63);
  host.InitGroupBoxItem(dialog, kNetProxyGroup);
  host.InitGroupBoxItem(dialog, kNetServerGroup);
  host.InitPushButtonItem(dialog, 1);
  host.InitPushButtonItem(dialog, 2);
  host.HideDialogItem(dialog, kNetConnecting);
  host.SetDialogItemText(dialog, kNetServerName, FieldString(record.serverName).c_str());
  host.SetDialogItemValue(dialog, kNetUseProxy, record.useProxy);
  host.SetDialogItemValue(dialog, kNetLockProxy, record.proxyFieldsLocked);
  host.SetDialogItemText(dialog, kNetHttpAddress, FieldString(record.webProxyAddress).c_str());
  host.SetDialogItemText(dialog, kNetHttpPort,
                         std::to_string(record.webProxyPort > 0 ? record.webProxyPort : 80).c_str());
  host.SetDialogItemText(dialog, kNetSocksAddress, FieldString(record.socksProxyAddress).c_str());
  host.SetDialogItemText(dialog, kNetSocksPort,
                         std::to_string(record.socksProxyPort > 0 ? record.socksProxyPort : 1080).c_str());
  EnableProxyEntries(dialog, record.useProxy != 0 && record.proxyFieldsLocked == 0);
  if (record.proxyFieldsLocked != 0) host.DisableDialogItem(dialog, kNetUseProxy);
}

void ShowConnectingState(DialogWindow* dialog, bool on) {
  HostProcs& host = Host();
  for (const int32_t item : {kNetUseProxy, 5093, 5094, kNetProxyGroup, 5087, kNetHttpAddress, kNetHttpPort, 5090,
                             kNetSocksAddress, kNetSocksPort}) {
    if (on) {
      host.HideDialogItem(dialog, item);
    } else {
      host.ShowDialogItem(dialog, item);
    }
  }
  if (on) {
    host.ShowDialogItem(dialog, kNetConnecting);
  } else {
    host.HideDialogItem(dialog, kNetConnecting);
  }
}

int32_t Port(const std::string& text) { return int32_t(std::strtol(text.c_str(), nullptr, 10)); }

// OK: a changed server name is tested first and a server that does not
// answer keeps the dialog open; then the entries are taken.
void TakeSettings(DialogWindow* dialog, NetworkSettings& record) {
  const std::string name = EntryText(dialog, kNetServerName, 63);
  if (name != FieldString(record.serverName)) {
    ShowConnectingState(dialog, true);
    const ServerTest test = TestServer(name);
    if (test == ServerTest::kCancelled) {
      // The user stopped the test: nothing is taken, as with Cancel.
      Host().CloseDialog(dialog, 0);
      return;
    }
    if (test != ServerTest::kAnswered) {
      // The OK is not done: a stop notice says why, and the dialog stays for
      // another try.
      Host().ShowAlertOfKind(Text(test == ServerTest::kNoAnswer ? kStrServerNoAnswer : kStrServerNotFound),
                             Text(kStrOk), ToolString(), ToolString(), kAlertStop);
      ShowConnectingState(dialog, false);
      return;
    }
  }
  record.proxyFieldsLocked = int32_t(Host().GetDialogItemValue(dialog, kNetLockProxy));
  record.useProxy = int32_t(Host().GetDialogItemValue(dialog, kNetUseProxy));
  SetText(record.webProxyAddress, EntryText(dialog, kNetHttpAddress, 31).c_str());
  SetText(record.socksProxyAddress, EntryText(dialog, kNetSocksAddress, 31).c_str());
  record.webProxyPort = Port(EntryText(dialog, kNetHttpPort, 31));
  record.socksProxyPort = Port(EntryText(dialog, kNetSocksPort, 31));
  SetText(record.serverName, name.c_str());
  Host().CloseDialog(dialog, 1);
}

}  // namespace

ServerTest TestServer(const std::string& serverName) {
  const std::optional<platform::WebAddress> address = platform::ParseWebServer(serverName);
  if (!address) return ServerTest::kNotFound;
  const platform::WebAnswer answer = WatchedWebRequest(*address, "/Tarnwell/Websrv.dll", nullptr, "PingAgent");
  if (answer.arrived) return answer.status == 200 ? ServerTest::kAnswered : ServerTest::kNotFound;
  if (answer.cancelled) return ServerTest::kCancelled;
  return answer.timedOut ? ServerTest::kNoAnswer : ServerTest::kNotFound;
}

bool TestServerConnection(const std::string& serverName) { return TestServer(serverName) == ServerTest::kAnswered; }

int32_t NetworkSettingsProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  NetworkSettings* record = Record(dialog);
  if (record == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitNetwork(dialog, *record);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  HostProcs& host = Host();
  switch (item) {
    case kNetUseProxy: EnableProxyEntries(dialog, host.GetDialogItemValue(dialog, kNetUseProxy) != 0); break;
    case kNetLockProxy:
      if (host.GetDialogItemValue(dialog, kNetLockProxy) != 0) {
        host.DisableDialogItem(dialog, kNetUseProxy);
        EnableProxyEntries(dialog, false);
      } else {
        host.EnableDialogItem(dialog, kNetUseProxy);
        EnableProxyEntries(dialog, host.GetDialogItemValue(dialog, kNetUseProxy) != 0);
      }
      break;
    case 1: TakeSettings(dialog, *record); break;
    case 2: host.CloseDialog(dialog, 0); break;
    default: break;
  }
  return 1;
}

bool RunNetworkSettingsDialog() {
  ShareState* share = GetShareGlobals();
  if (share == nullptr) return false;
  NetworkSettings record{};
  record.proxyFieldsLocked = share->proxyFieldsLocked;
  record.useProxy = share->useProxy;
  std::memcpy(record.webProxyAddress, share->webProxyAddress, sizeof record.webProxyAddress);
  record.webProxyPort = share->webProxyPort;
  std::memcpy(record.socksProxyAddress, share->socksProxyAddress, sizeof record.socksProxyAddress);
  record.socksProxyPort = share->socksProxyPort;
  std::memcpy(record.serverName, share->serverName, sizeof record.serverName);
  if (palettekit::RunToolDialog(kMacrosOwner, kNetworkSettingsDialog, &NetworkSettingsProc, &record,
                                Text(kStrNetworkSettingsTitle).Text()) != 1) {
    return false;
  }
  share->proxyFieldsLocked = record.proxyFieldsLocked;
  share->useProxy = record.useProxy;
  std::memcpy(share->webProxyAddress, record.webProxyAddress, sizeof record.webProxyAddress);
  share->webProxyPort = record.webProxyPort;
  std::memcpy(share->socksProxyAddress, record.socksProxyAddress, sizeof record.socksProxyAddress);
  share->socksProxyPort = record.socksProxyPort;
  std::memcpy(share->serverName, record.serverName, sizeof record.serverName);
  return true;
}

}  // namespace lm::macros

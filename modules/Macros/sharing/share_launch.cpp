#include "sharing/share_launch.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/threads.h"
#include "sharing/share_account.h"
#include "sharing/share_bans.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch_window.h"
#include "sharing/share_link.h"
#include "sharing/share_login.h"
#include "sharing/share_network.h"
#include "sharing/share_pane.h"
#include "sharing/share_request.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// A launch thread's body sees no more than the folders, the host's
// bounded waits and its own answer.
constexpr uint32_t kLaunchJoinMs = 10000;

struct Launch {
  std::unique_ptr<platform::Thread> thread;
  std::shared_ptr<std::atomic<int32_t>> answer;
  // The service's ban list as the launch fetched it; read once the thread has ended.
  std::shared_ptr<std::optional<std::string>> banList;
  // The server is started for an account stored when the launch began.
  bool forAccount = false;
};

Launch gLaunch;
LaunchProcedure gProcedure;

bool ShareServerAttached() {
  const ShareLinkState link = CurrentShareLinkState();
  return link == ShareLinkState::kConnected || link == ShareLinkState::kStarting;
}

// The module's own launch: the folders the server shares and writes into,
// and with a stored account the ban list, made the client's list on the user-interface thread, which
// alone touches host memory.
LaunchProcedure DefaultProcedure(const ShareState& share, std::shared_ptr<std::optional<std::string>> banList) {
  std::shared_ptr<Credentials> account;
  if (std::optional<Credentials> stored = ReadCredentials(100); stored && !stored->loginId.empty())
    account = std::make_shared<Credentials>(std::move(*stored));
  return [share, account, banList = std::move(banList)] {
    const WorkerRequests worker;
    // The service's server as the user last set it (the preferences carry
    // it between runs); until then the default name answers nothing.
    const int32_t reachable = TestServerConnection(FieldString(share.serverName)) ? 1 : 0;
    EnsureShareFolders(share);
    if (account != nullptr && reachable != 0) {
      std::string password(account->password.view());
      *banList = WsBanListAnswer(FieldString(share.serverName), account->loginId, password);
      WipeText(password);
    }
    return reachable;
  };
}

}  // namespace

void SetLaunchProcedure(LaunchProcedure procedure) { gProcedure = std::move(procedure); }

void StartLaunchThread() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || gLaunch.thread != nullptr) return;
  globals->serverStartState = -1;
  if (globals->share.sharingDisabled != 0 || ModuleHostGlobals->hostModeValue != 0) return;
  auto banList = std::make_shared<std::optional<std::string>>();
  LaunchProcedure body = gProcedure ? gProcedure : DefaultProcedure(globals->share, banList);
  auto answer = std::make_shared<std::atomic<int32_t>>(0);
  try {
    gLaunch.thread = std::make_unique<platform::Thread>([body = std::move(body), answer] { *answer = body(); });
    gLaunch.answer = answer;
    gLaunch.banList = banList;
    gLaunch.forAccount = HasStoredCredentials() != 0;
    globals->serverStartThread = gLaunch.thread.get();
  } catch (const std::system_error&) {
    std::fprintf(stderr, "lumaro: sharing: no launch thread could be started\n");
  }
}

void PollLaunchThread(PaletteGlobals& globals) {
  if (gLaunch.thread == nullptr || !gLaunch.thread->Finished()) return;
  gLaunch.thread->Join(kLaunchJoinMs);
  const int32_t reachable = *gLaunch.answer != 0 ? 1 : 0;
  if (gLaunch.banList != nullptr && gLaunch.banList->has_value()) InstallBanList(*gLaunch.banList);
  const bool forAccount = gLaunch.forAccount;
  gLaunch = Launch{};
  globals.serverStartThread = nullptr;
  globals.serverStartState = int16_t(reachable);
  CloseLaunchWindow();
  // The server runs for a stored account whether or not the gateway
  // answered: what it shares is local.
  if (forAccount && globals.share.sharingDisabled == 0 && !ShareServerAttached()) StartShareServer();
  // A pane asked for across the launch opens now; after a failed launch
  // only while it is still wished for (the connection alert says why).
  if (reachable != 0) {
    ShowSharePane(globals.paneRequested);
  } else if (globals.paneRequested != 0) {
    ShowSharePane(1);
  }
}

void StartShownLaunch() {
  StartLaunchThread();
  if (gLaunch.thread != nullptr) OpenLaunchWindow();
}

int32_t EnsureShareSession(int32_t interactive) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return 0;
  // This module's link to the server is up or on its way: nothing to log in to.
  if (ShareServerAttached()) return 1;
  int32_t status = kLoginNoAccount;
  bool loggedIn = false;
  bool cancelled = false;
  if (HasStoredCredentials() != 0) {
    status = CheckStoredLogin();
    loggedIn = status == 0;
  }
  if (!loggedIn && interactive != 0) {
    if (RunLoginDialog(nullptr) == 1) {
      status = CheckStoredLogin();
      loggedIn = status == 0;
    } else {
      cancelled = true;
    }
  }
  EnsureShareFolders(globals->share);
  if (loggedIn) {
    StartShareServer();
  } else if (interactive != 0 && !cancelled) {
    ShowLoginError(status);
  }
  return loggedIn ? 1 : 0;
}

void EndLaunchThread() {
  if (gLaunch.thread != nullptr) gLaunch.thread->Join(kLaunchJoinMs);
  gLaunch = Launch{};
  if (PaletteGlobals* globals = ModuleGlobals()) globals->serverStartThread = nullptr;
}

void RestartShareServer() {
  StartShareServer();
  PaletteGlobals* globals = ModuleGlobals();
  DialogWindow* pane = globals != nullptr ? globals->share.sharingPalette : nullptr;
  if (pane == nullptr) return;
  ClearShareList(pane, kSearchGrid);
  Host().SetListRowCount(pane, kSearchGrid, 0);
}

}  // namespace lm::macros

#include "sharing/share_search.h"

#include <cstdio>
#include <cstring>

#include "macros_ids.h"
#include "palette_globals.h"
#include "sharing/share_account.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_launch.h"
#include "sharing/share_link.h"
#include "sharing/share_login.h"
#include "sharing/share_pane.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr int32_t kSearchTextSize = 255;

// Which folders the server searches: the own shared ones from the Shared
// tab, the friends' from the Friends tab, the network from the others.
uint32_t ScopeOfTab(int32_t tab) {
  if (tab == kTabShared) return 1;
  if (tab == kTabFriends) return 2;
  return 0;
}

}  // namespace

uint32_t MapSearchType(int32_t searchType) { return uint32_t(searchType); }

void StartSearch(DialogWindow* pane) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || pane == nullptr) return;
  if (HasStoredCredentials() == 0) {
    // A search is made for an account: the login dialog asks for one, and
    // a login starts a launch whose end opens the pane for the search.
    double loginId = 0;
    RunLoginDialog(&loginId);
    if (loginId != 0) {
      StartLaunchThread();
      globals->paneRequested = 1;
    }
    return;
  }
  char text[kSearchTextSize] = {};
  Host().GetDialogItemText(pane, kSearchText, text, sizeof text);
  text[sizeof text - 1] = '\0';
  if (text[0] == '\0') return;
  ShareState& share = globals->share;
  const uint64_t number = uint64_t(SearchIdOf(share)) + 1;
  share.searchIdLow = uint32_t(number);
  share.searchIdHigh = uint32_t(number >> 32);
  const int32_t tab = CurrentShareTab(pane);
  sharelink::SearchRequest request{};
  request.query.text = sharelink::ShareText(text);
  request.query.searchKind = MapSearchType(share.shareSearchType);
  request.query.option = share.maxResults;
  request.query.searchNumber = int64_t(number);
  request.query.flag = share.searchAllWords == 0 ? 1 : 0;
  request.extra1 = share.rankResults;
  request.extra2 = share.naturalLanguage;
  request.scope = ScopeOfTab(tab);
  const sharelink::ServerStatus status =
      CallShareServer([&](sharelink::ServerStatus* s) { return ShareServer()->SrvSearch(request, s); });
  if (status == sharelink::kStatusOk && tab != kTabSearch) globals->searchSwitchPending = 1;
  if (status == sharelink::kStatusNoAnswer) {
    Host().ShowAlert(Text(kStrNotConnected), Text(kStrOk), ToolString(), ToolString());
    StartLaunchThread();
  }
  StartActivityIndicator(BusyIndicatorWindow(pane));
}

}  // namespace lm::macros

// Network Settings: what OK takes and when it asks the server first, the
// proxy entries greyed but kept, and the ports shown for stored zeros.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/alerts.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_network.h"

namespace lm::macros::testing {
namespace {

// A loopback port nothing listens on (bound, then let go).
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  close(s);
  return ntohs(address.sin_port);
}

class ShareNetworkTest : public MacrosTest {
 protected:
  ShareState& share() { return globals().share; }
  host::UserScript& user() { return host_.host().ui().script(); }
  const host::ShownDialog& last() { return host_.host().ui().shownDialogs().back(); }
  const host::ItemSnapshot* Opened(int16_t item) { return last().OpenedItem(item); }
};

TEST_F(ShareNetworkTest, OkWithTheSameServerAsksNothingAndGreyedProxyTextsAreKept) {
  SetText(share().serverName, "127.0.0.1:9");
  // A port typed as no number is stored as 0 and shows its default next time.
  share().useProxy = 1;
  user().TypeText(kNetHttpPort, "abc").TypeText(kNetSocksPort, "0").PressItem(1);
  EXPECT_TRUE(RunNetworkSettingsDialog());
  EXPECT_EQ(share().webProxyPort, 0);
  EXPECT_EQ(share().socksProxyPort, 0);
  EXPECT_TRUE(host_.host().alerts().shown().empty()) << "no server was asked";
  // Unused, the proxy's entries are grey and what they hold is kept.
  share().useProxy = 0;
  SetText(share().webProxyAddress, "proxy.invalid");
  user().PressItem(1);
  EXPECT_TRUE(RunNetworkSettingsDialog());
  EXPECT_EQ(Opened(kNetHttpPort)->text, "80");
  EXPECT_EQ(Opened(kNetSocksPort)->text, "1080");
  for (const int16_t item : {kNetHttpAddress, kNetHttpPort, kNetSocksAddress, kNetSocksPort}) {
    EXPECT_FALSE(Opened(item)->enabled) << item;
  }
  EXPECT_TRUE(Opened(kNetUseProxy)->enabled);
  EXPECT_FALSE(Opened(kNetConnecting)->visible);
  EXPECT_EQ(FieldString(share().webProxyAddress), "proxy.invalid");
  EXPECT_EQ(share().webProxyPort, 80);
  EXPECT_EQ(FieldString(share().serverName), "127.0.0.1:9");
  // Locked proxy fields open disabled, the switch too.
  share().proxyFieldsLocked = 1;
  share().useProxy = 1;
  user().PressItem(2);
  EXPECT_FALSE(RunNetworkSettingsDialog());
  EXPECT_FALSE(Opened(kNetUseProxy)->enabled);
  EXPECT_FALSE(Opened(kNetHttpAddress)->enabled);
}

TEST_F(ShareNetworkTest, ANewServerThatDoesNotAnswerIsRefusedAndTheDialogStays) {
  SetText(share().serverName, "127.0.0.1:9");
  const std::string silent = "127.0.0.1:" + std::to_string(FreePort());
  user().TypeText(kNetServerName, silent).TypeText(kNetHttpAddress, "changed").PressItem(1).PressItem(2);
  EXPECT_FALSE(RunNetworkSettingsDialog());
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown().back().message, "Server not found !!!");
  EXPECT_EQ(FieldString(share().serverName), "127.0.0.1:9");
  EXPECT_EQ(FieldString(share().webProxyAddress), "");
  EXPECT_FALSE(TestServerConnection("no host!"));
}

}  // namespace
}  // namespace lm::macros::testing

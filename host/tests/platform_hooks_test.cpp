// The platform layer as the host connects it: message boxes are the host's
// alerts and the registry lives in the host's settings folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/alerts.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "platform/recorded.h"
#include "platform/registry.h"
#include "platform/windows.h"

namespace {

using lm::testing::TempFolder;

TEST(PlatformHooksTest, MessageBoxesAreTheHostsScriptedAlerts) {
  lm::host::Host host;
  host.alerts().Answer({2, 2});
  EXPECT_EQ(platform::MessageBoxA(nullptr, "Save changes?", "Lumaro", 3), platform::IDNO);
  EXPECT_EQ(platform::MessageBoxA(nullptr, "Go on?", "Lumaro", 1), platform::IDCANCEL);
  EXPECT_EQ(platform::MessageBoxA(nullptr, "Done.", "Lumaro", 0), platform::IDOK);
  const auto& shown = host.alerts().shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].message, "Save changes?");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
}

TEST(PlatformHooksTest, RegistryPersistsInTheSettingsFolder) {
  TempFolder settings;
  lm::host::HostOptions options;
  options.settingsDir = settings.path();
  const char kKey[] = "Software\\Quarro\\Lumaro 5\\Dictionaries";
  {
    lm::host::Host host(options);
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExA(platform::HKEY_CURRENT_USER, kKey, 0, nullptr, 0, platform::KEY_ALL_ACCESS,
                                        nullptr, &key, nullptr),
              platform::ERROR_SUCCESS);
    const char value[] = "/usr/share/dict";
    ASSERT_EQ(platform::RegSetValueExA(key, "Dict_Dir", 0, platform::REG_SZ, reinterpret_cast<const uint8_t*>(value),
                                       sizeof value),
              platform::ERROR_SUCCESS);
    platform::RegCloseKey(key);
  }
  lm::host::Host host(options);
  platform::HKEY key = nullptr;
  ASSERT_EQ(platform::RegOpenKeyExA(platform::HKEY_CURRENT_USER, kKey, 0, platform::KEY_READ, &key),
            platform::ERROR_SUCCESS);
  char buffer[64] = {};
  platform::DWORD size = sizeof buffer;
  ASSERT_EQ(platform::RegQueryValueExA(key, "Dict_Dir", nullptr, nullptr, reinterpret_cast<uint8_t*>(buffer), &size),
            platform::ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "/usr/share/dict");
  platform::RegCloseKey(key);
}

}  // namespace

namespace {

int gInitDialogs = 0;

platform::LONG_PTR CountingDialogProc(platform::HWND, platform::UINT message, platform::WPARAM, platform::LPARAM) {
  if (message == 0x110) ++gInitDialogs;  // WM_INITDIALOG
  return 0;
}

TEST(PlatformHooksTest, PlatformDialogsComeFromTheModulesTemplates) {
  lm::testing::ModuleHost host;
  const int16_t id = host.Load("dialogprobe");
  const lm::ModuleResources* resources = host.tools().Get(id)->resources;
  gInitDialogs = 0;
  platform::HWND dialog =
      platform::CreateDialogParamA(resources, platform::MAKEINTRESOURCEA(1000), nullptr, &CountingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gInitDialogs, 1);
  char text[64] = {};
  platform::GetWindowTextA(platform::GetDlgItem(dialog, 1), text, sizeof text);
  EXPECT_STREQ(text, "OK");
  platform::GetWindowTextA(dialog, text, sizeof text);
  EXPECT_STREQ(text, "Probe Options");
  EXPECT_EQ(platform::CreateDialogParamA(resources, platform::MAKEINTRESOURCEA(999), nullptr, &CountingDialogProc, 0),
            nullptr);
  platform::DestroyWindow(dialog);
}

}  // namespace

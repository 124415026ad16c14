// Accelerator tables from resources and the hook that sees keys before the
// pump dispatches them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/accelerators.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/windows.h"
#include "sdk/procs/ui_types.h"

namespace platform {
namespace {

std::vector<WPARAM> gCommands;
std::vector<WPARAM> gKeys;

LRESULT Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gCommands.push_back(wParam);
  if (message == WM_KEYDOWN) gKeys.push_back(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

class AcceleratorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserState();
    ResetKeyboard();
    gCommands.clear();
    gKeys.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Recorder;
    windowClass.lpszClassName = "AcceleratorsTest";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "AcceleratorsTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                              nullptr);
    SetFocus(window_);
  }
  void TearDown() override {
    SetPreTranslateHook(window_, {});
    ResetKeyboard();
    ResetUserState();
  }
  HWND window_ = nullptr;
};

TEST_F(AcceleratorsTest, KeysWithTheirModifiersBecomeCommandsBeforeDispatch) {
  static constexpr lm::AcceleratorEntry kKeys[] = {
      {'Z', 0, 100}, {'Z', uint16_t(lm::kModifierControl), 101}, {uint16_t(VK_DELETE), 0, 102}};
  const lm::BlobResource blobs[] = {{lm::kAcceleratorTableType, 5, kKeys, sizeof kKeys},
                                    {lm::kAcceleratorTableType, 6, kKeys, sizeof kKeys - 1}};
  const lm::ModuleResources resources{.blobs = lm::ResourceList(blobs)};
  const HACCEL table = LoadAcceleratorsA(&resources, MAKEINTRESOURCEA(5));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(LoadAcceleratorsA(&resources, MAKEINTRESOURCEA(6)), nullptr);  // not whole entries
  EXPECT_EQ(LoadAcceleratorsA(&resources, MAKEINTRESOURCEA(7)), nullptr);

  SetPreTranslateHook(window_, [&](MSG* m) { return TranslateAcceleratorA(window_, table, m) != 0; });
  PressKey('Z');
  SetKeyDown(int(VK_CONTROL), true);
  PressKey('Z');
  SetKeyDown(int(VK_CONTROL), false);
  PressKey(VK_DELETE);
  PressKey('Q');  // no entry: dispatched as a key
  EXPECT_EQ(gCommands, (std::vector<WPARAM>{MAKEWPARAM(100, 1), MAKEWPARAM(101, 1), MAKEWPARAM(102, 1)}));
  EXPECT_EQ(gKeys, (std::vector<WPARAM>{'Q'}));

  SetPreTranslateHook(window_, {});
  PressKey('Z');
  EXPECT_EQ(gCommands.size(), 3u);
  EXPECT_EQ(gKeys, (std::vector<WPARAM>{'Q', 'Z'}));
}

}  // namespace
}  // namespace platform

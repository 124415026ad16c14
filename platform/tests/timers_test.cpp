// Timers on the injectable clock, and cursors.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/cursors.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/windows.h"

namespace platform {
namespace {

std::vector<std::string> gFired;

LRESULT TimerWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    gFired.push_back("w" + std::to_string(wParam) + "@" + std::to_string(Now()));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void CALLBACK_Proc(HWND, UINT, UINT_PTR id, DWORD time) {
  gFired.push_back("p" + std::to_string(id) + "@" + std::to_string(time));
}

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserState();
    UseManualClock(0);
    gFired.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = TimerWindow;
    wc.lpszClassName = "PopUpItemTClass";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "PopUpItemTClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    SetClock(nullptr);
    ResetUserState();
  }
  HWND window = nullptr;
};

TEST_F(TimersTest, FireInOrderOfDueTimeOnTheManualClock) {
  SetTimer(window, 1, 150, nullptr);
  SetTimer(window, 2, 100, nullptr);
  const UINT_PTR free = SetTimer(nullptr, 0, 300, CALLBACK_Proc);
  ASSERT_NE(free, 0u);
  AdvanceClock(99);
  EXPECT_TRUE(gFired.empty());
  AdvanceClock(201);
  const std::string p = "p" + std::to_string(free);
  EXPECT_EQ(gFired, (std::vector<std::string>{"w2@100", "w1@150", "w2@200", "w1@300", "w2@300", p + "@300"}));
  EXPECT_EQ(Now(), 300u);

  gFired.clear();
  EXPECT_TRUE(KillTimer(window, 2));
  EXPECT_FALSE(KillTimer(window, 2));
  SetTimer(window, 1, 1, nullptr);  // raised to the minimum, restarted from now
  AdvanceClock(25);
  EXPECT_EQ(gFired, (std::vector<std::string>{"w1@310", "w1@320"}));
}

TEST_F(TimersTest, SleepMovesTimeAndThePumpDeliversOneMessagePerTimer) {
  SetTimer(window, 5, 150, nullptr);
  Sleep(1000);
  EXPECT_TRUE(gFired.empty());
  EXPECT_EQ(PumpMessages(), 1);  // overdue periods do not pile up
  EXPECT_EQ(gFired, (std::vector<std::string>{"w5@1000"}));
  EXPECT_EQ(PumpMessages(), 0);
  DestroyWindow(window);
  AdvanceClock(1000);
  EXPECT_EQ(gFired.size(), 1u);  // the window's timers went with it
}

TEST_F(TimersTest, AnInstalledClockDrivesDueTimers) {
  uint64_t now = 5000;
  SetClock([&now] { return now; });
  SetTimer(window, 3, 150, nullptr);
  now += 149;
  EXPECT_EQ(RunDueTimers(), 0);
  now += 1;
  EXPECT_EQ(RunDueTimers(), 1);
  EXPECT_EQ(gFired, (std::vector<std::string>{"w3@5150"}));
}

TEST_F(TimersTest, CursorsAreSharedHandlesAndTheCurrentOneIsReadable) {
  const HCURSOR wait = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_WAIT));
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_WAIT)), wait);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(12345)), nullptr);  // no such system cursor
  static const lm::ModuleResources module{};
  const HCURSOR own = LoadCursorA(&module, MAKEINTRESOURCEA(200));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(SetCursor(wait), nullptr);
  EXPECT_EQ(CurrentCursorId(), IDC_WAIT);
  EXPECT_EQ(SetCursor(own), wait);
  CursorInfo info;
  ASSERT_TRUE(DescribeCursor(GetCursor(), &info));
  EXPECT_EQ(info.instance, &module);
  EXPECT_EQ(info.id, 200u);
  for (UINT id : {IDC_ARROW, IDC_CROSS, IDC_NO}) EXPECT_NE(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)), nullptr);
}

TEST_F(TimersTest, AModuleCursorTakesItsImageFromItsCursorResource) {
  // 16 x 2 pixels, hot spot (3, 1): the header, then the AND and XOR planes.
  static const unsigned char image[] = {3, 0, 1, 0, 16, 0, 2, 0, 0xFF, 0x00, 0x0F, 0xF0, 0x00, 0xFF, 0xAA, 0x55};
  static const unsigned char wrongSize[] = {3, 0, 1, 0, 16, 0, 2, 0, 0xFF};
  static const unsigned char hotSpotOutside[] = {16, 0, 1, 0, 16, 0, 2, 0, 0xFF, 0x00, 0x0F, 0xF0, 0, 0, 0, 0};
  static const lm::BlobResource blobs[] = {{kCursorResourceType, 300, image, sizeof image},
                                           {kCursorResourceType, 301, wrongSize, sizeof wrongSize},
                                           {kCursorResourceType, 302, hotSpotOutside, sizeof hotSpotOutside}};
  static const lm::ModuleResources module{.name = "m", .blobs = lm::ResourceList(blobs)};
  CursorInfo info;
  ASSERT_TRUE(DescribeCursor(LoadCursorA(&module, MAKEINTRESOURCEA(300)), &info));
  EXPECT_FALSE(info.made);
  EXPECT_EQ(info.id, 300u);
  EXPECT_EQ(std::tuple(info.xHotSpot, info.yHotSpot, info.width, info.height), std::tuple(3, 1, 16, 2));
  ASSERT_NE(info.andPlane, nullptr);
  ASSERT_NE(info.xorPlane, nullptr);
  EXPECT_EQ(std::vector<unsigned char>(info.andPlane, info.andPlane + 4),
            (std::vector<unsigned char>{0xFF, 0, 0x0F, 0xF0}));
  EXPECT_EQ(std::vector<unsigned char>(info.xorPlane, info.xorPlane + 4),
            (std::vector<unsigned char>{0, 0xFF, 0xAA, 0x55}));
  // A damaged image, or none, leaves the cursor without one.
  for (UINT id : {301u, 302u, 303u}) {
    ASSERT_TRUE(DescribeCursor(LoadCursorA(&module, MAKEINTRESOURCEA(id)), &info)) << id;
    EXPECT_EQ(info.width, 0) << id;
    EXPECT_EQ(info.andPlane, nullptr) << id;
  }
}

TEST_F(TimersTest, MadeCursorsKeepTheirPlanesUntilDestroyed) {
  std::vector<unsigned char> andPlane(32 * 4, 0xFF), xorPlane(32 * 4, 0);
  xorPlane[4 * 3] = 0x80;
  const HCURSOR made = CreateCursor(nullptr, 8, 8, 32, 32, andPlane.data(), xorPlane.data());
  ASSERT_NE(made, nullptr);
  EXPECT_NE(CreateCursor(nullptr, 8, 8, 32, 32, andPlane.data(), xorPlane.data()), made) << "each is its own";
  CursorInfo info;
  ASSERT_TRUE(DescribeCursor(made, &info));
  EXPECT_TRUE(info.made);
  EXPECT_EQ(info.xHotSpot, 8);
  EXPECT_EQ(info.height, 32);
  EXPECT_EQ(info.xorPlane[12], 0x80);
  // Larger than the system's cursors, or a hot spot outside: none.
  std::vector<unsigned char> big(64 * 8, 0);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 64, 64, big.data(), big.data()), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 32, 0, 32, 32, andPlane.data(), xorPlane.data()), nullptr);
  SetCursor(made);
  EXPECT_TRUE(DestroyCursor(made));
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_FALSE(DescribeCursor(made, &info));
  EXPECT_FALSE(DestroyCursor(made));
}

}  // namespace
}  // namespace platform

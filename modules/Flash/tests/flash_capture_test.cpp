// Web buttons' appearances captured from the page: the area each covers (as
// far as it lies on the page, snapped to the view's pixels) and the pixels
// its owner draws for each state, with the object's state put back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flash_button_capture.h"
#include "host/document_file.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "web_button_fixture.h"

namespace {

using namespace lm::flash;

class FlashCaptureTest : public ::testing::Test {
 protected:
  FlashCaptureTest() {
    modules.Start({"webbuttonprobe"});
    lm::ModuleHostProcs = &modules.host().procs();
    lm::ModuleHostGlobals = &modules.host().globals();
  }
  ~FlashCaptureTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }

  // A document of one page, 612 x 792, holding web buttons of these frames
  // (top, left, bottom, right) and records; answers them in that order.
  std::vector<lm::ObjectRef> Open(const std::vector<std::vector<double>>& frames,
                                  const std::vector<WebButtonRecord>& records) {
    nlohmann::json objects = nlohmann::json::array();
    for (size_t i = 0; i < frames.size(); ++i) {
      const WebButtonRecord& r = records[i];
      objects.push_back(flashtest::WebButtonObject(frames[i], r.counts[0], r.counts[1], r.counts[2], r.currentState));
    }
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(LUMARO_SOURCE_DIR "/samples/sample.json"));
    doc["pages"] = {doc["pages"][0]};
    doc["pages"][0]["layers"] = {doc["pages"][0]["layers"][0]};
    doc["pages"][0]["layers"][0]["objects"] = objects;
    lm::host::LoadDocumentText(modules.host(), doc.dump());
    lm::PageService& pages = *lm::Services().page;
    page = pages.GetPageByIndex(1);
    const lm::LayerRef layer = pages.GetLayerByIndex(page, 1);
    std::vector<lm::ObjectRef> found;
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) found.push_back(pages.GetObjectByIndex(layer, i));
    // In the order given: by frame.
    std::vector<lm::ObjectRef> ordered;
    for (const auto& f : frames)
      for (lm::ObjectRef o : found) {
        lm::FixedRect r{};
        lm::Services().object->GetObjectFrameRect(o, &r);
        if (r.top == lm::DoubleToFixed(f[0]) && r.left == lm::DoubleToFixed(f[1])) ordered.push_back(o);
      }
    return ordered;
  }

  // The one colour of an image's pixels, or -1 when they differ.
  static int32_t Colour(const ButtonStateImage& image) {
    int32_t colour = -1;
    for (int32_t i = 0; i < image.pixelCount; ++i) {
      const uint8_t* p = image.pixels + 3 * i;
      const int32_t c = p[0] << 16 | p[1] << 8 | p[2];
      if (colour != -1 && c != colour) return -1;
      colour = c;
    }
    return colour;
  }

  lm::testing::ModuleHost modules;
  lm::PageRef page = lm::kNoRef;
};

TEST_F(FlashCaptureTest, EachAppearanceIsDrawnInItsStateAndTheStateComesBack) {
  const std::vector<lm::ObjectRef> objects =
      Open({{100, 50, 120, 90}, {200, 50, 230, 60}}, {{{1, 1, 1}, kStateRollover}, {{1, 0, 0}, kStatePressed}});
  ASSERT_EQ(objects.size(), 2u);
  ButtonStates states;
  TamboraError error;
  ASSERT_TRUE(CaptureButtonStates(objects[0], page, states, &error)) << error.code << " " << error.hostError;
  const int32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};  // normal, rollover, pressed
  for (ButtonStates::Slot slot : {ButtonStates::kNormal, ButtonStates::kRollover, ButtonStates::kPressed}) {
    const ButtonStateImage* image = states.Image(slot);
    ASSERT_NE(image, nullptr) << slot;
    EXPECT_EQ((std::vector<int32_t>{image->top, image->left, image->bottom, image->right, image->width}),
              (std::vector<int32_t>{100, 50, 120, 90, 40}));
    EXPECT_EQ(image->pixelCount, 800);
    EXPECT_EQ(Colour(*image), colours[slot]) << slot;
  }
  const auto* record = static_cast<const WebButtonRecord*>(lm::Host().GetObjectRecord(objects[0]));
  EXPECT_EQ(record->currentState, kStateRollover);
  // Only a normal appearance: one picture; the others stay empty.
  states.Release();
  ASSERT_TRUE(CaptureButtonStates(objects[1], page, states, &error));
  ASSERT_NE(states.Image(ButtonStates::kNormal), nullptr);
  EXPECT_EQ(Colour(*states.Image(ButtonStates::kNormal)), 0xFF0000);
  EXPECT_EQ(states.Image(ButtonStates::kRollover), nullptr);
  EXPECT_EQ(states.Image(ButtonStates::kPressed), nullptr);
}

TEST_F(FlashCaptureTest, OnlyWhatLiesOnThePageIsCaptured) {
  struct Case {
    const char* what;
    std::vector<double> frame;
    int32_t code;                 // -1: captured
    std::vector<int32_t> area{};  // top, left, bottom, right
  };
  const std::vector<Case> cases = {
      {"above the page", {-40, 50, -10, 90}, 0},
      {"left of the page", {100, -90, 120, -50}, 0},
      {"below the page", {800, 50, 820, 90}, 0},
      {"over the top edge", {-10, 50, 10, 90}, -1, {0, 50, 10, 90}},
      {"over the left edge", {100, -20, 120, 30}, -1, {100, 0, 120, 30}},
      {"far larger than the page", {-16000, -16000, 16000, 16000}, -1, {0, 0, 792, 612}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<lm::ObjectRef> objects = Open({c.frame}, {{{1, 1, 0}, kStatePressed}});
    ASSERT_EQ(objects.size(), 1u);
    ButtonStates states;
    TamboraError error{-1, 0};
    const bool captured = CaptureButtonStates(objects[0], page, states, &error);
    const auto* record = static_cast<const WebButtonRecord*>(lm::Host().GetObjectRecord(objects[0]));
    EXPECT_EQ(record->currentState, kStatePressed);
    if (c.code >= 0) {
      EXPECT_FALSE(captured);
      EXPECT_EQ(error.code, c.code);
      EXPECT_EQ(error.hostError, 0);
      continue;
    }
    ASSERT_TRUE(captured) << error.code;
    for (ButtonStates::Slot slot : {ButtonStates::kNormal, ButtonStates::kRollover}) {
      const ButtonStateImage* image = states.Image(slot);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ((std::vector<int32_t>{image->top, image->left, image->bottom, image->right}), c.area);
      EXPECT_EQ(Colour(*image), slot == ButtonStates::kNormal ? 0xFF0000 : 0x00FF00);
    }
  }
}

TEST_F(FlashCaptureTest, AScaledViewSnapsTheAreaToItsPixels) {
  const std::vector<lm::ObjectRef> objects = Open({{10.25, 20.5, 30.125, 40.875}}, {{{1, 0, 0}, kStateNormal}});
  ASSERT_EQ(objects.size(), 1u);
  lm::FixedRect r{};
  GetSnappedObjectBounds(objects[0], &r);
  EXPECT_EQ(r, (lm::FixedRect{10 << 16, 20 << 16, 31 << 16, 41 << 16}));
  // At 150 %: 15.375 .. 45.1875 and 30.75 .. 61.3125 view pixels become 15 .. 46
  // and 30 .. 62, in points again, each a step inwards.
  lm::DrawState& state = *lm::ModuleHostGlobals->hostContext->drawState;
  const lm::DrawState saved = state;
  state.viewTransformed = 1;
  state.viewMatrix = {{1.5, 0, 0, 0, 1.5, 0, 0, 0, 1}};
  GetSnappedObjectBounds(objects[0], &r);
  state = saved;
  EXPECT_EQ(r, (lm::FixedRect{lm::DoubleToFixed(10.0) + 1, lm::DoubleToFixed(20.0) + 1, lm::DoubleToFixed(46 / 1.5) - 1,
                              lm::DoubleToFixed(62 / 1.5) - 1}));
}

}  // namespace

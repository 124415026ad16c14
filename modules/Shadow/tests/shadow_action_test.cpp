// ShadowAction: the descriptor a recorded shadow step carries, what reading
// it accepts and refuses, the recorded command replayed, and the old 80-byte
// steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "../shadow_action.h"
#include "../shadow_dialog.h"
#include "../shadow_estimate.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "sdk/services/action_service.h"
#include "shadow_fixture.h"

namespace lm::shadow {
namespace {

class ShadowActionTest : public ShadowTest {
 protected:
  ActionService& service() { return *host_.host().services().action; }
  std::vector<uint32_t> Keys(ActionDescriptor* descriptor) {
    std::vector<uint32_t> keys;
    ActionReader* reader = service().OpenReader(descriptor, nullptr);
    uint32_t key = 0, type = 0;
    while (reader != nullptr && service().GetNextKey(reader, &key, &type) != 0) keys.push_back(key);
    if (reader != nullptr) service().CloseReader(0, reader);
    return keys;
  }
  ActionDescriptor* Written(const ShadowSettings& settings) {
    ShadowAction action(settings);
    ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(action.WriteParameters(&descriptor), 0);
    return descriptor;
  }
  static std::vector<uint8_t> OldBlock(int16_t type, int32_t ppi, double blur, uint8_t antiAlias) {
    std::vector<uint8_t> block(kOldShadowBlockSize, 0);
    const double offsetX = 6, offsetY = 4, angle = 135;
    std::memcpy(block.data(), &type, sizeof type);
    std::memcpy(block.data() + 32, &offsetX, sizeof offsetX);
    std::memcpy(block.data() + 40, &offsetY, sizeof offsetY);
    std::memcpy(block.data() + 48, &blur, sizeof blur);
    std::memcpy(block.data() + 60, &ppi, sizeof ppi);
    std::memcpy(block.data() + 64, &angle, sizeof angle);
    block[72] = antiAlias;
    return block;
  }
  void Perform(std::vector<uint8_t>& block, uint32_t size) {
    ActionPerformRecord record{kShadowActionId, block.data(), size, kActionContextPlayback};
    host_.Send(tool_, TM_ACTION_PERFORM, &record);
  }
};

TEST_F(ShadowActionTest, TheRecordedObjectStepCarriesOnlyItsSevenKeysAndReplaysOnAFreshSelection) {
  const ObjectRef box = Filled({F(10), F(10), F(60), F(110)});
  procs().AddToSelection(box);
  host::Actions& actions = host_.host().actions();
  actions.StartRecording();
  host_.host().ui().script().SetValue(kItemOffsetX, 30).PressItem(1);
  MenuCommandRecord command{nullptr, 1};
  host_.Send(tool_, TM_MENU_COMMAND, &command);
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 1u);
  host::RecordedStep& step = actions.steps()[0];
  EXPECT_EQ(step.actionId, kShadowActionId);
  EXPECT_EQ(Keys(step.descriptor.get()),
            (std::vector<uint32_t>{kKeyHead, kKeyType, kKeyColor, kKeyOffsetX, kKeyOffsetY, kKeyDistance, kKeyAngle}));
  ASSERT_EQ(ObjectCount(), 2);

  ShadowAction read;
  ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
  const ShadowParams defaults = Defaults();
  EXPECT_EQ(read.settings.params.offsetX, 30);
  EXPECT_EQ(read.settings.params.blurRadius, defaults.blurRadius);
  EXPECT_EQ(read.settings.params.resolutionPpi, defaults.resolutionPpi);
  EXPECT_EQ(read.settings.params.imageMode, defaults.imageMode);
  EXPECT_EQ(read.settings.params.antiAlias, defaults.antiAlias);

  // Replayed without the dialog on the rectangle alone: one more shadow, 30 points right.
  procs().DeselectAllObjects();
  procs().AddToSelection(box);
  ASSERT_EQ(actions.Play(false), 0);
  ASSERT_EQ(ObjectCount(), 3);
  FixedRect frame{};
  procs().GetObjectBounds(At(1), &frame);
  EXPECT_NEAR(frame.left / 65536.0, 40.0, 1.0);
}

TEST_F(ShadowActionTest, AnImageStepInPixelsPerCentimetreReadsBackItsUnitAndFineAntiAliasing) {
  ShadowSettings settings = DefaultShadowSettings();
  settings.params.shadowType = kShadowImage;
  settings.params.resolutionUnit = 2;
  settings.params.resolutionPpcm = 28;
  settings.params.antiAlias = 2;
  ActionDescriptor* descriptor = Written(settings);
  const std::vector<uint32_t> keys = Keys(descriptor);
  EXPECT_EQ(keys, (std::vector<uint32_t>{kKeyHead, kKeyType, kKeyColor, kKeyOffsetX, kKeyOffsetY, kKeyDistance,
                                         kKeyAngle, kKeyBlur, kKeyMode, kKeyPpcm, kKeyAntiAlias, kKeyImageOption}));
  ShadowAction read;
  ASSERT_EQ(read.ReadParameters(descriptor), 0);
  EXPECT_EQ(read.settings.params.shadowType, kShadowImage);
  EXPECT_EQ(read.settings.params.resolutionUnit, 2);
  EXPECT_EQ(read.settings.params.resolutionPpcm, 28);
  EXPECT_EQ(read.settings.params.resolutionPpi, 71);
  EXPECT_EQ(read.settings.params.antiAlias, 5);
  service().DisposeDescriptor(descriptor);
}

TEST_F(ShadowActionTest, ADescriptorOutOfOrderWithoutItsHeadOrWithAColourOfAnotherTypeIsRefused) {
  ColorRecord colour{};
  struct Case {
    const char* name;
    bool head, swapped, withAngle, colourAsInteger;
  } cases[] = {{"no head", false, false, true, false},
               {"out of order", true, true, true, false},
               {"no angle", true, false, false, false},
               {"colour as an integer", true, false, true, true}};
  for (const Case& c : cases) {
    ActionWriter* writer = service().NewWriter();
    if (c.head) service().PutInteger(writer, kKeyHead, kHeadValue);
    if (c.swapped) service().PutColor(writer, kKeyColor, &colour);
    service().PutEnumerated(writer, kKeyType, kCodeImage);
    if (c.colourAsInteger) service().PutInteger(writer, kKeyColor, 5);
    if (!c.swapped && !c.colourAsInteger) service().PutColor(writer, kKeyColor, &colour);
    for (uint32_t key : {kKeyOffsetX, kKeyOffsetY, kKeyDistance}) service().PutFixed(writer, key, F(1));
    if (c.withAngle) service().PutDouble(writer, kKeyAngle, 10);
    ActionDescriptor* descriptor = nullptr;
    ASSERT_EQ(service().CloseWriter(0, writer, &descriptor), 0);
    ShadowAction read;
    EXPECT_EQ(read.ReadParameters(descriptor), -1) << c.name;
    EXPECT_EQ(read.settings.params.shadowType, kShadowObject) << c.name;
    service().DisposeDescriptor(descriptor);
  }
}

TEST_F(ShadowActionTest, AnOldStepWithoutAntiAliasingReplaysAsAnImageShadowAtItsResolution) {
  procs().AddToSelection(Filled({F(10), F(10), F(60), F(110)}));
  std::vector<uint8_t> block = OldBlock(1, 150, 3.7, 0);
  ShadowSettings settings{};
  ASSERT_TRUE(SettingsFromOldBlock(block.data(), settings));
  EXPECT_EQ(settings.params.shadowType, kShadowImage);
  EXPECT_EQ(settings.params.antiAlias, 1);
  EXPECT_EQ(settings.params.resolutionPpi, 150);
  EXPECT_EQ(settings.params.blurRadius, 3);
  EXPECT_EQ(settings.params.distance, 25.0);

  Perform(block, kOldShadowBlockSize - 1);
  EXPECT_EQ(ObjectCount(), 1);
  Perform(block, kOldShadowBlockSize);
  ASSERT_EQ(ObjectCount(), 2);
  EXPECT_NE(procs().GetObjectKind(At(0)), kObjectRect);
}

TEST_F(ShadowActionTest, AnOldStepsResolutionAndBlurAreHeldToTheDialogsLimitsAndBadNumbersRefused) {
  procs().AddToSelection(Filled({F(0), F(0), F(100), F(100)}));
  ShadowSettings settings{};
  const struct {
    int32_t ppi;
    double blur;
    int32_t wantPpi, wantBlur;
  } cases[] = {
      {0, 4, kLowestResolution, 4}, {100000, 4, 2160000 / (100 + 24), 4}, {72, 1e9, 72, kLargestBlur}, {72, -3, 72, 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SettingsFromOldBlock(OldBlock(1, c.ppi, c.blur, 1).data(), settings));
    EXPECT_EQ(settings.params.resolutionPpi, c.wantPpi) << c.ppi;
    EXPECT_EQ(settings.params.blurRadius, c.wantBlur) << c.blur;
  }
  std::vector<uint8_t> bad = OldBlock(1, 72, std::numeric_limits<double>::quiet_NaN(), 1);
  Perform(bad, kOldShadowBlockSize);
  EXPECT_EQ(ObjectCount(), 1);
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
}

}  // namespace
}  // namespace lm::shadow

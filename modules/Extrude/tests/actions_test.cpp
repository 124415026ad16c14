// The three recorded extrude steps: which keys each descriptor carries and
// how their values come back, descriptors that cannot be read leaving the
// action as it was, the two forms of a rotation's angle, the stored blocks
// of TM_ACTION_PERFORM and the rotations gathered while deferred.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "apply_extrusion.h"
#include "extrude_actions.h"
#include "extrude_ids.h"
#include "host/actions.h"
#include "host/documents.h"
#include "math3d.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/services/page_service.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::ActionDescriptor;
using lm::ObjectRef;

class Actions : public SquareFixture {
 protected:
  Actions() { InitPendingExtrudeActions(); }
  ~Actions() override {
    for (ActionDescriptor* d : made_) delete d;
  }
  lm::ActionService& service() { return *host.services().action; }
  ActionDescriptor* Written(lm::Action& action) {
    ActionDescriptor* d = nullptr;
    EXPECT_EQ(action.WriteParameters(&d), 0);
    made_.push_back(d);
    return d;
  }
  static std::vector<uint32_t> Keys(const ActionDescriptor* d) {
    std::vector<uint32_t> keys;
    for (const auto& item : d->items) keys.push_back(item.key);
    return keys;
  }
  static bool Has(const ActionDescriptor* d, uint32_t key) {
    for (const auto& item : d->items) {
      if (item.key == key) return true;
    }
    return false;
  }
  int16_t ShortAt(ActionDescriptor* d, uint32_t wanted) {
    lm::ActionReader* reader = service().OpenReader(d, nullptr);
    uint32_t key = 0, type = 0;
    int16_t value = -999;
    while (service().GetNextKey(reader, &key, &type) != 0) {
      if (key == wanted) service().ReadShort(reader, &value);
    }
    service().CloseReader(0, reader);
    return value;
  }
  // A descriptor from a writer, built by `puts`.
  template <typename Puts>
  ActionDescriptor* Make(Puts puts) {
    lm::ActionWriter* writer = service().NewWriter();
    puts(service(), writer);
    ActionDescriptor* d = nullptr;
    EXPECT_EQ(service().CloseWriter(0, writer, &d), 0);
    made_.push_back(d);
    return d;
  }
  std::vector<ActionDescriptor*> made_;
};

TEST_F(Actions, TheExtrudeDescriptorCarriesTheKeysOfItsType) {
  struct Case {
    int16_t type;
    bool angle, steps;
    int16_t readType;
  };
  for (const Case c :
       {Case{1, false, false, 1}, Case{2, false, true, 2}, Case{3, true, true, 3}, Case{0, false, false, 1}}) {
    SCOPED_TRACE(c.type);
    ExtrusionSettings s = ExtrusionSettings::Fresh();
    s.type = c.type;
    s.size = {11, 22, 33};
    s.light.position = {0.123, -0.004, 1.0};
    RotationMatrixFromDegrees(30, 20, 10, s.matrix);
    ExtrudeAction written(s);
    ActionDescriptor* d = Written(written);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Keys(d).front(), kKeyVersion);
    EXPECT_EQ(Has(d, kKeySweepAngle), c.angle);
    EXPECT_EQ(Has(d, kKeySteps), c.steps);
    EXPECT_EQ(d->items[1].key, kKeyType);
    EXPECT_EQ(lm::LoadLE32(d->items[1].value.data()), c.type == 0 ? kCodeParallel : kCodeParallel + c.type - 1);
    EXPECT_EQ(ShortAt(d, kKeyLightX), 12);
    EXPECT_EQ(ShortAt(d, kKeyLightY), 0);
    for (const auto& item : d->items) {
      if (item.key == kKeyMatrix) {
        // Element type, element key and count, then the 16 doubles.
        ASSERT_EQ(item.value.size(), 12u + 128u);
        EXPECT_EQ(lm::LoadLE32(item.value.data() + 4), kKeyMatrixElement);
        EXPECT_EQ(lm::LoadLE32(item.value.data() + 8), 16u);
        EXPECT_EQ(std::memcmp(item.value.data() + 12, s.matrix.m, 128), 0);
      }
    }
    ExtrudeAction read;
    ASSERT_EQ(read.ReadParameters(d), 0);
    EXPECT_EQ(read.settings.type, c.readType);
    EXPECT_EQ(read.settings.size.y, 22);
    EXPECT_EQ(read.settings.size.z, 33);
    EXPECT_DOUBLE_EQ(read.settings.light.position.x, 0.12);
    EXPECT_EQ(read.settings.light.position.y, 0.0);
    for (int r = 0; r < 4; ++r) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(read.settings.matrix.m[r][k], s.matrix.m[r][k]);
    }
  }
}

TEST_F(Actions, ADescriptorThatCannotBeReadLeavesTheActionAsItWas) {
  ExtrudeAction source(ExtrusionSettings::Fresh());
  ActionDescriptor* whole = Written(source);
  // Each copy of the whole descriptor loses or spoils one item.
  const auto copy = [&](auto change) {
    made_.push_back(new ActionDescriptor(*whole));
    change(made_.back()->items);
    return made_.back();
  };
  std::vector<ActionDescriptor*> bad = {
      copy([](auto& items) { std::erase_if(items, [](const auto& i) { return i.key == kKeySizeZ; }); }),
      copy([](auto& items) { std::erase_if(items, [](const auto& i) { return i.key == kKeyVersion; }); }),
      copy([](auto& items) {
        for (auto& item : items) {
          if (item.key == kKeyAmbient) item.type = lm::kTypeInteger;
        }
      }),
      copy([](auto& items) {
        for (auto& item : items) {
          if (item.key == kKeyMatrix) item.key = 29999;
        }
      }),
  };
  // The whole descriptor with a matrix of 15 doubles.
  const lm::DescriptorItem fifteen = Make([](lm::ActionService& a, lm::ActionWriter* w) {
                                       const double values[15] = {};
                                       a.PutArray(w, kKeyMatrix, lm::kTypeDouble, kKeyMatrixElement, 15, values);
                                     })->items.at(0);
  bad.push_back(copy([&](auto& items) {
    for (auto& item : items) {
      if (item.key == kKeyMatrix) item = fifteen;
    }
  }));
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    ExtrusionSettings marked = ExtrusionSettings::BuiltIn();
    marked.sweepAngle = 77;
    marked.size = {5, 6, 7};
    ExtrudeAction action(marked);
    const auto before = EncodeSettings(action.settings);
    EXPECT_EQ(action.ReadParameters(bad[i]), -1);
    EXPECT_EQ(EncodeSettings(action.settings), before);
  }
  Rotate3DAction rotate(1, 0.5);
  EXPECT_EQ(rotate.ReadParameters(bad[0]), -1);
  EXPECT_EQ(rotate.axis, 1);
  EXPECT_EQ(rotate.angle, 0.5);
}

TEST_F(Actions, ARotationReadInDegreesTurnsByStepsOneMadeInRadiansDoesNot) {
  const ObjectRef object = ExtrudedSquare();
  ASSERT_TRUE(IsExtrudedObject(object));
  host.documents().ClearSelection();
  Matrix4 start;
  GetExtrusionOrientation(object, &start);
  struct Case {
    double angle;
    int steps;
  };
  for (const Case c : {Case{30.0, 3}, Case{-25.0, -2}, Case{9.4, 0}, Case{kStepRadians, 0}}) {
    SCOPED_TRACE(c.angle);
    Matrix4 before;
    GetExtrusionOrientation(object, &before);
    Rotate3DAction action(0, 0);
    if (c.angle == kStepRadians) {
      action.angle = kStepRadians;  // as the palette makes it
    } else {
      ActionDescriptor* d = Make([&](lm::ActionService& a, lm::ActionWriter* w) {
        a.PutInteger(w, kKeyVersion, kVersionValue);
        a.PutEnumerated(w, kKeyAxis, kCodeAxisX);
        a.PutDouble(w, kKeyAngle, c.angle);
      });
      ASSERT_EQ(action.ReadParameters(d), 0);
      EXPECT_EQ(action.angle, c.angle);
    }
    Module().palette.currentObject = object;
    EXPECT_EQ(action.Run(), 0);
    Matrix4 after, turn, expected;
    GetExtrusionOrientation(object, &after);
    RotationMatrixFromDegrees(10.0 * c.steps, 0, 0, turn);
    MatrixMultiply(before, turn, expected);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(after.m[r][k], expected.m[r][k], 1e-9);
    }
  }
}

TEST_F(Actions, StoredBlocksOfOtherSizesAndUnknownStepsAreRefused) {
  uint8_t block[24] = {};
  lm::ActionPerformRecord perform{kExtrudeActionId, block, 20, 1};
  EXPECT_EQ(PerformExtrudeRecord(perform), -1);
  perform = {kRotate3DActionId, block, 24, 1};
  EXPECT_EQ(PerformExtrudeRecord(perform), -1);
  perform = {kExtrudeActionId, nullptr, 24, 1};
  EXPECT_EQ(PerformExtrudeRecord(perform), -1);
  // The light step has no stored form: left alone, not refused.
  perform = {kSetExtrudeLightActionId, block, 24, 1};
  EXPECT_EQ(PerformExtrudeRecord(perform), 0);
  lm::ActionPlayRecord play{1, 26334, nullptr, 0};
  PlayExtrudeAction(play);
  EXPECT_EQ(play.result, -1);
}

TEST_F(Actions, TurnsGatheredWhileNothingRecordsAreNotHandedToALaterRecording) {
  ClearPendingExtrudeActions();
  RecordRotate3D(0, kStepRadians, true, 0);
  FlushPendingExtrudeActions();
  ClearPendingExtrudeActions();
  host.actions().StartRecording();
  FlushPendingExtrudeActions();
  EXPECT_TRUE(host.actions().steps().empty());
}

TEST_F(Actions, OppositeDeferredTurnsRecordNothingAtTheFlush) {
  host.actions().StartRecording();
  ClearPendingExtrudeActions();
  RecordRotate3D(1, 0.1745, true, 0);
  RecordRotate3D(1, -0.1745, true, 0);
  RecordRotate3D(2, kStepRadians, true, 0);
  EXPECT_TRUE(host.actions().steps().empty());
  EXPECT_EQ(Pending().angles[1], 0.0);
  FlushPendingExtrudeActions();
  ASSERT_EQ(host.actions().steps().size(), 1u);
  EXPECT_EQ(host.actions().steps()[0].actionId, kRotate3DActionId);
  Rotate3DAction read;
  ASSERT_EQ(read.ReadParameters(host.actions().steps()[0].descriptor.get()), 0);
  EXPECT_EQ(read.axis, 2);
  EXPECT_NEAR(read.angle, 10.0, 1e-9);
  // The light: 0.123 goes as 12 and comes back as 0.12.
  host.actions().ClearSteps();
  const double position[3] = {0.123, 0.5, 1.0};
  RecordExtrudeLight(position, false, 0);
  ASSERT_EQ(host.actions().steps().size(), 1u);
  SetExtrudeLightAction light;
  ASSERT_EQ(light.ReadParameters(host.actions().steps()[0].descriptor.get()), 0);
  EXPECT_DOUBLE_EQ(light.position[0], 0.12);
  EXPECT_DOUBLE_EQ(light.position[1], 0.5);
}

}  // namespace

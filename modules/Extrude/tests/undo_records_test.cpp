// The module's undo records on the stand-in host's history: settings traded
// back and forth byte for byte, orientation and size restored as a pair,
// edit-mode records that act only when they can, and blocks too short or
// about objects gone that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "extrude_undo.h"
#include "host/undo.h"
#include "module_state.h"
#include "orientation_steps.h"
#include "record_access.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::ObjectRef;

class UndoRecords : public SquareFixture {
 protected:
  ObjectRef Extruded() { return ExtrudedSquare(); }
  std::array<uint8_t, kSettingsSize> Settings(ObjectRef object) {
    ExtrusionSettings s = ExtrusionSettings::BuiltIn();
    GetObjectExtrusionSettings(object, &s);
    return EncodeSettings(s);
  }
  std::vector<uint8_t> OrientationBytes(ObjectRef object) {
    const ExtrusionHeader h = RecordOf(object).Header();
    std::vector<uint8_t> bytes(128 + 24);
    std::memcpy(bytes.data(), h.view.orientation.m, 128);
    const double sizes[3] = {h.view.size.x, h.view.size.y, h.view.size.z};
    std::memcpy(bytes.data() + 128, sizes, 24);
    return bytes;
  }
  bool PostInGroup(const std::vector<uint8_t>& block) {
    lm::UndoService& undo = *host.services().undo;
    EXPECT_EQ(undo.BeginUndoGroup(), 0);
    const bool posted = PostExtrudeUndoRecord(block.data(), uint32_t(block.size()));
    undo.EndUndoGroup(0);
    return posted;
  }
};

TEST_F(UndoRecords, ApplyExtrudeUndoneRedoneAndUndoneGivesABAByteForByte) {
  const ObjectRef object = Extruded();
  const auto a = Settings(object);
  const auto orientation = OrientationBytes(object);
  ExtrusionSettings b = Module().palette.working;
  b.smoothness = 4.0;
  b.material.ambient = 0.2;
  b.light.position = {0.5, 0.25, 1.0};
  b.size = {40, 50, 60};
  Module().palette.currentObject = object;
  ASSERT_EQ(ApplyExtrusion(&b, false, nullptr), 0);
  const auto applied = Settings(object);
  ASSERT_NE(applied, a);
  EXPECT_EQ(host.undo().UndoText(), "Undo Apply Extrude");
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(Settings(object), a);
  ASSERT_EQ(host.undo().RedoStep(), 0);
  EXPECT_EQ(Settings(object), applied);
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(Settings(object), a);
  // The exchange never turns the object.
  EXPECT_TRUE(std::equal(orientation.begin(), orientation.begin() + 128, OrientationBytes(object).begin()));
}

TEST_F(UndoRecords, AnOrientationRecordRestoresTurnAndSizeTogether) {
  const ObjectRef object = Extruded();
  const auto before = OrientationBytes(object);
  SetExtrusionSize(object, 10, 20, 30);
  const auto sized = OrientationBytes(object);
  Matrix4 turn;
  RotationMatrixFromDegrees(30, 0, 0, turn);
  ASSERT_EQ(EditExtrude(object, turn, false), 0);
  SetExtrusionSize(object, 70, 80, 90);  // a later change of size outside the step
  const auto turned = OrientationBytes(object);
  ASSERT_NE(turned, sized);
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(OrientationBytes(object), sized);
  ASSERT_EQ(host.undo().RedoStep(), 0);
  EXPECT_EQ(OrientationBytes(object), turned);
  EXPECT_NE(before, turned);
}

TEST_F(UndoRecords, EditModeRecordsActOnlyWhenTheyCan) {
  EXPECT_FALSE(PostEnterEditUndo(lm::kNoObject));
  const ObjectRef object = Extruded();
  const auto settings = Settings(object);
  const size_t steps = host.undo().UndoStepCount();
  lm::UndoService& undo = *host.services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_TRUE(PostEnterEditUndo(object));
  undo.EndUndoGroup(0);
  ASSERT_EQ(host.undo().UndoStepCount(), steps + 1);
  // Not in edit mode: undoing the entry changes nothing.
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_FALSE(IsRecordInEdit(object));
  EXPECT_EQ(Settings(object), settings);
  // Redo enters edit mode; the exit record is only for extruded objects.
  ASSERT_EQ(host.undo().RedoStep(), 0);
  EXPECT_TRUE(IsRecordInEdit(object));
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_FALSE(IsRecordInEdit(object));
  EXPECT_FALSE(PostExitEditUndo(lm::kNoObject));
}

TEST_F(UndoRecords, ShortBlocksAndObjectsGoneChangeNothing) {
  const ObjectRef object = Extruded();
  const auto settings = Settings(object);
  const auto orientation = OrientationBytes(object);
  std::vector<uint8_t> block(kSettingsUndoSize);
  lm::StoreLE32(block.data(), kUndoSettings);
  lm::StoreLE32(block.data() + 4, uint32_t(object));
  SettingsSnapshot other;
  other.settings = Module().palette.working;
  other.settings.smoothness = 9;
  const auto snapshot = EncodeSnapshot(other);
  std::memcpy(block.data() + 8, snapshot.data(), snapshot.size());
  // One byte short of a settings record, and an orientation record cut off.
  ASSERT_TRUE(PostInGroup(std::vector<uint8_t>(block.begin(), block.end() - 1)));
  ASSERT_EQ(host.undo().UndoStep(), 0);
  std::vector<uint8_t> turn(kOrientationUndoSize - 8);
  lm::StoreLE32(turn.data(), kUndoOrientation);
  lm::StoreLE32(turn.data() + 4, uint32_t(object));
  ASSERT_TRUE(PostInGroup(turn));
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(Settings(object), settings);
  EXPECT_EQ(OrientationBytes(object), orientation);
  // A whole record whose object is no longer there.
  lm::StoreLE32(block.data() + 4, uint32_t(object + 1000));
  ASSERT_TRUE(PostInGroup(block));
  EXPECT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(Settings(object), settings);
}

}  // namespace

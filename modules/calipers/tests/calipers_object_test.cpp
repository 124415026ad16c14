// Dimension objects through the host's messages: the record's bytes and swap,
// stored data of the wrong size or kind, the frame fractions, editing the
// settings as one undoable step and the rebuild request.
#include <cstring>
#include <string>

#include "calipers_fixture.h"
#include "click_state.h"
#include "dim_settings.h"
#include "dimension_families.h"
#include "dimension_object.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/undo.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/services/undo_service.h"

namespace lm::calipers::testing {
namespace {

const std::string kScript = std::string(LUMARO_TEST_DIR) + "/data/dimension_record.py";

std::string Python(const std::string& args, int* status = nullptr) {
  return lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + kScript + " " + args, status);
}

class RecordTest : public CalipersTest {
 protected:
  // The first object of a document the independent writer made.
  ObjectRef LoadWritten(const std::string& options, std::string* problem = nullptr) {
    const auto path = folder_ / "doc.json";
    int status = 0;
    Python("doc " + path.string() + " " + options, &status);
    EXPECT_EQ(status, 0);
    try {
      host::LoadDocumentText(host_.host(), lm::testing::ReadText(path));
    } catch (const host::DocumentFileError& e) {
      if (problem != nullptr) *problem = e.where() + ": " + e.what();
      return kNoObject;
    }
    return host_.host().services().page->GetObjectByIndex(host_.host().services().page->GetCurrentLayer(), 1);
  }
  lm::testing::TempFolder folder_;
};

TEST_F(RecordTest, GoldenRecordReadsTheSameBothWays) {
  for (const char* order : {"", "--big"}) {
    const ObjectRef object = LoadWritten(order);
    ASSERT_NE(object, kNoObject) << order;
    const DimensionRecord& record = *static_cast<DimensionRecord*>(procs().GetObjectRecord(object));
    EXPECT_EQ(record.kind, 7) << order;
    EXPECT_EQ(record.points[0].v, 0x01000000);
    EXPECT_EQ(record.format.toleranceUpper, F(0.5));
    EXPECT_EQ(record.format.unitSuffix[1], '"');
    EXPECT_STREQ(record.standard.name, "ANSI");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.fontName + 1), record.fontName[0]), "DejaVu Sans");
    EXPECT_EQ(record.frame, (FixedRect{F(10), F(20), F(110), F(220)}));
  }
  // What the module writes back, read by the independent reader.
  const std::string saved = host::SaveDocumentText(host_.host(), docs().currentRef());
  const auto record = folder_ / "record.bin";
  const size_t at = saved.find("\"plugin\": \"") + 11;
  const std::string base64 = saved.substr(at, saved.find('"', at) - at);
  const auto bytes = host::docfile::DecodeBase64(base64);
  ASSERT_TRUE(bytes && bytes->size() == 420);
  ASSERT_TRUE(lm::testing::WriteFile(record, std::string_view(reinterpret_cast<const char*>(bytes->data()), 420)));
  EXPECT_EQ(Python("read " + record.string()),
            "{\"font\": [1, 0, 12], \"fontName\": \"DejaVu Sans\", \"frame\": [655360, 1310720, 7208960, 14417920], "
            "\"kind\": 7, \"point0\": [16777216, 33554432], \"precision\": 2, \"standard\": \"ANSI\", "
            "\"standardUnits\": 1, \"toleranceUpper\": 32768, \"unitScale\": 4718592, \"unitSuffix\": \"\\\"\", "
            "\"units\": 1, \"witnessGap\": 4096}\n");
}

TEST_F(RecordTest, DamagedStoredRecordsAreRefused) {
  for (const char* options :
       {"--size 419", "--size 421", "--kind 0", "--kind 18", "--big --kind 1792", "--patch 62=8", "--patch 67=0",
        "--patch 67=5", "--big --patch 107=9", "--patch 129=64", "--patch 68=22",
        "--patch 127=65 --patch 126=65 --patch 125=65 --patch 124=65 --patch 123=65 "
        "--patch 122=65 --patch 121=65 --patch 120=65 --patch 119=65 --patch 118=65 "
        "--patch 117=65 --patch 116=65 --patch 115=65 --patch 114=65 --patch 113=65 "
        "--patch 112=65",
        // radius and diameter records: justification, fraction, leader side out of range
        "--kind 13", "--kind 13 --patch 17=1 --patch 2=-5", "--kind 14 --patch 17=1 --patch 58=9"}) {
    std::string problem;
    EXPECT_EQ(LoadWritten(options, &problem), kNoObject) << options;
    EXPECT_NE(problem.find("/plugin"), std::string::npos) << options << " " << problem;
  }
  EXPECT_NE(LoadWritten("--kind 13 --patch 17=1"), kNoObject);
}

TEST_F(CalipersTest, SwapTurnsFieldsAndKeepsTheTexts) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  const ObjectRef object = Dimension(kDimOblique, {0, 0, F(10), F(10)});
  auto& record = *static_cast<DimensionRecord*>(procs().GetObjectRecord(object));
  record.fontName[0] = 4;
  std::memcpy(record.fontName + 1, "Sans", 4);
  std::strcpy(record.standard.name, "ISO");
  const DimensionRecord native = record;
  host_.Send(tool_, TM_SWAP_OBJECT_DATA, reinterpret_cast<void*>(intptr_t(object)));
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x07);
  EXPECT_EQ(std::memcmp(record.fontName, native.fontName, 64), 0);
  EXPECT_STREQ(record.standard.name, "ISO");
  host_.Send(tool_, TM_SWAP_OBJECT_DATA, reinterpret_cast<void*>(intptr_t(object)));
  EXPECT_EQ(std::memcmp(&record, &native, sizeof record), 0);

  for (uint32_t size : {419u, 421u, 0u}) {
    ObjectSwapBlockRecord block{&record, size};
    EXPECT_EQ(host_.Send(tool_, TM_OBJECT_SWAP_BLOCK, &block), 0) << size;
  }
  EXPECT_EQ(std::memcmp(&record, &native, sizeof record), 0);
  ObjectSwapBlockRecord whole{&record, 420};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_SWAP_BLOCK, &whole), 1);
  EXPECT_EQ(record.kind, 0x0700);

  ObjectKindNameRecord name{object, {}, 0};
  host_.Send(tool_, TM_OBJECT_KIND_NAME, &name);
  EXPECT_STREQ(name.name, "Dimension Line");
  EXPECT_EQ(name.given, 1);
}

TEST_F(CalipersTest, PointsAreFractionsOfTheFrame) {
  const FixedRect frame{F(10), F(20), F(110), F(220)};
  const FixedPoint a{F(35), F(70)}, b{F(85), F(170)};
  const DimensionRecord::FractPoint fa = FractionOfFrame(frame, a), fb = FractionOfFrame(frame, b);
  EXPECT_EQ(fa.v, kFractOne / 4);
  EXPECT_EQ(fa.h, kFractOne / 4);
  FixedRect wider = frame;
  wider.right = frame.left + 2 * (frame.right - frame.left);
  const FixedPoint wa = PointOfFrame(wider, fa), wb = PointOfFrame(wider, fb);
  EXPECT_EQ(wa.v, a.v);
  EXPECT_EQ(wb.h - wa.h, 2 * (b.h - a.h));
}

class EditTest : public CalipersTest {
 protected:
  EditTest() { procs().NewDocumentOfKind(kDocumentIllustration); }
  void Edit(ObjectRef object) {
    EditObjectRecord record{{}, object};
    EXPECT_EQ(host_.Send(tool_, TM_EDIT_OBJECT, &record), 1);
  }
};

TEST_F(EditTest, LockedDimensionIsLeftAsItIs) {
  const ObjectRef object = Dimension(kDimHorizontal, {0, 0, F(10), F(10)});
  procs().SetObjectFlags(object, kObjectLocked, 1);
  const DimensionRecord before = *GetDimRecord(object);
  const size_t alerts = host_.host().alerts().shown().size();
  // The module's own dialog is still to come: it answers Cancel, so only
  // the lock is seen through the message; the rest runs in place.
  Edit(object);
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("the object is locked"), std::string::npos);
  EXPECT_EQ(std::memcmp(GetDimRecord(object), &before, sizeof before), 0);
}

TEST_F(EditTest, AreaKindsChangeOnlyTheCurrentTool) {
  for (int16_t kind : {kDimArea, kDimPerimeter}) {
    const ObjectRef object = Dimension(kind, {0, 0, F(10), F(10)});
    const DimensionRecord before = *GetDimRecord(object);
    GetDimToolData()->currentTool = 1;
    ApplyToolSettingsToDimension(object);
    EXPECT_EQ(GetDimToolData()->currentTool, kind);
    EXPECT_EQ(std::memcmp(GetDimRecord(object), &before, sizeof before), 0);
  }
}

TEST_F(EditTest, UndoAndRedoGiveBackRecordAndFrame) {
  const ObjectRef object = Dimension(kDimHorizontal, {0, 0, F(10), F(10)});
  DimToolData& data = *GetDimToolData();
  data.formats[kFamilyLinear].precision = 5;
  const DimensionRecord before = *GetDimRecord(object);
  FixedRect boundsBefore{};
  procs().GetObjectBounds(object, &boundsBefore);
  UndoRecord* undo = nullptr;
  ASSERT_EQ(BeginDimensionEdit(object, &undo), 0);
  ApplyToolSettingsToDimension(object);
  const FixedRect moved{F(5), F(5), F(50), F(80)};
  procs().SetObjectFrame(object, &moved);
  EXPECT_EQ(EndDimensionEdit(undo, 0), 0);
  const DimensionRecord edited = *GetDimRecord(object);
  EXPECT_EQ(edited.format.precision, 5);
  FixedRect boundsEdited{};
  procs().GetObjectBounds(object, &boundsEdited);

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(std::memcmp(GetDimRecord(object), &before, sizeof before), 0);
  FixedRect now{};
  procs().GetObjectBounds(object, &now);
  EXPECT_EQ(now, boundsBefore);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(std::memcmp(GetDimRecord(object), &edited, sizeof edited), 0);
  procs().GetObjectBounds(object, &now);
  EXPECT_EQ(now, boundsEdited);
}

TEST_F(CalipersTest, RebuildRequestLeavesOtherObjectsAlone) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  const ObjectRef other = procs().NewObject();
  procs().MakeObjectOfKind(kObjectPlugin, other);
  procs().SetObjectField(other, int32_t(FourCC("OLnk")), kFieldOwner);
  procs().SetObjectData(other, nullptr, 8);
  DimensionRebuildRequest request{other, -1};
  EXPECT_GE(procs().BroadcastMessage(TM_DIMENSION_REBUILD, &request), 1);
  EXPECT_EQ(request.result & 0xFFFF, 0);
  EXPECT_EQ(procs().GetObjectField(other, kFieldDataSize), 8);
  const ObjectRef dimension = Dimension(kDimOblique, {0, 0, F(10), F(10)});
  request = {dimension, -1};
  procs().BroadcastMessage(TM_DIMENSION_REBUILD, &request);
  EXPECT_EQ(request.result, int32_t(0xFFFF0000));
  EXPECT_EQ(procs().GetObjectField(dimension, kFieldDataSize), 420);
}

}  // namespace
}  // namespace lm::calipers::testing
